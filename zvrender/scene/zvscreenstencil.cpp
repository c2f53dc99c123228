/*
 * Keeps the two rectangles of an output screen in step and loads, copies and saves them with the
 * screen's name and options. The area setters change rect and, while outputLinked is set, give
 * outputRect the same value; the output setters touch outputRect alone. Both rectangles are
 * changed under m_geometryMutex, while the name and label textures have labelMutex. Position and
 * size setters send no notification; updateCenter(), updateOutputCenter() and setOutputAngle() do,
 * after letting go of the lock.
 */
#include "scene/zvscreenstencil.h"

#include "foundation/guid.h"
#include "foundation/xmlvalues.h"
#include "scene/scenenotify.h"

#include <boost/property_tree/ptree.hpp>

#include <climits>

namespace pt = boost::property_tree;

ZvScreenStencil::ZvScreenStencil(const pt::wptree &node) : ZvAreaBase(node, kScreen)
{
    readRect(node, L"screenRect", outputRect);
    const int delay = xmlAttrInt(node, L"delayFrame", 0);
    // A delay that does not fit 16 bits becomes 0 instead of wrapping: 40000 is above 32767, so it
    // loads as 0.
    delayFrame = static_cast<int16_t>(delay < INT16_MIN || delay > INT16_MAX ? 0 : delay);
    m_name = xmlAttrText(node, L"name", L"Unknow");
    showName = xmlAttrBool(node, L"showName", true);
    // A stored empty guid stays empty; only a missing one is made.
    const auto attrs = node.get_child_optional(L"<xmlattr>");
    guid = attrs && attrs->find(L"guid") != attrs->not_found() ? xmlAttrText(node, L"guid", L"") : newGuidString();
}

ZvScreenStencil::ZvScreenStencil(int x, int y, uint32_t width, uint32_t height, int areaScale, int outputScale)
    : ZvAreaBase(kScreen)
{
    // A screen is named by its id in every "screenchange": a new one has its own at once.
    guid = newGuidString();
    // Both rectangles start with the same position and size and differ only in scale.
    outputRect.setRect(x, y, width, height, outputScale);
    rect.setRect(x, y, width, height, areaScale);
}

ZvScreenStencil::~ZvScreenStencil() = default;

std::shared_ptr<ZvScreenStencil> ZvScreenStencil::clone(const std::shared_ptr<ZvScreenStencil> &source)
{
    auto copy = std::make_shared<ZvScreenStencil>(0, 0, 0, 0, 1, 1);
    copy->guid = newGuidString();
    // The copy is not shared yet, so its rectangles are written without its lock; the source's
    // output rectangle and name are read through methods that lock.
    copy->rect.assign(source->rectSnapshot());
    copy->delayFrame = source->delayFrame;
    copy->m_name = source->getName();
    copy->showName = source->showName;
    copy->outputRect.assign(source->outputRectSnapshot());
    return copy;
}

// A linked output takes the same x, not the same shift: with the area at 100 and the output at
// 500, setX(120) puts both at 120. One lock covers both changes, so a reader holding it cannot see
// only one of them done.
void ZvScreenStencil::setX(int v)
{
    std::lock_guard<std::mutex> guard(m_geometryMutex);
    rect.setX(v);
    rect.updatePoints(-1);
    if (outputLinked) {
        outputRect.setX(v);
        outputRect.updatePoints(-1);
    }
}

// Works as setX() does, for the vertical position.
void ZvScreenStencil::setY(int v)
{
    std::lock_guard<std::mutex> guard(m_geometryMutex);
    rect.setY(v);
    rect.updatePoints(-1);
    if (outputLinked) {
        outputRect.setY(v);
        outputRect.updatePoints(-1);
    }
}

// A linked output takes this width too, replacing one given earlier through setOutputWidth().
void ZvScreenStencil::setWidth(uint32_t w)
{
    std::lock_guard<std::mutex> guard(m_geometryMutex);
    rect.setWidth(w);
    rect.updatePoints(-1);
    if (outputLinked) {
        outputRect.setWidth(w);
        outputRect.updatePoints(-1);
    }
}

void ZvScreenStencil::setHeight(uint32_t h)
{
    std::lock_guard<std::mutex> guard(m_geometryMutex);
    rect.setHeight(h);
    rect.updatePoints(-1);
    if (outputLinked) {
        outputRect.setHeight(h);
        outputRect.updatePoints(-1);
    }
}

void ZvScreenStencil::updateCenter()
{
    {
        std::lock_guard<std::mutex> guard(m_geometryMutex);
        rect.updateCenter();
        if (outputLinked) {
            // Position, centre, angle and corners follow the area; the size stays.
            outputRect.x = rect.x;
            outputRect.y = rect.y;
            outputRect.centerX = rect.centerX;
            outputRect.centerY = rect.centerY;
            outputRect.angle = rect.angle;
            outputRect.corners = rect.corners;
            outputRect.updatePoints(-1);
            outputRect.updateCenter();
        }
    }
    // Sent after the lock is released: std::mutex is not recursive, so a listener reading the
    // rectangle on this thread would otherwise block for good.
    notifyZoneChanged(7);
}

void ZvScreenStencil::save(pt::wptree &node) const
{
    ZvAreaBase::save(node);
    // The child and attribute names here must match those the node constructor reads. Colour and
    // link state are not written by this method.
    outputRectSnapshot().save(node.add_child(L"screenRect", pt::wptree()));
    xmlPutInt(node, L"delayFrame", delayFrame.load());
    xmlPutText(node, L"name", getName());
    xmlPutBool(node, L"showName", showName);
    xmlPutText(node, L"guid", guid);
}

// Each getter locks on its own, so separate calls can straddle a change by another thread;
// outputRectSnapshot() gives values of one moment.
int ZvScreenStencil::getOutputX() const
{
    std::lock_guard<std::mutex> guard(m_geometryMutex);
    return outputRect.x;
}

int ZvScreenStencil::getOutputY() const
{
    std::lock_guard<std::mutex> guard(m_geometryMutex);
    return outputRect.y;
}

uint32_t ZvScreenStencil::getOutputWidth() const
{
    std::lock_guard<std::mutex> guard(m_geometryMutex);
    return outputRect.width;
}

uint32_t ZvScreenStencil::getOutputHeight() const
{
    std::lock_guard<std::mutex> guard(m_geometryMutex);
    return outputRect.height;
}

// Leaves the area alone. While the link is on, the next setX() or updateCenter() overwrites this
// x.
void ZvScreenStencil::setOutputX(int v)
{
    std::lock_guard<std::mutex> guard(m_geometryMutex);
    outputRect.setX(v);
    outputRect.updatePoints(-1);
}

void ZvScreenStencil::setOutputY(int v)
{
    std::lock_guard<std::mutex> guard(m_geometryMutex);
    outputRect.setY(v);
    outputRect.updatePoints(-1);
}

// Unlike the position, a width set here survives updateCenter(), which does not copy the size; a
// linked setWidth() replaces it.
void ZvScreenStencil::setOutputWidth(uint32_t w)
{
    std::lock_guard<std::mutex> guard(m_geometryMutex);
    outputRect.setWidth(w);
    outputRect.updatePoints(-1);
}

void ZvScreenStencil::setOutputHeight(uint32_t h)
{
    std::lock_guard<std::mutex> guard(m_geometryMutex);
    outputRect.setHeight(h);
    outputRect.updatePoints(-1);
}

// While linked, the next updateCenter() puts the area's angle back over this one.
void ZvScreenStencil::setOutputAngle(int degrees)
{
    {
        std::lock_guard<std::mutex> guard(m_geometryMutex);
        outputRect.rotateTo(degrees);
        outputRect.updatePoints(-1);
    }
    notifyZoneChanged(7);
}

void ZvScreenStencil::updateOutputCenter()
{
    {
        std::lock_guard<std::mutex> guard(m_geometryMutex);
        outputRect.updateCenter();
    }
    notifyZoneChanged(7);
}

// Sends no notification, unlike updateOutputCenter().
void ZvScreenStencil::resetOutputSnap()
{
    std::lock_guard<std::mutex> guard(m_geometryMutex);
    outputRect.resetSnapBounds();
}

ZvAreaRect ZvScreenStencil::outputRectSnapshot() const
{
    std::lock_guard<std::mutex> guard(m_geometryMutex);
    return outputRect;
}

std::wstring ZvScreenStencil::getName() const
{
    std::lock_guard<std::mutex> guard(labelMutex);
    return m_name;
}

void ZvScreenStencil::setName(const std::wstring &name)
{
    // Locals are destroyed in reverse order, so these two, declared before the guard, outlive it.
    std::shared_ptr<ZvD3DTexture> areaLabel, outputLabel; // released outside the lock
    std::lock_guard<std::mutex> guard(labelMutex);
    // An unchanged name keeps the labels already rendered.
    if (name == m_name)
        return;
    m_name = name;
    // The emptied members make the next draw render labels for the new name.
    areaLabel.swap(areaLabelTexture);
    outputLabel.swap(outputLabelTexture);
}
