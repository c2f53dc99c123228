#pragma once

#include "app/common/dragtype.h"

#include <QString>

class QListWidgetItem;
class QMimeData;

// The drag payloads of the media library and what a drop target reads from them.
//
// A library row carries one format and no data: the library tree keeps the dragged rows
// itself, and any other receiver takes the element from the library panel's current row.
// A tool tile names its tool by its format; its data is a boolean.

extern const QString libraryItemMimeType;      // one library row
extern const QString libraryMultiItemMimeType; // two or more library rows
extern const QString clockToolMimeType;        // the clock tile
extern const QString captionToolMimeType;      // the caption tile

// What a drop on an editing canvas makes of a payload, tested in this order. Several
// library rows are never placed on a canvas.
enum CanvasDropKind
{
    CanvasDropLibraryItem = 0,
    CanvasDropClock = 1,
    CanvasDropCaption = 2,
    CanvasDropNothing = 3,
};

// A new payload (the caller's drag takes it over) for a drag of selectedRows rows.
QMimeData *makeLibraryRowPayload(int selectedRows);
// A new tool payload for a tile of toolKind; any kind but the clock and the caption gives
// a payload without formats.
QMimeData *makeToolPayload(int toolKind, QListWidgetItem *item);

// The format of a tool kind; empty for a kind that has none.
QString toolMimeType(int toolKind);

bool isLibraryRowPayload(const QMimeData *payload);
bool isToolPayload(const QMimeData *payload);
CanvasDropKind canvasDropKind(const QMimeData *payload);
// The tool of a clock or caption drop; DRAG_NONE otherwise.
DRAG_TYPE toolDragType(CanvasDropKind kind);
