// The clock editor writes the clock's pending record, which the canvas makes current on
// OK; Cancel leaves the clock on screen as it was; an update that arrives for the clock
// while the dialog is open is kept.
#include "editortestsupport.h"

#include "support/livecountwatch.h"

#include "app/common/shellresources.h"
#include "app/common/shellvalues.h"
#include "app/editors/clockeditorwidget.h"
#include "zvrender/elements/timeelementattri.h"
#include "zvrender/elements/zvtimeelement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

using namespace edittest;

namespace {

// Opens the clock dialog on an element and follows the element's two records: the current one,
// which is on screen, and the pending one, which the dialog writes. No canvas takes part, so a
// test that presses OK calls swapAttri() itself to make the pending record current. The helper
// set() plays the part of a change from elsewhere by pushing an altered copy of the current
// record. As the dialog deletes itself after closing, tests wait for the QPointer to turn null
// before they open another.
class ClockEditorTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The chooser is static and would otherwise stay in place for the next test.
        ClockEditorWidget::colourChooser = nullptr;
        if (editor) editor->close();
        // The dialog has to be gone before the clocks are counted, as it may still hold the
        // element.
        EXPECT_TRUE(QTest::qWaitFor([this] { return editor.isNull(); }, 5000));
        EXPECT_TRUE(m_live.waitUntilAllGone()) << "a clock outlived its test";
    }
    // The dialog works on the very element passed in, so a test can watch the edits arrive through
    // pendingAttri() of its own pointer, without pressing OK.
    ClockEditorWidget *open(const std::shared_ptr<ZvTimeElement> &element)
    {
        editor = new ClockEditorWidget;
        editor->initData(element);
        editor->updateStyle();
        editor->show();
        return editor;
    }
    // Starts from the current record, so edits that exist only in the pending record are not part
    // of what is pushed. The pushed record becomes current at once: the Cancel test reads its text
    // from currentAttri() without a swap.
    static void set(const std::shared_ptr<ZvTimeElement> &clock, const std::function<void(TimeElementAttri &)> &change)
    {
        TimeElementAttri record;
        record.copyFrom(clock->currentAttri());
        change(record);
        clock->pushAttri(record);
    }

    QPointer<ClockEditorWidget> editor;

private:
    // Exists from the construction of the fixture, before the test body makes its first clock.
    LiveCountWatch m_live{liveClockCount};
};

TEST_F(ClockEditorTest, DateStylesShowTodayAndMapToTheirCodes)
{
    // Format 7 opens as entry 0, 6 as entry 1 and 0 as entry 2. Format 3 has no entry of its own
    // and falls back to entry 2.
    for (const auto &[format, index] : std::vector<std::pair<int, int>>{{7, 0}, {6, 1}, {0, 2}, {3, 2}}) {
        // The lambda below copies format into a capture of its own, because C++17 does not let a
        // lambda capture a structured binding directly.
        const auto element = clockElement();
        set(element, [format = format](TimeElementAttri &r) { r.m_DayFmt = format; });
        open(element);
        EXPECT_EQ(editor->comboBox_dateStyle->currentIndex(), index) << format;
        editor->close();
        ASSERT_TRUE(QTest::qWaitFor([this] { return editor.isNull(); }, 5000));
    }
    const auto element = clockElement();
    open(element);
    const QDate today = QDate::currentDate();
    EXPECT_EQ(editor->comboBox_dateStyle->itemText(0), today.toString("yyyy-MM-dd"));
    EXPECT_EQ(editor->comboBox_dateStyle->itemText(1), today.toString("yyyy/MM/dd"));
    // No catalogue installed: the numbers and the source words run together.
    EXPECT_EQ(editor->comboBox_dateStyle->itemText(2), today.toString("yyyy'Year'MM'Month'dd'Day'"));
    // The way back has only three rows: entry 2 stores 0, so a record that came with format 3 does
    // not get its 3 back when that entry is chosen.
    for (const auto &[index, format] : std::vector<std::pair<int, int>>{{0, 7}, {1, 6}, {2, 0}}) {
        editor->comboBox_dateStyle->setCurrentIndex(index);
        EXPECT_EQ(element->pendingAttri().m_DayFmt, format) << index;
    }
}

// The style of year, month and day in words: the numbers, each followed by the
// language's word for it, run together in every language.
TEST_F(ClockEditorTest, WordedDateStyleRunsTheNumbersAndTheLanguagesWordsTogether)
{
    initShellResources();
    const QDate today = QDate::currentDate();
    const QString year = QString::number(today.year());
    // Month and day are padded to two digits, as the MM and dd of the format give them: 5 March
    // 2024 reads 2024Year03Month05Day without a translation.
    const QString month = QStringLiteral("%1").arg(today.month(), 2, 10, QLatin1Char('0'));
    const QString day = QStringLiteral("%1").arg(today.day(), 2, 10, QLatin1Char('0'));
    const struct
    {
        int language;
        QString expected;
    } rows[] = {
        {0, year + "Year" + month + "Month" + day + "Day"},
        {1, year + QStringLiteral("年") + month + QStringLiteral("月") + day + QStringLiteral("日")},
        {2, year + QStringLiteral("년") + month + QStringLiteral("월") + day + QStringLiteral("일")},
        {3, year + QStringLiteral("năm") + month + QStringLiteral("tháng") + day + QStringLiteral("ngày")},
    };
    for (const auto &row : rows) {
        QTranslator catalogue;
        ASSERT_TRUE(catalogue.load(catalogueFor(row.language))) << row.language;
        // The translator is installed before the dialog opens, because the entries take their
        // words while the dialog is being filled.
        QCoreApplication::installTranslator(&catalogue);
        open(clockElement());
        EXPECT_EQ(editor->comboBox_dateStyle->itemText(2), row.expected) << row.language;
        // Removed once the text has been read and before the next row, so that catalogues do not
        // pile up; Qt searches the one installed last first.
        QCoreApplication::removeTranslator(&catalogue);
        editor->close();
        ASSERT_TRUE(QTest::qWaitFor([this] { return editor.isNull(); }, 5000));
    }
}

TEST_F(ClockEditorTest, BackwardOffsetOpensWithoutItsDays)
{
    const auto element = clockElement();
    set(element, [](TimeElementAttri &r) {
        // A value of 0 means backward and opens as entry 1 of the direction box.
        r.m_positiveTE = 0;
        r.m_date = 2;
        r.m_hours = 3;
    });
    open(element);
    EXPECT_EQ(editor->comboBox_offsetTime->currentIndex(), 1) << "backward";
    // The record said 2 days and 3 hours; only the hours arrive in the boxes. Pressing OK without
    // any edit therefore stores 0 days, as the checks after the swap show.
    EXPECT_EQ(editor->spinBox_date->value(), 0);
    EXPECT_EQ(editor->spinBox_hours->value(), 3);
    QTest::mouseClick(editor->pushButton_ok, Qt::LeftButton);
    element->swapAttri(); // what the canvas does on OK
    EXPECT_EQ(element->currentAttri().m_date, 0);
    EXPECT_EQ(element->currentAttri().m_hours, 3);
}

TEST_F(ClockEditorTest, CancelKeepsTheClockOnScreenButTheNewName)
{
    const auto element = clockElement();
    element->setName(L"Clock");
    set(element, [](TimeElementAttri &r) { r.m_FixText = L"Lobby"; });
    open(element);
    editor->lineEdit_fixText->setText("Hall");
    editor->checkBox_week->click();
    editor->lineEdit_clockName->setText("Hall clock");
    // The name takes another path than the rest: it goes to the element itself and not into a
    // record. That is why it survives Cancel, while the text and the week box do not reach the
    // screen.
    emit editor->lineEdit_clockName->editingFinished();
    EXPECT_EQ(element->currentAttri().m_FixText, L"Lobby") << "nothing changes on screen while editing";
    QTest::mouseClick(editor->pushButton_cancel, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return editor.isNull(); }, 5000));
    EXPECT_EQ(element->currentAttri().m_FixText, L"Lobby");
    EXPECT_EQ(element->getName(), L"Hall clock");
}

TEST_F(ClockEditorTest, ColourIsStoredOpaqueAndNamedWithAlpha)
{
    const auto element = clockElement();
    open(element);
    // The replaced chooser answers at once, so no colour dialog opens and waits for input. Its
    // alpha of 0x80 is dropped: the record gets 0xFF123456, with alpha in the top byte.
    ClockEditorWidget::colourChooser = [](const QColor &) { return QColor(0x12, 0x34, 0x56, 0x80); };
    QTest::mouseClick(editor->pushButton_fontColor, Qt::LeftButton);
    EXPECT_EQ(element->pendingAttri().m_nFontColor, 0xFF123456u);
    EXPECT_TRUE(editor->pushButton_fontColor->styleSheet().contains("#ff123456"));
    // A default QColor is invalid, which stands for a cancelled choice; the pending colour then
    // has to equal the current one.
    ClockEditorWidget::colourChooser = [](const QColor &) { return QColor(); }; // cancelled
    QTest::mouseClick(editor->pushButton_backgroundColor, Qt::LeftButton);
    EXPECT_EQ(element->pendingAttri().m_nBackGroundColor, element->currentAttri().m_nBackGroundColor);
}

// Another client's update swaps the clock's records while the dialog is open: the update
// stays, and the dialog's own changes still reach the record the canvas makes current.
TEST_F(ClockEditorTest, UpdateArrivingWhileOpenIsNotLost)
{
    const auto element = clockElement();
    open(element);
    // The order matters here: this edit is made first, and the update pushed next is built from
    // the current record, which does not contain the 70. To end up with both, the dialog has to
    // carry its own change over to the newer record.
    editor->comboBox_fontSize->setCurrentText("70");
    set(element, [](TimeElementAttri &r) { r.m_FixText = L"From the controller"; });
    editor->pushButton_bold->click();
    // Read from the button, so the test does not depend on whether a new clock starts out bold.
    const bool bold = editor->pushButton_bold->isChecked();
    QTest::mouseClick(editor->pushButton_ok, Qt::LeftButton);
    element->swapAttri();
    const TimeElementAttri &now = element->currentAttri();
    EXPECT_EQ(now.m_FixText, L"From the controller");
    EXPECT_EQ(now.m_nFontSize, 70);
    EXPECT_EQ(now.m_bBold, bold);

    // An update after the last edit is kept as well.
    const auto other = clockElement();
    open(other);
    editor->lineEdit_fixText->setText("Edited");
    set(other, [](TimeElementAttri &r) { r.m_nFontSize = 100; });
    // No edit follows the update this time, so pressing OK has to bring the two together by
    // itself: the text from the dialog and the size 100 from the update.
    QTest::mouseClick(editor->pushButton_ok, Qt::LeftButton);
    other->swapAttri();
    EXPECT_EQ(other->currentAttri().m_FixText, L"Edited");
    EXPECT_EQ(other->currentAttri().m_nFontSize, 100);
}

TEST_F(ClockEditorTest, BoldItalicAndUnderlineShowTheirStatesInBothThemes)
{
    for (const char *theme : {"Light", "Dark"}) {
        SCOPED_TRACE(theme);
        useTheme(theme);
        const auto element = clockElement();
        set(element, [](TimeElementAttri &r) {
            r.m_bBold = true;
            r.m_bItalic = false;
            r.m_bUnderline = true;
        });
        open(element);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
        QPushButton *bold = editor->pushButton_bold, *italic = editor->pushButton_incline,
                    *underline = editor->pushButton_underline;
        // Comparing the buttons with each other keeps the check free of fixed colours, which
        // differ between the themes.
        const auto before = backgroundsOf({bold, italic, underline});
        EXPECT_EQ(before[0], before[2]) << "bold and underline, both on, look alike";
        EXPECT_NE(before[0], before[1]) << "italic, off, looks otherwise";

        QTest::mouseClick(italic, Qt::LeftButton);
        QTest::mouseClick(bold, Qt::LeftButton);
        const auto after = backgroundsOf({bold, italic, underline});
        EXPECT_EQ(after[1], before[0]) << "italic now looks on";
        EXPECT_EQ(after[0], before[1]) << "bold now looks off";
        // The clicks are looked up in the pending record without OK or a swap, as each one is
        // written there directly.
        const TimeElementAttri &edited = element->pendingAttri();
        EXPECT_FALSE(edited.m_bBold);
        EXPECT_TRUE(edited.m_bItalic);
        EXPECT_TRUE(edited.m_bUnderline);
        editor->close();
        ASSERT_TRUE(QTest::qWaitFor([this] { return editor.isNull(); }, 5000));
    }
    // Later tests in the same process would otherwise start in the dark theme.
    useTheme("Light");
}

TEST_F(ClockEditorTest, ScreenshotsInBothThemes)
{
    for (const char *theme : {"Light", "Dark"}) {
        useTheme(theme);
        open(clockElement());
        editor->move(40, 40);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
        QTest::qWait(100);
        // Only a null image fails here; the look of the dialog is not compared with anything.
        EXPECT_FALSE(QImage(saveScreenshot(editor, QString("clock-editor-%1").arg(theme))).isNull());
        editor->close();
        ASSERT_TRUE(QTest::qWaitFor([this] { return editor.isNull(); }, 5000));
    }
}

} // namespace
