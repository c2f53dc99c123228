// The editing canvas as a real window under Xvfb: a mouse drag mirrored on the command
// channel and undone in one step, locked zones, drops of library items, the context
// menus and their commands, keys and the wheel.
#include "canvastestsupport.h"
#include "../recordingsink.h"
#include "../screenink.h"
#include "../usetheme.h"

#include "app/canvas/d3dmainwidget.h"
#include "app/common/dragpayload.h"
#include "app/common/zvmenu.h"

#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvcanvas.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvzone.h"

#include <QAction>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <gtest/gtest.h>

using namespace canvastest;

namespace {

ZVRectangle box(double x, double y, double w, double h)
{
    ZVRectangle r;
    r[0] = {x, y};
    r[1] = {x + w, y};
    r[2] = {x + w, y + h};
    r[3] = {x, y + h};
    return r;
}

class MainCanvas : public ::testing::Test
{
protected:
    void SetUp() override
    {
        widget = std::make_unique<D3DMainWidget>();
        widget->canvasKind = 1;
        widget->cursorWidget = widget.get();
        widget->dropWidget = widget.get();
        widget->setCommandSink(sink);
        widget->setGeometry(QRect(slot(9), QSize(360, 320)));
        widget->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(widget.get()));
        widget->onFirstShow();
        ASSERT_TRUE(waitFor([&] { return widget->framesPresented() >= 2; }));
        // A known view: zoom 4 with the canvas point (0, 0) at the widget's corner.
        canvas()->zoom = 4;
        canvas()->viewX = 0;
        canvas()->viewY = 0;
    }
    void TearDown() override
    {
        widget->StopDraw();
        widget.reset();
    }

    std::shared_ptr<ZvCanvas> canvas() const { return widget->canvas(); }
    std::shared_ptr<ZvScence> scene() const { return canvas()->getScene(); }
    std::shared_ptr<ZvZone> addZone(int x, int y, int w, int h)
    {
        auto zone = scene()->addZone(std::make_shared<SolidElement>(Qt::green), ZvAreaRect(x, y, uint32_t(w), uint32_t(h), 4),
                                     4, 1, false, false, L"");
        return zone;
    }
    // A move with the left button held, as the window system delivers it.
    void dragTo(int x, int y)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, y), widget->mapToGlobal(QPoint(x, y)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget.get(), &move);
    }
    bool drop(const QPoint &at, const QString &format)
    {
        QMimeData data;
        data.setData(format, QByteArray("1"));
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget.get(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        move.ignore();
        QApplication::sendEvent(widget.get(), &move);
        if (!move.isAccepted()) return false;
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget.get(), &dropped);
        return true;
    }
    // Right press at the point; picks the entry with that data value of the menu (or its
    // sub-menu) that opens.
    void chooseFromMenu(const QPoint &at, int data, bool inLayerMenu = false)
    {
        widget->menuObserver = [data, inLayerMenu](QMenu *menu) {
            QTimer::singleShot(0, menu, [menu, data, inLayerMenu] {
                QMenu *from = menu;
                if (inLayerMenu)
                    for (QAction *a : menu->actions())
                        if (a->menu()) from = a->menu();
                for (QAction *a : from->actions())
                    if (!a->isSeparator() && !a->menu() && a->data().toInt() == data) {
                        a->trigger();
                        break;
                    }
                menu->close();
            });
        };
        QTest::mousePress(widget.get(), Qt::RightButton, Qt::NoModifier, at);
        widget->menuObserver = nullptr;
    }

    OutputProject project;
    RecordingSink sink;
    std::unique_ptr<D3DMainWidget> widget;
};

} // namespace

TEST_F(MainCanvas, DragOfAHundredPixelsAtZoomFourMovesFourHundredUnitsAndUndoesInOneStep)
{
    const auto zone = addZone(400, 400, 400, 400);
    QTest::mousePress(widget.get(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 150));
    for (int i = 1; i <= 100; ++i) dragTo(150 + i, 150);
    QTest::mouseRelease(widget.get(), Qt::LeftButton, Qt::NoModifier, QPoint(250, 150));

    EXPECT_EQ(zone->rectSnapshot().corners, box(800, 400, 400, 400));
    const QStringList methods = sink.methods();
    ASSERT_EQ(methods.size(), 101);
    EXPECT_EQ(methods.front(), "zoneaction");
    EXPECT_EQ(methods.count("changeZonePosAttr"), 100);
    // The last step carries the final corners, and the canvas kind as "type".
    const QJsonObject last = sink.params(100);
    EXPECT_EQ(last.value("type").toString(), "1");
    const QJsonObject mirrored = last.value("zones").toArray().at(0).toObject();
    EXPECT_EQ(mirrored.value("id").toString(), QString::fromStdWString(zone->guid));
    EXPECT_EQ(mirrored.value("rect").toArray().at(0).toString().toDouble(), 800);

    QTest::keyClick(widget.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(zone->rectSnapshot().corners, box(400, 400, 400, 400));
    QTest::keyClick(widget.get(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(zone->rectSnapshot().corners, box(800, 400, 400, 400));
}

// The canvas draws its axis lines before the zones: their four vertices must not leave the
// zones' outlines short of their last side, as a person sees them on screen.
TEST_F(MainCanvas, ZoneOutlinesAreClosedOnScreen)
{
    addZone(200, 200, 600, 400); // widget pixels 50 to 200 across, 50 to 150 down
    const int later = widget->framesPresented() + 3;
    ASSERT_TRUE(waitFor([&] { return widget->framesPresented() >= later; }));
    const QImage shown = screenink::grabOnScreen(widget.get(), QRect(0, 0, 360, 320)).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(shown.isNull());
    const auto cyanIn = [&](const QRect &band) {
        int n = 0;
        for (int y = band.top(); y <= band.bottom(); ++y)
            for (int x = band.left(); x <= band.right(); ++x) {
                const QRgb p = shown.pixel(x, y);
                n += qRed(p) < 80 && qGreen(p) > 180 && qBlue(p) > 180;
            }
        return n;
    };
    const struct
    {
        const char *side;
        QRect band;
        int least;
    } sides[] = {
        {"top", QRect(70, 46, 110, 9), 100},
        {"right", QRect(196, 70, 9, 60), 55},
        {"bottom", QRect(70, 146, 110, 9), 100},
        {"left", QRect(46, 70, 9, 60), 55},
    };
    for (const auto &s : sides) EXPECT_GE(cyanIn(s.band), s.least) << s.side << " side of the outline";
}

TEST_F(MainCanvas, LockedZoneStaysWhereItIs)
{
    const auto zone = addZone(400, 400, 400, 400);
    zone->setLock(true);
    QTest::mousePress(widget.get(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 150));
    for (int i = 1; i <= 30; ++i) dragTo(150 + i, 150 + i);
    QTest::mouseRelease(widget.get(), Qt::LeftButton, Qt::NoModifier, QPoint(180, 180));
    EXPECT_EQ(zone->rectSnapshot().corners, box(400, 400, 400, 400));
    EXPECT_EQ(sink.methods().count("changeZonePosAttr"), 0);
    EXPECT_TRUE(scene()->undoList.empty());
}

TEST_F(MainCanvas, LibraryDropAddsAZoneOnEmptyCanvasAndReplacesTheElementOfAZone)
{
    // The library answers the drop with the element being dragged.
    auto element = std::make_shared<SolidElement>(Qt::red);
    QObject::connect(widget.get(), &D3DWidget::itemDropped, widget.get(),
                     [&](QPoint at) { widget->addElementAt(at, element); });
    canvas()->fitToScreen = false;

    ASSERT_TRUE(drop(QPoint(300, 250), libraryItemMimeType));
    ASSERT_EQ(scene()->getDrawList().size(), 1u);
    const auto added = scene()->getDrawList().front();
    EXPECT_EQ(added->getElement(), element);
    // At the drop point (widget (300, 250) is canvas (1200, 1000) at zoom 4).
    EXPECT_EQ(added->getRect().x, 1200);
    EXPECT_EQ(added->getRect().y, 1000);
    ASSERT_EQ(sink.methods(), QStringList{"addarea"});
    EXPECT_EQ(sink.params(0).value("id").toString(), QString::fromStdWString(added->guid));

    sink.sent.clear();
    const auto target = addZone(0, 0, 400, 400);
    const ZVRectangle where = target->rectSnapshot().corners;
    element = std::make_shared<SolidElement>(Qt::blue);
    ASSERT_TRUE(drop(QPoint(50, 50), libraryItemMimeType));
    const auto list = scene()->getDrawList();
    ASSERT_EQ(list.size(), 2u);
    const auto replaced = list.back();
    EXPECT_NE(replaced, target);
    EXPECT_EQ(replaced->getElement(), element);
    EXPECT_EQ(replaced->rectSnapshot().corners, where);
    EXPECT_EQ(sink.methods(), (QStringList{"deletearea", "addarea"}));
    EXPECT_EQ(sink.params(0).value("deleteall").toString(), "0");

    // Tools report their kind; with the display off nothing is taken.
    QSignalSpy tools(widget.get(), &D3DWidget::itemToolDropped);
    ASSERT_TRUE(drop(QPoint(300, 250), clockToolMimeType));
    ASSERT_EQ(tools.size(), 1);
    EXPECT_EQ(tools.at(0).at(1).value<DRAG_TYPE>(), DRAG_CLOCK);
    widget->disableGlobalDisplay();
    EXPECT_FALSE(drop(QPoint(300, 250), libraryItemMimeType));
    EXPECT_FALSE(drop(QPoint(300, 250), QStringLiteral("text/plain")));
    widget->enableGlobalDisplay();
    EXPECT_FALSE(drop(QPoint(300, 250), QStringLiteral("text/plain")));
}

TEST_F(MainCanvas, ZoneMenuActionsSendTheirCommandsAndSwallowTheNextLeftPress)
{
    const auto zone = addZone(400, 400, 400, 400);
    chooseFromMenu(QPoint(150, 150), D3DMainWidget::kLock);
    EXPECT_EQ(scene()->getSelectedZone(), zone);
    EXPECT_TRUE(zone->isLocked());
    ASSERT_EQ(sink.methods(), QStringList{"zoneLock"});
    EXPECT_EQ(sink.params(0).value("id").toString(), QString::fromStdWString(zone->guid));

    // The press after the menu does nothing: no "zoneaction", no band.
    sink.sent.clear();
    QTest::mousePress(widget.get(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(widget.get(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_FALSE(sink.methods().contains("zoneaction"));
    EXPECT_EQ(scene()->getSelectedZone(), zone);

    // "Move up one level" goes out as action 2.
    addZone(600, 600, 400, 400);
    sink.sent.clear();
    chooseFromMenu(QPoint(150, 150), 3, true);
    ASSERT_EQ(sink.methods(), QStringList{"levelAdjust"});
    EXPECT_EQ(sink.params(0).value("action").toString(), "2");
    EXPECT_EQ(scene()->getDrawList().back(), zone);

    // "Copy screen" announces the copy, not the original.
    sink.sent.clear();
    chooseFromMenu(QPoint(110, 110), D3DMainWidget::kCopy);
    ASSERT_EQ(sink.methods(), QStringList{"addarea"});
    EXPECT_NE(sink.params(0).value("id").toString(), QString::fromStdWString(zone->guid));
    EXPECT_EQ(scene()->getDrawList().size(), 3u);
}

TEST_F(MainCanvas, CanvasAndGroupMenusCarryTheirDataValues)
{
    auto dataOf = [](QMenu *menu) {
        QList<int> values;
        for (QAction *a : menu->actions())
            if (!a->isSeparator()) values << (a->menu() ? -1 : a->data().toInt());
        return values;
    };
    std::unique_ptr<ZvMenu> canvasMenu(widget->buildCanvasMenu());
    EXPECT_EQ(dataOf(canvasMenu.get()), (QList<int>{0, 2, 3, 4}));
    std::unique_ptr<ZvMenu> groupMenu(widget->buildGroupMenu());
    EXPECT_EQ(dataOf(groupMenu.get()), (QList<int>{0, 1, 2, 3, 4}));

    // A zone without sound: no "Mute", the later entries keep their values.
    const auto zone = addZone(400, 400, 400, 400);
    std::unique_ptr<ZvMenu> zoneMenu(widget->buildZoneMenu(zone));
    EXPECT_EQ(dataOf(zoneMenu.get()), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, -1, 9, 11, 12, 13, 14, 15}));
    for (QAction *a : zoneMenu->actions()) {
        if (!a->isSeparator() && !a->menu() && (a->data().toInt() == 5 || a->data().toInt() == 9)) {
            EXPECT_FALSE(a->isEnabled());
        }
    }

    // Empty canvas: "Delete all screens" sends one "deletearea" with "deleteall" 1.
    chooseFromMenu(QPoint(340, 300), 2);
    EXPECT_TRUE(scene()->getDrawList().empty());
    ASSERT_EQ(sink.methods(), QStringList{"deletearea"});
    EXPECT_EQ(sink.params(0).value("deleteall").toString(), "1");
}

// The zone menu's entries that cannot be used ("Attribute", "Reload") read as disabled in
// both themes: drawn, and fainter than the entries that can.
TEST_F(MainCanvas, ZoneMenuDrawsItsDisabledEntriesFainterInBothThemes)
{
    const QString savedTheme = currentTheme;
    const auto zone = addZone(400, 400, 400, 400);
    for (const char *theme : {"Light", "Dark"}) {
        SCOPED_TRACE(theme);
        useTheme(theme);
        std::unique_ptr<ZvMenu> menu(widget->buildZoneMenu(zone));
        QAction *remove = nullptr, *attribute = nullptr, *reload = nullptr;
        for (QAction *a : menu->actions()) {
            if (a->isSeparator() || a->menu()) continue;
            if (a->data().toInt() == D3DMainWidget::kDelete) remove = a;
            if (a->data().toInt() == D3DMainWidget::kAttribute) attribute = a;
            if (a->data().toInt() == D3DMainWidget::kReload) reload = a;
        }
        ASSERT_TRUE(remove && attribute && reload);
        ASSERT_TRUE(remove->isEnabled());
        for (QAction *disabled : {attribute, reload}) {
            ASSERT_FALSE(disabled->isEnabled());
            const screenink::MenuInks inks = screenink::popUpAndMeasure(menu.get(), remove, disabled);
            screenink::save(inks.shot, QStringLiteral("zone-menu-%1").arg(theme));
            screenink::expectDrawnFainter(inks);
        }
    }
    useTheme(savedTheme);
}

TEST_F(MainCanvas, KeysAndWheelZoomDeleteAndScroll)
{
    QSignalSpy wheel(widget.get(), &D3DWidget::SetWheelVertical);
    QWheelEvent notch(QPointF(10, 10), widget->mapToGlobal(QPoint(10, 10)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget.get(), &notch);
    QWheelEvent half(QPointF(10, 10), widget->mapToGlobal(QPoint(10, 10)), QPoint(), QPoint(0, 60), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget.get(), &half);
    ASSERT_EQ(wheel.size(), 1);
    EXPECT_EQ(wheel.at(0).at(0).toInt(), 64);
    QWheelEvent zoom(QPointF(10, 10), widget->mapToGlobal(QPoint(10, 10)), QPoint(), QPoint(0, 120), Qt::NoButton,
                     Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget.get(), &zoom);
    EXPECT_EQ(canvas()->getZoom(), 3);
    canvas()->zoom = 4;

    const auto zone = addZone(400, 400, 400, 400);
    QTest::mouseClick(widget.get(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 150));
    ASSERT_EQ(scene()->getSelectedZone(), zone);
    sink.sent.clear();
    QTest::keyClick(widget.get(), Qt::Key_Delete);
    EXPECT_TRUE(scene()->getDrawList().empty());
    EXPECT_EQ(sink.methods(), QStringList{"deletearea"});
    // Undo brings it back without a command.
    QTest::keyClick(widget.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(scene()->getDrawList().size(), 1u);
    EXPECT_EQ(sink.sent.size(), 1);
}

TEST_F(MainCanvas, ARightClickAfterABandLeavesTheBandAndDeleteTakesTheZoneRightClicked)
{
    const auto banded = addZone(400, 400, 400, 400);   // widget 100..200
    const auto clicked = addZone(1000, 400, 400, 400); // widget 250..350
    QTest::mousePress(widget.get(), Qt::LeftButton, Qt::NoModifier, QPoint(60, 60));
    for (int i = 1; i <= 60; ++i) dragTo(60 + i, 60 + i);
    QTest::mouseRelease(widget.get(), Qt::LeftButton, Qt::NoModifier, QPoint(120, 120));
    ASSERT_EQ(scene()->getSelectedZone(), banded);

    // The zone menu, dismissed without a choice.
    widget->menuObserver = [](QMenu *menu) { QTimer::singleShot(0, menu, [menu] { menu->close(); }); };
    QTest::mousePress(widget.get(), Qt::RightButton, Qt::NoModifier, QPoint(300, 150));
    widget->menuObserver = nullptr;
    EXPECT_EQ(scene()->getSelectedZone(), clicked);

    sink.sent.clear();
    QTest::keyClick(widget.get(), Qt::Key_Delete);
    const auto zones = scene()->getDrawList();
    ASSERT_EQ(zones.size(), 1u);
    EXPECT_EQ(zones.front(), banded);
    ASSERT_EQ(sink.methods(), QStringList{"deletearea"});
    const QJsonArray named = sink.params(0).value("zones").toArray();
    ASSERT_EQ(named.size(), 1);
    EXPECT_EQ(named.at(0).toObject().value("id").toString(), QString::fromStdWString(clicked->guid));
}

// A canvas whose picture stands still stops drawing at the full rate (a software renderer
// spent a fifth of a core or more per canvas on the same picture), yet an edit made after
// a long rest, without any input event, is on screen as soon as it is drawn.
TEST_F(MainCanvas, AStillCanvasRestsAndDrawsAnEditMadeAfterALongRest)
{
    const auto zone = addZone(400, 400, 400, 400); // widget pixels 100 to 200 both ways
    const auto greenIn = [&](const QRect &area) {
        const QImage shown = screenink::grabOnScreen(widget.get(), QRect(0, 0, 360, 320)).convertToFormat(QImage::Format_RGB32);
        return shown.isNull() ? 0 : countColour(shown, area, Qt::green);
    };
    ASSERT_TRUE(waitFor([&] { return greenIn(QRect(110, 110, 80, 80)) > 6000; }));

    // Three seconds of rest: a loop drawing at the full rate presents about 180 frames, a
    // resting one a handful (a slower machine only presents fewer).
    const long long before = widget->framesPresented();
    QTest::qWait(3000);
    EXPECT_LT(widget->framesPresented() - before, 30);

    // Moved as the zone's property fields or a remote client move it: no input event.
    zone->setX(800);
    EXPECT_TRUE(waitFor([&] { return greenIn(QRect(210, 110, 80, 80)) > 6000 && greenIn(QRect(110, 110, 80, 80)) == 0; }));
}
