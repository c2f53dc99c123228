/*
 * Keeps a rotatable rectangle in several forms at once: whole-unit position and size, centre,
 * angle, four corners and the handle boxes. The corners carry the turned shape; updatePoints
 * derives position and handle boxes from them, and builds them from centre and size when they are
 * marked invalid. Rotating, resizing and translating change just part of this state, so
 * updatePoints, updateSize or updateCenter has to follow before the rest agrees again. Direction
 * flags and gathered movement form a sticking state: a resize sets a flag, translation along that
 * axis is then refused, and releaseSnap frees it once enough movement has gathered.
 */
#include "scene/zvarearect.h"

#include "foundation/geometryhelpers.h"
#include "foundation/xmlvalues.h"

#include <boost/property_tree/ptree.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace pt = boost::property_tree;

namespace {

constexpr float kDegreesToRadians = 0.017453292f;

ZVRectangle boxAround(double px, double py, double side)
{
    const double h = side / 2;
    ZVRectangle box;
    box[0] = {px - h, py - h};
    box[1] = {px + h, py - h};
    box[2] = {px + h, py + h};
    box[3] = {px - h, py + h};
    return box;
}

ZvPoint midpoint(const ZvPoint &a, const ZvPoint &b)
{
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

ZVRectangle unrotatedCorners(double cx, double cy, double w, double h)
{
    ZVRectangle q;
    q[0] = {cx - w / 2, cy - h / 2};
    q[1] = {cx + w / 2, cy - h / 2};
    q[2] = {cx + w / 2, cy + h / 2};
    q[3] = {cx - w / 2, cy + h / 2};
    return q;
}

// C++ remainders keep the sign, so a plain -1 % 4 would give the corner index -1; this gives 3.
int mod4(int v)
{
    return ((v % 4) + 4) % 4;
}

double squaredDistance(const ZvPoint &a, const ZvPoint &b)
{
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    return dx * dx + dy * dy;
}

double pointAttr(const pt::wptree &node, const wchar_t *name, double fallback)
{
    return xmlAttrDouble(node, name, fallback, -ZvAreaRect::kPointLimit, ZvAreaRect::kPointLimit);
}

void putPoint(pt::wptree &node, const wchar_t *name, double v, double fallback)
{
    xmlPutDouble(node, name, v, XmlDigits::Double, fallback, -ZvAreaRect::kPointLimit, ZvAreaRect::kPointLimit);
}

int positionAttr(const pt::wptree &node, const wchar_t *name)
{
    return xmlAttrInt(node, name, 0, -ZvAreaRect::kPositionLimit, ZvAreaRect::kPositionLimit);
}

int clampPosition(int v)
{
    return std::clamp(v, -ZvAreaRect::kPositionLimit, ZvAreaRect::kPositionLimit);
}

// A whole number kept in -359..359 with its sign, as rotateTo keeps angles.
int16_t normalisedAngle(int degrees)
{
    return static_cast<int16_t>(degrees % 360);
}

uint32_t sizeAttr(const pt::wptree &node, const wchar_t *name)
{
    // A size outside the range becomes 0 here, whereas setWidth and setHeight cut it down to the
    // limit.
    const int v = xmlAttrInt(node, name, 0);
    return v < 0 || static_cast<uint32_t>(v) > ZvAreaRect::kSizeLimit ? 0u : static_cast<uint32_t>(v);
}

} // namespace

// NaN, the one value unequal to itself, gives 0. The bounds are tested before the cast because
// converting a double outside the int range is undefined. 2.5 gives 3 and -2.5 gives -3.
int roundToInt(double v)
{
    if (!(v == v)) return 0;
    const double r = std::round(v);
    if (r <= static_cast<double>(INT_MIN)) return INT_MIN;
    if (r >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(r);
}

int truncToInt(double v)
{
    if (!(v == v)) return 0;
    const double r = std::trunc(v);
    if (r <= static_cast<double>(INT_MIN)) return INT_MIN;
    if (r >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(r);
}

ZvAreaRect::ZvAreaRect() : ZvAreaRect(0, 0, 0, 0, 1) {}

ZvAreaRect::ZvAreaRect(int x, int y, uint32_t width, uint32_t height, int scale)
{
    setRect(x, y, width, height, scale);
    snapAccumX = 0;
    snapAccumY = 0;
    movingRight = movingLeft = movingDown = movingUp = false;
    dragAnchor = {0, 0};
}

ZvAreaRect::~ZvAreaRect() = default;

void ZvAreaRect::setRect(int x, int y, uint32_t width, uint32_t height, int scale)
{
    // The parameters are overwritten along with the fields, since the centre below is computed
    // from them and must match the clamped values.
    this->x = x = clampPosition(x);
    this->y = y = clampPosition(y);
    this->width = width = std::min(width, kSizeLimit);
    this->height = height = std::min(height, kSizeLimit);
    this->scale = scale;
    angle = 0;
    centerX = x + width / 2.0;
    centerY = y + height / 2.0;
    for (ZvSnapRecord &r : snapRecords) {
        r.alignXDistance = ZvSnapRecord::kReset;
        r.alignYDistance = ZvSnapRecord::kReset;
    }
    // Forces updatePoints to build new corners. That build ignores the angle, which is why the
    // angle is set to 0 above. With x 10 and width 5 the centre is 12.5 and corner 0 lands on 10
    // again.
    pointsValid = false;
    updatePoints(scale);
}

void ZvAreaRect::assign(const ZvAreaRect &other)
{
    x = other.x;
    y = other.y;
    width = other.width;
    height = other.height;
    angle = other.angle;
    scale = other.scale;
    centerX = other.centerX;
    centerY = other.centerY;
    snapAccumX = other.snapAccumX;
    snapAccumY = other.snapAccumY;
    corners = other.corners;
    for (int i = 0; i < kHandleBoxes; ++i)
        handleBoxes[i] = other.handleBoxes[i];
    movingRight = other.movingRight;
    movingLeft = other.movingLeft;
    movingDown = other.movingDown;
    movingUp = other.movingUp;
    // The copied corners may be turned; marked invalid, they would be replaced by upright ones at
    // the next updatePoints.
    pointsValid = true;
    for (ZvSnapRecord &r : snapRecords) {
        r.alignXDistance = ZvSnapRecord::kReset;
        r.alignYDistance = ZvSnapRecord::kReset;
    }
}

void ZvAreaRect::updatePoints(int newScale)
{
    if (newScale != -1)
        scale = newScale;
    if (!pointsValid) {
        corners = unrotatedCorners(centerX, centerY, width, height);
        pointsValid = true;
    }
    // Position means corner 0, wherever the turn has put it. A 40 by 20 rectangle at 0,0 turned to
    // 90 degrees has corner 0 at its top right, so x becomes 30 and y -10.
    x = roundToInt(corners[0].x);
    y = roundToInt(corners[0].y);
    rebuildHandleBoxes();
}

void ZvAreaRect::rebuildHandleBoxes()
{
    // Box sizes grow with the scale, so at a canvas zoom of 4 a corner box spans 40 units, which
    // is 10 pixels on the screen.
    const double small = 10.0 * scale;
    const double large = 24.0 * scale;
    const ZvPoint origin{static_cast<double>(x), static_cast<double>(y)};

    handleBoxes[0] = boxAround(origin.x, origin.y, small);
    for (int i = 1; i < 4; ++i)
        handleBoxes[i] = boxAround(corners[i].x, corners[i].y, small);
    const ZvPoint edges[4] = {midpoint(origin, corners[1]), midpoint(corners[1], corners[2]),
                              midpoint(corners[2], corners[3]), midpoint(corners[3], corners[0])};
    for (int i = 0; i < 4; ++i)
        handleBoxes[4 + i] = boxAround(edges[i].x, edges[i].y, small);

    // The handle's centre starts above the upright top edge, by half the height in whole units
    // plus 30 times the scale, and is then turned with the shape. For height 21 and scale 2 it
    // starts 70 units above the centre. The box around it stays upright.
    ZvPoint rotateCentre{centerX, centerY - (static_cast<double>(height / 2) + 30.0 * scale)};
    rotatePointToPixel(rotateCentre, center(), angle % 360, static_cast<int>(width), static_cast<int>(height));
    handleBoxes[kRotateHandle] = boxAround(rotateCentre.x, rotateCentre.y, large);
}

// Computes the new corners from centre, size and absolute angle, so rounding doesn't add up over
// many small turns. The old corners are turned by the difference as well, to tell which slot each
// new corner belongs to. Position and handle boxes stay stale until updatePoints.
void ZvAreaRect::rotateTo(int degrees)
{
    const int a = degrees % 360;
    const ZvPoint c = center();
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);

    ZVRectangle t = unrotatedCorners(centerX, centerY, width, height);
    for (int i = 0; i < 4; ++i) {
        rotatePointToPixel(t[i], c, a, w, h);
        rotatePointToPixel(corners[i], c, (a - angle + 360) % 360, w, h);
    }

    // On a change to a quarter turn the exact footprint replaces the rotated points. Flooring left
    // and top and adding the whole sizes keeps the sides on whole units: width 5 and height 2
    // around centre 2.5,1 at 90 degrees give left 1, right 3, top -2 and bottom 3.
    if (a != angle && a % 90 == 0) {
        double left, top, right, bottom;
        if (a % 180 == 0) {
            left = std::floor(centerX - width / 2.0);
            top = std::floor(centerY - height / 2.0);
            right = left + width;
            bottom = top + height;
        } else {
            left = std::floor(centerX - height / 2.0);
            top = std::floor(centerY - width / 2.0);
            right = left + height;
            bottom = top + width;
        }
        const ZvPoint tl{left, top}, tr{right, top}, br{right, bottom}, bl{left, bottom};
        if (a == 0) {
            t[0] = tl; t[1] = tr; t[2] = br; t[3] = bl;
        } else if (a % 270 == 0) {
            t[0] = bl; t[1] = tl; t[2] = tr; t[3] = br;
        } else if (a % 180 == 0) {
            t[0] = br; t[1] = bl; t[2] = tl; t[3] = tr;
        } else {
            t[0] = tr; t[1] = br; t[2] = bl; t[3] = tl;
        }
    }

    // Each new corner goes to the slot of the nearest old one, so that corner numbers
    // follow the shape as it turns.
    for (int i = 0; i < 4; ++i) {
        int best = i;
        double bestDistance = std::numeric_limits<double>::infinity();
        for (int j = 0; j < 4; ++j) {
            const double d = squaredDistance(corners[j], t[i]);
            if (d < bestDistance) {
                bestDistance = d;
                best = j;
            }
        }
        corners[best] = t[i];
    }
    angle = static_cast<int16_t>(a);
}

// The rounding leans towards target, not towards the whole point nearest to the result. A point
// turned to 10.3,4.8 with target 11,4 lands on 11,4 although 10,5 is closer. Zero degrees returns
// at once and leaves a fractional point as it is.
void ZvAreaRect::rotatePointAboutCenter(ZvPoint &point, const ZvPoint &target, int degrees)
{
    if (degrees == 0)
        return;
    const float cx = static_cast<float>(centerX);
    const float cy = static_cast<float>(centerY);
    Mat4 m = translateMatrix4(Mat4::identity(), {cx, cy, 0});
    m = rotateMatrix4(m, static_cast<float>(degrees) * kDegreesToRadians, {0, 0, 1});
    m = translateMatrix4(m, {-cx, -cy, 0});
    const Vec4f turned = transformMatrix4(m, {static_cast<float>(point.x), static_cast<float>(point.y), 0, 1});

    const double fx = std::floor(turned.x);
    const double fy = std::floor(turned.y);
    const ZvPoint candidates[4] = {{fx, fy}, {fx, fy + 1}, {fx + 1, fy}, {fx + 1, fy + 1}};
    ZvPoint best = candidates[0];
    double bestDistance = squaredDistance(candidates[0], target);
    for (int i = 1; i < 4; ++i) {
        const double d = squaredDistance(candidates[i], target);
        if (d < bestDistance) {
            bestDistance = d;
            best = candidates[i];
        }
    }
    point = best;
}

void ZvAreaRect::rotateBy(int delta)
{
    rotateTo(angle + delta);
}

// The division truncates, so 135 degrees counts as one turn and -45 as none; -90 gives -1, which
// mod4 makes 3.
int ZvAreaRect::quarterTurns() const
{
    return mod4(angle / 90);
}

// Subtracts the quarter turns from the handle number; the resize methods add them back when
// picking corners, so the side that moves is the one the handle sits on. At 90 degrees handle 4,
// between corners 0 and 1, gets role 4 + mod4(4 - 1), so 7: resizeAlongX then moves corners 1 and
// 0, and resizeAlongY moves nothing.
int ZvAreaRect::handleRole(int handle) const
{
    const int q = quarterTurns();
    if (handle >= 0 && handle <= 3)
        return mod4(handle - q);
    if (handle >= 4 && handle <= 7)
        return 4 + mod4(handle - q);
    if (handle == kRotateHandle)
        return kRotateHandle;
    return -1;
}

void ZvAreaRect::resizeAlongX(double dx, int handle)
{
    if (handle != kBodyHandle && handleRole(handle) < 0)
        return;
    snapAccumX = 0;
    if (handle == kBodyHandle) {
        for (ZvPoint &p : corners.corners)
            p.x += dx;
        centerX += dx;
    } else {
        const int q = quarterTurns();
        const int r = handleRole(handle);
        if (r == 0 || r == 3 || r == 7) {
            corners[mod4(q)].x += dx;
            corners[mod4(q + 3)].x += dx;
        } else if (r == 1 || r == 2 || r == 5) {
            corners[mod4(q + 1)].x += dx;
            corners[mod4(q + 2)].x += dx;
        } else {
            return; // 4, 6 and 8 have no vertical side
        }
        // One side moved and the opposite one stayed, so the middle shifts by half.
        centerX += dx / 2;
    }
    // Sets a direction flag, so isSnappedX is true from here on and translateX refuses until the
    // flags are cleared, as releaseSnap does.
    setMoveDirectionX(dx);
}

void ZvAreaRect::resizeAlongY(double dy, int handle)
{
    if (handle != kBodyHandle && handleRole(handle) < 0)
        return;
    snapAccumY = 0;
    if (handle == kBodyHandle) {
        for (ZvPoint &p : corners.corners)
            p.y += dy;
        centerY += dy;
    } else {
        const int q = quarterTurns();
        const int r = handleRole(handle);
        if (r == 0 || r == 1 || r == 4) {
            corners[mod4(q)].y += dy;
            corners[mod4(q + 1)].y += dy;
        } else if (r == 2 || r == 3 || r == 6) {
            corners[mod4(q + 2)].y += dy;
            corners[mod4(q + 3)].y += dy;
        } else {
            return; // 5, 7 and 8 have no horizontal side
        }
        centerY += dy / 2;
    }
    setMoveDirectionY(dy);
}

// Tears loose once the gathered pull reaches 6 units: with -6.5 gathered and zoom 4 the handle's
// side jumps by -28.
bool ZvAreaRect::releaseSnap(int handle, int zoom, bool alongX)
{
    if (alongX) {
        if (!isSnappedX() || std::fabs(snapAccumX) < kTearThreshold)
            return false;
        // The sign is taken before the resize zeroes the accumulator, and the flags are cleared
        // after it, since it may set one again.
        const double sign = snapAccumX < 0 ? -1 : 1;
        resizeAlongX(sign * kTearJump * zoom, handle);
        movingRight = movingLeft = false;
        snapAccumX = 0;
        return true;
    }
    if (!isSnappedY() || std::fabs(snapAccumY) < kTearThreshold)
        return false;
    const double sign = snapAccumY < 0 ? -1 : 1;
    resizeAlongY(sign * kTearJump * zoom, handle);
    movingDown = movingUp = false;
    snapAccumY = 0;
    return true;
}

// Gathers the pull on a stuck rectangle without moving a corner; getSnapState and releaseSnap read
// the sum. On a free axis the call does nothing.
void ZvAreaRect::moveX(double dx)
{
    if (isSnappedX())
        snapAccumX += dx;
}

void ZvAreaRect::moveY(double dy)
{
    if (isSnappedY())
        snapAccumY += dy;
}

void ZvAreaRect::resetSnapBounds()
{
    for (ZvSnapRecord &r : snapRecords) {
        r.alignXDistance = ZvSnapRecord::kReset;
        r.alignYDistance = ZvSnapRecord::kReset;
    }
    snapAccumX = 0;
    snapAccumY = 0;
}

void ZvAreaRect::updateCenter()
{
    centerX = (corners[0].x + corners[2].x) / 2;
    centerY = (corners[0].y + corners[2].y) / 2;
}

// Measures along the edges, so width stays the length from corner 0 to 1 even where a quarter turn
// has made that edge vertical.
void ZvAreaRect::updateSize()
{
    const int limit = static_cast<int>(kSizeLimit);
    width = static_cast<uint32_t>(std::clamp(roundToInt(pointDistance(corners[0], corners[1])), 0, limit));
    height = static_cast<uint32_t>(std::clamp(roundToInt(pointDistance(corners[0], corners[3])), 0, limit));
}

double ZvAreaRect::minX() const
{
    return std::min(std::min(corners[0].x, corners[1].x), std::min(corners[2].x, corners[3].x));
}

double ZvAreaRect::minY() const
{
    return std::min(std::min(corners[0].y, corners[1].y), std::min(corners[2].y, corners[3].y));
}

double ZvAreaRect::maxX() const
{
    return std::max(std::max(corners[0].x, corners[1].x), std::max(corners[2].x, corners[3].x));
}

double ZvAreaRect::maxY() const
{
    return std::max(std::max(corners[0].y, corners[1].y), std::max(corners[2].y, corners[3].y));
}

void ZvAreaRect::setMoveDirectionX(double dx)
{
    movingLeft = dx < 0;
    movingRight = !(dx < 0);
}

void ZvAreaRect::setMoveDirectionY(double dy)
{
    movingUp = dy < 0;
    movingDown = !(dy < 0);
}

ZvRectValues ZvAreaRect::getRect() const
{
    return {roundToInt(corners[0].x), roundToInt(corners[0].y), width, height};
}

void ZvAreaRect::setX(int v)
{
    v = clampPosition(v);
    // The shift is measured from the stored whole x, so a corner keeps its fraction: with x 10 and
    // corner 0 at 10.4, setX(20) puts it at 20.4. The handle boxes wait for updatePoints.
    const double d = static_cast<double>(v) - x;
    for (ZvPoint &p : corners.corners)
        p.x += d;
    x = v;
    updateCenter();
}

void ZvAreaRect::setY(int v)
{
    v = clampPosition(v);
    const double d = static_cast<double>(v) - y;
    for (ZvPoint &p : corners.corners)
        p.y += d;
    y = v;
    updateCenter();
}

// Corners 0 and 3 stay fixed and the opposite edge slides, so the centre moves too and is
// recomputed from the diagonal.
void ZvAreaRect::setWidth(uint32_t w)
{
    w = std::min(w, kSizeLimit);
    const int distance = static_cast<int>(w);
    const ZvPoint old1 = corners[1];
    const ZvPoint old2 = corners[2];
    corners[1] = pointStepTowards(corners[0], old1, angle, distance);
    corners[2] = pointStepTowards(corners[3], old2, angle, distance);
    width = w;
    centerX = (corners[0].x + corners[2].x) / 2;
    centerY = (corners[0].y + corners[2].y) / 2;
}

void ZvAreaRect::setHeight(uint32_t h)
{
    h = std::min(h, kSizeLimit);
    const int distance = static_cast<int>(h);
    const ZvPoint old3 = corners[3];
    const ZvPoint old2 = corners[2];
    corners[3] = pointStepTowards(corners[0], old3, 450 - angle, distance);
    corners[2] = pointStepTowards(corners[1], old2, 450 - angle, distance);
    height = h;
    centerX = (corners[0].x + corners[2].x) / 2;
    centerY = (corners[0].y + corners[2].y) / 2;
}

bool ZvAreaRect::translateX(double dx)
{
    if (isSnappedX())
        return false;
    for (ZvPoint &p : corners.corners)
        p.x += dx;
    // Truncated here, while updatePoints rounds: a corner at 10.7 gives 10 now and 11 after
    // updatePoints(-1).
    x = truncToInt(corners[0].x);
    return true;
}

bool ZvAreaRect::translateY(double dy)
{
    if (isSnappedY())
        return false;
    for (ZvPoint &p : corners.corners)
        p.y += dy;
    y = truncToInt(corners[0].y);
    return true;
}

// x is tested first and wins if both axes have reached the threshold. When neither has, alongX
// keeps the caller's value, while positive has already been overwritten.
bool ZvAreaRect::getSnapState(bool &alongX, bool &positive) const
{
    // In x the gathered movement goes the way of the flag, in y against it.
    positive = snapAccumX > 0;
    if ((movingRight && snapAccumX >= kTearThreshold) || (movingLeft && snapAccumX <= -kTearThreshold)) {
        alongX = true;
        return true;
    }
    positive = snapAccumY > 0;
    if ((movingDown && snapAccumY <= -kTearThreshold) || (movingUp && snapAccumY >= kTearThreshold)) {
        alongX = false;
        return true;
    }
    return false;
}

// Stores the gap between centre and grabbed point, which getDragOffset subtracts from the current
// centre. Centre 100,50 grabbed at 90,45 gives 10,5; once the centre is at 120,50 the offset reads
// 110,45.
void ZvAreaRect::setDragAnchor(double px, double py)
{
    dragAnchor = {centerX - px, centerY - py};
}

ZvPoint ZvAreaRect::getDragOffset() const
{
    return {centerX - dragAnchor.x, centerY - dragAnchor.y};
}

void ZvAreaRect::setAngle(int degrees)
{
    rotateTo(degrees);
}

void ZvAreaRect::save(pt::wptree &node) const
{
    xmlPutInt(node, L"x", x);
    xmlPutInt(node, L"y", y);
    xmlPutInt(node, L"width", width);
    xmlPutInt(node, L"height", height);
    xmlPutInt(node, L"angle", angle);
    xmlPutInt(node, L"scale", scale);
    putPoint(node, L"centerX", centerX, 0);
    putPoint(node, L"centerY", centerY, 0);
    // Order matters, as load fills corners 0 to 3 in the order of the children.
    for (const ZvPoint &p : corners.corners) {
        pt::wptree point;
        putPoint(point, L"x", p.x, -1);
        putPoint(point, L"y", p.y, -1);
        node.add_child(L"point", point);
    }
}

void ZvAreaRect::load(const pt::wptree &node)
{
    x = positionAttr(node, L"x");
    y = positionAttr(node, L"y");
    width = sizeAttr(node, L"width");
    height = sizeAttr(node, L"height");
    angle = normalisedAngle(xmlAttrInt(node, L"angle", 0));
    scale = xmlAttrInt(node, L"scale", 0, 0, kScaleLimit);
    centerX = pointAttr(node, L"centerX", 0);
    centerY = pointAttr(node, L"centerY", 0);
    for (ZvSnapRecord &r : snapRecords) {
        r.alignXDistance = ZvSnapRecord::kReset;
        r.alignYDistance = ZvSnapRecord::kReset;
    }

    int points = 0;
    for (const auto &child : node) {
        if (child.first != L"point")
            continue;
        if (points < 4)
            corners[points] = {pointAttr(child.second, L"x", -1), pointAttr(child.second, L"y", -1)};
        // Counts surplus points too, so a node with five is treated like one with three: the
        // corners are rebuilt from centre and size.
        ++points;
    }
    pointsValid = points == 4;
    // Sets x and y from corner 0, so the corners override the two attributes read above.
    updatePoints(scale);
}
