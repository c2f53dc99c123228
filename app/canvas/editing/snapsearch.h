#pragma once

// The search both editing canvases run when a dragged rectangle nears other shapes: the
// nearest corner just ahead of the moving edges, and the guide lines of corners that line
// up. Canvas units; rectangles at multiples of 90 degrees only.

#include "zvrender/foundation/zvrectangle.h"

#include <vector>

struct ZvSnapRecord;

namespace snapsearch {

// The fixed targets every search adds: the corners of the 96000 x 46000 canvas frame.
constexpr double kFrameWidth = 96000;
constexpr double kFrameHeight = 46000;
void appendFrameCorners(std::vector<ZvPoint> &points);

// The axis-aligned bounds of a rectangle and, for each bound corner (TL, TR, BR, BL),
// the rectangle corner lying on it.
struct Box
{
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    int corner[4] = {0, 1, 2, 3};
};
// Truncated to whole units when asked.
Box boxOf(const ZVRectangle &corners, bool truncate);

// The signed shift onto the nearest target ahead of either edge in the direction of
// motion (within 6 pixels), 0 when there is none. Guides go into `guides` (indexed by the
// rectangle's corners): targets level with an edge across the motion, and every target
// at the best gap so far. exactLevel compares "level" exactly, else within one ulp.
double findShift(const Box &box, ZvSnapRecord *guides, bool horizontal, bool forward,
                 const std::vector<ZvPoint> &points, bool exactLevel, int zoom);

// Every guide distance of the records to "none".
void hideGuides(ZvSnapRecord (&records)[4]);

} // namespace snapsearch
