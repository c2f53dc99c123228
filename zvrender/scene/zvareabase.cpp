/*
 * Gives areas one rectangle that threads can share, guarded by m_geometryMutex. The setters change
 * a value and update the points under a single lock, so a reader using the lock does not meet a
 * new size with old points. Getters return copies; values that belong together should come from
 * one rectSnapshot, because the rectangle can change between two getter calls.
 */
#include "scene/zvareabase.h"

#include "foundation/xmlvalues.h"
#include "scene/scenenotify.h"

#include <boost/property_tree/ptree.hpp>

namespace pt = boost::property_tree;

ZvAreaBase::ZvAreaBase(int kind) : kind(kind) {}

ZvAreaBase::ZvAreaBase(const pt::wptree &node, int kind) : kind(kind)
{
    readRect(node, L"rect", rect);
}

ZvAreaBase::~ZvAreaBase() = default;

// Takes no lock: the constructor can call it as it is, but a target that other threads already see
// needs the mutex held by the caller.
void ZvAreaBase::readRect(const pt::wptree &node, const wchar_t *child, ZvAreaRect &target)
{
    // A child element wins; without one, the values are read from attributes on the node itself,
    // with 0 for missing ones and 1 for the scale.
    if (const auto rectNode = node.get_child_optional(child)) {
        target.load(*rectNode);
        return;
    }
    const int sizeLimit = static_cast<int>(ZvAreaRect::kSizeLimit);
    const int width = xmlAttrInt(node, L"width", 0, 0, sizeLimit);
    const int height = xmlAttrInt(node, L"height", 0, 0, sizeLimit);
    target.setRect(xmlAttrInt(node, L"x", 0, -ZvAreaRect::kPositionLimit, ZvAreaRect::kPositionLimit),
                   xmlAttrInt(node, L"y", 0, -ZvAreaRect::kPositionLimit, ZvAreaRect::kPositionLimit),
                   static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                   xmlAttrInt(node, L"scale", 1, 0, ZvAreaRect::kScaleLimit));
    target.rotateTo(xmlAttrInt(node, L"angle", 0));
    target.updatePoints(-1);
}

void ZvAreaBase::setX(int v)
{
    std::lock_guard<std::mutex> guard(m_geometryMutex);
    rect.setX(v);
    rect.updatePoints(-1);
}

void ZvAreaBase::setY(int v)
{
    std::lock_guard<std::mutex> guard(m_geometryMutex);
    rect.setY(v);
    rect.updatePoints(-1);
}

void ZvAreaBase::setWidth(uint32_t w)
{
    std::lock_guard<std::mutex> guard(m_geometryMutex);
    rect.setWidth(w);
    rect.updatePoints(-1);
}

void ZvAreaBase::setHeight(uint32_t h)
{
    std::lock_guard<std::mutex> guard(m_geometryMutex);
    rect.setHeight(h);
    rect.updatePoints(-1);
}

void ZvAreaBase::updateCenter()
{
    {
        // The lock ends before the signal goes out, since a listener calling getX() on this thread
        // would otherwise deadlock.
        std::lock_guard<std::mutex> guard(m_geometryMutex);
        rect.updateCenter();
    }
    notifyZoneChanged(6);
}

void ZvAreaBase::resetSnapBounds()
{
    std::lock_guard<std::mutex> guard(m_geometryMutex);
    rect.resetSnapBounds();
}

void ZvAreaBase::save(pt::wptree &node) const
{
    // Writes from a snapshot, so the lock is not held while the rectangle is saved.
    rectSnapshot().save(node.add_child(L"rect", pt::wptree()));
}

int ZvAreaBase::getX() const
{
    std::lock_guard<std::mutex> guard(m_geometryMutex);
    return rect.x;
}

int ZvAreaBase::getY() const
{
    std::lock_guard<std::mutex> guard(m_geometryMutex);
    return rect.y;
}

uint32_t ZvAreaBase::getWidth() const
{
    std::lock_guard<std::mutex> guard(m_geometryMutex);
    return rect.width;
}

uint32_t ZvAreaBase::getHeight() const
{
    std::lock_guard<std::mutex> guard(m_geometryMutex);
    return rect.height;
}

ZvAreaRect ZvAreaBase::rectSnapshot() const
{
    std::lock_guard<std::mutex> guard(m_geometryMutex);
    return rect;
}
