#include "elements/proportionalquad.h"

#include "gpu/zvd3dresource.h"

#include <cmath>

namespace {

constexpr int kStride = 6;

} // namespace

void fitQuadToProportions(std::vector<float> &vertices, const ZvViewport &viewport, float width, float height)
{
    if (vertices.size() < size_t(4 * kStride) || !(width >= 1.0f) || !(height >= 1.0f)) return;
    float x[4], y[4];
    for (int i = 0; i < 4; ++i) {
        const float w = vertices[size_t(i * kStride + 3)];
        if (!(std::fabs(w) > 0.0f)) return;
        x[i] = vertices[size_t(i * kStride)] / w;
        y[i] = vertices[size_t(i * kStride + 1)] / w;
    }
    // The zone's sides in pixels: top edge (corner 0 to 1) and left edge (0 to 2).
    const float halfW = viewport.width / 2.0f, halfH = viewport.height / 2.0f;
    const float across = std::hypot((x[1] - x[0]) * halfW, (y[1] - y[0]) * halfH);
    const float down = std::hypot((x[2] - x[0]) * halfW, (y[2] - y[0]) * halfH);
    if (!(across > 0.0f) || !(down > 0.0f)) return;
    const float ratio = width / height;
    float fx = 1.0f, fy = 1.0f;
    if (ratio >= across / down)
        fy = across / ratio / down;
    else
        fx = ratio * down / across;
    if (fx >= 1.0f && fy >= 1.0f) return;
    // Each corner at the fitted fractions along the two edges from the centre.
    const float s[4] = {(1 - fx) / 2, (1 + fx) / 2, (1 - fx) / 2, (1 + fx) / 2};
    const float t[4] = {(1 - fy) / 2, (1 - fy) / 2, (1 + fy) / 2, (1 + fy) / 2};
    float nx[4], ny[4];
    for (int i = 0; i < 4; ++i) {
        // Bilinear over the four corners, so a quad that is not a parallelogram keeps its shape.
        nx[i] = (1 - s[i]) * (1 - t[i]) * x[0] + s[i] * (1 - t[i]) * x[1] + (1 - s[i]) * t[i] * x[2] + s[i] * t[i] * x[3];
        ny[i] = (1 - s[i]) * (1 - t[i]) * y[0] + s[i] * (1 - t[i]) * y[1] + (1 - s[i]) * t[i] * y[2] + s[i] * t[i] * y[3];
    }
    for (int i = 0; i < 4; ++i) {
        const float w = vertices[size_t(i * kStride + 3)];
        vertices[size_t(i * kStride)] = nx[i] * w;
        vertices[size_t(i * kStride + 1)] = ny[i] * w;
    }
}
