// The program editor in the main window: both canvases draw their own scenes of the
// open project, stop before another project becomes current and draw that one, pass the
// keys they do not take to the window and act once on those they take, and the context
// menu after a band selection leaves the zone right-clicked selected.
#include "../canvas/canvastestsupport.h"
#include "../mainwindow/shelltestsupport.h"

#include "app/canvas/d3dmainwidget.h"
#include "app/common/shellvalues.h"
#include "app/mainwindow/engineevents.h"
#include "app/mainwindow/mainwindow.h"
#include "app/programeditor/programeditorwidget.h"
#include "zvrender/foundation/canvasselectors.h"
#include "zvrender/foundation/statictables.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvcanvas.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvzone.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

class EditorInWindow : public shelltest::WindowTest
{
protected:
    static std::shared_ptr<ZvZone> addZone(const std::shared_ptr<ZvScence> &scene, QColor colour)
    {
        auto zone = scene->addZone(std::make_shared<canvastest::SolidElement>(colour),
                                   ZvAreaRect(0, 0, 4000, 4000, 1), 1, scene->getCanvasType(), false, false, L"");
        zone->setKeepProportion(false);
        return zone;
    }
    // Share of the canvas's pixels in that colour, from the X server's picture.
    static double share(D3DMainWidget *canvas, QColor colour)
    {
        // Windows of other tests on the same display may lie on top: ours comes up first.
        canvas->window()->raise();
        QCoreApplication::processEvents();
        const QRect area(canvas->mapToGlobal(QPoint(0, 0)), canvas->size());
        const QImage picture = canvastest::grabScreen(area);
        return double(canvastest::countColour(picture, picture.rect(), colour, 24)) / (area.width() * area.height());
    }
    static bool showsMostly(D3DMainWidget *canvas, QColor colour)
    {
        return canvastest::waitFor([&] {
            canvas->computeZonesBounds();
            return share(canvas, colour) > 0.2;
        });
    }

};

} // namespace

TEST_F(EditorInWindow, CanvasesDrawTheirScenesAndFollowTheProject)
{
    const QString project = env.copySampleProject();
    window = shelltest::makeMainWindow();
    ASSERT_TRUE(window->openProject(project));
    programEditorWidget *editor = window->programEditor();
    ASSERT_TRUE(editor);
    D3DMainWidget *real = editor->realCanvas();
    D3DMainWidget *pre = editor->preCanvas();
    EXPECT_EQ(real->objectName(), "widget_real");
    EXPECT_EQ(pre->objectName(), "widget_pre");
    EXPECT_EQ(real->canvasKind, 0);
    EXPECT_EQ(pre->canvasKind, 1);

    const std::shared_ptr<ZvScheme> first = getCurScheme();
    addZone(first->getRealScence(), Qt::red);
    addZone(first->getPreScence(), Qt::green);
    ASSERT_TRUE(canvastest::waitFor([&] { return real->isRunning() && real->framesPresented() >= 2; }));
    EXPECT_EQ(real->canvas(), first->realCanvas);
    ASSERT_TRUE(showsMostly(real, Qt::red));
    EXPECT_LT(share(real, Qt::green), 0.01);
    canvastest::savePicture(canvastest::grabScreen(QRect(real->mapToGlobal(QPoint(0, 0)), real->size())),
                            "programeditor-real");

    // The pre-compilation canvas starts on its first show and draws its own scene.
    editor->button("pushButton_pre")->click();
    ASSERT_TRUE(canvastest::waitFor([&] { return pre->isRunning() && pre->framesPresented() >= 2; }));
    EXPECT_EQ(pre->canvas(), first->preCanvas);
    ASSERT_TRUE(showsMostly(pre, Qt::green));
    EXPECT_LT(share(pre, Qt::red), 0.01);
    shelltest::saveScreenshot(window.get(), "programeditor-pre-light");
    window->darkAction()->trigger();
    QCoreApplication::processEvents();
    shelltest::saveScreenshot(window.get(), "programeditor-pre-dark");
    editor->setMode(0);

    // Another project: both stop before it becomes current, then draw the new one.
    ASSERT_TRUE(window->openProject(project));
    const std::shared_ptr<ZvScheme> second = getCurScheme();
    ASSERT_NE(second, first);
    EXPECT_EQ(real->canvas(), second->realCanvas);
    EXPECT_EQ(pre->canvas(), second->preCanvas);
    ASSERT_TRUE(canvastest::waitFor([&] { return real->isRunning() && share(real, Qt::red) < 0.01; }));
    addZone(second->getRealScence(), Qt::blue);
    EXPECT_TRUE(showsMostly(real, Qt::blue));
}

TEST_F(EditorInWindow, KeysTheCanvasDoesNotTakeReachTheWindow)
{
    const QString project = env.copySampleProject();
    window = shelltest::makeMainWindow();
    ASSERT_TRUE(window->openProject(project));
    D3DMainWidget *real = window->programEditor()->realCanvas();
    ASSERT_TRUE(canvastest::waitFor([&] { return real->isRunning(); }));
    const bool wasMaximized = window->isMaximized();
    QTest::keyClick(real, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(canvastest::waitFor([&] { return window->isMaximized() != wasMaximized; }));

    // Ctrl+Z on the window undoes on the active canvas: a zone added through the canvas goes.
    const auto scene = getCurScheme()->getRealScence();
    const size_t before = scene->getDrawList().size();
    real->addElementAt(QPoint(20, 20), std::make_shared<canvastest::SolidElement>(Qt::yellow));
    ASSERT_EQ(scene->getDrawList().size(), before + 1);
    QKeyEvent undo(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
    window->engineEvents()->handleKeyPress(&undo);
    EXPECT_EQ(scene->getDrawList().size(), before);
}

TEST_F(EditorInWindow, UndoAndRedoKeysTakeOneStepPerPress)
{
    window = shelltest::makeMainWindow();
    ASSERT_TRUE(window->openProject(env.copySampleProject()));
    D3DMainWidget *real = window->programEditor()->realCanvas();
    ASSERT_TRUE(canvastest::waitFor([&] { return real->isRunning(); }));
    const auto scene = getCurScheme()->getRealScence();
    const size_t before = scene->getDrawList().size();
    for (int i = 0; i < 4; ++i)
        real->addElementAt(QPoint(20 + 10 * i, 20), std::make_shared<canvastest::SolidElement>(Qt::yellow));
    ASSERT_EQ(scene->getDrawList().size(), before + 4);

    // A click into the canvas gives it the keyboard.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::mouseClick(real, Qt::LeftButton, Qt::NoModifier, QPoint(real->width() - 3, real->height() - 3));
    ASSERT_TRUE(canvastest::waitFor([&] { return QApplication::focusWidget() == real; }));

    struct Press
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        size_t zones;
    };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    int n = 0;
    for (const Press &press : {Press{Qt::Key_Z, ctrl, before + 3}, Press{Qt::Key_Z, ctrl, before + 2},
                               Press{Qt::Key_Y, ctrl, before + 3}, Press{Qt::Key_Z, ctrlShift, before + 4},
                               Press{Qt::Key_Z, ctrl, before + 3}, Press{Qt::Key_Z, Qt::NoModifier, before + 3}}) {
        QTest::keyClick(QApplication::focusWidget(), press.key, press.modifiers);
        EXPECT_EQ(scene->getDrawList().size(), press.zones) << "press " << n;
        ++n;
    }
}

TEST_F(EditorInWindow, DeleteAfterABandAndARightClickRemovesTheZoneRightClicked)
{
    window = shelltest::makeMainWindow();
    ASSERT_TRUE(window->openProject(env.copySampleProject()));
    D3DMainWidget *real = window->programEditor()->realCanvas();
    ASSERT_TRUE(canvastest::waitFor([&] { return real->isRunning() && real->framesPresented() >= 2; }));
    const auto scene = getCurScheme()->getRealScence();
    scene->removeAllZones();
    // A known view: zoom 4, the canvas point (0, 0) at the widget's corner.
    real->canvas()->zoom = 4;
    real->canvas()->viewX = 0;
    real->canvas()->viewY = 0;
    auto zoneAt = [&](int x, QColor colour) {
        auto zone = scene->addZone(std::make_shared<canvastest::SolidElement>(colour),
                                   ZvAreaRect(x, 400, 400, 400, 4), 4, scene->getCanvasType(), false, false, L"");
        zone->setKeepProportion(false);
        return zone;
    };
    const auto banded = zoneAt(400, Qt::red);       // widget x 100..200
    const auto rightClicked = zoneAt(1200, Qt::blue); // widget x 300..400
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    // A band from empty canvas over a corner of the red zone.
    QTest::mousePress(real, Qt::LeftButton, Qt::NoModifier, QPoint(60, 60));
    for (int step = 1; step <= 60; ++step) {
        QMouseEvent move(QEvent::MouseMove, QPointF(60 + step, 60 + step), real->mapToGlobal(QPoint(60 + step, 60 + step)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(real, &move);
    }
    QTest::mouseRelease(real, Qt::LeftButton, Qt::NoModifier, QPoint(120, 120));
    ASSERT_EQ(scene->getSelectedZone(), banded);

    // The menu of the blue zone, closed with Escape.
    bool menuShown = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget *menu = QApplication::activePopupWidget()) {
            menuShown = true;
            QTest::keyClick(menu, Qt::Key_Escape);
        }
    });
    closer.start(20);
    QCursor::setPos(real->mapToGlobal(QPoint(350, 150)));
    // The menu takes the button's release, as a popup does.
    QTest::mousePress(real, Qt::RightButton, Qt::NoModifier, QPoint(350, 150));
    closer.stop();
    ASSERT_TRUE(menuShown);
    EXPECT_EQ(scene->getSelectedZone(), rightClicked) << "the right-clicked zone stays selected";

    QTest::keyClick(real, Qt::Key_Delete);
    const auto zones = scene->getDrawList();
    EXPECT_EQ(std::count(zones.begin(), zones.end(), rightClicked), 0) << "the right-clicked zone is gone";
    EXPECT_EQ(std::count(zones.begin(), zones.end(), banded), 1) << "the band's zone stays";
}
