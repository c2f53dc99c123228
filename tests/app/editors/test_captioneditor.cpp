// The caption editor works on a private copy: Cancel leaves the caption as it was, OK and
// Apply hand the copy to the opener, and the live preview draws the edited text.
#include "editortestsupport.h"

#include "support/livecountwatch.h"

#include "app/editors/captioneditorwidget.h"
#include "app/editors/zvsubtitlewidget.h"
#include "zvrender/elements/subtitleelementattri.h"
#include "zvrender/elements/zvsubtitleelement.h"
#include "zvrender/gpu/zvtexturemanager.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

using namespace edittest;

namespace {

// Drives the caption dialog through its widgets and checks what reaches the dialog's own copy, the
// original caption and the dialog's signals. A test opens the dialog with open(), changes widgets,
// and reads the result from getElement() or workingElement. The dialog deletes itself once it is
// closed, so the QPointer turning null is the sign that it is gone. A test that opens a second
// dialog has to wait for that sign first, because open() overwrites the pointer. TearDown closes
// what is left and then waits until no caption is alive.
class CaptionEditorTest : public ::testing::Test
{
protected:
    // Runs before every test while nothing here stops the manager again, so start() is called
    // repeatedly in one process.
    void SetUp() override { ZvTextureManager::instance().start(); }
    void TearDown() override
    {
        // The pointer is already null when the test itself closed the dialog and waited for it.
        if (editor) editor->close();
        // The wait runs the event loop, which a deferred deletion needs. It comes before the count
        // of live captions because the dialog holds a copy of its own.
        EXPECT_TRUE(QTest::qWaitFor([this] { return editor.isNull(); }, 5000));
        EXPECT_TRUE(m_live.waitUntilAllGone()) << "a caption outlived its test";
    }
    // The dialog is created without a parent and no test deletes it: closing it is what ends its
    // life. The raw pointer returned is valid only until then, so the tests go through the
    // QPointer.
    CaptionEditorWidget *open(const std::shared_ptr<ZvSubtitleElement> &element)
    {
        editor = new CaptionEditorWidget(element);
        editor->setApplyButtonVisible(true);
        editor->initData();
        return editor;
    }
    // The element has to be a caption, because the result of the cast is used without a check.
    static std::wstring textOf(const std::shared_ptr<ZvElement> &element)
    {
        return std::dynamic_pointer_cast<ZvSubtitleElement>(element)->currentAttri().getText();
    }

    QPointer<CaptionEditorWidget> editor;

private:
    // Built together with the fixture, so it exists before the test body makes its first caption.
    LiveCountWatch m_live{liveCaptionCount};
};

TEST_F(CaptionEditorTest, CancelLeavesTheCaptionAndOkHandsOverTheCopy)
{
    const auto original = caption(L"Before");
    original->setName(L"News");
    open(original);
    editor->plainTextEdit->setPlainText("After");
    editor->lineEdit_name->setText("Renamed");
    // QLineEdit sends editingFinished on Enter or loss of focus, not on setText(), so the test
    // sends it by hand to make the dialog take the name.
    emit editor->lineEdit_name->editingFinished();
    EXPECT_EQ(textOf(editor->getElement()), L"After");
    EXPECT_EQ(editor->getElement()->getName(), L"Renamed");
    EXPECT_NE(editor->getElement(), original);
    QTest::mouseClick(editor->pushButton_cancel, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return editor.isNull(); }, 5000)) << "the dialog deletes itself";
    EXPECT_EQ(original->currentAttri().getText(), L"Before");
    EXPECT_EQ(original->getName(), L"News");

    open(original);
    // Filled while accepted is being sent, when the dialog still exists. The shared pointer then
    // keeps the copy alive however soon the dialog goes.
    std::shared_ptr<ZvElement> handed;
    QObject::connect(editor, &QDialog::accepted, [&] { handed = editor->getElement(); });
    editor->plainTextEdit->setPlainText("After");
    QTest::mouseClick(editor->pushButton_ok, Qt::LeftButton);
    // No wait is needed: mouseClick() delivers the click directly, and the connected lambda has
    // run by the time it returns.
    ASSERT_TRUE(handed);
    EXPECT_EQ(original->currentAttri().getText(), L"Before") << "the opener applies the copy";
    original->copyAttriFrom(std::dynamic_pointer_cast<ZvSubtitleElement>(handed));
    EXPECT_EQ(original->currentAttri().getText(), L"After");
}

TEST_F(CaptionEditorTest, EmptyTextNeitherAppliesNorAccepts)
{
    open(caption(L"Text"));
    QSignalSpy applied(editor.data(), &CaptionEditorWidget::ApplySubtitleElem);
    QSignalSpy accepted(editor.data(), &QDialog::accepted);
    QSignalSpy rejected(editor.data(), &QDialog::rejected);
    editor->plainTextEdit->clear();
    QTest::mouseClick(editor->pushButton_apply, Qt::LeftButton);
    EXPECT_EQ(applied.size(), 0);
    // The same button now has to work, which shows that the count of 0 above came from the empty
    // text and not from a dead button.
    editor->plainTextEdit->setPlainText("Text again");
    QTest::mouseClick(editor->pushButton_apply, Qt::LeftButton);
    EXPECT_EQ(applied.size(), 1) << "Apply keeps the dialog open";
    EXPECT_TRUE(editor->isVisible());
    editor->plainTextEdit->clear();
    QTest::mouseClick(editor->pushButton_ok, Qt::LeftButton);
    EXPECT_EQ(accepted.size(), 0);
    EXPECT_EQ(rejected.size(), 1) << "OK on an empty text closes without accepting";
}

TEST_F(CaptionEditorTest, SpeedPageIntervalAndRollingModeMapToTheRecord)
{
    // Speed counts quarters: 2 shows as 0.50, 4 as 1 and 40 as 10. A value of 3 would be 0.75 but
    // opens as 0.25, the same as 1.
    const struct {
        int speed;
        const char *shown;
    } speeds[] = {{1, "0.25"}, {2, "0.50"}, {3, "0.25"}, {4, "1"}, {40, "10"}};
    for (const auto &s : speeds) {
        const auto element = caption(L"Speed");
        // The whole current record is copied first, so that the pushed record differs from it in
        // the changed fields alone.
        SubtitleElementAttri record;
        record.copyFrom(element->currentAttri());
        record.Speed = s.speed;
        // The record holds a thousand times the value in the box: 2500 opens as 2.5, and 0.1
        // entered further down is stored as 100.
        record.StayTimes = 2500;
        element->pushAttri(record);
        open(element);
        EXPECT_EQ(editor->comboBox_rollingSpeed->currentText(), s.shown) << s.speed;
        EXPECT_DOUBLE_EQ(editor->spinBox_flipSpace->value(), 2.5);
        editor->close();
        ASSERT_TRUE(QTest::qWaitFor([this] { return editor.isNull(); }, 5000));
    }
    // Now the other direction, from the widgets to the record. The working copy is read without
    // pressing OK, so each change has to arrive there at once.
    open(caption(L"Speed"));
    editor->comboBox_rollingSpeed->setCurrentText("0.50");
    EXPECT_EQ(editor->workingElement->currentAttri().Speed, 2);
    editor->comboBox_rollingSpeed->setCurrentText("10");
    EXPECT_EQ(editor->workingElement->currentAttri().Speed, 40);
    editor->spinBox_flipSpace->setValue(0.1);
    EXPECT_EQ(editor->workingElement->currentAttri().StayTimes, 100);

    // The position in the list is not the stored code: entry 5 stores effect 4 and entry 1 stores
    // effect 7. The boxes follow the mode, the interval for effect 4 and the gap between head and
    // tail for effect 7.
    editor->comboBox_rollingMode->setCurrentIndex(5);
    EXPECT_EQ(editor->workingElement->currentAttri().effect, 4);
    EXPECT_TRUE(editor->spinBox_flipSpace->isVisibleTo(editor));
    EXPECT_FALSE(editor->spinBox_spaceBetweenHeadToTail->isVisibleTo(editor));
    editor->comboBox_rollingMode->setCurrentIndex(1);
    EXPECT_EQ(editor->workingElement->currentAttri().effect, 7);
    EXPECT_TRUE(editor->spinBox_spaceBetweenHeadToTail->isVisibleTo(editor));
}

TEST_F(CaptionEditorTest, FixedSizeTakesTheBoxesAndAutoTheMeasuredText)
{
    open(caption(L"Sized"));
    editor->spinBox_width->setValue(800);
    editor->spinBox_height->setValue(120);
    // Mode 1 takes the record's size from the boxes, which were filled beforehand; mode 0 further
    // down takes it from the measured text.
    editor->comboBox_showMode->setCurrentIndex(1);
    EXPECT_TRUE(editor->spinBox_width->isVisibleTo(editor));
    const SubtitleElementAttri &fixed = editor->workingElement->currentAttri();
    EXPECT_EQ(fixed.width, 800);
    EXPECT_EQ(fixed.height, 120);
    EXPECT_EQ(editor->workingElement->CustomWidth.load(), 800);
    editor->comboBox_showMode->setCurrentIndex(0);
    // The record is asked for again after the change of mode instead of reading on through the
    // earlier reference, which need not be the current record any more.
    const SubtitleElementAttri &automatic = editor->workingElement->currentAttri();
    EXPECT_EQ(automatic.width, automatic.m_nTextWidth);
    EXPECT_EQ(automatic.height, automatic.m_nTextHeight);
    EXPECT_EQ(editor->workingElement->CustomWidth.load(), 800) << "the fixed size is kept for later";
    EXPECT_EQ(editor->spinBox_width->maximum(), CaptionEditorWidget::kMaxBoxSide);
}

TEST_F(CaptionEditorTest, SizeNoteAndTheWidthWarningAt16384)
{
    open(caption(L"Wide"));
    editor->comboBox_fontSize->setCurrentText("100");
    editor->plainTextEdit->setPlainText(QString(60, QChar('W')));
    // The measured width depends on the fonts of the machine, so the limit is tested relative to
    // it. The upper bound asserted below keeps the spacing computed from it above zero.
    const int width = editor->workingAttri->m_nTextWidth;
    ASSERT_GT(width, 1000);
    ASSERT_LT(width, 16384);
    EXPECT_TRUE(editor->label_tip->text().startsWith("Note: The current text width is " + QString::number(width)));
    EXPECT_TRUE(editor->label_tip->text().endsWith(QString::number(editor->workingAttri->m_nTextHeight) + "pixels"));

    // The spacing counts at the next refresh of the note.
    editor->spinBox_spaceBetweenHeadToTail->setMaximum(99999);
    // Text and spacing together make exactly 16384: with a measured width of 4000, for example,
    // the spacing is 12384. One more, 16385 in total, is the first sum that warns.
    editor->spinBox_spaceBetweenHeadToTail->setValue(16384 - width);
    // Setting the same 60 letters again is enough to refresh the note, and it leaves the measured
    // width unchanged.
    editor->plainTextEdit->setPlainText(QString(60, QChar('W')));
    EXPECT_FALSE(editor->label_exceedTip->isVisibleTo(editor)) << "exactly 16384";
    editor->spinBox_spaceBetweenHeadToTail->setValue(16385 - width);
    EXPECT_FALSE(editor->label_exceedTip->isVisibleTo(editor)) << "not before the next refresh";
    editor->plainTextEdit->setPlainText(QString(60, QChar('W')));
    EXPECT_TRUE(editor->label_exceedTip->isVisibleTo(editor));
    EXPECT_TRUE(editor->label_exceedTip->text().contains("(16384)"));
}

TEST(CaptionPreview, BoxFitsIntoTheWidget)
{
    // The width limits: 1920 shrinks to 940, the height 100 * 940 / 1920 = 48.96 is cut to 48, and
    // (200 - 48) / 2 = 76 centres the box.
    EXPECT_EQ(ZvSubtitleWidget::fitBox(1920, 100, 940, 200), QRect(0, 76, 940, 48));
    // The height limits: 400 shrinks to 200 and the width with it, leaving (940 - 200) / 2 = 370
    // on the left.
    EXPECT_EQ(ZvSubtitleWidget::fitBox(400, 400, 940, 200), QRect(370, 0, 200, 200));
    // A box smaller than the widget keeps its size and is only centred; it is not enlarged.
    EXPECT_EQ(ZvSubtitleWidget::fitBox(300, 100, 940, 200), QRect(320, 50, 300, 100));
    // 99999999 * 940 is about 94 billion, far beyond a 32-bit int, so the scaling needs a wider
    // type.
    const QRect huge = ZvSubtitleWidget::fitBox(99999999, 99999999, 940, 200);
    EXPECT_EQ(huge, QRect(370, 0, 200, 200)) << "no overflow with the largest boxes";
}

// The preview draws the edited text: red pixels appear, and a longer text covers more.
TEST_F(CaptionEditorTest, PreviewShowsTheEditedText)
{
    open(caption(L"Hi"));
    editor->move(40, 40);
    editor->comboBox_fontSize->setCurrentText("70");
    ZvSubtitleWidget *preview = editor->widget_Caption;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
    // The extent of the short text has to be measured before the edit, since the longer text
    // replaces it in the preview.
    QRect shortText;
    ASSERT_TRUE(QTest::qWaitFor([&] { return countColour(grabWidget(preview), Qt::red, 40, &shortText) > 200; }, 20000))
        << "the caption's text in red";
    editor->plainTextEdit->setPlainText("Hi there, this is longer");
    QRect longText;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Each poll grabs the preview anew. Only the extent matters here, so the count is
            // ignored; 24 characters against 2 leave ample room above the factor of two.
            countColour(grabWidget(preview), Qt::red, 40, &longText);
            return longText.width() > shortText.width() * 2;
        },
        20000))
        << "the preview follows the edit";
    EXPECT_GT(preview->framesPresented(), 1);
    grabWidget(preview).save(qEnvironmentVariable("VELAMOR_BUILD_DIR") + "/test-output/editors/caption-preview.png");
}

TEST_F(CaptionEditorTest, BoldItalicAndUnderlineShowTheirStatesInBothThemes)
{
    for (const char *theme : {"Light", "Dark"}) {
        SCOPED_TRACE(theme);
        useTheme(theme);
        const auto element = caption(L"Styled");
        SubtitleElementAttri record;
        record.copyFrom(element->currentAttri());
        record.IsBold = true;
        record.IsItalic = false;
        record.Underline = true;
        element->pushAttri(record);
        open(element);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
        QPushButton *bold = editor->pushButton_bold, *italic = editor->pushButton_incline,
                    *underline = editor->pushButton_underline;
        // The buttons are compared with each other and not with fixed colours, so the same checks
        // hold in both themes.
        const auto before = backgroundsOf({bold, italic, underline});
        EXPECT_EQ(before[0], before[2]) << "bold and underline, both on, look alike";
        EXPECT_NE(before[0], before[1]) << "italic, off, looks otherwise";

        // Italic goes on and bold goes off. Underline is not touched and has to keep its state in
        // the record.
        QTest::mouseClick(italic, Qt::LeftButton);
        QTest::mouseClick(bold, Qt::LeftButton);
        const auto after = backgroundsOf({bold, italic, underline});
        EXPECT_EQ(after[1], before[0]) << "italic now looks on";
        EXPECT_EQ(after[0], before[1]) << "bold now looks off";
        const SubtitleElementAttri &edited =
            std::dynamic_pointer_cast<ZvSubtitleElement>(editor->getElement())->currentAttri();
        EXPECT_FALSE(edited.IsBold);
        EXPECT_TRUE(edited.IsItalic);
        EXPECT_TRUE(edited.Underline);
        editor->close();
        ASSERT_TRUE(QTest::qWaitFor([this] { return editor.isNull(); }, 5000));
    }
    // The theme outlasts the dialog, so the light one is put back for the tests that follow in
    // this process.
    useTheme("Light");
}

TEST_F(CaptionEditorTest, ScreenshotsInBothThemes)
{
    for (const char *theme : {"Light", "Dark"}) {
        useTheme(theme);
        open(caption(L"Velamor caption"));
        editor->move(40, 40);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
        // Runs the event loop a little longer after the window is exposed, so that drawing which
        // arrives later can still get into the picture.
        QTest::qWait(300);
        EXPECT_FALSE(QImage(saveScreenshot(editor, QString("caption-editor-%1").arg(theme))).isNull());
        editor->close();
        ASSERT_TRUE(QTest::qWaitFor([this] { return editor.isNull(); }, 5000));
    }
}

} // namespace
