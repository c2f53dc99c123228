// The Excel editor changes a private copy that its preview draws and copies it back on
// OK only; the office editor writes its values on OK only.
#include "editortestsupport.h"

#include "app/editors/excelpreview.h"
#include "app/editors/excelsetting.h"
#include "app/editors/officesetting.h"
#include "zvrender/elements/documentsettings.h"
#include "zvrender/elements/zvexcelelement.h"
#include "zvrender/elements/zvpdfelement.h"
#include "zvrender/elements/zvpptelement.h"
#include "zvrender/elements/zvwordelement.h"
#include "zvrender/foundation/zvelementtype.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

using namespace edittest;

namespace {

// Checks two dialogs for documents, each with a fixture of its own. The Excel dialog changes a
// preview element, and the tests compare that element with the workbook after Cancel and after OK.
// The office dialog is opened on Word, PDF and PowerPoint elements, whose settings() are read
// before and after. The elements get paths under /nonexistent, so the checks rest on settings and
// drawn areas and not on the content of a document.
class ExcelEditorTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The static chooser outlives the dialog and has to be cleared for the next test.
        ExcelSetting::colourChooser = nullptr;
        if (editor) editor->close();
        EXPECT_TRUE(QTest::qWaitFor([this] { return editor.isNull(); }, 5000));
    }
    // The preview is a step of its own, taken after initData() has received the workbook. Tests
    // may use previewElement only once this has run.
    ExcelSetting *open()
    {
        editor = new ExcelSetting;
        editor->show();
        editor->initData(workbook);
        editor->createPreview();
        editor->updateStyle();
        return editor;
    }
    // GoogleTest builds a new fixture for every test, so each starts with a fresh workbook and its
    // default values. Within a test, later calls of open() meet the same workbook again.
    std::shared_ptr<ZvExcelElement> workbook = std::make_shared<ZvExcelElement>(L"/nonexistent/book.xlsx");
    QPointer<ExcelSetting> editor;
};

TEST_F(ExcelEditorTest, CancelKeepsEverySettingAndOkTakesTheCopy)
{
    open();
    editor->spinBox_MarginTop->setValue(40);
    editor->checkBox_invertRGB->click();
    editor->radioButton_roll->click();
    editor->spinBox_w->setValue(1000);
    // Index 0 is the top margin. These two checks show that the edits did reach the preview's
    // element, so the unchanged workbook below is due to Cancel.
    EXPECT_EQ(editor->previewElement->getMargin(0), 40);
    EXPECT_EQ(editor->previewElement->flippingEffect(), 1);
    QTest::mouseClick(editor->pushButton_cancel, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return editor.isNull(); }, 5000));
    EXPECT_EQ(workbook->getMargin(0), 0);
    EXPECT_FALSE(workbook->getColorReverse());
    EXPECT_EQ(workbook->flippingEffect(), 0);
    EXPECT_EQ(workbook->getOutputWidth(), 2560);

    // Opened again on the same workbook, now with the colour as the only edit. Margin and width
    // must still be the defaults after OK, so nothing of the cancelled dialog may come back.
    open();
    // The alpha is kept, unlike in the clock editor: 200, 10, 20 and 30 become c8, 0a, 14 and 1e,
    // in that order.
    ExcelSetting::colourChooser = [](const QColor &) { return QColor(10, 20, 30, 200); };
    QTest::mouseClick(editor->pushButton, Qt::LeftButton);
    EXPECT_TRUE(editor->pushButton->styleSheet().contains("#c80a141e"));
    QTest::mouseClick(editor->pushButton_ok, Qt::LeftButton);
    EXPECT_EQ(workbook->backColor(), 0xC80A141Eu);
    EXPECT_EQ(workbook->getMargin(0), 0) << "every other setting as it was";
    EXPECT_EQ(workbook->getOutputWidth(), 2560);
}

TEST_F(ExcelEditorTest, OutputSidesOf32OrLessAreNotApplied)
{
    open();
    // Sets a known value first. The 32 that follows is ignored and leaves the 500 in place, while
    // 33 is the smallest width taken.
    editor->spinBox_w->setValue(500);
    editor->spinBox_w->setValue(32);
    EXPECT_EQ(editor->previewElement->getOutputWidth(), 500);
    editor->spinBox_w->setValue(33);
    EXPECT_EQ(editor->previewElement->getOutputWidth(), 33);
    // With no document behind the path the page count is 0.
    EXPECT_EQ(editor->label_page->text(), "/0Page");
    EXPECT_FALSE(editor->spinBox_Tandem->isVisibleTo(editor));
}

TEST(ExcelPreviewFit, PageFitsIntoThePreview)
{
    EXPECT_EQ(ExcelPreview::fitPage(300, 100, 940, 200), QRect(320, 50, 300, 100)) << "natural size, centred";
    // 1880 is halved to 940 and the height with it to 50, which leaves (200 - 50) / 2 = 75 above
    // the page.
    EXPECT_EQ(ExcelPreview::fitPage(1880, 100, 940, 200), QRect(0, 75, 940, 50)) << "wider: to the width";
    // 400 is halved to 200 and the width with it to 50, which leaves (940 - 50) / 2 = 445 on the
    // left.
    EXPECT_EQ(ExcelPreview::fitPage(100, 400, 940, 200), QRect(445, 0, 50, 200)) << "taller: to the height";
}

// The margins in their colour around the page area, as the X server shows the preview.
TEST_F(ExcelEditorTest, PreviewShowsTheMarginsInTheirColour)
{
    // The size is set before the dialog opens, because the dialog works on a copy and would not be
    // reached by a later change to the workbook.
    workbook->setOutputWidth(400);
    workbook->setOutputHeight(300);
    open();
    editor->move(40, 40);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
    QWidget *preview = editor->preview;
    ASSERT_TRUE(QTest::qWaitFor([&] { return countColour(grabWidget(preview), Qt::white, 10) > 1000; }, 20000))
        << "the page area";
    // The counter-check: without it, green found later could have been there from the start.
    EXPECT_EQ(countColour(grabWidget(preview), Qt::green, 30), 0) << "no margins, no fill";
    ExcelSetting::colourChooser = [](const QColor &) { return QColor(0, 255, 0); };
    QTest::mouseClick(editor->pushButton, Qt::LeftButton);
    editor->spinBox_MarginLeft->setValue(100);
    editor->spinBox_MarginTop->setValue(50);
    // The preview draws in its own time, so the areas may be measured only after the new colour
    // has shown up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return countColour(grabWidget(preview), Qt::green, 30) > 1000; }, 20000))
        << "the margin colour";
    // The page is measured again at this point, since the margins have moved it since the first
    // grab.
    QRect page;
    countColour(grabWidget(preview), Qt::white, 10, &page);
    QRect margin;
    countColour(grabWidget(preview), Qt::green, 30, &margin);
    EXPECT_LT(margin.left(), page.left()) << "the left margin lies left of the page";
    EXPECT_LT(margin.top(), page.top());
    // The result of save() is not checked, so a picture that cannot be written does not fail the
    // test.
    grabWidget(preview).save(qEnvironmentVariable("VELAMOR_BUILD_DIR") + "/test-output/editors/excel-preview.png");
}

TEST_F(ExcelEditorTest, ScreenshotsInBothThemes)
{
    for (const char *theme : {"Light", "Dark"}) {
        useTheme(theme);
        open();
        editor->move(40, 40);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
        QTest::qWait(300);
        EXPECT_FALSE(QImage(saveScreenshot(editor, QString("excel-editor-%1").arg(theme))).isNull());
        editor->close();
        ASSERT_TRUE(QTest::qWaitFor([this] { return editor.isNull(); }, 5000));
    }
}

// The fixture for the office dialog, which writes to the element's settings on OK alone. It holds
// no element; each test makes its own and keeps the pointer when it has to read the settings
// afterwards.
class OfficeEditorTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        if (editor) editor->close();
        EXPECT_TRUE(QTest::qWaitFor([this] { return editor.isNull(); }, 5000));
    }
    // Takes the base type, so one helper serves Word, PDF and PowerPoint elements. The element has
    // to be set before initData(), which fills the widgets from it.
    officesetting *open(const std::shared_ptr<ZvElement> &element)
    {
        editor = new officesetting(nullptr, false);
        editor->show();
        editor->setElement(element);
        editor->initData();
        editor->updateStyle();
        return editor;
    }
    QPointer<officesetting> editor;
};

TEST_F(OfficeEditorTest, PresetSizeOpensChosenAndOkWritesItBack)
{
    const auto word = std::make_shared<ZvWordElement>(L"/nonexistent/a.docx", ZV_ELEMENT_WORD);
    word->settings().outputWidth = 1920;
    word->settings().outputHeight = 1080;
    word->settings().outputSizeCustom = true;
    word->settings().outputSizeCustom = false;
    open(word);
    // A size that matches a preset opens as that entry, with the row for a custom size hidden.
    EXPECT_EQ(editor->comboBox_Resolutionratio->currentText(), "1920x1080");
    EXPECT_EQ(editor->comboBox_Resolutionratio->count(), 23);
    EXPECT_FALSE(editor->widget_custom->isVisibleTo(editor));
    // This is the OK button; pushButton_2 in the Cancel test is the other one.
    QTest::mouseClick(editor->pushButton, Qt::LeftButton);
    EXPECT_EQ(word->settings().outputWidth.load(), 1920);
    EXPECT_EQ(word->settings().outputHeight.load(), 1080);
    EXPECT_FALSE(word->settings().outputSizeCustom.load());
}

TEST_F(OfficeEditorTest, CustomSizeShowsItsRowAndSwitchingFillsIt)
{
    const auto pdf = std::make_shared<ZvPDFElement>(L"/nonexistent/a.pdf");
    pdf->settings().outputWidth = 1234;
    pdf->settings().outputHeight = 567;
    pdf->settings().outputSizeCustom = true;
    open(pdf);
    EXPECT_EQ(editor->comboBox_Resolutionratio->currentText(), "Custom");
    EXPECT_TRUE(editor->widget_custom->isVisibleTo(editor));
    EXPECT_EQ(editor->spinBox_customw->value(), 1234);
    editor->comboBox_Resolutionratio->setCurrentText("800x600");
    EXPECT_FALSE(editor->widget_custom->isVisibleTo(editor));
    // Written while the row is hidden. When Custom is chosen again, 1234 has to come back from the
    // element; a 1 would mean that the box had merely kept its last value.
    editor->spinBox_customw->setValue(1);
    editor->comboBox_Resolutionratio->setCurrentText("Custom");
    EXPECT_EQ(editor->spinBox_customw->value(), 1234) << "filled from the element";
}

TEST_F(OfficeEditorTest, CancelChangesNothing)
{
    const auto ppt = std::make_shared<ZvPPTElement>(L"/nonexistent/a.pptx");
    // The values are read before the dialog opens, so the test does not depend on what a new
    // element starts with.
    const int width = ppt->settings().outputWidth.load();
    const bool autoPlay = ppt->settings().autoPlay.load();
    open(ppt);
    editor->comboBox_Resolutionratio->setCurrentText("800x600");
    // A click flips the box whatever its state, so a value written in spite of Cancel would differ
    // from the one remembered.
    editor->checkBox_Autoplay->click();
    editor->spinBox_interval->setValue(99);
    QTest::mouseClick(editor->pushButton_2, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return editor.isNull(); }, 5000));
    EXPECT_EQ(ppt->settings().outputWidth.load(), width);
    EXPECT_EQ(ppt->settings().autoPlay.load(), autoPlay);
    // Compared with the number typed in, as the interval was not remembered beforehand; it holds
    // as long as the default is not 99.
    EXPECT_NE(ppt->settings().frameInterval.load(), 99);
}

TEST_F(OfficeEditorTest, ScreenshotsInBothThemes)
{
    for (const char *theme : {"Light", "Dark"}) {
        useTheme(theme);
        open(std::make_shared<ZvWordElement>(L"/nonexistent/a.docx", ZV_ELEMENT_WORD));
        editor->move(40, 40);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
        // Gives the exposed window a moment of event processing, so that late repaints get into
        // the picture.
        QTest::qWait(100);
        EXPECT_FALSE(QImage(saveScreenshot(editor, QString("office-editor-%1").arg(theme))).isNull());
        editor->close();
        ASSERT_TRUE(QTest::qWaitFor([this] { return editor.isNull(); }, 5000));
    }
}

} // namespace
