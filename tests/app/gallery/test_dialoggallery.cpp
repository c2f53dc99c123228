// The dialogs of the main program in every language and theme, opened as a person opens
// them: from the menus, the tool bar, the media library's commands and by a double
// click on a zone of the editing canvas.
#include "gallerysupport.h"

#include "app/canvas/d3dmainwidget.h"
#include "app/editors/audiocapturewidget.h"
#include "app/editors/captioneditorwidget.h"
#include "app/editors/clockeditorwidget.h"
#include "app/editors/excelsetting.h"
#include "app/editors/officesetting.h"
#include "app/layout/customdisplay.h"
#include "app/layout/customsplitscreen.h"
#include "app/layout/screenmanagement.h"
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
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvzone.h"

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

class DialogGallery : public GalleryTest
{
protected:
    void SetUp() override
    {
        GalleryTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(openProject());
    }

    QAction *menuEntry(const char *menu, int data) { return entry(menuNamed(window->menuBarWidget(), menu), data); }

    // The library row that shows the element of that name, made current.
    QTreeWidgetItem *chooseRow(QTreeWidget *tree, const QString &name)
    {
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            const auto element = window->mediaLibrary()->elementOfItem(*it);
            if (element && QString::fromStdWString(element->getName()) == name) {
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
    lookAtWindow<NewProject>([&] { menuEntry("projectMenu", 4)->trigger(); }, "save-as");
    lookAtWindow<ProjectPackaging>([&] { menuEntry("projectMenu", 5)->trigger(); }, "pack-up");
    lookAtBox([&] { menuEntry("projectMenu", 3)->trigger(); }, "saved-box");
    lookAtBox([&] { window->close(); }, "exit-question");
    ASSERT_TRUE(window->isVisible()) << "the exit question was left without closing";

    menuEntry("settingMenu", 0)->trigger();
    auto *settings = waitForWindow<GlobalSetting>();
    ASSERT_TRUE(settings);
    // Every page of the dialog, chosen by its button on the left.
    int page = 0;
    for (QPushButton *button : settings->findChildren<QPushButton *>()) {
        if (!button->isCheckable() || !button->isVisible()) continue;
        QTest::mouseClick(button, Qt::LeftButton);
        look(settings, QStringLiteral("settings-page%1").arg(page++));
    }
    EXPECT_GT(page, 3) << "the settings pages";
    settings->close();

    lookAtWindow<LockSetting>([&] { window->lockUI(); }, "lock-setting");
    showLockScreen();
    ASSERT_TRUE(lockPrompt());
    look(lockPrompt(), "lock-prompt");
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
            auto *chooser = new VideoCaptureWidget;
            std::vector<CaptureDeviceEntry> cameras(2);
            cameras[0].info = {"/dev/video0", "Video Capture Device", true, false, {{1920, 1080, 30}, {1280, 720, 25}}};
            cameras[1].info = {"/dev/video1", "Video Capture Device", true, false, {{640, 480, 30}}};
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
    if (MedialibrayDeleteTip *tip = library->deleteTip(); tip && tip->isVisible()) {
        look(tip, "delete-tip");
        tip->close();
    }
    ASSERT_TRUE(chooseRow(library->compilationTree(), "Morning list"));
    library->editCollection();
    ASSERT_TRUE(waitFor([&] { return library->collectionEditor() && library->collectionEditor()->isVisible(); }));
    look(library->collectionEditor(), "playlist-editor");
    library->collectionEditor()->close();
    expectNoFindings();
}

TEST_P(DialogGallery, ElementEditors)
{
    lookAtWindow<CaptionEditorWidget>([&] { clickZone(ZV_ELEMENT_CAPTION, true); }, "caption-editor");
    lookAtWindow<ClockEditorWidget>([&] { clickZone(ZV_ELEMENT_CLOCK, true); }, "clock-editor");
    lookAtWindow<ExcelSetting>([&] { clickZone(ZV_ELEMENT_EXCEL, true); }, "excel-settings");
    lookAtWindow<officesetting>([&] { clickZone(ZV_ELEMENT_WORD, true); }, "office-settings");
    expectNoFindings();
}

TEST_P(DialogGallery, OutputManagement)
{
    QAction *management = window->toolBarActionList().value(6);
    ASSERT_TRUE(management);
    management->trigger();
    auto *dialog = waitForWindow<ScreenManagement>();
    ASSERT_TRUE(dialog);
    look(dialog, "output-management");
    lookAtWindow<CustomDisplay>(
        [&] { QTest::mouseClick(dialog->findChild<QPushButton *>("pushButton_output_add"), Qt::LeftButton); },
        "add-display");
    dialog->close();
    expectNoFindings();
}

INSTANTIATE_TEST_SUITE_P(Looks, DialogGallery, ::testing::ValuesIn(allLooks()), lookName);
