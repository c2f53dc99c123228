/*
 * Holds a display's stored settings and builds the regions its output window draws through.
 * Construction, from a node or from explicit values, sets the geometry and identity, and save()
 * writes the same attributes back. buildRegion() takes one screen at a time, shifts its corners
 * into the display's own coordinates, and has ComputeAffineTransform() derive the map from the
 * screen's output rectangle to them. Regions pile up across calls, so clearRegions() has to come
 * before a rebuild or the old ones stay in the list.
 */
#include "scene/zvdisplay.h"

#include "foundation/debuglog.h"
#include "foundation/guid.h"
#include "foundation/log.h"
#include "foundation/stringconversion.h"
#include "foundation/xmlvalues.h"
#include "scene/zvscreenstencil.h"

#include <boost/property_tree/ptree.hpp>

#include <QDebug>
#include <QString>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace pt = boost::property_tree;

ZvDisplay::ZvDisplay(const pt::wptree &node) : ZvAreaBase(node, kDisplay)
{
    const int sizeLimit = static_cast<int>(ZvAreaRect::kSizeLimit);
    realW = xmlAttrInt(node, L"realW", 0, 0, sizeLimit);
    realH = xmlAttrInt(node, L"realH", 0, 0, sizeLimit);
    realX = xmlAttrInt(node, L"realX", 0, -ZvAreaRect::kPositionLimit, ZvAreaRect::kPositionLimit);
    realY = xmlAttrInt(node, L"realY", 0, -ZvAreaRect::kPositionLimit, ZvAreaRect::kPositionLimit);
    local = xmlAttrBool(node, L"local", true);
    const auto attrs = node.get_child_optional(L"<xmlattr>");
    // A new guid is made only when the attribute is absent, so a display keeps its identity across
    // save and load.
    guid = attrs && attrs->find(L"guid") != attrs->not_found() ? xmlAttrText(node, L"guid", L"") : newGuidString();
    m_name = xmlAttrText(node, L"name", L"Unknow");
    m_deviceId = xmlAttrText(node, L"deviceId", L"");
}

// The device id stays empty here until setDeviceId() is called.
ZvDisplay::ZvDisplay(int realX, int realY, int realW, int realH, int x, int y, uint32_t width, uint32_t height,
                     const std::wstring &name, int scale, bool local)
    : ZvAreaBase(kDisplay), realW(realW), realH(realH), realX(realX), realY(realY), guid(newGuidString()),
      local(local), m_name(name)
{
    rect.setRect(x, y, width, height, scale);
}

ZvDisplay::~ZvDisplay() = default;

std::shared_ptr<ZvDisplay> ZvDisplay::clone(const std::shared_ptr<ZvDisplay> &source)
{
    const ZvAreaRect r = source->rectSnapshot();
    // The zero position and size are placeholders that the rectangle snapshot below replaces. The
    // constructor supplies the new guid.
    auto copy = std::make_shared<ZvDisplay>(source->realX, source->realY, source->realW, source->realH, 0, 0, 0, 0,
                                            source->getName(), 1, source->local);
    copy->rect = r;
    copy->m_deviceId = source->getDeviceId();
    return copy;
}

void ZvDisplay::save(pt::wptree &node) const
{
    ZvAreaBase::save(node);
    xmlPutInt(node, L"realW", realW);
    xmlPutInt(node, L"realH", realH);
    xmlPutInt(node, L"realX", realX);
    xmlPutInt(node, L"realY", realY);
    xmlPutBool(node, L"local", local);
    xmlPutText(node, L"guid", guid);
    xmlPutText(node, L"deviceId", getDeviceId());
    xmlPutText(node, L"name", getName());
}

// Returns a copy taken under the lock. The mutex is not recursive, so code that already holds
// labelMutex must read m_name directly instead of calling this.
std::wstring ZvDisplay::getName() const
{
    std::lock_guard<std::mutex> guard(labelMutex);
    return m_name;
}

void ZvDisplay::setName(const std::wstring &name)
{
    // Declared before the guard, so it is destroyed after it: locals go in reverse order, and a
    // texture whose last reference is dropped here is freed with the mutex already unlocked.
    std::shared_ptr<ZvD3DTexture> label; // released outside the lock
    std::lock_guard<std::mutex> guard(labelMutex);
    if (name == m_name)
        return;
    m_name = name;
    label.swap(labelTexture);
}

std::wstring ZvDisplay::getDeviceId() const
{
    std::lock_guard<std::mutex> guard(labelMutex);
    return m_deviceId;
}

void ZvDisplay::setDeviceId(const std::wstring &id)
{
    std::lock_guard<std::mutex> guard(labelMutex);
    m_deviceId = id;
}

Mat4 ZvDisplay::ComputeAffineTransform(const ZvPoint source[3], const ZvPoint target[3])
{
    const float s0x = static_cast<float>(source[0].x), s0y = static_cast<float>(source[0].y);
    const float s1x = static_cast<float>(source[1].x), s1y = static_cast<float>(source[1].y);
    const float s2x = static_cast<float>(source[2].x), s2y = static_cast<float>(source[2].y);
    const float det = (s2y - s0y) * s1x + (s1y - s2y) * s0x + (s0y - s1y) * s2x;
    // The determinant is twice the signed area of the source triangle. The negated comparison also
    // rejects NaN, which a plain "less than" would let through.
    if (!(std::fabs(det) >= 1e-6f))
        throw std::invalid_argument("Source points are collinear, cannot compute affine transform.");

    // Cramer's rule for one target coordinate t = p*x + q*y + r. For sources (100,0), (300,0),
    // (300,100) and target x values 0, 100, 100, det is 20000, giving p = 0.5, q = 0 and r = -50,
    // so x = 300 maps to 100.
    auto solve = [&](float t0, float t1, float t2, float &p, float &q, float &r) {
        p = ((s2y - s0y) * t1 + (s1y - s2y) * t0 + (s0y - s1y) * t2) / det;
        q = ((s0x - s2x) * t1 + (s2x - s1x) * t0 + (s1x - s0x) * t2) / det;
        r = ((s2x * s0y - s2y * s0x) * t1 + (s2y * s1x - s2x * s1y) * t0 + (s1y * s0x - s1x * s0y) * t2) / det;
    };
    float a, b, c, d, e, f;
    solve(static_cast<float>(target[0].x), static_cast<float>(target[1].x), static_cast<float>(target[2].x), a, b, c);
    solve(static_cast<float>(target[0].y), static_cast<float>(target[1].y), static_cast<float>(target[2].y), d, e, f);

    // Stored by column: the x and y factors fill the first two, and the translation sits in the
    // last, as for column vectors.
    Mat4 m;
    m.col[0] = {a, d, 0, 0};
    m.col[1] = {b, e, 0, 0};
    m.col[2] = {0, 0, 1, 0};
    m.col[3] = {c, f, 0, 1};
    return m;
}

bool ZvDisplay::buildRegion(const std::shared_ptr<ZvScreenStencil> &screen)
{
    if (!screen)
        return false;
    const ZvAreaRect own = rectSnapshot();
    const ZvAreaRect area = screen->rectSnapshot();
    if (!quadsIntersect(own.corners, area.corners))
        return false;

    DisplayRegion region;
    region.outputCorners = screen->outputRectSnapshot().corners;
    int minX = 1000000000, minY = 1000000000, maxX = -1000000000, maxY = -1000000000;
    for (int i = 0; i < 4; ++i) {
        // Corner 0 of the display is the local origin. With it at (100, 50), a screen corner at
        // (80, 50) becomes (-20, 0).
        region.localCorners[i] = {area.corners[i].x - own.corners[0].x, area.corners[i].y - own.corners[0].y};
        const int cx = truncToInt(region.localCorners[i].x);
        const int cy = truncToInt(region.localCorners[i].y);
        minX = std::min(minX, cx);
        minY = std::min(minY, cy);
        maxX = std::max(maxX, cx);
        maxY = std::max(maxY, cy);
    }
    // The box bounds the screen's corners and is not clipped to the display, so x and y can be
    // negative and the size can exceed the display's.
    region.x = minX;
    region.y = minY;
    region.width = maxX - minX;
    region.height = maxY - minY;
    try {
        // Three corners settle an affine map; the fourth lands on its local corner only if both
        // quads are parallelograms.
        region.transform = ComputeAffineTransform(region.outputCorners.corners, region.localCorners.corners);
    } catch (const std::invalid_argument &error) {
        // One screen without an output area must not keep the others off the display.
        const std::string text = "Screen \"" + Unicode2Utf8(screen->getName()) + "\" skipped on display \""
                                 + Unicode2Utf8(getName()) + "\": " + error.what();
        qCWarning(logScene) << QString::fromStdString(text);
        WriteDebugLog(text);
        return false;
    }
    // Added only once the transform exists, so a failed screen leaves no half-filled region
    // behind.
    region.screen = screen;
    regions.push_back(std::move(region));
    return true;
}
