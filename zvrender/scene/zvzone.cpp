#include "scene/zvzone.h"

#include "element/collectionregistry.h"
#include "element/zvcollectionelement.h"
#include "element/zvelementmanager.h"
#include "element/zvelementtype.h"
#include "foundation/geometryhelpers.h"
#include "foundation/guid.h"
#include "foundation/xmlvalues.h"
#include "scene/areageometry.h"
#include "scene/scenenotify.h"
#include "scene/zvelementevent.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace pt = boost::property_tree;

namespace {

// A 16-bit attribute; a value outside the type is malformed and takes the default.
int16_t attrInt16(const pt::wptree &node, const wchar_t *name, int16_t fallback)
{
    const int v = xmlAttrInt(node, name, fallback);
    return v < INT16_MIN || v > INT16_MAX ? fallback : static_cast<int16_t>(v);
}

uint32_t attrSize(const pt::wptree &node, const wchar_t *name)
{
    const int v = xmlAttrInt(node, name, 0);
    return v < 0 ? 0u : static_cast<uint32_t>(v);
}

std::shared_ptr<ZvElement> findElement(const std::wstring &guid)
{
    if (guid.empty())
        return nullptr;
    ZvElementManager &library = ZvElementManager::GetInstance();
    if (auto element = library.findElementByGuid(library.m_Collections, guid))
        return element;
    return CollectionRegistry::instance().findByGuid(guid);
}

ZvPoint offsetPoint(const ZVRectangle &q, int k, double a, double b)
{
    return quadCornerOffsetPoint(q, k, a, b);
}

ZVRectangle insetQuad(const ZVRectangle &q, double left, double right, double top, double bottom)
{
    ZVRectangle out;
    out[0] = offsetPoint(q, 0, left, top);
    out[1] = offsetPoint(q, 1, right, top);
    out[2] = offsetPoint(q, 2, right, bottom);
    out[3] = offsetPoint(q, 3, left, bottom);
    return out;
}

ZvPoint along(const ZvPoint &from, const ZvPoint &to, double distance, double length)
{
    return {from.x + (to.x - from.x) * distance / length, from.y + (to.y - from.y) * distance / length};
}

ZvPoint mid(const ZvPoint &a, const ZvPoint &b)
{
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

} // namespace

ZvZone::ZvZone(const pt::wptree &node)
{
    m_name = xmlAttrText(node, L"name", L"");
    guid = xmlAttrText(node, L"guid", L"");
    if (guid.empty())
        guid = newGuidString();

    if (const auto rectNode = node.get_child_optional(L"rect")) {
        rect.load(*rectNode);
    } else {
        // The older form keeps the geometry on the zone node itself.
        rect.setRect(xmlAttrInt(node, L"x", 0), xmlAttrInt(node, L"y", 0), attrSize(node, L"width"),
                     attrSize(node, L"height"), xmlAttrInt(node, L"scale", 1));
        rect.rotateTo(xmlAttrInt(node, L"angle", 0));
        rect.updatePoints(-1);
    }

    m_element = findElement(xmlAttrText(node, L"sourceGuid", L""));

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

ZvZone::ZvZone(int x, int y, uint32_t width, uint32_t height, int scale, int canvasType, const std::wstring &guid)
    : canvasType(canvasType), guid(guid.empty() ? newGuidString() : guid)
{
    rect.setRect(x, y, width, height, scale);
}

ZvZone::~ZvZone() = default;

std::shared_ptr<ZvZone> ZvZone::clone(const std::shared_ptr<ZvZone> &source, int canvasType)
{
    auto copy = std::make_shared<ZvZone>(0, 0, 0, 0, 1, canvasType, std::wstring());
    copy->rect.assign(source->rectSnapshot());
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

void ZvZone::save(pt::wptree &node) const
{
    xmlPutInt(node, L"canvasType", canvasType);
    xmlPutText(node, L"guid", guid);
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
    if (const auto e = getElement())
        e->gotoPage(page, canvasType);
}

int ZvZone::getCurrentPage() const
{
    const auto e = getElement();
    return e ? e->getCurrentPage(canvasType) : 0;
}

int ZvZone::getPageCount() const
{
    const auto e = getElement();
    return e ? e->getPageCount() : 0;
}

// ---- Plain accessors ----

std::shared_ptr<ZvElement> ZvZone::getElement() const
{
    return std::atomic_load(&m_element);
}

void ZvZone::setElement(const std::shared_ptr<ZvElement> &element)
{
    std::atomic_store(&m_element, element);
}

std::wstring ZvZone::getName() const
{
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
    rect.assign(other);
}

ZvAreaRect ZvZone::rectSnapshot() const
{
    std::lock_guard<std::mutex> lock(m_rectMutex);
    return rect;
}

bool ZvZone::hasAudio() const
{
    const auto e = getElement();
    return e && e->hasAudio();
}

ZvElement::ModeOptions ZvZone::getSupportedModes() const
{
    const auto e = getElement();
    return e ? e->getModeOptions() : ZvElement::ModeOptions();
}

int ZvZone::getDuration() const
{
    const auto e = getElement();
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
    notifyZoneChanged(canvasType);
}

void ZvZone::setCorners(const ZVRectangle &points)
{
    {
        std::lock_guard<std::mutex> lock(m_rectMutex);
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
    if (force)
        notifyZoneChanged(canvasType);
}

void ZvZone::endSnap()
{
    {
        std::lock_guard<std::mutex> lock(m_rectMutex);
        rect.resetSnapBounds();
    }
    notifyZoneChanged(canvasType);
}

void ZvZone::resetToElementSize()
{
    const auto e = getElement();
    if (!e)
        return;
    const int w = e->getWidth();
    const int h = e->getHeight();
    std::lock_guard<std::mutex> lock(m_rectMutex);
    rect.setWidth(static_cast<uint32_t>(std::max(0, w)));
    rect.updatePoints(-1);
    rect.setHeight(static_cast<uint32_t>(std::max(0, h)));
    rect.updatePoints(-1);
}

void ZvZone::updatePoints(int scale)
{
    std::lock_guard<std::mutex> lock(m_rectMutex);
    rect.updatePoints(scale);
}

// ---- Play settings ----

ZvElementBasePtr ZvZone::playRecord() const
{
    if (canvasType >= 2)
        return getOwnPlaySettings();
    const auto e = getElement();
    return e ? e->playSettings(canvasType) : nullptr;
}

ZvElementBasePtr ZvZone::getOwnPlaySettings() const
{
    return std::atomic_load(&m_ownPlaySettings);
}

void ZvZone::setOwnPlaySettings(const ZvElementBasePtr &record)
{
    std::atomic_store(&m_ownPlaySettings, record);
}

int ZvZone::getPlayMode() const
{
    const auto r = playRecord();
    return r ? r->playMode.load(std::memory_order_relaxed) : 0;
}

void ZvZone::setPlayMode(int mode)
{
    const auto e = getElement();
    if (!e)
        return;
    if (canvasType < 2) {
        e->setPlayMode(mode, canvasType);
        return;
    }
    if (const auto own = getOwnPlaySettings()) {
        int playMode = own->playMode.load(std::memory_order_relaxed);
        int modeEnd = own->modeEnd.load(std::memory_order_relaxed);
        e->applyPlayModeRule(mode, playMode, modeEnd);
        own->playMode.store(playMode, std::memory_order_relaxed);
        own->modeEnd.store(modeEnd, std::memory_order_relaxed);
    }
}

int ZvZone::getModeEnd() const
{
    const auto r = playRecord();
    return r ? r->modeEnd.load(std::memory_order_relaxed) : 4;
}

void ZvZone::setModeEnd(int endMode)
{
    const auto e = getElement();
    if (!e)
        return;
    if (canvasType < 2) {
        e->setModeEnd(endMode, canvasType);
        return;
    }
    if (const auto own = getOwnPlaySettings()) {
        int playMode = own->playMode.load(std::memory_order_relaxed);
        int modeEnd = own->modeEnd.load(std::memory_order_relaxed);
        e->applyModeEndRule(endMode, playMode, modeEnd);
        own->playMode.store(playMode, std::memory_order_relaxed);
        own->modeEnd.store(modeEnd, std::memory_order_relaxed);
    }
}

int ZvZone::getPlayTimes() const
{
    const auto r = playRecord();
    return r ? r->playTimes.load(std::memory_order_relaxed) : 0;
}

void ZvZone::setPlayTimes(int count)
{
    const auto r = playRecord();
    if (!r)
        return;
    r->playTimes.store(count, std::memory_order_relaxed);
    if (canvasType < 2) {
        const auto e = getElement();
        if (!e)
            return;
        auto event = std::make_shared<ZvElementEvent>(EVENT_SET_PLAY_TIMES, e, canvasType);
        event->playTimes = count;
        e->postEvent(event);
    }
}

void ZvZone::setPlayDuration(int ms)
{
    if (!mediaAvailable)
        return;
    const auto r = playRecord();
    if (!r)
        return;
    r->playDuration.store(ms, std::memory_order_relaxed);
    if (canvasType < 2) {
        const auto e = getElement();
        if (!e)
            return;
        auto event = std::make_shared<ZvElementEvent>(EVENT_SET_PLAY_DURATION, e, canvasType);
        event->playDuration = ms;
        e->postEvent(event);
    }
}

int ZvZone::getVolume() const
{
    const auto r = playRecord();
    return r ? r->volume.load(std::memory_order_relaxed) : 0;
}

void ZvZone::setVolume(int v)
{
    const auto e = getElement();
    if (!mediaAvailable || !e || !e->hasAudio())
        return;
    if (canvasType < 2) {
        auto event = std::make_shared<ZvElementEvent>(EVENT_SET_VOLUME, e, canvasType);
        event->volume = v;
        e->postEvent(event);
        return;
    }
    if (v != -1) {
        if (const auto own = getOwnPlaySettings())
            own->volume.store(v, std::memory_order_relaxed);
    }
}

bool ZvZone::isSoundOff() const
{
    const auto r = playRecord();
    return r && r->soundOff.load(std::memory_order_relaxed);
}

void ZvZone::setSoundOff(bool off)
{
    if (canvasType < 2) {
        if (const auto e = getElement())
            e->setSoundOff(canvasType, off);
        return;
    }
    if (const auto own = getOwnPlaySettings())
        own->soundOff.store(off, std::memory_order_relaxed);
}

bool ZvZone::isLocked() const
{
    const auto r = playRecord();
    return r && r->lock.load(std::memory_order_relaxed);
}

void ZvZone::setLock(bool locked)
{
    if (const auto r = playRecord())
        r->lock.store(locked, std::memory_order_relaxed);
}

bool ZvZone::getKeepProportion() const
{
    if (canvasType < 2) {
        const auto e = getElement();
        return e && e->getKeepProportion(canvasType);
    }
    const auto own = getOwnPlaySettings();
    return own && own->keepProportion.load(std::memory_order_relaxed);
}

void ZvZone::setKeepProportion(bool keep)
{
    if (canvasType < 2) {
        if (const auto e = getElement())
            e->setKeepProportion(keep, canvasType);
        return;
    }
    if (const auto own = getOwnPlaySettings())
        own->keepProportion.store(keep, std::memory_order_relaxed);
}

bool ZvZone::getSwitchingFromTheBegining() const
{
    const auto r = playRecord();
    return r && r->switchingFromTheBegining.load(std::memory_order_relaxed);
}

void ZvZone::setSwitchingFromTheBegining(bool value)
{
    if (const auto r = playRecord())
        r->switchingFromTheBegining.store(value, std::memory_order_relaxed);
}

SoundChannelMapPtr ZvZone::getSoundMap() const
{
    const auto r = playRecord();
    return r ? r->soundMap() : nullptr;
}

void ZvZone::setSoundMap(const SoundChannelMapPtr &map)
{
    const auto e = getElement();
    if (!e || !e->hasAudio())
        return;
    if (canvasType >= 2) {
        if (const auto own = getOwnPlaySettings())
            own->setSoundMap(map);
        return;
    }
    const auto record = e->playSettings(canvasType);
    if (!record || record->soundMap() == map)
        return;
    auto event = std::make_shared<ZvElementEvent>(EVENT_APPLY_SOUND_MAP, e, canvasType);
    record->setSoundMap(map);
    record->resetChannelMatrix();
    e->postEvent(event);
}

void ZvZone::getChannelCounts(int &inputs, int &outputs) const
{
    inputs = 0;
    outputs = 0;
    const auto e = getElement();
    if (!e || !e->hasAudio())
        return;
    // The matrix holds 8 x 8 entries, whatever the file or the map claims.
    inputs = ZvElementBase::clampChannelCount(e->getChannelCount());
    if (const auto r = playRecord()) {
        if (const auto map = r->soundMap())
            outputs = ZvElementBase::clampChannelCount(map->channelCount());
    }
}

std::vector<std::vector<int>> ZvZone::getSoundChannels() const
{
    int inputs = 0;
    int outputs = 0;
    getChannelCounts(inputs, outputs);
    std::vector<std::vector<int>> rows;
    const auto r = playRecord();
    if (!r || inputs == 0 || outputs == 0)
        return rows;
    rows.assign(inputs, std::vector<int>(outputs, 0));
    for (int i = 0; i < inputs; ++i)
        for (int j = 0; j < outputs; ++j)
            rows[i][j] = r->channel(i, j);
    return rows;
}

void ZvZone::postApplySoundChannelsEvent(int row, int column, int value)
{
    // A cell outside the 8 x 8 matrix does not exist: nothing to change or tell.
    if (row < 0 || column < 0 || row >= ZvElementBase::kChannels || column >= ZvElementBase::kChannels)
        return;
    if (canvasType >= 2) {
        if (const auto own = getOwnPlaySettings())
            own->setChannel(row, column, value);
        return;
    }
    const auto e = getElement();
    if (!e)
        return;
    auto event = std::make_shared<ZvElementEvent>(EVENT_APPLY_SOUND_CHANNELS, e, canvasType);
    if (const auto record = e->playSettings(canvasType))
        record->setChannel(row, column, value);
    e->postEvent(event);
}

// ---- Element events ----

void ZvZone::postElementEvent(int kind, bool withZone, int childIndex)
{
    const auto e = getElement();
    if (!e)
        return;
    auto event = std::make_shared<ZvElementEvent>(kind, e, canvasType);
    event->childIndex = childIndex;
    if (withZone)
        event->zone = shared_from_this();
    e->postEvent(event);
}

void ZvZone::postPrepareEvent()
{
    if (!mediaAvailable)
        return;
    postElementEvent(EVENT_PREPARE, false);
    // A picture prepared for the pre-compilation canvas is ready on the outputs too;
    // videos open their own player per canvas.
    const auto e = getElement();
    if (e && canvasType == 1 && e->getType() != ZV_ELEMENT_VIDEO)
        e->postEvent(std::make_shared<ZvElementEvent>(EVENT_PREPARE, e, 0));
}

void ZvZone::postPlayEvent(int childIndex)
{
    if (mediaAvailable)
        postElementEvent(EVENT_PLAY, true, childIndex);
}

void ZvZone::postPauseEvent()
{
    if (mediaAvailable)
        postElementEvent(EVENT_PAUSE, true);
}

void ZvZone::postStopEvent(bool rewind, bool release)
{
    const auto e = getElement();
    if (!mediaAvailable || !e)
        return;
    auto event = std::make_shared<ZvElementEvent>(EVENT_STOP, e, canvasType);
    event->rewind = rewind;
    event->release = release;
    event->zone = shared_from_this();
    e->postEvent(event);
}

void ZvZone::postSeekEvent(int positionMs, int childIndex)
{
    const auto e = getElement();
    if (!mediaAvailable || !e)
        return;
    auto event = std::make_shared<ZvElementEvent>(EVENT_SEEK, e, canvasType);
    event->position = positionMs;
    event->childIndex = childIndex;
    e->postEvent(event);
}

void ZvZone::postCloseEvent()
{
    if (mediaAvailable)
        postElementEvent(EVENT_CLOSE, false);
}

void ZvZone::postSwitchChildEvent(int childIndex)
{
    if (mediaAvailable)
        postElementEvent(EVENT_SWITCH_CHILD, true, childIndex);
}

void ZvZone::postEvent19()
{
    if (mediaAvailable)
        postElementEvent(EVENT_RESERVED_19, true);
}

// ---- Content and overlay geometry ----

int ZvZone::outputCanvasIndex() const
{
    const int type = canvasType;
    return type < 2 ? type : 0;
}

bool ZvZone::contentMargins(ZvMargins &margins) const
{
    const auto e = getElement();
    if (!e || !e->hasMargins())
        return false;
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
    const float r = static_cast<float>(ew) / static_cast<float>(eh);
    if (r >= static_cast<float>(w) / static_cast<float>(h)) {
        *fw = w;
        *fh = static_cast<uint32_t>(static_cast<float>(w) / r);
    } else {
        *fw = static_cast<uint32_t>(r * static_cast<float>(h));
        *fh = h;
    }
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
    return fitInto(target, static_cast<uint32_t>(std::max(0, truncToInt(target[1].x))),
                   static_cast<uint32_t>(std::max(0, truncToInt(target[3].y))), &fw, &fh);
}

ZVRectangle ZvZone::stretchedQuad(const ZvMargins *margins, const ZVRectangle &quad) const
{
    if (!margins)
        return quad;
    const ZvAreaRect r = rectSnapshot();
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

bool ZvZone::frameRateCells(int zoom, ZvFrameRateCells &cells) const
{
    const auto e = getElement();
    if (!e)
        return false;
    const int n = e->getFrameRate(canvasType);
    if (n <= 0)
        return false;
    const int c = std::min(n, 99);
    cells.tensDigit = c / 10;
    cells.unitsDigit = c % 10;

    const ZVRectangle q = rectSnapshot().corners;
    const double side = pointDistance(q[0], q[3]);
    const double top = pointDistance(q[1], q[0]);
    if (side == 0 || top == 0)
        return false;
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
    const double u = s / 32.0;
    const ZVRectangle q = rectSnapshot().corners;
    auto at = [&q](double a, double b) { return quadCornerOffsetPoint(q, 3, a, b); };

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
        if (slash)
            cell.textureEntry = 11;
        else if (ch >= L'0' && ch <= L'9')
            cell.textureEntry = static_cast<int>(ch) - 47;
        layout.cells.push_back(cell);
        x = truncToInt(x + cellWidth);
    }
    return layout;
}
