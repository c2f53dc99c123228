#pragma once

#include <vector>

struct ZvViewport;

// Shrinks a zone's quad about its centre to the largest quad of width x height
// proportions, as the viewport shows it: a text picture spread over a zone of other
// proportions draws stretched glyphs. The quad is four vertices of six floats (x, y, z,
// w, u, v) in normalised device coordinates, corners top-left, top-right, bottom-left,
// bottom-right; a turned zone stays turned. Texture coordinates are left as they are;
// a quad of no area, or a size below 1, leaves the vertices unchanged.
void fitQuadToProportions(std::vector<float> &vertices, const ZvViewport &viewport, float width, float height);
