// Undo and redo of zone edits. A step records zone states; applying it puts them back,
// and the step that goes to the opposite list is the same step turned around against
// the scene's current state.

#include "scene/zvscence.h"

#include "element/zvelement.h"
#include "scene/scenenotify.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

// Restoring must run from the lowest index up. If A and C left A B C D, inserting A at 0 and then
// C at 2 rebuilds the list; C first would give B D C and then A B D C. States with equal indices
// keep their recorded order.
void sortByIndex(std::vector<ZvZoneState> &states)
{
    std::stable_sort(states.begin(), states.end(),
                     [](const ZvZoneState &a, const ZvZoneState &b) { return a.index < b.index; });
}

// A negative index, or one past the end of a list that has since become shorter, appends the zone
// in front.
void insertAt(ZvScence::ZoneList &zones, const ZvZonePtr &zone, int index)
{
    if (index < 0 || static_cast<size_t>(index) >= zones.size())
        zones.push_back(zone);
    else
        zones.insert(zones.begin() + index, zone);
}

// Compares guids, not pointers, and returns -1 if none matches. It takes no lock, so the caller
// must hold zoneMutex.
int positionOf(const ZvScence::ZoneList &zones, const std::wstring &guid)
{
    for (size_t i = 0; i < zones.size(); ++i) {
        if (zones[i]->guid == guid)
            return static_cast<int>(i);
    }
    return -1;
}

bool switchesProgram(int modeEnd)
{
    return modeEnd == 2 || modeEnd == 3;
}

} // namespace

// Must run before the edit it describes. It stores rectangle, index, main role and lock for every
// zone whatever the kind; applying the step later reads the fields its kind needs.
void ZvScence::makeUndoRecord(const ZoneSet &set, int kind, UndoList &target)
{
    ZvUndoRecord record;
    record.kind = kind;
    {
        std::lock_guard<std::mutex> guard(zoneMutex);
        std::map<std::wstring, int> positions;
        for (size_t i = 0; i < zones.size(); ++i)
            positions.emplace(zones[i]->guid, static_cast<int>(i));
        const std::wstring main = getMainGuid();
        for (const ZvZonePtr &zone : set) {
            ZvZoneState state;
            state.zone = zone;
            state.rect = zone->rectSnapshot();
            state.wasMain = zone->guid == main ? 1 : 0;
            const auto it = positions.find(zone->guid);
            // A zone not in the list gets index 0; insertZone overwrites it with the real
            // position.
            state.index = it == positions.end() ? 0 : it->second;
            state.lockValue = zone->isLocked() ? 1 : 0;
            state.replaceIndex = -1;
            record.states.push_back(state);
        }
    }
    appendBounded(target, std::move(record));
    // A new edit makes the undone steps obsolete. Steps moved by undo and redo go through
    // invertUndoRecord, which bypasses this, so a redo leaves the remaining redo steps in place.
    if (&target == &undoList)
        redoList.clear();
}

// Records a step for one zone. A replaceIndex of -1 means none was given; replaceZoneElement
// passes one so that undo can find the replacing zone.
void ZvScence::pushUndo(const ZvZonePtr &zone, int kind, UndoList &target, int replaceIndex)
{
    makeUndoRecord(ZoneSet{zone}, kind, target);
    if (replaceIndex != -1 && !target.empty() && !target.back().states.empty())
        target.back().states.front().replaceIndex = replaceIndex;
}

// Keeps the rectangles from before a drag until commitMoveUndo turns them into a step. The
// snapshot is emptied first, so a locked zone in the set leaves nothing to commit.
void ZvScence::beginMoveZones(const ZoneSet &set)
{
    moveSnapshot.clear();
    for (const ZvZonePtr &zone : set) {
        if (zone->isLocked())
            return; // a drag that includes a locked zone records nothing
    }
    const std::wstring main = getMainGuid();
    for (const ZvZonePtr &zone : set) {
        ZvZoneState state;
        state.zone = zone;
        state.rect = zone->rectSnapshot();
        state.wasMain = zone->guid == main ? 1 : 0;
        // A Geometry step is applied from the rectangle alone, so the remaining fields are only
        // filled with zeros.
        state.index = 0;
        state.lockValue = 0;
        state.replaceIndex = 0;
        moveSnapshot.push_back(state);
    }
}

void ZvScence::beginMoveZone(const ZvZonePtr &zone)
{
    beginMoveZones(ZoneSet{zone});
}

// Called after the drag: the step holds the rectangles from its start, so undo takes the zones
// back there. Without a snapshot no step is made and the redo list survives.
void ZvScence::commitMoveUndo()
{
    if (moveSnapshot.empty())
        return;
    ZvUndoRecord record;
    record.kind = ZvUndoRecord::Geometry;
    record.states = moveSnapshot;
    appendBounded(undoList, std::move(record));
    redoList.clear();
}

void ZvScence::undo()
{
    if (undoList.empty())
        return;
    const ZvUndoRecord step = undoList.back();
    undoList.pop_back();
    // Inverting has to come first. It reads the present rectangles, positions and lock states,
    // which applying the step overwrites.
    invertUndoRecord(step, redoList);
    applyUndoRecord(step);
    if (canvasType < 2)
        notifyZoneChanged(canvasType);
}

void ZvScence::redo()
{
    if (redoList.empty())
        return;
    const ZvUndoRecord step = redoList.back();
    redoList.pop_back();
    // The same order as in undo, with the lists exchanged: the turned step goes back to the undo
    // list before the scene changes.
    invertUndoRecord(step, undoList);
    applyUndoRecord(step);
    if (canvasType < 2)
        notifyZoneChanged(canvasType);
}

// Takes the record by value, because it is rewritten here while the caller still applies the
// original. Addition and Removal need only change their kind, as zones and indices hold for both
// directions.
void ZvScence::invertUndoRecord(ZvUndoRecord record, UndoList &target)
{
    {
        std::lock_guard<std::mutex> guard(zoneMutex);
        switch (record.kind) {
        case ZvUndoRecord::Addition:
            record.kind = ZvUndoRecord::Removal;
            break;
        case ZvUndoRecord::Removal:
            record.kind = ZvUndoRecord::Addition;
            break;
        case ZvUndoRecord::Geometry:
            // A zone no longer in the scene keeps its own rectangle.
            for (ZvZoneState &state : record.states) {
                const int at = positionOf(zones, state.zone->guid);
                state.rect = (at >= 0 ? zones[at] : state.zone)->rectSnapshot();
            }
            break;
        case ZvUndoRecord::DrawingOrder:
            // A zone no longer in the scene keeps its recorded position.
            for (ZvZoneState &state : record.states) {
                const int at = positionOf(zones, state.zone->guid);
                if (at >= 0)
                    state.index = at;
            }
            break;
        case ZvUndoRecord::Lock:
            for (ZvZoneState &state : record.states)
                state.lockValue = state.zone->isLocked() ? 1 : 0;
            break;
        case ZvUndoRecord::Replacement:
            // A replacing zone that is no longer where the step says cannot be turned
            // around: the step is dropped.
            for (ZvZoneState &state : record.states) {
                // Returning here skips the append, so the opposite list gets no step, while the
                // caller still applies its own.
                if (state.replaceIndex < 0 || static_cast<size_t>(state.replaceIndex) >= zones.size())
                    return;
                // Example: replacing A in A B C by R gives B C R, with index 0 and replaceIndex 2.
                // Turned around, the step names R with index 2 and replaceIndex 0; after the undo
                // restores A B C, redo removes the zone at 0 and inserts R at 2.
                state.zone = zones[state.replaceIndex];
                std::swap(state.index, state.replaceIndex);
            }
            break;
        default:
            break;
        }
    }
    appendBounded(target, std::move(record));
}

// The kind names the edit being taken back: an Addition step removes its zones, a Removal step
// restores them. Nothing is recorded here, since invertUndoRecord has already stored the opposite
// step.
void ZvScence::applyUndoRecord(const ZvUndoRecord &record)
{
    switch (record.kind) {
    case ZvUndoRecord::Addition: {
        ZoneSet set;
        for (const ZvZoneState &state : record.states)
            set.insert(state.zone);
        removeZones(set, false);
        break;
    }
    case ZvUndoRecord::Removal:
        restoreZones(record.states);
        break;
    case ZvUndoRecord::Geometry:
        for (const ZvZoneState &state : record.states)
            state.zone->setRect(state.rect);
        break;
    case ZvUndoRecord::DrawingOrder: {
        std::vector<ZvZoneState> states = record.states;
        sortByIndex(states);
        const int zoom = canvasZoom();
        std::lock_guard<std::mutex> guard(zoneMutex);
        // All recorded zones leave the list before the first is put back, so that the stored
        // indices, inserted in rising order, are not shifted by zones still waiting at their old
        // places.
        for (const ZvZoneState &state : states)
            zones.erase(std::remove(zones.begin(), zones.end(), state.zone), zones.end());
        for (const ZvZoneState &state : states) {
            insertAt(zones, state.zone, state.index);
            state.zone->updatePoints(zoom);
        }
        publishLocked();
        break;
    }
    case ZvUndoRecord::Lock:
        for (const ZvZoneState &state : record.states)
            state.zone->setLock(state.lockValue != 0);
        break;
    case ZvUndoRecord::Replacement: {
        for (const ZvZoneState &state : record.states) {
            // The replacing zone is fetched in a short locked scope, because removeZone locks
            // zoneMutex itself.
            ZvZonePtr replacing;
            {
                std::lock_guard<std::mutex> guard(zoneMutex);
                if (state.replaceIndex >= 0 && static_cast<size_t>(state.replaceIndex) < zones.size())
                    replacing = zones[state.replaceIndex];
            }
            if (replacing)
                removeZone(replacing, false);
        }
        // Runs after the replacing zones are gone, so the recorded indices fit the list again.
        restoreZones(record.states);
        break;
    }
    default:
        break;
    }
}

// Takes the states by value in order to sort them. All zones go in under one lock and are
// published once; the notices and the clearing of the selection follow after it is released.
void ZvScence::restoreZones(std::vector<ZvZoneState> states)
{
    sortByIndex(states);
    const int zoom = canvasZoom();
    {
        std::lock_guard<std::mutex> guard(zoneMutex);
        // Holds the guids of the elements on show and grows as zones return, so an element shared
        // by two restored zones is prepared and started only once.
        std::set<std::wstring> shown;
        for (const ZvZonePtr &zone : zones) {
            if (const auto e = zone->getElement())
                shown.insert(e->guid());
        }
        for (const ZvZoneState &state : states) {
            const ZvZonePtr &zone = state.zone;
            const auto element = zone->getElement();
            // A zone whose file has vanished still returns to its place, but it is marked
            // unavailable and its element is not prepared.
            if (mediaMissing(element)) {
                zone->mediaAvailable = false;
            } else if (element && shown.insert(element->guid()).second) {
                zone->postPrepareEvent();
                if (playing)
                    zone->postPlayEvent(-1);
                zone->setVolume(-1);
            }
            insertAt(zones, zone, state.index);
            // The former main zone takes its role back. Since only one element of a scene may
            // carry a switching rule, zones of other elements that have gained one meanwhile
            // return to looping.
            if (state.wasMain) {
                setMainGuid(zone->guid);
                const std::wstring elementGuid = element ? element->guid() : std::wstring();
                for (const ZvZonePtr &other : zones) {
                    const auto e = other->getElement();
                    if (e && e->guid() != elementGuid && switchesProgram(other->getModeEnd()))
                        setLoopEnd(other);
                }
            }
            zone->updatePoints(zoom);
        }
        publishLocked();
    }
    notifyScenceChanged(canvasType);
    setSelectedZone(nullptr);
}
