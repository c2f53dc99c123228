#pragma once

// Geometry shared by zones, screens and displays.

#include "foundation/zvrectangle.h"

#include <vector>

class ZvAreaRect;

// A tw x th label (times zoom) centred in a rectangle, turned by angle degrees, its
// point i the label point nearest to corner i, so the label keeps the rectangle's
// orientation.
ZVRectangle centeredLabelQuad(const ZVRectangle &corners, int textureWidth, int textureHeight, int zoom, int angle);

// The end points of the alignment guide lines of a rectangle's snap records, two per
// line (at most 16): from the corners, or from the given points when there are any.
std::vector<ZvPoint> snapGuidePoints(const ZvAreaRect &rect, const ZVRectangle *given);
