// The main window in every language and theme: the start page, the six dock panels of
// an open project with a zone of each kind chosen, the library's and the progress dock's
// tabs, and the menus of the title row.
#include "gallerysupport.h"

#include "app/canvas/d3dmainwidget.h"
#include "app/library/medialibrarywidget.h"
#include "app/mainwindow/mainwindow.h"
#include "app/programeditor/programeditorwidget.h"
#include "app/programeditor/ststuswidget.h"
#include "zvrender/element/zvelement.h"
#include "zvrender/foundation/zvelementtype.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvzone.h"

#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using namespace gallery;

namespace {

// Chooses a tab as a person does: a click on its label.
void clickTab(QTabWidget *tabs, int index)
{
    QTabBar *bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
    QCoreApplication::processEvents();
}

class MainWindowGallery : public GalleryTest
{
};

} // namespace

TEST_P(MainWindowGallery, StartPageAndMenus)
{
    look(window.get(), "startpage");
    for (QAction *entry : window->menuBarWidget()->actions())
        if (entry->menu()) lookAtMenu(entry->menu(), "menu-" + entry->menu()->objectName());
    expectNoFindings();
}

TEST_P(MainWindowGallery, ProjectPanels)
{
    ASSERT_TRUE(openProject());
    look(window.get(), "project");

    // A zone of each kind chosen on the real-time canvas fills the attribute dock.
    const struct {
        const char *name;
        int type;
    } zones[] = {{"zone-video", ZV_ELEMENT_VIDEO}, {"zone-audio", ZV_ELEMENT_AUDIO},
                 {"zone-caption", ZV_ELEMENT_CAPTION}, {"zone-playlist", ZV_ELEMENT_COLLECTION}};
    for (const auto &z : zones) {
        clickZone(z.type);
        look(window.get(), z.name);
    }

    mediaLibraryWidget *library = window->mediaLibrary();
    ASSERT_TRUE(library);
    auto *libraryTabs = library->findChild<QTabWidget *>();
    ASSERT_TRUE(libraryTabs);
    for (int i = 0; i < libraryTabs->count(); ++i) {
        clickTab(libraryTabs, i);
        look(library, QStringLiteral("library-tab%1").arg(i));
    }
    StstusWidget *progress = window->playProgress();
    ASSERT_TRUE(progress);
    for (int i = 0; i < progress->tabs()->count(); ++i) {
        clickTab(progress->tabs(), i);
        look(progress, QStringLiteral("progress-tab%1").arg(i));
    }
    for (QAction *entry : window->menuBarWidget()->actions())
        if (entry->menu()) lookAtMenu(entry->menu(), "project-menu-" + entry->menu()->objectName());
    expectNoFindings();
}

INSTANTIATE_TEST_SUITE_P(Looks, MainWindowGallery, ::testing::ValuesIn(allLooks()), lookName);
