// The drag payloads of the library rows and the tool tiles, as the library tree, the tool
// list and the editing canvas read them.
#include "app/common/dragpayload.h"
#include "app/common/itemlistmimedata.h"

#include <QListWidget>
#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

#include <memory>

TEST(DragPayload, LibraryRowsOfferOneFormatWithoutData)
{
    struct Case
    {
        int rows;
        QString format;
        CanvasDropKind onCanvas;
    };
    // A drag started without a selection still names one row (the pressed one).
    for (const Case &c : {Case{0, "application/x-TAVIKItemMimeData", CanvasDropLibraryItem},
                          Case{1, "application/x-TAVIKItemMimeData", CanvasDropLibraryItem},
                          Case{2, "application/x-TAVIKMultiItemMimeData", CanvasDropNothing},
                          Case{40, "application/x-TAVIKMultiItemMimeData", CanvasDropNothing}}) {
        std::unique_ptr<QMimeData> payload(makeLibraryRowPayload(c.rows));
        EXPECT_EQ(payload->formats(), QStringList{c.format}) << c.rows;
        EXPECT_TRUE(payload->data(c.format).isEmpty()) << c.rows;
        EXPECT_TRUE(isLibraryRowPayload(payload.get())) << c.rows;
        EXPECT_FALSE(isToolPayload(payload.get())) << c.rows;
        EXPECT_EQ(canvasDropKind(payload.get()), c.onCanvas) << c.rows;
    }
}

TEST(DragPayload, ToolTilesNameTheirToolAndCarryTrue)
{
    QListWidget list;
    auto *tile = new QListWidgetItem(&list);
    struct Case
    {
        int kind;
        QStringList formats;
        CanvasDropKind onCanvas;
        DRAG_TYPE tool;
    };
    for (const Case &c : {Case{1, {"ClockData"}, CanvasDropClock, DRAG_CLOCK},
                          Case{2, {"SubtitleData"}, CanvasDropCaption, DRAG_CAPTION},
                          Case{3, {}, CanvasDropNothing, DRAG_NONE}, Case{0, {}, CanvasDropNothing, DRAG_NONE}}) {
        std::unique_ptr<QMimeData> payload(makeToolPayload(c.kind, tile));
        EXPECT_EQ(payload->formats(), c.formats) << c.kind;
        for (const QString &format : c.formats) {
            EXPECT_TRUE(payload->hasFormat(format));
            // What a receiver in another process would read.
            EXPECT_EQ(payload->data(format), QByteArray("true")) << c.kind;
        }
        EXPECT_EQ(isToolPayload(payload.get()), !c.formats.isEmpty()) << c.kind;
        EXPECT_FALSE(isLibraryRowPayload(payload.get()));
        EXPECT_EQ(canvasDropKind(payload.get()), c.onCanvas) << c.kind;
        EXPECT_EQ(toolDragType(canvasDropKind(payload.get())), c.tool) << c.kind;
    }
}

TEST(DragPayload, ToolPayloadWithoutTileAnswersFalse)
{
    ItemListMimeData payload;
    payload.setItem(clockToolMimeType, nullptr);
    EXPECT_EQ(payload.data(clockToolMimeType), QByteArray("false"));
    EXPECT_FALSE(payload.hasFormat(captionToolMimeType));
}

TEST(DragPayload, OtherDragsPlaceNothing)
{
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile("/tmp/a.png")});
    EXPECT_EQ(canvasDropKind(&files), CanvasDropNothing);
    EXPECT_FALSE(isLibraryRowPayload(&files));
    EXPECT_EQ(canvasDropKind(nullptr), CanvasDropNothing);
    // A payload with a row and a tool format is read as the row: the row is tested first.
    QMimeData both;
    both.setData(clockToolMimeType, QByteArray());
    both.setData(libraryItemMimeType, QByteArray());
    EXPECT_EQ(canvasDropKind(&both), CanvasDropLibraryItem);
}
