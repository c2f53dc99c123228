/*
 * Computes overlay geometry for rectangles: where a label lies and where the alignment guide lines
 * run. Both functions only calculate and return new points, leaving their input unchanged.
 */
#include "scene/areageometry.h"

#include "foundation/geometryhelpers.h"
#include "scene/zvarearect.h"

#include <cmath>

ZVRectangle centeredLabelQuad(const ZVRectangle &corners, int textureWidth, int textureHeight, int zoom, int angle)
{
    const ZvPoint centre{std::floor((corners[0].x + corners[2].x) / 2), std::floor((corners[0].y + corners[2].y) / 2)};
    const int w = textureWidth * zoom;
    const int h = textureHeight * zoom;
    // Floor on one side and ceil on the other keep the full size for odd values: w = 5 gives 2 to
    // the left and 3 to the right.
    const double left = std::floor(w / 2.0);
    const double right = std::ceil(w / 2.0);
    const double top = std::floor(h / 2.0);
    const double bottom = std::ceil(h / 2.0);
    ZVRectangle label;
    label[0] = {centre.x - left, centre.y - top};
    label[1] = {centre.x + right, centre.y - top};
    label[2] = {centre.x + right, centre.y + bottom};
    label[3] = {centre.x - left, centre.y + bottom};
    if (angle != 0) {
        for (ZvPoint &p : label.corners)
            rotatePointToPixel(p, centre, angle, w, h);
    }

    ZVRectangle result;
    for (int i = 0; i < 4; ++i) {
        int best = 0;
        double bestDistance = pointDistance(label[0], corners[i]);
        for (int j = 1; j < 4; ++j) {
            const double d = pointDistance(label[j], corners[i]);
            // Strictly less, so at equal distance the lower label index stays.
            if (d < bestDistance) {
                bestDistance = d;
                best = j;
            }
        }
        result[i] = label[best];
    }
    return result;
}

std::vector<ZvPoint> snapGuidePoints(const ZvAreaRect &rect, const ZVRectangle *given)
{
    const ZVRectangle &points = given ? *given : rect.corners;
    std::vector<ZvPoint> out;
    for (int k = 0; k < 4; ++k) {
        const ZvSnapRecord &record = rect.snapRecords[k];
        if (record.alignXDistance < ZvSnapRecord::kNoAlignment) {
            // An x alignment gives a vertical line: corner (100, 50) and alignXPoint (100, 300)
            // yield (100, 50) and (100, 300). The y case below gives a horizontal one.
            out.push_back({record.alignXPoint.x, points[k].y});
            out.push_back(record.alignXPoint);
        }
        if (record.alignYDistance < ZvSnapRecord::kNoAlignment) {
            out.push_back({points[k].x, record.alignYPoint.y});
            out.push_back(record.alignYPoint);
        }
    }
    return out;
}
