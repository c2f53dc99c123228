/*
 * Builds and recognises the payloads of drags from the library and the tool list. The MIME format
 * alone says what is dragged: library rows carry no bytes. A drop target classifies a payload with
 * canvasDropKind and turns a tool's kind back into its drag type with toolDragType.
 */
#include "app/common/dragpayload.h"

#include "app/common/itemlistmimedata.h"

#include <QMimeData>

const QString libraryItemMimeType = QStringLiteral("application/x-TAVIKItemMimeData");
const QString libraryMultiItemMimeType = QStringLiteral("application/x-TAVIKMultiItemMimeData");
const QString clockToolMimeType = QStringLiteral("ClockData");
const QString captionToolMimeType = QStringLiteral("SubtitleData");

QMimeData *makeLibraryRowPayload(int selectedRows)
{
    auto *payload = new QMimeData;
    // Zero or one selected row gives the single-item format, two or more the multi-item one.
    payload->setData(selectedRows < 2 ? libraryItemMimeType : libraryMultiItemMimeType, QByteArray());
    return payload;
}

QMimeData *makeToolPayload(int toolKind, QListWidgetItem *item)
{
    auto *payload = new ItemListMimeData;
    const QString format = toolMimeType(toolKind);
    // An unknown tool kind has no format, so the caller still gets a payload, but one that
    // isToolPayload rejects.
    if (!format.isEmpty()) payload->setItem(format, item);
    return payload;
}

QString toolMimeType(int toolKind)
{
    switch (toolKind) {
    case DRAG_CLOCK:
        return clockToolMimeType;
    case DRAG_CAPTION:
        return captionToolMimeType;
    default:
        return QString();
    }
}

bool isLibraryRowPayload(const QMimeData *payload)
{
    return payload && (payload->hasFormat(libraryItemMimeType) || payload->hasFormat(libraryMultiItemMimeType));
}

bool isToolPayload(const QMimeData *payload)
{
    return payload && (payload->hasFormat(clockToolMimeType) || payload->hasFormat(captionToolMimeType));
}

// A payload of several library rows gives CanvasDropNothing, although isLibraryRowPayload accepts
// it. If a payload held more than one format, the library item would win, then the clock.
CanvasDropKind canvasDropKind(const QMimeData *payload)
{
    if (!payload) return CanvasDropNothing;
    if (payload->hasFormat(libraryItemMimeType)) return CanvasDropLibraryItem;
    if (payload->hasFormat(clockToolMimeType)) return CanvasDropClock;
    if (payload->hasFormat(captionToolMimeType)) return CanvasDropCaption;
    return CanvasDropNothing;
}

// The inverse of toolMimeType for the two tools; a library item is no tool and gives DRAG_NONE.
DRAG_TYPE toolDragType(CanvasDropKind kind)
{
    switch (kind) {
    case CanvasDropClock:
        return DRAG_CLOCK;
    case CanvasDropCaption:
        return DRAG_CAPTION;
    default:
        return DRAG_NONE;
    }
}
