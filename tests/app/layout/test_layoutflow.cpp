// Screen management in the main window with real canvases, a controller beside it and a
// fake monitor: the tool bar opens the dialog, a display is added bound to the monitor,
// split two by two from the mapping canvas's menu and applied; the controller hears the
// new screens, the dialog goes when it is closed, and the output window then shows the
// four regions of the program. Pictures go to test-output/layout/ for a person to look at.
#include "layouttestsupport.h"

#include "../canvas/canvastestsupport.h"
#include "../mainwindow/peerclient.h"

#include "app/canvas/d3dfinalwidget.h"
#include "app/canvas/d3doutputwidget.h"
#include "app/canvas/d3drealoutputwidget.h"
#include "app/canvas/d3dvirtualwidget.h"
#include "app/layout/customdisplay.h"
#include "app/layout/outputmanagement.h"
#include "app/layout/screenmanagement.h"
#include "app/layout/screenmanagementform.h"
#include "app/layout/screenmanagementlist.h"
#include "app/mainwindow/mainwindow.h"
#include "app/output/outputport.h"

#include "zvrender/foundation/settingsstore.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvdisplay.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvscreenstencil.h"

#include <QAction>
#include <QJsonArray>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

using namespace shelltest;

namespace {

// Out of the way of the canvas tests' places (which start at x 420).
const QRect kMonitor(10, 700, 400, 300);
const QColor kQuadrants[4] = {QColor(230, 30, 30), QColor(30, 200, 60), QColor(40, 60, 230), QColor(240, 220, 20)};

class LayoutFlow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        env.seedSettings({"language=0", "autosave=false", "style=4", "showFPS=false"});
        setCurScheme(nullptr);
        savedPlayDefault = settingsInstance().canvasPlayDefault();
        settingsInstance().setCanvasPlayDefault(false);
        window = makeMainWindow();
        ASSERT_TRUE(window);
        ASSERT_TRUE(window->openProject(env.copySampleProject()));
        scheme = getCurScheme();
        // No outputs yet, and a program of four coloured quarters of a 400 x 300 area.
        scheme->displays.clear();
        scheme->screens.clear();
        scheme->publishDisplays();
        scheme->publishScreens();
        const auto scene = scheme->getRealScence();
        scene->removeAllZones();
        for (int i = 0; i < 4; ++i) {
            auto zone = scene->addZone(std::make_shared<canvastest::SolidElement>(kQuadrants[i]),
                                       ZvAreaRect((i % 2) * 200, (i / 2) * 150, 200u, 150u, 1), 1,
                                       scene->getCanvasType(), false, false, L"");
            ASSERT_TRUE(zone);
            zone->setKeepProportion(false);
        }
    }
    void TearDown() override
    {
        window.reset();
        setCurScheme(nullptr);
        settingsInstance().setCanvasPlayDefault(savedPlayDefault);
    }
    void picture(QWidget *widget, const QString &name)
    {
        canvastest::savePicture(canvastest::grabScreen(widget->frameGeometry()), name, QStringLiteral("layout"));
    }

    layouttest::FakeMonitors monitors{QByteArrayLiteral("400x300+10+700")};
    ShellEnvironment env;
    std::unique_ptr<MainWindow> window;
    std::shared_ptr<ZvScheme> scheme;
    bool savedPlayDefault = false;
};

} // namespace

TEST_F(LayoutFlow, ABoundDisplaySplitTwoByTwoAndAppliedShowsFourRegionsOnItsOutput)
{
    PeerClient peer;
    ASSERT_TRUE(peer.connectAndLogin());

    window->toolBarActionList().at(6)->trigger();
    ScreenManagement *dialog = window->screenManagement();
    ASSERT_NE(dialog, nullptr);
    dialog->move(0, 0);
    ASSERT_TRUE(waitFor([&] {
        return dialog->virtualCanvas->framesPresented() > 2 && dialog->realCanvas->framesPresented() > 2;
    }));

    // The add-display dialog: the monitor's row, added as it is.
    dialog->form().pushButton_output_add->click();
    auto *add = dialog->findChild<CustomDisplay *>();
    ASSERT_NE(add, nullptr);
    ASSERT_EQ(add->model()->rowCount(), 2);
    const QModelIndex monitorRow = add->model()->index(1, 0);
    add->table()->setCurrentIndex(monitorRow);
    add->on_tableView_clicked(monitorRow);
    add->findChild<QPushButton *>("pushButtonAdd")->click();
    ASSERT_EQ(scheme->getTempDisplays().size(), 1u);
    const auto display = scheme->getTempDisplays().front();
    EXPECT_EQ(display->getDeviceId(), L"FAKE-1|||");
    EXPECT_EQ(display->getRealX(), kMonitor.x());
    EXPECT_EQ(display->getRealY(), kMonitor.y());
    EXPECT_EQ(dialog->rowOf(dialog->form().listWidget_output->item(0))->text(), "Display1/Primary screen(400*300)");
    EXPECT_EQ(dialog->panelKind, 0);

    // Fitted to the display, split from its menu: "Split screen" > "2x2".
    dialog->form().pushButton_virtual_selfAdaption->click();
    int wx = 0, wy = 0;
    dialog->virtualCanvas->canvasToWidget(200, 150, &wx, &wy);
    dialog->virtualCanvas->menuObserver = [](QMenu *menu) {
        QTimer::singleShot(0, menu, [menu] {
            for (QAction *entry : menu->actions())
                if (entry->menu())
                    for (QAction *cell : entry->menu()->actions())
                        if (cell->data().toInt() == 3) cell->trigger();
            menu->close();
        });
    };
    QTest::mousePress(dialog->virtualCanvas, Qt::RightButton, Qt::NoModifier, QPoint(wx, wy));
    dialog->virtualCanvas->menuObserver = nullptr;
    ASSERT_EQ(scheme->getTempScreens().size(), 4u);
    EXPECT_EQ(dialog->form().listWidget_screen->count(), 4);
    const long long framesBefore = dialog->realCanvas->framesPresented();
    ASSERT_TRUE(waitFor([&] { return dialog->realCanvas->framesPresented() > framesBefore + 3; }));
    picture(dialog, "screen-management-split-2x2");

    // Apply: the project takes the four screens, and the controller hears them.
    dialog->form().pushButton_8->click();
    EXPECT_EQ(scheme->getDisplays().size(), 1u);
    ASSERT_EQ(scheme->getScreens().size(), 4u);
    bool heard = false;
    QJsonObject notice;
    peer.until(
        [&](const QJsonObject &m) {
            if (m.value("method").toString() != "screenchangenotify") return false;
            notice = m;
            return true;
        },
        &heard);
    ASSERT_TRUE(heard);
    EXPECT_EQ(notice.value("params").toObject().value("screens").toArray().size(), 4);

    // OK commits again and closes; the main window lets the dialog go.
    dialog->form().pushButton_6->click();
    EXPECT_TRUE(waitFor([&] { return window->screenManagement() == nullptr; }));
    // Once it is gone nothing stays selected.
    EXPECT_TRUE(waitFor([&] { return scheme->getCurrentDisplay() == nullptr && !scheme->getCurrentScreen(); }));

    // The output window on the monitor shows the four quarters of the program.
    window->openOutputPort(false);
    ASSERT_EQ(window->outputPort()->windows().size(), 1);
    EXPECT_EQ(window->outputPort()->windows().front()->geometry(), kMonitor);
    const QRect quarters[4] = {QRect(0, 0, 200, 150), QRect(200, 0, 200, 150), QRect(0, 150, 200, 150),
                               QRect(200, 150, 200, 150)};
    QImage shown;
    const bool drawn = waitFor([&] {
        shown = canvastest::grabScreen(kMonitor);
        for (int i = 0; i < 4; ++i)
            if (canvastest::countColour(shown, quarters[i].adjusted(4, 4, -4, -4), kQuadrants[i], 12) <
                (192 * 142) * 9 / 10)
                return false;
        return true;
    });
    canvastest::savePicture(shown, "output-four-regions", QStringLiteral("layout"));
    EXPECT_TRUE(drawn) << "the output shows each screen's quarter in its own colour";
    window->closeOutputPort(false);
}

TEST_F(LayoutFlow, TheOutputPanelPlaysPausesAndStopsTheRealTimeProgramOnly)
{
    OutputManagement *panel = window->outputPanel();
    ASSERT_NE(panel, nullptr);
    const auto real = scheme->getRealScence();
    const auto pre = scheme->getPreScence();
    const bool preWasPlaying = pre->isPlaying();
    panel->playButton()->click();
    EXPECT_TRUE(real->isPlaying());
    panel->pauseButton()->click();
    EXPECT_FALSE(real->isPlaying());
    panel->playButton()->click();
    panel->stopButton()->click();
    EXPECT_FALSE(real->isPlaying());
    EXPECT_EQ(pre->isPlaying(), preWasPlaying);
    EXPECT_EQ(panel->playButton()->toolTip(), "play");
}
