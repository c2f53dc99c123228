// Where a zone's content and overlays go: content margins and size, fitted, stretched
// and cropped quads, frame-rate cells and the page-number layout.
#include "scene/zvzone.h"

#include "element/zvcollectionelement.h"
#include "foundation/geometryhelpers.h"
#include "foundation/zvelementtype.h"
#include "scene/areageometry.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Computes, in canvas units, the quads that a zone's content and overlays occupy, without changing
// the zone. Corners run 0 top left, 1 top right, 2 bottom right, 3 bottom left as seen in an
// unrotated zone. For content, contentSize feeds fitInto, whose fitted size cropFitted combines
// with the margins, while stretchedQuad insets a quad directly. The frame-rate digits and the page
// number are built outwards from corner 3. Rectangle values come from snapshots, so a calculation
// keeps working on its own copy while the zone is edited.
ZvPoint offsetPoint(const ZVRectangle &q, int k, double a, double b)
{
    return quadCornerOffsetPoint(q, k, a, b);
}

// Each corner moves by the distances of the two edges it touches. An unrotated 100 by 50 quad at
// the origin with left 10, right 20, top 5 and bottom 0 becomes (10,5), (80,5), (80,50), (10,50).
ZVRectangle insetQuad(const ZVRectangle &q, double left, double right, double top, double bottom)
{
    ZVRectangle out;
    out[0] = offsetPoint(q, 0, left, top);
    out[1] = offsetPoint(q, 1, right, top);
    out[2] = offsetPoint(q, 2, right, bottom);
    out[3] = offsetPoint(q, 3, left, bottom);
    return out;
}

// The caller passes the distance between the points as length and must have ruled out 0. A
// distance above length gives a point beyond the second one.
ZvPoint along(const ZvPoint &from, const ZvPoint &to, double distance, double length)
{
    return {from.x + (to.x - from.x) * distance / length, from.y + (to.y - from.y) * distance / length};
}

ZvPoint mid(const ZvPoint &a, const ZvPoint &b)
{
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

// A small zone, or one whose corner lies near a screen's centre, put the digits over the
// screen's name; they step along the zone's bottom edge (corner 3 towards corner 2) until
// they start a few pixels past every label they met, so both stay readable. Each step
// passes every label it met, so at most one step per label.
void keepDigitsClear(ZvFrameRateCells &cells, const ZVRectangle &zone, int zoom, const std::vector<ZVRectangle> &labels)
{
    const double length = pointDistance(zone[3], zone[2]);
    // A bottom edge of length 0 has no direction, and the unit vector below would divide by zero.
    if (labels.empty() || length == 0)
        return;
    const ZvPoint u{(zone[2].x - zone[3].x) / length, (zone[2].y - zone[3].y) / length};
    const double gap = 4.0 * zoom;
    double shift = 0;
    for (size_t step = 0; step <= labels.size(); ++step) {
        // The two cells share an edge, so their outer corners form one quad to test against the
        // labels.
        const ZVRectangle digits{{cells.tens[0], cells.units[1], cells.units[2], cells.tens[3]}};
        double past = shift;
        // Label corners are projected on the bottom edge, measured from corner 3, and the farthest
        // one plus the gap wins. With zoom 1 and a label ending 50 units along, past becomes 54.
        for (const ZVRectangle &label : labels)
            if (quadsIntersect(digits, label))
                for (const ZvPoint &corner : label.corners)
                    past = std::max(past, (corner.x - zone[3].x) * u.x + (corner.y - zone[3].y) * u.y + gap);
        // Nothing met reaches beyond the present start, so the digits stay. Since past starts at
        // shift, they can only move forwards.
        if (past == shift)
            return;
        // Only the difference is added, because the cells already carry the earlier shift: going
        // from 54 to 94 moves them by 40.
        const ZvPoint by{u.x * (past - shift), u.y * (past - shift)};
        for (ZVRectangle *cell : {&cells.tens, &cells.units})
            for (ZvPoint &point : cell->corners)
                point = {point.x + by.x, point.y + by.y};
        shift = past;
    }
}

} // namespace

// ---- Content and overlay geometry ----

int ZvZone::outputCanvasIndex() const
{
    // Read once, so the value tested is also the value returned if another thread changes it.
    const int type = canvasType;
    return type < 2 ? type : 0;
}

bool ZvZone::contentMargins(ZvMargins &margins) const
{
    return contentMargins(getElement().get(), margins);
}

bool ZvZone::contentMargins(const ZvElement *e, ZvMargins &margins)
{
    if (!e || !e->hasMargins())
        return false;
    // The element numbers its margins top, bottom, left, right. They are written even when the
    // result is false because all are 0; without an element or crop support the caller's values
    // stay untouched.
    margins.top = e->getMargin(0);
    margins.bottom = e->getMargin(1);
    margins.left = e->getMargin(2);
    margins.right = e->getMargin(3);
    return margins.top != 0 || margins.bottom != 0 || margins.left != 0 || margins.right != 0;
}

void ZvZone::contentSize(int &width, int &height) const
{
    width = 0;
    height = 0;
    std::shared_ptr<ZvElement> e = getElement();
    if (e && e->getType() == ZV_ELEMENT_COLLECTION) {
        const auto list = std::dynamic_pointer_cast<ZvCollectionElement>(e);
        // With no current child the size remains 0 by 0, and fitInto then fills the whole area.
        e = list ? list->currentElement(canvasType) : nullptr;
    }
    if (e) {
        width = e->getWidth();
        height = e->getHeight();
    }
}

ZVRectangle ZvZone::fitInto(const ZVRectangle &area, uint32_t w, uint32_t h, uint32_t *fw, uint32_t *fh) const
{
    int ew = 0;
    int eh = 0;
    contentSize(ew, eh);
    *fw = w;
    *fh = h;
    // An element without a size yet (audio, nothing decoded) or an empty area: the
    // content fills the area instead of dividing by zero.
    if (ew <= 0 || eh <= 0 || w == 0 || h == 0)
        return area;
    // Compares the proportions to find the side that limits the picture. In a 400 by 400 area, a
    // 200 by 100 element has ratio 2 and becomes 400 by 200; a 100 by 200 element has ratio 0.5
    // and becomes 200 by 400.
    const float r = static_cast<float>(ew) / static_cast<float>(eh);
    if (r >= static_cast<float>(w) / static_cast<float>(h)) {
        *fw = w;
        *fh = static_cast<uint32_t>(static_cast<float>(w) / r);
    } else {
        *fw = static_cast<uint32_t>(r * static_cast<float>(h));
        *fh = h;
    }
    // The zone's own angle is used even when the area is a separate target.
    const int angle = rectSnapshot().angle;
    return centeredLabelQuad(area, static_cast<int>(*fw), static_cast<int>(*fh), 1, angle);
}

ZVRectangle ZvZone::fittedQuad() const
{
    const ZvAreaRect r = rectSnapshot();
    uint32_t fw, fh;
    return fitInto(r.corners, r.width, r.height, &fw, &fh);
}

ZVRectangle ZvZone::fittedQuadInTarget(const ZVRectangle &target) const
{
    uint32_t fw, fh;
    // With corner 0 at the origin, the x of corner 1 is the width and the y of corner 3 the
    // height. Negative values become 0 before the unsigned cast, which would otherwise make them
    // huge.
    return fitInto(target, static_cast<uint32_t>(std::max(0, truncToInt(target[1].x))),
                   static_cast<uint32_t>(std::max(0, truncToInt(target[3].y))), &fw, &fh);
}

ZVRectangle ZvZone::stretchedQuad(const ZvMargins *margins, const ZVRectangle &quad) const
{
    if (!margins)
        return quad;
    const ZvAreaRect r = rectSnapshot();
    // Limiting each margin to half the zone keeps opposite edges from crossing: in a zone 100
    // wide, a left margin of 70 counts as 50.
    const int halfW = static_cast<int>(r.width / 2);
    const int halfH = static_cast<int>(r.height / 2);
    return insetQuad(quad, std::min(halfW, margins->left), std::min(halfW, margins->right),
                     std::min(halfH, margins->top), std::min(halfH, margins->bottom));
}

ZVRectangle ZvZone::cropFitted(const ZvMargins &m, const ZVRectangle &area, uint32_t w, uint32_t h, uint32_t fw,
                               uint32_t fh) const
{
    // Unsigned arithmetic throughout, as the stored files were made with it.
    const uint32_t gh = (w - fw) / 2;
    const uint32_t gv = (h - fh) / 2;
    // Margins count from the picture's edge, so the empty gap beside it is added first. For a 400
    // by 200 picture in a 400 by 400 area the vertical gap is 100: a top margin of 20 insets by
    // 120, and a bottom margin of 150 is limited to 200.
    const uint32_t left = std::min(w / 2, gh + static_cast<uint32_t>(m.left));
    const uint32_t right = std::min(w / 2, gh + static_cast<uint32_t>(m.right));
    const uint32_t top = std::min(h / 2, gv + static_cast<uint32_t>(m.top));
    const uint32_t bottom = std::min(h / 2, gv + static_cast<uint32_t>(m.bottom));
    return insetQuad(area, left, right, top, bottom);
}

ZVRectangle ZvZone::fittedCroppedQuad(const ZvMargins *margins) const
{
    const ZvAreaRect r = rectSnapshot();
    uint32_t fw, fh;
    const ZVRectangle fitted = fitInto(r.corners, r.width, r.height, &fw, &fh);
    // The crop starts from the zone's corners, not from the fitted quad, because cropFitted adds
    // the gap itself.
    return margins ? cropFitted(*margins, r.corners, r.width, r.height, fw, fh) : fitted;
}

ZVRectangle ZvZone::fittedCroppedQuadInTarget(const ZvMargins *margins, const ZVRectangle &target) const
{
    const uint32_t w = static_cast<uint32_t>(std::max(0, truncToInt(target[1].x)));
    const uint32_t h = static_cast<uint32_t>(std::max(0, truncToInt(target[3].y)));
    uint32_t fw, fh;
    const ZVRectangle fitted = fitInto(target, w, h, &fw, &fh);
    return margins ? cropFitted(*margins, target, w, h, fw, fh) : fitted;
}

bool ZvZone::frameRateCells(int zoom, ZvFrameRateCells &cells, const std::vector<ZVRectangle> &labels) const
{
    const auto e = getElement();
    if (!e)
        return false;
    const int n = e->getFrameRate(canvasType);
    if (n <= 0)
        return false;
    // Two cells can show 99 at most: 120 appears as 99, and 7 as 07.
    const int c = std::min(n, 99);
    cells.tensDigit = c / 10;
    cells.unitsDigit = c % 10;

    const ZVRectangle q = rectSnapshot().corners;
    const double side = pointDistance(q[0], q[3]);
    const double top = pointDistance(q[1], q[0]);
    // Both edge lengths are divisors in along.
    if (side == 0 || top == 0)
        return false;
    // The pair is 32 units high and 40 wide, times the zoom, which leaves 20 for each digit. At
    // zoom 2 a digit is 40 by 64.
    const ZvPoint p = along(q[3], q[0], 32.0 * zoom, side);
    const ZvPoint r = along(q[3], q[2], 40.0 * zoom, top);
    const ZvPoint halfStep{(r.x - q[3].x) / 2, (r.y - q[3].y) / 2};
    const ZvPoint pMid{p.x + halfStep.x, p.y + halfStep.y};
    const ZvPoint bottomMid = mid(q[3], r);
    cells.tens[0] = p;
    cells.tens[1] = pMid;
    cells.tens[2] = bottomMid;
    cells.tens[3] = q[3];
    cells.units[0] = pMid;
    cells.units[1] = {p.x + (r.x - q[3].x), p.y + (r.y - q[3].y)};
    cells.units[2] = r;
    cells.units[3] = bottomMid;
    // Runs last, as it moves the finished cells.
    keepDigitsClear(cells, q, zoom, labels);
    return true;
}

ZvPageNumberLayout ZvZone::pageNumberLayout() const
{
    ZvPageNumberLayout layout;
    const auto e = getElement();
    if (!e)
        return layout;
    const std::wstring text =
        std::to_wstring(e->getCurrentPage(canvasType)) + L"/" + std::to_wstring(e->getPageCount());
    const int m = static_cast<int>(text.size());
    const int s = e->getPageNumberFontSize();
    // Character sizes are given for a font size of 32 and scaled from there.
    const double u = s / 32.0;
    const ZVRectangle q = rectSnapshot().corners;
    auto at = [&q](double a, double b) { return quadCornerOffsetPoint(q, 3, a, b); };

    // One character is the slash, 14 wide, and the others are 20; the extra 20 is a border of 10
    // on both sides. "3/12" at size 32 gives 3 * 20 + 14 + 20 = 94, with a height of 52.
    const double w = static_cast<double>(truncToInt(u * (20 * (m - 1) + 14) + 20));
    const double h = s + 20;
    layout.box[0] = at(0, h);
    layout.box[1] = at(w, h);
    layout.box[2] = at(w, 0);
    layout.box[3] = at(0, 0);

    double x = 10;
    for (wchar_t ch : text) {
        const bool slash = ch == L'/';
        const double cellWidth = (slash ? 14 : 20) * u;
        ZvPageNumberLayout::Cell cell;
        cell.quad[0] = at(x, s + 10);
        cell.quad[1] = at(x + cellWidth, s + 10);
        cell.quad[2] = at(x + cellWidth, 10);
        cell.quad[3] = at(x, 10);
        // Digits map to entries 1 to 10, as '0' is 48. Any other character, such as a minus sign,
        // keeps -1 but still takes up a digit's width.
        if (slash)
            cell.textureEntry = 11;
        else if (ch >= L'0' && ch <= L'9')
            cell.textureEntry = static_cast<int>(ch) - 47;
        layout.cells.push_back(cell);
        // Each cell starts on a whole unit: at size 24 the slash of "3/12" starts at 25 and is
        // 10.5 wide, so the next digit starts at 35.
        x = truncToInt(x + cellWidth);
    }
    return layout;
}
