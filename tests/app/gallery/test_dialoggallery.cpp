// The dialogs of the main program in every language and theme, opened as a person opens
// them: from the menus, the tool bar, the media library's commands and by a double
// click on a zone of the editing canvas.
#include "gallerysupport.h"
#include "../screenink.h"
#include "../spinbuttons.h"

#include "app/canvas/d3dmainwidget.h"
#include "app/editors/audiocapturewidget.h"
#include "app/editors/captioneditorwidget.h"
#include "app/editors/clockeditorwidget.h"
#include "app/editors/excelsetting.h"
#include "app/editors/officesetting.h"
#include "app/layout/customdisplay.h"
#include "app/layout/customsplitscreen.h"
#include "app/layout/screenmanagement.h"
#include "app/layout/screenmanagementlist.h"
#include "app/library/capturedeviceentry.h"
#include "app/library/customwidget.h"
#include "app/library/fbasetreewidget.h"
#include "app/library/materialcollection.h"
#include "app/library/medialibraydeletetip.h"
#include "app/library/medialibrarywidget.h"
#include "app/library/ndisearch.h"
#include "app/library/rename.h"
#include "app/library/streamingmedia.h"
#include "app/library/videocapturewidget.h"
#include "app/lock/lockscreen.h"
#include "app/lock/locksetting.h"
#include "app/lock/lockui.h"
#include "app/mainwindow/mainwindow.h"
#include "app/programeditor/programeditorwidget.h"
#include "app/programs/newproject.h"
#include "app/programs/projectpackaging.h"
#include "app/settings/globalsetting.h"
#include "app/webview/addwebsitewidget.h"
#include "zvrender/element/zvelement.h"
#include "zvrender/foundation/zvelementtype.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvdisplay.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvzone.h"

#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

using namespace gallery;
using namespace shelltest;

namespace {

// Opens dialogs of the main program one after another and gathers what is wrong with their texts,
// on a main window that already holds the gallery project. The tests reach each dialog through a
// menu action, a library command or a click, then pass it to look(), which saves a picture and
// adds to the fixture's findings instead of failing. The findings become a failure only in
// expectNoFindings(), so each test ends with that call. A failed ASSERT returns before it, and the
// findings gathered so far then go unreported. Two free functions measure what the text check is
// not asked for: spin buttons in a colour dialog and names drawn on a canvas.
class DialogGallery : public GalleryTest
{
protected:
    void SetUp() override
    {
        GalleryTest::SetUp();
        // An ASSERT in the base SetUp leaves only that function. Without this check openProject()
        // would go on and use a window that may never have been made.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(openProject());
    }

    QAction *menuEntry(const char *menu, int data) { return entry(menuNamed(window->menuBarWidget(), menu), data); }

    // The library row that shows the element of that name, made current.
    QTreeWidgetItem *chooseRow(QTreeWidget *tree, const QString &name)
    {
        // The iterator visits nested rows too, and gives null after the last one. Rows without an
        // element are passed over, and the first row with the name wins.
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            const auto element = window->mediaLibrary()->elementOfItem(*it);
            if (element && QString::fromStdWString(element->getName()) == name) {
                // The library commands the tests call next take no row as an argument, so the row
                // has to be made current here first.
                tree->setCurrentItem(*it);
                return *it;
            }
        }
        return nullptr;
    }
};

} // namespace

TEST_P(DialogGallery, ProjectSettingsAndLock)
{
    lookAtWindow<NewProject>([&] { menuEntry("projectMenu", 0)->trigger(); }, "new-project");
    // This entry shows the same window type as the one before. lookAtWindow closes its window
    // before returning, otherwise the wait for this type could be met by the earlier dialog.
    lookAtWindow<NewProject>([&] { menuEntry("projectMenu", 4)->trigger(); }, "save-as");
    lookAtWindow<ProjectPackaging>([&] { menuEntry("projectMenu", 5)->trigger(); }, "pack-up");
    // The action may block inside the box, so lookAtBox examines it from a timer started before
    // the action. No answer is given here or for the exit question, which leaves both boxes to be
    // rejected.
    lookAtBox([&] { menuEntry("projectMenu", 3)->trigger(); }, "saved-box");
    lookAtBox([&] { window->close(); }, "exit-question");
    ASSERT_TRUE(window->isVisible()) << "the exit question was left without closing";

    // lookAtWindow would close the dialog after one picture, so it is opened by hand and kept for
    // all its pages.
    menuEntry("settingMenu", 0)->trigger();
    auto *settings = waitForWindow<GlobalSetting>();
    ASSERT_TRUE(settings);
    // Every page of the dialog, chosen by its button on the left.
    int page = 0;
    for (QPushButton *button : settings->findChildren<QPushButton *>()) {
        // Visibility is tested as the loop reaches each button, after earlier clicks have changed
        // the page, so checkable buttons on hidden pages are passed over.
        if (!button->isCheckable() || !button->isVisible()) continue;
        QTest::mouseClick(button, Qt::LeftButton);
        look(settings, QStringLiteral("settings-page%1").arg(page++));
    }
    // Pages are counted from 0, so this needs at least four pictures. It also catches a filter
    // that matches no button, where the loop would pass without looking at anything.
    EXPECT_GT(page, 3) << "the settings pages";
    settings->close();

    lookAtWindow<LockSetting>([&] { window->lockUI(); }, "lock-setting");
    showLockScreen();
    ASSERT_TRUE(lockPrompt());
    look(lockPrompt(), "lock-prompt");
    // A wrong PIN, typed and confirmed: the prompt says so in its language.
    QTest::keyClicks(lockPrompt()->passwordEdit(), "1234");
    QTest::mouseClick(lockPrompt()->confirmButton(), Qt::LeftButton);
    EXPECT_TRUE(waitFor([] { return lockPrompt()->messageLabel()->isVisible(); }));
    // keep() drops a finding with the same kind, text and place as one from the first picture of
    // the prompt, so this look adds only what the message brings.
    look(lockPrompt(), "lock-prompt-wrong-pin");
    hideLockScreen();
    expectNoFindings();
}

TEST_P(DialogGallery, LibraryDialogs)
{
    mediaLibraryWidget *library = window->mediaLibrary();
    ASSERT_TRUE(library);
    lookAtWindow<addWebsiteWidget>([&] { menuEntry("materialMenu", 4)->trigger(); }, "add-site");
    lookAtWindow<streamingmedia>([&] { menuEntry("materialMenu", 5)->trigger(); }, "add-stream");
    lookAtWindow<NDISearch>([&] { menuEntry("materialMenu", 6)->trigger(); }, "add-ndi");
    // The two capture choosers on devices of each state (this machine has none).
    lookAtWindow<VideoCaptureWidget>(
        [&] {
            // Made without a parent, the chooser is a top-level widget, which is where
            // waitForWindow searches.
            auto *chooser = new VideoCaptureWidget;
            std::vector<CaptureDeviceEntry> cameras(2);
            cameras[0].info = {"/dev/video0", "Video Capture Device", true, false, {{1920, 1080, 30}, {1280, 720, 25}}};
            cameras[1].info = {"/dev/video1", "Video Capture Device", true, false, {{640, 480, 30}}};
            // Only the second device is marked in use, so one picture shows a row of each kind.
            // The audio inputs below are set up the same way.
            cameras[1].inUse = true;
            chooser->loadDeviceList(cameras);
            chooser->show();
        },
        "video-capture");
    lookAtWindow<AudioCaptureWidget>(
        [&] {
            auto *chooser = new AudioCaptureWidget;
            std::vector<AudioCaptureEntry> inputs(2);
            inputs[0].device.name = "Line In";
            inputs[0].device.description = "Audio Capture Device";
            inputs[1].device.name = "USB Interface";
            inputs[1].device.description = "Audio Capture Device";
            inputs[1].inUse = true;
            chooser->loadDeviceList(inputs);
            chooser->show();
        },
        "audio-capture");

    ASSERT_TRUE(chooseRow(library->materialTree(), "Stage picture.png"));
    lookAtWindow<ReName>([&] { library->renameCurrentMaterial(); }, "rename");
    lookAtWindow<CustomWidget>([&] { library->queryMaterialUsage(); }, "usage");
    library->deleteSelectedMaterials();
    // The tip is looked at only if it is up as soon as the command returns; its absence does not
    // fail the test.
    if (MedialibrayDeleteTip *tip = library->deleteTip(); tip && tip->isVisible()) {
        look(tip, "delete-tip");
        tip->close();
    }
    ASSERT_TRUE(chooseRow(library->compilationTree(), "Morning list"));
    library->editCollection();
    // The editor is asked for anew at each poll, because the library may have none to give until
    // the command has taken effect.
    ASSERT_TRUE(waitFor([&] { return library->collectionEditor() && library->collectionEditor()->isVisible(); }));
    look(library->collectionEditor(), "playlist-editor");
    library->collectionEditor()->close();
    expectNoFindings();
}

// Opens the colour dialog with a click on the button, as a person does, and returns what
// spinButtonsNotWhole finds in it before it is cancelled; "no colour dialog" when none
// showed.
QStringList colourDialogSpinButtons(QPushButton *button, const std::function<void(QWidget *)> &lookAt)
{
    // Callers compare the result with an empty list, so this starting value makes them fail when
    // the dialog never shows.
    QStringList found{"no colour dialog"};
    bool seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || seen) return;
        // Set before lookAt, which runs the event loop while it waits: the timer fires again in
        // there and must not start a second look at the same dialog.
        seen = true;
        lookAt(dialog);
        found = spinButtonsNotWhole(dialog);
        // Rejecting ends the dialog's modal loop and lets the click below return, so the spin
        // buttons are measured before it.
        dialog->reject();
    });
    // Polling has to start before the click, which stays inside the modal dialog until the timer's
    // handler rejects it.
    poll.start(50);
    QTest::mouseClick(button, Qt::LeftButton);
    return found;
}

TEST_P(DialogGallery, ElementEditors)
{
    // The editors as the double click opens them, each with its colour dialog: every spin
    // box shows its two buttons whole, and the caption editor's "Caption settings:"
    // stands apart from the "Rolling:" beside it.
    clickZone(ZV_ELEMENT_CAPTION, true);
    auto *caption = waitForWindow<CaptionEditorWidget>();
    // A failed ASSERT in clickZone ends only clickZone, so a zone that could not be clicked also
    // stops the test here, once the wait runs out.
    ASSERT_TRUE(caption);
    look(caption, "caption-editor");
    EXPECT_EQ(spinButtonsNotWhole(caption), QStringList()) << "caption editor";
    // Gives the x where a left-aligned text ends, in the coordinates of the given widget. It
    // measures the text and not the label, since a text can be wider than its label. A label at 20
    // with no margin and a text 90 wide ends at 110, so the next caption must start at 116 or
    // later.
    const auto textEnd = [](QLabel *label, QWidget *in) {
        return label->mapTo(in, QPoint(0, 0)).x() + label->contentsRect().left()
               + label->fontMetrics().horizontalAdvance(label->text());
    };
    const int rollingStart = caption->label_3->mapTo(caption, QPoint(0, 0)).x() + caption->label_3->contentsRect().left();
    EXPECT_GE(rollingStart - textEnd(caption->label_10, caption), 6)
        << "\"" << caption->label_10->text().toStdString() << "\" runs into \"" << caption->label_3->text().toStdString()
        << "\"";
    EXPECT_EQ(colourDialogSpinButtons(caption->pushButton_fontColor,
                                      [&](QWidget *dialog) { look(dialog, "caption-colour-dialog"); }),
              QStringList())
        << "caption editor's colour dialog";
    caption->close();
    // Lets the close take effect before the next click goes to the canvas.
    QCoreApplication::processEvents();

    clickZone(ZV_ELEMENT_CLOCK, true);
    auto *clock = waitForWindow<ClockEditorWidget>();
    ASSERT_TRUE(clock);
    look(clock, "clock-editor");
    EXPECT_EQ(spinButtonsNotWhole(clock), QStringList()) << "clock editor";
    EXPECT_EQ(colourDialogSpinButtons(clock->pushButton_fontColor,
                                      [&](QWidget *dialog) { look(dialog, "clock-colour-dialog"); }),
              QStringList())
        << "clock editor's colour dialog";
    clock->close();
    QCoreApplication::processEvents();
    lookAtWindow<ExcelSetting>([&] { clickZone(ZV_ELEMENT_EXCEL, true); }, "excel-settings");
    lookAtWindow<officesetting>([&] { clickZone(ZV_ELEMENT_WORD, true); }, "office-settings");
    expectNoFindings();
}

// The separate runs of name text on a layout canvas's picture: near-white ink, letters
// within a few pixels of each other counted as one name.
int nameRunsIn(const QImage &picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const int w = image.width(), h = image.height();
    // Each cell is 0 for background, 1 for ink not yet counted and 2 for ink already given to a
    // run.
    std::vector<char> ink(size_t(w) * size_t(h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb p = image.pixel(x, y);
            // Each near-white pixel marks a block 13 wide and 5 high, which closes the gaps
            // between letters. Pixels of one row at x 100 and 113 mark 94 to 106 and 107 to 119,
            // which touch and make one run; at 100 and 114 column 107 stays empty and they make
            // two.
            if (qRed(p) > 180 && qGreen(p) > 180 && qBlue(p) > 180)
                for (int dy = -2; dy <= 2; ++dy)
                    for (int dx = -6; dx <= 6; ++dx)
                        if (x + dx >= 0 && x + dx < w && y + dy >= 0 && y + dy < h) ink[size_t((y + dy) * w + x + dx)] = 1;
        }
    int runs = 0;
    std::vector<int> stack;
    for (int start = 0; start < w * h; ++start) {
        if (ink[size_t(start)] != 1) continue;
        ++runs;
        stack.push_back(start);
        ink[size_t(start)] = 2;
        // Flood fill over the four direct neighbours, with its own stack so that a large area
        // cannot exhaust the call stack.
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            const int x = at % w, y = at / w;
            for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                const int nx = x + d.x(), ny = y + d.y();
                // The bounds come first: without them a step left from x 0 would land on the end
                // of the row above, and other steps would leave the array.
                if (nx < 0 || nx >= w || ny < 0 || ny >= h || ink[size_t(ny * w + nx)] != 1) continue;
                // Marked when pushed, not when popped, so no cell enters the stack twice.
                ink[size_t(ny * w + nx)] = 2;
                stack.push_back(ny * w + nx);
            }
        }
    }
    return runs;
}

TEST_P(DialogGallery, OutputManagement)
{
    // A display named as the add-display dialog names one, split into two screens.
    const auto scheme = getCurScheme();
    ASSERT_TRUE(scheme);
    const auto displays = scheme->getDisplays();
    ASSERT_GE(displays.size(), 2u);
    // Renamed before the dialog opens, so that its list and canvas are built with the long name.
    displays.front()->setName(L"Display1/Primary screen");
    rules.dataTexts << "Display1/Primary screen(1920*1080)";
    // The row shortens its name on purpose, which the checks below test in detail.
    rules.elidingObjects << "ScreenManagementList";

    QAction *management = window->toolBarActionList().value(6);
    ASSERT_TRUE(management);
    management->trigger();
    auto *dialog = waitForWindow<ScreenManagement>();
    ASSERT_TRUE(dialog);
    look(dialog, "output-management");

    // The row's name ends before its delete button, elided, the whole name its tool tip.
    auto *outputs = dialog->findChild<QListWidget *>("listWidget_output");
    ASSERT_TRUE(outputs && outputs->count() >= 1);
    auto *row = qobject_cast<ScreenManagementList *>(outputs->itemWidget(outputs->item(0)));
    ASSERT_TRUE(row);
    auto *label = row->findChild<QLabel *>("label");
    auto *remove = row->findChild<QPushButton *>("hoverButton");
    ASSERT_TRUE(label && remove);
    const QRect drawn = label->fontMetrics().boundingRect(label->text());
    // The right edge of the drawn text in the row's coordinates: a label at 30 with a text 120
    // wide gives 150, and the button must start at 150 or later.
    const int textRight = label->mapTo(row, label->contentsRect().topLeft()).x() + drawn.width();
    EXPECT_LE(textRight, remove->geometry().left()) << "\"" << label->text().toStdString() << "\" under the button";
    // U+2026 is the ellipsis. It shows that the name really was shortened, so the check above was
    // not met merely by a short text.
    EXPECT_TRUE(label->text().endsWith(QChar(0x2026))) << label->text().toStdString();
    // The visible region leaves out what parent widgets clip away, so it equals the whole
    // rectangle only when the button shows in full.
    EXPECT_EQ(remove->visibleRegion().boundingRect(), remove->rect()) << "the delete button is cut by the list's group";
    EXPECT_EQ(label->toolTip(), "Display1/Primary screen(1920*1080)");

    // Each name of the mapping canvas stands apart: two displays and three screens.
    auto *mapping = dialog->findChild<QWidget *>("widget_virtual");
    auto *below = dialog->findChild<QWidget *>("label_58");
    ASSERT_TRUE(mapping && below);
    // Where the dialog is lower than both canvases' least heights the caption of the
    // second lies over the first: only the part above it is the mapping canvas.
    QRect shown = mapping->rect();
    // Turns the caption's top into the canvas's own coordinates. With the canvas at y 100 and 300
    // high its bottom is 299; a caption at y 350 cuts that to 350 - 100 - 1 = 249. A caption
    // further down changes nothing.
    shown.setBottom(std::min(shown.bottom(), below->mapTo(dialog, QPoint(0, 0)).y() - mapping->mapTo(dialog, QPoint(0, 0)).y() - 1));
    int runs = 0;
    QImage picture;
    // The canvas may need several frames to draw its names, so it is grabbed again until the count
    // fits or the time is up. The outcome is judged below, after the last picture is saved for
    // whoever reads a failure.
    waitFor([&] {
        picture = screenink::grabOnScreen(mapping, shown);
        runs = nameRunsIn(picture);
        return runs == 5;
    }, 20000);
    picture.save(qEnvironmentVariable("VELAMOR_BUILD_DIR") + "/test-output/" + shotFolder() + "/output-management-mapping.png");
    // Names that overlap merge into one run and bring the count below five.
    EXPECT_EQ(runs, 5) << "names drawn over each other on the mapping canvas";

    lookAtWindow<CustomDisplay>(
        [&] { QTest::mouseClick(dialog->findChild<QPushButton *>("pushButton_output_add"), Qt::LeftButton); },
        "add-display");
    dialog->close();
    expectNoFindings();
}

// Runs each of the four tests once per look, 32 in all, with lookName giving endings such as
// "Korean_Dark".
INSTANTIATE_TEST_SUITE_P(Looks, DialogGallery, ::testing::ValuesIn(allLooks()), lookName);
