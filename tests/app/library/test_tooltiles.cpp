// The Tool tab: its tiles, the list that drags them, and a real drag of a tile onto a
// widget that reads the payload as an editing canvas does.
#include "app/common/dragpayload.h"
#include "app/library/baselistwidget.h"
#include "app/library/toolwidget.h"
#include "tooltestsupport.h"

#include <QApplication>
#include <QCursor>
#include <QDragEnterEvent>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

using namespace librarytools;

namespace {

TEST(ToolTiles, PictureNameAndKind)
{
    testenv::TempDir tmp;
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(tmp.filePath("clock.png")));

    ToolWidget tile;
    EXPECT_EQ(tile.toolKind(), 3) << "a tile no tool was set on";
    auto *icon = tile.findChild<QLabel *>("label_icon");
    auto *name = tile.findChild<QLabel *>("label_name");
    ASSERT_TRUE(icon && name);

    tile.setIcon(tmp.filePath("clock.png"));
    EXPECT_EQ(icon->pixmap(Qt::ReturnByValue).size(), QSize(60, 60)) << "scaled without keeping the aspect ratio";
    EXPECT_EQ(icon->size(), QSize(80, 80));
    EXPECT_EQ(tile.iconPath(), tmp.filePath("clock.png"));
    tile.resetIconSize();
    EXPECT_EQ(icon->pixmap(Qt::ReturnByValue).size(), QSize(60, 60));

    // A missing picture: an empty icon of the full size above the caption.
    ToolWidget missing;
    missing.setIcon(tmp.filePath("nothing.png"));
    missing.setName("Clock");
    auto *missingIcon = missing.findChild<QLabel *>("label_icon");
    EXPECT_TRUE(missingIcon->pixmap(Qt::ReturnByValue).isNull());
    EXPECT_EQ(missingIcon->size(), QSize(80, 80));
    EXPECT_EQ(missing.findChild<QLabel *>("label_name")->text(), "Clock");
    EXPECT_TRUE(missing.findChild<QLabel *>("label_name")->alignment() & Qt::AlignHCenter);

    tile.setToolKind(2);
    EXPECT_EQ(tile.toolKind(), 2);
}

// The Tool tab's list with the clock tile in row 0 and the caption tile in row 1.
class ToolList : public ::testing::Test
{
protected:
    void SetUp() override
    {
        list.resize(400, 300);
        for (int kind : {1, 2}) {
            auto *item = new QListWidgetItem(&list);
            item->setSizeHint(QSize(100, 100));
            auto *tile = new ToolWidget;
            tile->setToolKind(kind);
            tile->setName(kind == 1 ? "Clock" : "Subtitle");
            list.setItemWidget(item, tile);
        }
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    }

    QPoint centreOf(int row) { return list.visualItemRect(list.item(row)).center(); }
    void press(int row) { QTest::mousePress(list.viewport(), Qt::LeftButton, {}, centreOf(row)); }
    void hover(const QPoint &pos)
    {
        QMouseEvent move(QEvent::MouseMove, pos, list.viewport()->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(list.viewport(), &move);
    }

    BaseListWidget list;
};

TEST_F(ToolList, MovesWithoutAPressedTileAreDropped)
{
    QSignalSpy entered(&list, &QAbstractItemView::entered);
    hover(centreOf(1));
    hover(centreOf(0));
    EXPECT_EQ(entered.count(), 0) << "not even the view's hover handling runs";

    press(1);
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, centreOf(1));
    EXPECT_EQ(list.pressedTile(), list.item(1));
    hover(centreOf(0));
    EXPECT_EQ(entered.count(), 1) << "after a press the view handles moves again";
}

TEST_F(ToolList, OnlyItsOwnToolDragsAreTakenAndOnlyOverALaterTile)
{
    std::unique_ptr<QMimeData> clock(makeToolPayload(1, list.item(0)));
    std::unique_ptr<QMimeData> caption(makeToolPayload(2, list.item(1)));
    std::unique_ptr<QMimeData> row(makeLibraryRowPayload(1));
    QListWidget other;
    press(0);

    EXPECT_TRUE(list.takesToolDrag(clock.get(), &list));
    EXPECT_TRUE(list.takesToolDrag(caption.get(), &list));
    EXPECT_FALSE(list.takesToolDrag(clock.get(), &other)) << "a drag from elsewhere";
    EXPECT_FALSE(list.takesToolDrag(row.get(), &list));

    const QPoint empty(390, 290);
    ASSERT_EQ(list.itemAt(empty), nullptr);
    EXPECT_TRUE(list.takesToolDragAt(clock.get(), &list, centreOf(1))) << "over the caption tile";
    EXPECT_FALSE(list.takesToolDragAt(clock.get(), &list, centreOf(0))) << "over itself, the first tile";
    EXPECT_FALSE(list.takesToolDragAt(clock.get(), &list, empty));
    press(1);
    EXPECT_FALSE(list.takesToolDragAt(caption.get(), &list, centreOf(1))) << "over the dragged tile";

    // Without a drag in progress the event names no source: ignored, and nothing moves.
    QDropEvent drop(centreOf(1), Qt::MoveAction, clock.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &drop);
    EXPECT_FALSE(drop.isAccepted());
    EXPECT_EQ(list.count(), 2);
}

TEST_F(ToolList, APressedTileThatGoesIsForgotten)
{
    press(1);
    ASSERT_EQ(list.pressedTile(), list.item(1));
    delete list.takeItem(1);
    EXPECT_EQ(list.pressedTile(), nullptr);
    press(0);
    list.clear();
    EXPECT_EQ(list.pressedTile(), nullptr);
    // A move now is dropped, and does not touch the removed tile.
    hover(QPoint(10, 10));
}

} // namespace

namespace {

// Reads a drop as an editing canvas does: takes library rows and tools, reports the tool.
class DropTarget : public QWidget
{
public:
    DropTarget() { setAcceptDrops(true); }
    CanvasDropKind dropped = CanvasDropNothing;
    bool gotDrop = false;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override
    {
        if (canvasDropKind(event->mimeData()) != CanvasDropNothing) event->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent *event) override
    {
        if (canvasDropKind(event->mimeData()) != CanvasDropNothing) event->acceptProposedAction();
    }
    void dropEvent(QDropEvent *event) override
    {
        // Like the canvas: reported, but not accepted, so the list keeps its tile.
        dropped = canvasDropKind(event->mimeData());
        gotDrop = true;
    }
};

void sendMouse(QWidget *widget, QEvent::Type type, const QPoint &pos, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, widget->mapToGlobal(pos),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

TEST_F(ToolList, ARealDragCarriesTheCaptionToACanvas)
{
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X server";
    DropTarget target;
    target.setGeometry(list.geometry().right() + 40, list.geometry().top(), 200, 200);
    target.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&target));

    const QPoint start = centreOf(1);
    sendMouse(list.viewport(), QEvent::MouseButtonPress, start, Qt::LeftButton);
    // The drag's own loop runs inside the move below; the pointer travels to the target
    // and lets go there.
    const QPoint over = target.mapToGlobal(QPoint(100, 100));
    int step = 0;
    QTimer mover;
    QObject::connect(&mover, &QTimer::timeout, [&] {
        ++step;
        QCursor::setPos(over + QPoint(step % 2, 0));
        QMouseEvent move(QEvent::MouseMove, target.mapFromGlobal(over), over, Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&target, &move);
        if (step == 10) {
            QMouseEvent release(QEvent::MouseButtonRelease, target.mapFromGlobal(over), over, Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(&target, &release);
        }
        if (step > 200) mover.stop();
    });
    mover.start(50);
    sendMouse(list.viewport(), QEvent::MouseMove, start + QPoint(40, 0), Qt::LeftButton);
    mover.stop();

    EXPECT_TRUE(waitFor([&] { return target.gotDrop; }, 10000));
    EXPECT_EQ(target.dropped, CanvasDropCaption);
    EXPECT_EQ(list.count(), 2) << "the list keeps its tiles";
}

} // namespace
