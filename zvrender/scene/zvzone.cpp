/*
 * Holds one zone of a scene: where it stands, which element it shows and with what picture
 * settings. It is built from XML, from plain values or as a clone, and save() writes it back. Page
 * and time requests go to the element together with the zone's canvasType, and without an element
 * they do nothing or answer 0. The element pointer is read and replaced atomically, while the name
 * and the rectangle each have a mutex, so getters return copies. Methods that notify do so after
 * releasing the rectangle's lock.
 */
#include "scene/zvzone.h"

#include "element/collectionregistry.h"
#include "element/zvcollectionelement.h"
#include "element/libraryguidindex.h"
#include "foundation/geometryhelpers.h"
#include "foundation/guid.h"
#include "foundation/xmlvalues.h"
#include "foundation/zvelementtype.h"
#include "scene/areageometry.h"
#include "scene/scenenotify.h"

#include <boost/property_tree/ptree.hpp>

#include <algorithm>
#include <cstring>
#include <climits>
#include <cmath>

namespace pt = boost::property_tree;

namespace {

// A 16-bit attribute; a value outside the type is malformed and takes the default.
int16_t attrInt16(const pt::wptree &node, const wchar_t *name, int16_t fallback)
{
    const int v = xmlAttrInt(node, name, fallback);
    // Out of range means the fallback, not a wrapped number: a volume of 70000 loads as 0, where a
    // bare cast would give 4464.
    return v < INT16_MIN || v > INT16_MAX ? fallback : static_cast<int16_t>(v);
}

uint32_t attrSize(const pt::wptree &node, const wchar_t *name)
{
    const int v = xmlAttrInt(node, name, 0);
    // The sign is tested before the cast, since -1 would turn into 4294967295. A negative or too
    // large size loads as 0.
    return v < 0 || static_cast<uint32_t>(v) > ZvAreaRect::kSizeLimit ? 0u : static_cast<uint32_t>(v);
}

int attrPosition(const pt::wptree &node, const wchar_t *name)
{
    // The limits are handed to xmlAttrInt, whereas attrSize() checks its own.
    return xmlAttrInt(node, name, 0, -ZvAreaRect::kPositionLimit, ZvAreaRect::kPositionLimit);
}

std::shared_ptr<ZvElement> findElement(const std::wstring &guid)
{
    // A zone saved without an element has an empty sourceGuid, so there is nothing to search for.
    if (guid.empty())
        return nullptr;
    // The library is asked first, so its element wins if a collection knows the same guid. The
    // result is null when neither finds one.
    if (auto element = LibraryGuidIndex::find(guid))
        return element;
    return CollectionRegistry::instance().findByGuid(guid);
}

} // namespace

ZvZone::ZvZone(const pt::wptree &node)
{
    m_name = xmlAttrText(node, L"name", L"");
    guid = xmlAttrText(node, L"guid", L"");
    // A missing and an empty guid are treated alike here, unlike in ZvScreenStencil, which keeps a
    // stored empty one.
    if (guid.empty())
        guid = newGuidString();

    if (const auto rectNode = node.get_child_optional(L"rect")) {
        rect.load(*rectNode);
    } else {
        // The older form keeps the geometry on the zone node itself.
        rect.setRect(attrPosition(node, L"x"), attrPosition(node, L"y"), attrSize(node, L"width"),
                     attrSize(node, L"height"), xmlAttrInt(node, L"scale", 1, 0, ZvAreaRect::kScaleLimit));
        // The rotation is applied to the rectangle set just above, and the points are updated
        // after both.
        rect.rotateTo(xmlAttrInt(node, L"angle", 0));
        rect.updatePoints(-1);
    }

    // An unknown guid leaves the zone without an element but does not stop the load. A plain
    // assignment will do because no other thread can see the zone yet.
    m_element = findElement(xmlAttrText(node, L"sourceGuid", L""));

    // An absent attribute takes the value given here, so a bare node yields volume 0,
    // transparencyValue 100 and 50 for the three picture values.
    volume = attrInt16(node, L"volume", 0);
    transparencyValue = attrInt16(node, L"transparencyValue", 100);
    brightness = attrInt16(node, L"brightness", 50);
    saturability = attrInt16(node, L"saturability", 50);
    contrast = attrInt16(node, L"contrast", 50);
    enableTransparentChannel = xmlAttrBool(node, L"enableTransparentChannel", false);
    horizontal = xmlAttrBool(node, L"horizontal", false);
    vertical = xmlAttrBool(node, L"vertical", false);
    stretch = xmlAttrBool(node, L"stretch", false);
    displayStatus = xmlAttrBool(node, L"displayStatus", true);
    modeGroup = static_cast<int8_t>(xmlAttrInt(node, L"modeGroup", 0));
    order = xmlAttrInt(node, L"order", 1);
}

// Inside the initialiser's parentheses guid means the parameter, which hides the member; an empty
// one is replaced by a new guid.
ZvZone::ZvZone(int x, int y, uint32_t width, uint32_t height, int scale, int canvasType, const std::wstring &guid)
    : canvasType(canvasType), guid(guid.empty() ? newGuidString() : guid)
{
    rect.setRect(x, y, width, height, scale);
}

ZvZone::~ZvZone() = default;

std::shared_ptr<ZvZone> ZvZone::clone(const std::shared_ptr<ZvZone> &source, int canvasType)
{
    // The empty string makes the constructor create a new guid, so copy and source never share one
    // on purpose. The zero rectangle is only a placeholder until the assign below.
    auto copy = std::make_shared<ZvZone>(0, 0, 0, 0, 1, canvasType, std::wstring());
    copy->rect.assign(source->rectSnapshot());
    // The element is shared with the source, not duplicated. The name and the zone's own play
    // settings are not copied here.
    copy->m_element = source->getElement();
    copy->volume = source->volume;
    copy->transparencyValue = source->transparencyValue;
    copy->enableTransparentChannel = source->enableTransparentChannel;
    copy->brightness = source->brightness;
    copy->saturability = source->saturability;
    copy->contrast = source->contrast;
    copy->horizontal = source->horizontal;
    copy->vertical = source->vertical;
    copy->stretch = source->stretch;
    copy->modeGroup = source->modeGroup;
    copy->mediaAvailable = source->mediaAvailable;
    copy->displayStatus = source->displayStatus;
    copy->order = source->order;
    return copy;
}

// Attribute names must match those the node constructor reads, or a value falls back to its
// default on the next load.
void ZvZone::save(pt::wptree &node) const
{
    xmlPutInt(node, L"canvasType", canvasType);
    xmlPutText(node, L"guid", guid);
    // The child is written only for a zone with play settings of its own.
    if (const ZvElementBasePtr own = getOwnPlaySettings())
        own->save(node.add_child(L"base", pt::wptree()));
    rectSnapshot().save(node.add_child(L"rect", pt::wptree()));
    const auto element = getElement();
    xmlPutText(node, L"sourceGuid", element ? element->guid() : std::wstring());
    xmlPutText(node, L"name", getName());
    xmlPutInt(node, L"volume", volume);
    xmlPutInt(node, L"transparencyValue", transparencyValue);
    xmlPutBool(node, L"enableTransparentChannel", enableTransparentChannel);
    xmlPutInt(node, L"brightness", brightness);
    xmlPutInt(node, L"saturability", saturability);
    xmlPutInt(node, L"contrast", contrast);
    xmlPutBool(node, L"horizontal", horizontal);
    xmlPutBool(node, L"vertical", vertical);
    xmlPutBool(node, L"stretch", stretch);
    xmlPutInt(node, L"modeGroup", modeGroup.load());
    xmlPutBool(node, L"displayStatus", displayStatus);
    xmlPutInt(node, L"order", order);
}

// ---- Pages ----

void ZvZone::nextPage()
{
    // The local pointer keeps the element alive through the call even if setElement() replaces it
    // on another thread.
    if (const auto e = getElement())
        e->nextPage(canvasType);
}

void ZvZone::previousPage()
{
    if (const auto e = getElement())
        e->previousPage(canvasType);
}

void ZvZone::goToPage(int page)
{
    // The page number is passed on unchecked; no range is applied here.
    if (const auto e = getElement())
        e->gotoPage(page, canvasType);
}

int ZvZone::getCurrentPage() const
{
    const auto e = getElement();
    // The current page is asked for this zone's canvas, so zones of different canvas types can
    // show different pages of one element.
    return e ? e->getCurrentPage(canvasType) : 0;
}

int ZvZone::getPageCount() const
{
    const auto e = getElement();
    // The page count is asked without a canvas, unlike the current page.
    return e ? e->getPageCount() : 0;
}

// ---- Plain accessors ----

std::shared_ptr<ZvElement> ZvZone::getElement() const
{
    // Once the zone is shared, m_element must be reached through std::atomic_load and
    // std::atomic_store; a plain access alongside them would be a data race.
    return std::atomic_load(&m_element);
}

void ZvZone::setElement(const std::shared_ptr<ZvElement> &element)
{
    std::atomic_store(&m_element, element);
}

std::wstring ZvZone::getName() const
{
    // The copy is made while the lock is held, so a concurrent setName() cannot change the text
    // during it.
    std::lock_guard<std::mutex> lock(m_nameMutex);
    return m_name;
}

void ZvZone::setName(const std::wstring &name)
{
    std::lock_guard<std::mutex> lock(m_nameMutex);
    m_name = name;
}

ZvRectValues ZvZone::getRect() const
{
    std::lock_guard<std::mutex> lock(m_rectMutex);
    return rect.getRect();
}

void ZvZone::setRect(const ZvAreaRect &other)
{
    std::lock_guard<std::mutex> lock(m_rectMutex);
    // Replaces the whole rectangle in one step and sends no notification.
    rect.assign(other);
}

// Returns a copy so that callers can work on consistent geometry without holding the lock.
ZvAreaRect ZvZone::rectSnapshot() const
{
    std::lock_guard<std::mutex> lock(m_rectMutex);
    return rect;
}

ZVRectangle ZvZone::cornersSnapshot() const
{
    std::lock_guard<std::mutex> lock(m_rectMutex);
    return rect.corners;
}

// Folds what affects the zone's look into one number, in the manner of 64-bit FNV-1a but with
// whole values instead of bytes. Name, volume and order are left out, so changing them does not
// alter it. The element counts by address, so the result means nothing in another run, and equal
// hashes do not strictly prove an equal look.
uint64_t ZvZone::lookHash() const
{
    uint64_t h = 14695981039346656037ull;
    const auto mix = [&h](uint64_t value) { h = (h ^ value) * 1099511628211ull; };
    const auto bits = [](double value) {
        uint64_t b = 0;
        // Takes the exact bit pattern, so even a fraction of a unit changes the input; a cast to
        // an integer would lose it.
        std::memcpy(&b, &value, sizeof b);
        return b;
    };
    mix(uint64_t(reinterpret_cast<uintptr_t>(getElement().get())));
    const ZVRectangle corners = cornersSnapshot();
    for (const ZvPoint &p : corners.corners) {
        mix(bits(p.x));
        mix(bits(p.y));
    }
    // Going through uint32_t keeps a negative value within 32 bits: -1 is mixed as 4294967295.
    for (const int value : {int(transparencyValue), int(brightness), int(saturability), int(contrast)})
        mix(uint64_t(uint32_t(value)));
    // Each flag is mixed at its own turn, so a zone flipped only horizontally and one flipped only
    // vertically feed different sequences.
    for (const bool flag : {bool(enableTransparentChannel), bool(horizontal), bool(vertical), bool(stretch),
                            bool(selected), bool(mediaAvailable), bool(displayStatus), getKeepProportion()})
        mix(flag ? 2 : 1);
    return h;
}

bool ZvZone::hasAudio() const
{
    const auto e = getElement();
    return e && e->hasAudio();
}

ZvElement::ModeOptions ZvZone::getSupportedModes() const
{
    const auto e = getElement();
    // Without an element the options are default-constructed.
    return e ? e->getModeOptions() : ZvElement::ModeOptions();
}

int ZvZone::getDuration() const
{
    const auto e = getElement();
    // Asked for this zone's canvas, as is the position in getElapsedTime().
    return e ? e->getDuration(canvasType) : 0;
}

int ZvZone::getElapsedTime() const
{
    const auto e = getElement();
    return e ? e->getPosition(canvasType) : 0;
}

// ---- Geometry ----

void ZvZone::setX(int v)
{
    std::lock_guard<std::mutex> lock(m_rectMutex);
    rect.setX(v);
    // Follows every change of position or size so that the rectangle's points catch up before the
    // lock is released. The four setters send no notification.
    rect.updatePoints(-1);
}

void ZvZone::setY(int v)
{
    std::lock_guard<std::mutex> lock(m_rectMutex);
    rect.setY(v);
    rect.updatePoints(-1);
}

void ZvZone::setWidth(uint32_t w)
{
    std::lock_guard<std::mutex> lock(m_rectMutex);
    rect.setWidth(w);
    rect.updatePoints(-1);
}

void ZvZone::setHeight(uint32_t h)
{
    std::lock_guard<std::mutex> lock(m_rectMutex);
    rect.setHeight(h);
    rect.updatePoints(-1);
}

void ZvZone::setAngle(int degrees)
{
    {
        std::lock_guard<std::mutex> lock(m_rectMutex);
        rect.rotateTo(degrees);
        rect.updatePoints(-1);
    }
    // The lock is already released here, so a listener may read this zone's geometry on the same
    // thread without blocking.
    notifyZoneChanged(canvasType);
}

void ZvZone::setCorners(const ZVRectangle &points)
{
    {
        std::lock_guard<std::mutex> lock(m_rectMutex);
        // The corners go in first so that updateCenter() works on the new ones; updatePoints()
        // comes last, when the centre has caught up.
        rect.corners = points;
        rect.updateCenter();
        rect.updatePoints(-1);
    }
    notifyZoneChanged(canvasType);
}

void ZvZone::updateCenter(bool force)
{
    {
        std::lock_guard<std::mutex> lock(m_rectMutex);
        rect.updateCenter();
    }
    // force governs only the notification; the centre is updated either way.
    if (force)
        notifyZoneChanged(canvasType);
}

void ZvZone::endSnap()
{
    {
        std::lock_guard<std::mutex> lock(m_rectMutex);
        rect.resetSnapBounds();
    }
    // Sent on every call, whether or not there were snap bounds to clear.
    notifyZoneChanged(canvasType);
}

void ZvZone::resetToElementSize()
{
    const auto e = getElement();
    if (!e)
        return;
    // The size is asked before m_rectMutex is taken, so the element is not called under the zone's
    // lock.
    const int w = e->getWidth();
    const int h = e->getHeight();
    std::lock_guard<std::mutex> lock(m_rectMutex);
    // A negative size becomes 0; cast directly, -1 would be a width of 4294967295.
    rect.setWidth(static_cast<uint32_t>(std::max(0, w)));
    // The points are updated between the two steps, so the height is applied to a rectangle that
    // already matches its new width.
    rect.updatePoints(-1);
    rect.setHeight(static_cast<uint32_t>(std::max(0, h)));
    rect.updatePoints(-1);
}

void ZvZone::updatePoints(int scale)
{
    std::lock_guard<std::mutex> lock(m_rectMutex);
    // Takes a real scale where the other methods pass -1: ZvSceneEvent::takeProgram() gives the
    // canvas zoom here after copying a program's zones.
    rect.updatePoints(scale);
}
