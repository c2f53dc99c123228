#pragma once

#include "foundation/zvrectangle.h"

#include <vector>

class ZvD3DData;

// Zone outlines gathered and drawn together as one line list in the outline colour: one
// draw for a frame's outlines instead of one a zone, each of which a software rasteriser
// sets up anew. Whatever is drawn between two outlines must flush() first, so that it
// still lies over the outlines added before it and under those added after.
class ZvOutlineBatch
{
public:
    explicit ZvOutlineBatch(ZvD3DData &data);
    ZvOutlineBatch(const ZvOutlineBatch &) = delete;
    ZvOutlineBatch &operator=(const ZvOutlineBatch &) = delete;

    // A closed outline through the four points (device coordinates), in their order.
    void add(const ZVRectangle &points);
    // Draws the outlines added since the last flush.
    void flush();

private:
    ZvD3DData &m_data;
    std::vector<float> m_vertices; // four floats a vertex, two vertices a side
};
