#pragma once

// The few draw calls that zones, screens and displays make on a render data besides
// their elements' own drawing: solid shapes through the position-only shaders and
// textured quads through the general picture shader with neutral colour values.

#include "foundation/zvrectangle.h"

#include <memory>
#include <vector>

class ZvCanvas;
class ZvD3DBuffer;
class ZvD3DData;
class ZvD3DTexture;

// Textures the canvases hand to the overlay drawing: entry 0 the rotate icon, entries 1
// to 10 the digits "0" to "9", entry 11 the slash.
using ZvOverlayTextures = std::vector<std::shared_ptr<ZvD3DTexture>>;

struct ZvColour
{
    float r, g, b, a;
};

namespace overlaydraw {

constexpr ZvColour kCyan{0, 1, 1, 1};
constexpr ZvColour kYellow{1, 1, 0, 1};
constexpr ZvColour kWhite{1, 1, 1, 1};

// Draws count vertices of a position-only buffer in one colour.
void drawSolid(ZvD3DData &data, ZvD3DBuffer &buffer, const ZvColour &colour, int topology, unsigned count);
// Writes a quad (device coordinates) into the shape buffer and fills it.
void fillQuad(ZvD3DData &data, const ZVRectangle &quad, const ZvColour &colour);
// Draws the four vertices of the textured buffer with the texture, colours unchanged.
// locked: holds the texture's keyed mutex while drawing (textures other threads share).
void drawTexturedQuad(ZvD3DData &data, ZvD3DTexture &texture, bool locked);
// The corners mapped point by point (whole canvas units) as a closed outline.
ZVRectangle outlinePoints(const ZvCanvas &canvas, const ZVRectangle &corners);
// Draws the guide lines last written into the shape buffer (count vertices, none for 0).
void drawGuideLines(ZvD3DData &data, int count);
// Writes guide-line end points, mapped point by point, from element 0; returns the count.
int writeGuideVertices(const ZvCanvas &canvas, const std::vector<ZvPoint> &points, ZvD3DBuffer &buffer);
// The overlay entry, or null when the list has none.
ZvD3DTexture *overlayEntry(const ZvOverlayTextures &overlays, int entry);

} // namespace overlaydraw
