// Editing of a scene's zone list: adding, inserting, duplicating, replacing, removing,
// drawing order, lock, resets and selection.

#include "scene/zvscence.h"

#include "element/zvelement.h"
#include "elements/zvexcelelement.h"
#include "foundation/zvelementtype.h"
#include "scene/scenenotify.h"

#include <QFileInfo>
#include <QString>

#include <algorithm>

namespace {

// Placed without a rectangle, an element takes its own size; kinds without a natural
// picture size take fixed ones.
void placedSize(const std::shared_ptr<ZvElement> &element, int &width, int &height)
{
    // ZV_ELEMENT_CAPTION, for example, yields 512 by 128 whatever the element reports. The cases
    // that return early skip the general width and height at the end.
    switch (element->getType()) {
    case ZV_ELEMENT_AUDIO:
        width = 3840;
        height = 2160;
        return;
    case ZV_ELEMENT_CAPTION:
        width = 512;
        height = 128;
        return;
    case ZV_ELEMENT_CLOCK:
        width = 1024;
        height = 128;
        return;
    case ZV_ELEMENT_EXCEL:
        if (const auto excel = std::dynamic_pointer_cast<ZvExcelElement>(element)) {
            width = excel->getOutputWidth();
            height = excel->getOutputHeight();
            return;
        }
        // Reached when the element reports the Excel type but is not a ZvExcelElement; it then
        // falls back to the general size below.
        break;
    default:
        break;
    }
    width = element->getWidth();
    height = element->getHeight();
}

// Clamps before the conversion to unsigned: a plain cast would turn -1 into 4294967295, a huge
// zone size.
uint32_t nonNegative(int v)
{
    return v < 0 ? 0u : static_cast<uint32_t>(v);
}

} // namespace

// True only for a file-based element that has a path with no file behind it. A null element, other
// media and an empty path count as not missing. The disk is asked on each call, and insertZone and
// restoreZones make that call while holding zoneMutex.
bool ZvScence::mediaMissing(const std::shared_ptr<ZvElement> &element)
{
    if (!element || !element->isFileMedia())
        return false;
    const std::wstring path = element->getPath();
    return !path.empty() && !QFileInfo::exists(QString::fromStdWString(path));
}

// Sets rule 4, the one applyPlayEndRules leaves alone. The record is read back afterwards and
// written directly if the zone's setter left another value in it.
void ZvScence::setLoopEnd(const ZvZonePtr &zone)
{
    zone->setModeEnd(4);
    const auto record = zone->playRecord();
    if (record && record->modeEnd.load() != 4)
        record->modeEnd.store(4); // an element without a rule
}

// Returns null, with nothing recorded or changed, for a null element, a full scene or one video
// element too many. The limits are tested in a scope of their own because insertZone locks
// zoneMutex again, and a std::mutex must not be locked twice by one thread.
ZvZonePtr ZvScence::addZone(const std::shared_ptr<ZvElement> &element, const ZvAreaRect &rect, int zoom,
                            int zoneCanvasType, bool recordUndo, bool select, const std::wstring &zoneGuid)
{
    if (!element)
        return nullptr;
    {
        std::lock_guard<std::mutex> guard(zoneMutex);
        if (zones.size() >= static_cast<size_t>(kMaxZones))
            return nullptr;
        // A video that some zone already shows adds no new video element, so a further zone for it
        // is accepted even at the limit.
        if (element->getType() == ZV_ELEMENT_VIDEO && !elementShown(zones, element)
            && countVideoElements(zones, std::wstring()) >= kMaxVideoElements)
            return nullptr;
    }
    auto zone = std::make_shared<ZvZone>(rect.x, rect.y, rect.width, rect.height, zoom, zoneCanvasType, zoneGuid);
    // The rectangle is completed before insertZone publishes the zone, so the drawing side does
    // not meet a half-set one.
    zone->rect.assign(rect);
    zone->rect.updatePoints(zoom);
    zone->setElement(element);
    insertZone(zone, recordUndo, -1);
    if (select) {
        notifyScenceChanged(canvasType);
        setSelectedZone(zone);
    }
    return zone;
}

// Works like addZone, but the size comes from placedSize instead of the caller, and the limits are
// tested against the published drawing list, which needs no lock here.
ZvZonePtr ZvScence::placeElement(const std::shared_ptr<ZvElement> &element, int x, int y, int zoom,
                                 int zoneCanvasType, bool recordUndo, bool select, int, int,
                                 const std::wstring &zoneGuid)
{
    if (!element)
        return nullptr;
    const DrawList current = drawListSnapshot();
    if (current->size() >= static_cast<size_t>(kMaxZones))
        return nullptr;
    if (element->getType() == ZV_ELEMENT_VIDEO && !elementShown(*current, element)
        && countVideoElements(*current, std::wstring()) >= kMaxVideoElements)
        return nullptr;
    int width = 0;
    int height = 0;
    placedSize(element, width, height);
    auto zone = std::make_shared<ZvZone>(x, y, nonNegative(width), nonNegative(height), zoom, zoneCanvasType, zoneGuid);
    zone->setElement(element);
    insertZone(zone, recordUndo, -1);
    if (select) {
        notifyScenceChanged(canvasType);
        setSelectedZone(zone);
    }
    return zone;
}

// The common way into the zone list for adding, placing, duplicating and replacing. A negative
// position, or one at or past the end, appends, which puts the zone in front. It returns false
// only for a null zone; the limits that addZone and placeElement test are not tested here. The
// caller must not hold zoneMutex.
bool ZvScence::insertZone(const ZvZonePtr &zone, bool recordUndo, int position)
{
    if (!zone)
        return false;
    if (recordUndo) {
        pushUndo(zone, ZvUndoRecord::Addition, undoList);
        // Redo puts the zone back where it is being added, not at the bottom.
        size_t count = 0;
        {
            std::lock_guard<std::mutex> guard(zoneMutex);
            count = zones.size();
        }
        // The zone is not in the list yet, so makeUndoRecord stored index 0 for it. With three
        // zones, position -1 stores 3 and position 1 stores 1, matching where the insertion below
        // puts the zone.
        undoList.back().states.front().index =
            position < 0 || static_cast<size_t>(position) >= count ? static_cast<int>(count) : position;
    }

    const auto element = zone->getElement();
    const int type = canvasType;
    // A newly placed zone is audible. Program scenes keep the setting in the zone's own
    // record; the element has records for the two canvases only.
    if (type < 2) {
        if (element)
            element->playSettings(type)->soundOff.store(false);
    } else if (const auto own = zone->getOwnPlaySettings()) {
        own->soundOff.store(false);
    }

    std::lock_guard<std::mutex> guard(zoneMutex);
    // Asked before the zone goes in, and with the zone itself passed along, so the answer is about
    // other zones showing the same element.
    const bool alreadyShown = elementShown(zones, element, zone.get());
    if (position < 0 || static_cast<size_t>(position) >= zones.size())
        zones.push_back(zone);
    else
        zones.insert(zones.begin() + position, zone);
    // The first zone of a scene without a main zone becomes the main one. removeZones empties the
    // guid when it takes the last zone, so the next one inserted takes the role.
    if (getMainGuid().empty())
        setMainGuid(zone->guid);
    // An element already on show keeps its rule and its playback undisturbed; only a newly shown
    // one is set to loop, unlocked, prepared and, in a playing scene, started.
    if (!alreadyShown && element) {
        setLoopEnd(zone);
        zone->setLock(false);
        zone->postPrepareEvent();
        if (playing)
            zone->postPlayEvent(-1);
        zone->setVolume(-1);
    }
    // The counter only grows here, so a zone inserted at the bottom still gets a higher order than
    // the zones added before it.
    zoneOrder = zoneOrder + 1;
    zone->order = zoneOrder.load();
    zone->mediaAvailable = !mediaMissing(element);
    // Readers work from the published list, so each change to zones is published before zoneMutex
    // is released.
    publishLocked();
    return true;
}

// Shifts the copy right and down by 10 per step: step 3 moves it 30 each way. The copy is appended
// in front and selected, and no undo step is recorded for it.
ZvZonePtr ZvScence::duplicateZone(const ZvZonePtr &zone, unsigned int step)
{
    if (!zone)
        return nullptr;
    auto copy = ZvZone::clone(zone, canvasType);
    const ZvAreaRect r = copy->rectSnapshot();
    const int offset = static_cast<int>(10 * step);
    copy->setX(r.x + offset);
    copy->setY(r.y + offset);
    if (!insertZone(copy, false, -1))
        return nullptr;
    notifyScenceChanged(canvasType);
    setSelectedZone(copy);
    return copy;
}

// Takes the old zone out and puts a clone carrying the new element in front of all others, not at
// the old place. The clone is a different zone object, so callers must go on with the returned
// pointer.
ZvZonePtr ZvScence::replaceZoneElement(const ZvZonePtr &zone, const std::shared_ptr<ZvElement> &element,
                                       bool recordUndo)
{
    if (!zone || !element)
        return nullptr;
    int replaceIndex = 0;
    {
        std::lock_guard<std::mutex> guard(zoneMutex);
        if (element->getType() == ZV_ELEMENT_VIDEO && countVideoElements(zones, zone->guid) >= kMaxVideoElements)
            return nullptr;
        // The place the replacing zone will have: of four zones one goes, three stay, and the
        // clone is appended at index 3, which is 4 - 1. Undo finds the replacing zone by this
        // index.
        replaceIndex = static_cast<int>(zones.size()) - 1;
    }
    // Has to precede the removal, because the step reads the old zone's index and main role from
    // the list as it stands.
    if (recordUndo)
        pushUndo(zone, ZvUndoRecord::Replacement, undoList, replaceIndex);
    // Removed without a step of its own; the Replacement step already covers both halves of the
    // exchange.
    removeZone(zone, false);

    auto copy = ZvZone::clone(zone, canvasType);
    copy->setElement(element);
    if (!insertZone(copy, false, -1))
        return nullptr;
    notifyScenceChanged(canvasType);
    setSelectedZone(copy);
    return copy;
}

void ZvScence::removeZone(const ZvZonePtr &zone, bool recordUndo)
{
    if (zone)
        removeZones(ZoneSet{zone}, recordUndo);
}

// Copies the list under the lock and releases it, since removeZones takes the same lock.
void ZvScence::removeAllZones()
{
    ZoneSet all;
    {
        std::lock_guard<std::mutex> guard(zoneMutex);
        all.insert(zones.begin(), zones.end());
    }
    removeZones(all, true);
}

// Takes a whole set out as one edit and one undo step, though scenes of canvas type 2 and above
// record none. Zones of the set that are not in the scene are skipped. The change notice goes out
// even if nothing was removed.
void ZvScence::removeZones(const ZoneSet &set, bool recordUndo)
{
    const int type = canvasType;
    if (recordUndo && type < 2)
        makeUndoRecord(set, ZvUndoRecord::Removal, undoList);

    std::vector<ZvZonePtr> closing; // zones whose element no remaining zone shows
    {
        std::lock_guard<std::mutex> guard(zoneMutex);
        const std::wstring main = getMainGuid();
        bool mainRemoved = false;
        std::vector<ZvZonePtr> removed;
        for (const ZvZonePtr &zone : set) {
            const auto end = std::remove(zones.begin(), zones.end(), zone);
            // std::remove returns the old end when it finds no match, which means the zone is not
            // in this scene: it must neither be closed nor count as the main zone.
            if (end == zones.end())
                continue;
            zones.erase(end, zones.end());
            removed.push_back(zone);
            if (zone->guid == main)
                mainRemoved = true;
        }
        // Tested only once the whole set is gone. If two zones showing one element leave together,
        // a test inside the loop above would find the element still shown when the first one goes.
        if (type < 2) {
            for (const ZvZonePtr &zone : removed) {
                if (!elementShown(zones, zone->getElement()))
                    closing.push_back(zone);
            }
        }
        // The main role passes to the rearmost remaining zone, so the guid does not go on naming a
        // zone that has left.
        if (mainRemoved)
            setMainGuid(zones.empty() ? std::wstring() : zones.front()->guid);
        publishLocked();
    }
    for (const ZvZonePtr &zone : closing) {
        zone->postCloseEvent();
        notifyElementSignal(zone->getElement(), EVENT_CLOSE, type);
    }
    notifyScenceChanged(type);
    // The selection is dropped on the two canvases whichever zones were removed.
    if (type < 2)
        setSelectedZone(nullptr);
}

// Takes -1 and 1 for one place, -2 for the back and any other value for the front. The first
// locked section rejects moves that cannot happen, so they leave no undo step. The lock is then
// dropped because pushUndo takes it itself.
void ZvScence::moveSelected(int where)
{
    const ZvZonePtr selected = getSelectedZone();
    if (!selected)
        return;
    {
        std::lock_guard<std::mutex> guard(zoneMutex);
        const auto it = std::find(zones.begin(), zones.end(), selected);
        if (it == zones.end())
            return;
        if (where == -1 && it == zones.begin())
            return;
        if (where == 1 && it + 1 == zones.end())
            return;
    }
    pushUndo(selected, ZvUndoRecord::DrawingOrder, undoList);

    std::lock_guard<std::mutex> guard(zoneMutex);
    // Searched again, since the list may have changed while the lock was free and the earlier
    // iterator could be stale.
    const auto it = std::find(zones.begin(), zones.end(), selected);
    if (it == zones.end())
        return;
    const size_t index = static_cast<size_t>(it - zones.begin());
    zones.erase(it);
    // Counted in the list without the zone. In A B C D, moving B forward has index 1, leaves A C D
    // and inserts at 2, giving A C B D; moving it backward inserts at 0, giving B A C D.
    size_t target = index;
    switch (where) {
    case -1: target = index - 1; break;        // one place backward
    case 1: target = index + 1; break;         // one place forward
    case -2: target = 0; break;                // to the back
    default: target = zones.size(); break;     // to the front
    }
    // If the zone has become the last one between the two locked sections, index + 1 lies one past
    // the end; the minimum brings it back to an append.
    zones.insert(zones.begin() + static_cast<long>(std::min(target, zones.size())), selected);
    publishLocked();
}

void ZvScence::moveZoneBackward()
{
    moveSelected(-1);
}

void ZvScence::moveZoneForward()
{
    moveSelected(1);
}

void ZvScence::sendZoneToBack()
{
    moveSelected(-2);
}

void ZvScence::bringZoneToFront()
{
    moveSelected(2);
}

void ZvScence::setZoneLock(const ZvZonePtr &zone, int value)
{
    if (!zone)
        return;
    // Recorded before the change, because the step stores the lock state found at this moment.
    pushUndo(zone, ZvUndoRecord::Lock, undoList);
    zone->setLock(value != 0);
    if (canvasType < 2)
        notifyZoneChanged(canvasType);
}

void ZvScence::resetZoneAngle(const ZvZonePtr &zone)
{
    if (!zone)
        return;
    // The step copies the rectangle as it is now, so it has to come before the angle is changed.
    pushUndo(zone, ZvUndoRecord::Geometry, undoList);
    zone->setAngle(0);
    zone->updatePoints(-1);
}

void ZvScence::resetZoneSize(const ZvZonePtr &zone)
{
    if (!zone)
        return;
    pushUndo(zone, ZvUndoRecord::Geometry, undoList);
    zone->resetToElementSize();
}

// Null clears the selection. The exchange hands over the former zone in one atomic step, and its
// flag is cleared before the new one is set, so selecting the same zone again leaves it marked.
void ZvScence::setSelectedZone(const ZvZonePtr &zone)
{
    const ZvZonePtr previous = std::atomic_exchange(&m_selectedZone, zone);
    if (previous)
        previous->selected = false;
    if (zone)
        zone->selected = true;
    notifyZoneChanged(canvasType);
}

// A guid that names no zone clears the current selection and returns null.
ZvZonePtr ZvScence::selectZoneByGuid(const std::wstring &guid)
{
    ZvZonePtr zone = findZoneByGuid(guid);
    setSelectedZone(zone);
    return zone;
}
