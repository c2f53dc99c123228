// Playing a scene: prepare, play, pause, stop, pages, the per-zone play settings set
// through the scene, sound maps and volumes, and the play-end rules.

#include "scene/zvscence.h"

#include "element/zvelement.h"
#include "foundation/settingsstore.h"
#include "scene/sceneproject.h"
#include "scene/scenenotify.h"
#include "scene/zvcanvas.h"
#include "scene/zvsceneevent.h"

#include <QDebug>
#include <QString>

#include <algorithm>
#include <functional>
#include <set>

namespace {

using ElementSet = std::set<std::shared_ptr<ZvElement>>; // ordered by identity

// Rules 2 and 3 are the two that make applyPlayEndRules ask for another program to be taken.
bool switchesProgram(int modeEnd)
{
    return modeEnd == 2 || modeEnd == 3;
}

// The scene a play end of a zone of this canvas type switches: the project's
// real-time scene for 0, its pre-compilation scene otherwise.
std::shared_ptr<ZvScence> canvasSceneOf(const SceneProject &project, int zoneCanvasType)
{
    const auto canvas = project.canvasOf(zoneCanvasType);
    return canvas ? canvas->getScene() : nullptr;
}

// Stays within the group that holds the current program and wraps round: in a group of three,
// index 2 leads to (2 + 1) % 3 = 0, and a group of one leads back to the same program. An unknown
// guid or an empty next entry gives null, on which the caller stops the element instead.
std::shared_ptr<ZvScence> nextProgram(const SceneProject &project, const std::wstring &currentGuid)
{
    for (const auto &group : project.programGroups()) {
        for (size_t i = 0; i < group.size(); ++i) {
            if (group[i] && group[i]->getGuid() == currentGuid)
                return group[(i + 1) % group.size()];
        }
    }
    return nullptr;
}

// Searches all groups by guid and returns null when none matches.
std::shared_ptr<ZvScence> specifiedProgram(const SceneProject &project, const std::wstring &specifyGuid,
                                           int zoneCanvasType)
{
    std::shared_ptr<ZvScence> found;
    for (const auto &group : project.programGroups()) {
        for (const auto &program : group) {
            if (!program)
                continue;
            qDebug() << "000__tmp_DisPlaySceneName=" << QString::fromStdWString(program->getName())
                     << "tmp_DisPlaySceneGuid=" << QString::fromStdWString(program->getGuid());
            if (zoneCanvasType == 0)
                qDebug() << "0011__tmp_m_strSpecifyGuid=" << QString::fromStdWString(specifyGuid);
            if (program->getGuid() == specifyGuid) {
                found = program; // a later group's match replaces an earlier one
                // Leaves only the inner loop, so the first match within a group counts while the
                // later groups are still searched.
                break;
            }
        }
    }
    return found;
}

} // namespace

void ZvScence::prepare()
{
    playing = false;
    applySceneEvent(EVENT_PREPARE, false, false);
}

// The flag outlives the event: insertZone and restoreZones read it to decide whether a newly shown
// element must start at once.
void ZvScence::play()
{
    playing = true;
    applySceneEvent(EVENT_PLAY, false, false);
}

void ZvScence::pause()
{
    playing = false;
    applySceneEvent(EVENT_PAUSE, false, false);
}

void ZvScence::stop(bool rewind, bool release)
{
    playing = false;
    applySceneEvent(EVENT_STOP, rewind, release);
}

// Shared end of prepare, play, pause and stop. The event is applied directly in the calling
// thread, and because of shared_from_this the scene must already be owned by a shared_ptr.
void ZvScence::applySceneEvent(int kind, bool rewind, bool release)
{
    auto event = std::make_shared<ZvSceneEvent>(kind);
    event->scene = shared_from_this();
    event->canvasIndex = canvasType;
    event->rewind = rewind;
    event->release = release;
    event->apply();
}

// Collects the elements in a set first, so one shown by two zones turns a single page instead of
// two.
void ZvScence::nextPage()
{
    ElementSet elements;
    const ZvScence::DrawList drawn = drawListSnapshot();
    for (const ZvZonePtr &zone : *drawn) {
        if (const auto e = zone->getElement())
            elements.insert(e);
    }
    for (const auto &e : elements)
        e->nextPage(canvasType);
}

// Gathers distinct elements as nextPage does, so a shared element goes back one page per call.
void ZvScence::previousPage()
{
    ElementSet elements;
    const ZvScence::DrawList drawn = drawListSnapshot();
    for (const ZvZonePtr &zone : *drawn) {
        if (const auto e = zone->getElement())
            elements.insert(e);
    }
    for (const auto &e : elements)
        e->previousPage(canvasType);
}

// Setting rule 2 or 3 also takes that role from the other elements of the scene and makes this
// zone the main one. The remaining rules touch this zone only.
void ZvScence::setZoneModeEnd(const ZvZonePtr &zone, int rule)
{
    if (!zone)
        return;
    zone->setModeEnd(rule);
    // Asks the zone for its rule instead of trusting the argument, so the steps below run only if
    // the rule was really taken.
    if (switchesProgram(zone->getModeEnd())) {
        // One element of a scene carries the scene-switching rule.
        const auto element = zone->getElement();
        const std::wstring elementGuid = element ? element->guid() : std::wstring();
        const ZvScence::DrawList drawn = drawListSnapshot();
        for (const ZvZonePtr &other : *drawn) {
            const auto e = other->getElement();
            // Zones showing the same element keep their rule, as the guid comparison shows; those
            // of other elements go back to looping. It must happen before setMainZone, which
            // refuses while the current main zone shows another element with a switching rule.
            if (e && e->guid() != elementGuid && switchesProgram(other->getModeEnd()))
                setLoopEnd(other);
        }
        // The main zone change is announced only if this scene is the one now held by canvas 0 or
        // 1.
        bool notify = false;
        if (const auto project = currentSceneProject()) {
            const std::wstring guid = getGuid();
            for (int index : {0, 1}) {
                const auto canvas = project->canvasOf(index);
                const auto scene = canvas ? canvas->getScene() : nullptr;
                if (scene && scene->getGuid() == guid)
                    notify = true;
            }
        }
        setMainZone(zone->guid, notify);
    }
    if (canvasType >= 2)
        notifyScenceChanged(canvasType);
}

// Returns true if the zone is, or already was, the main one. False means the guid is unknown here
// or the current main zone may not give up the role.
bool ZvScence::setMainZone(const std::wstring &zoneGuid, bool notify)
{
    const std::wstring main = getMainGuid();
    if (main == zoneGuid)
        return true;
    const ZvZonePtr current = findZoneByGuid(main);
    const ZvZonePtr next = findZoneByGuid(zoneGuid);
    // A guid that names no zone of this scene cannot become the main zone.
    if (!next)
        return false;
    // A main zone whose rule switches programs yields only to a zone showing the same element. If
    // the stored guid no longer names a zone, current is null and nothing stands in the way.
    if (current && current->getElement() != next->getElement() && switchesProgram(current->getModeEnd()))
        return false;
    setMainGuid(zoneGuid);
    if (notify)
        notifyScenceChanged(canvasType);
    return true;
}

void ZvScence::setZoneSwitchingFromTheBegining(const ZvZonePtr &zone, bool value)
{
    if (!zone)
        return;
    zone->setSwitchingFromTheBegining(value);
    if (canvasType >= 2)
        notifyScenceChanged(canvasType);
}

// Ignores zones without audio and zones that are not in this scene's drawing list, so a stale
// pointer from the caller changes nothing.
void ZvScence::setZoneSoundOff(const ZvZonePtr &zone, bool value)
{
    if (!zone || !zone->hasAudio())
        return;
    const DrawList list = drawListSnapshot();
    if (std::find(list->begin(), list->end(), zone) == list->end())
        return;
    // The flag is stored before the volume call, which is the same one reapplyVolumes uses. Canvas
    // scenes then report a zone change, the others a scene change.
    zone->setSoundOff(value);
    zone->setVolume(-1);
    if (canvasType <= 1)
        notifyZoneChanged(canvasType);
    else
        notifyScenceChanged(canvasType);
}

// Stops at the first zone that has audio and is not muted; a scene without zones gives false.
bool ZvScence::hasAudibleZone() const
{
    const ZvScence::DrawList drawn = drawListSnapshot();
    for (const ZvZonePtr &zone : *drawn) {
        if (zone->hasAudio() && !zone->isSoundOff())
            return true;
    }
    return false;
}

// Brings the zones' sound maps in line with the settings. A map is matched by guid, so the zone
// receives the settings' current object for it; a zone without a map, or with one that has been
// deleted, gets the first in the list. With no maps configured nothing is touched.
void ZvScence::refreshSoundMap()
{
    const std::vector<SoundChannelMapPtr> maps = settingsInstance().soundChannelMaps();
    if (maps.empty())
        return;
    std::set<std::wstring> seen;
    const ZvScence::DrawList drawn = drawListSnapshot();
    for (const ZvZonePtr &zone : *drawn) {
        const auto e = zone->getElement();
        // Only the first zone of each element is handled: insert reports false in second when the
        // guid was seen before.
        if (!e || !seen.insert(e->guid()).second)
            continue;
        SoundChannelMapPtr chosen = maps.front();
        if (const SoundChannelMapPtr current = zone->getSoundMap()) {
            const std::wstring guid = current->guid();
            for (const SoundChannelMapPtr &map : maps) {
                if (map && map->guid() == guid) {
                    chosen = map;
                    break;
                }
            }
        }
        zone->setSoundMap(chosen);
    }
}

// Calls setVolume(-1) on one zone per element, the first in drawing order; further zones of that
// element are skipped.
void ZvScence::reapplyVolumes()
{
    std::set<std::wstring> seen;
    const ZvScence::DrawList drawn = drawListSnapshot();
    for (const ZvZonePtr &zone : *drawn) {
        const auto e = zone->getElement();
        if (e && seen.insert(e->guid()).second)
            zone->setVolume(-1);
    }
}

// One playback pass. All three stages work on the same snapshot, so an edit made meanwhile cannot
// show them different zones. The started marks are cleared for the whole list before the rules
// run, and the elements begin after the rules have acted.
void ZvScence::stepPlayback()
{
    const DrawList list = drawListSnapshot();
    clearStartedMarks(*list);
    beginPlayElements(applyPlayEndRules(*list));
}

void ZvScence::clearStartedMarks(const ZoneList &drawList) const
{
    const int index = canvasType;
    for (const ZvZonePtr &zone : drawList) {
        if (const auto e = zone->getElement())
            e->setStarted(false, index);
    }
}

// Reads each zone's element once and keeps null entries, so that position i in both lists means
// the same zone.
ZvScence::ElementList ZvScence::applyPlayEndRules(const ZoneList &drawList)
{
    ElementList elementsOfZones;
    elementsOfZones.reserve(drawList.size());
    for (const ZvZonePtr &zone : drawList)
        elementsOfZones.push_back(zone->getElement());
    return applyPlayEndRules(drawList, elementsOfZones);
}

// Expects the two lists to run in parallel. It carries out the play-end rule of each finished
// element and returns the distinct elements, finished or not, for beginPlayElements.
ZvScence::ElementList ZvScence::applyPlayEndRules(const ZoneList &drawList, const ElementList &elementsOfZones)
{
    // Of the zones that show one element only the first in drawing order acts. The
    // elements are sorted by identity once per pass: a set of them cost every frame one
    // allocation per zone.
    std::vector<std::pair<const ZvElement *, size_t>> byIdentity;
    byIdentity.reserve(elementsOfZones.size());
    for (size_t i = 0; i < elementsOfZones.size() && i < drawList.size(); ++i) {
        if (elementsOfZones[i])
            byIdentity.emplace_back(elementsOfZones[i].get(), i);
    }
    // std::less gives a total order even for unrelated pointers, which the plain operator does not
    // promise. Equal elements are ordered by zone index, so the first of each run is the rearmost
    // zone.
    std::sort(byIdentity.begin(), byIdentity.end(), [](const auto &a, const auto &b) {
        return std::less<const ZvElement *>()(a.first, b.first) || (a.first == b.first && a.second < b.second);
    });
    ElementList elements;
    std::vector<size_t> firstZones;
    elements.reserve(byIdentity.size());
    firstZones.reserve(byIdentity.size());
    // For zones showing X, Y, X the sorted pairs may read (X,0), (X,2), (Y,1). The second X is
    // skipped, leaving X and Y as elements and 0 and 1 as their first zones.
    for (size_t k = 0; k < byIdentity.size(); ++k) {
        if (k > 0 && byIdentity[k].first == byIdentity[k - 1].first)
            continue;
        elements.push_back(elementsOfZones[byIdentity[k].second]);
        firstZones.push_back(byIdentity[k].second);
    }
    // The sort by identity has mixed up the indices; sorting them again makes the rules act in
    // drawing order.
    std::sort(firstZones.begin(), firstZones.end());

    const int index = canvasType;
    for (const size_t i : firstZones) {
        const ZvZonePtr &zone = drawList[i];
        const std::shared_ptr<ZvElement> &e = elementsOfZones[i];
        // An element that is still running, or already stopped, has no end to deal with in this
        // pass.
        if (!e->isFinished(index) || e->getPlayState(index) == ZV_PLAY_STOPPED)
            continue;
        const ZvElementBasePtr record = e->playSettings(index);
        // The exchange sets the mark and returns its former value in one step, so one play end
        // triggers its rule once, although later passes may still find the element finished.
        if (!record || record->endHandled.exchange(true))
            continue;

        // Rules 0 and 1 both stop the zone and differ in the first argument alone. Rules 2 and 3
        // ask for another program and fall back to those same two stops when they find none.
        switch (record->modeEnd.load()) {
        case 0:
            zone->postStopEvent(true, false);
            break;
        case 1:
            zone->postStopEvent(false, false);
            break;
        case 2: {
            // No open project holds no groups: the element stops.
            const auto project = currentSceneProject();
            const auto canvasScene = project ? canvasSceneOf(*project, zone->canvasType) : nullptr;
            // The canvas scene is looked up among the programs by its source guid, not by its own.
            const auto next = canvasScene ? nextProgram(*project, canvasScene->getSourceGuid()) : nullptr;
            if (next)
                notifyScenceEvent(next, EVENT_TAKE_PROGRAM, zone->canvasType);
            else
                zone->postStopEvent(true, false);
            break;
        }
        case 3: {
            const auto project = currentSceneProject();
            const auto canvasScene = project ? canvasSceneOf(*project, zone->canvasType) : nullptr;
            // The wanted guid comes from the scene on the canvas, which need not be the scene
            // running this pass.
            const auto target =
                canvasScene ? specifiedProgram(*project, canvasScene->getSpecifyGuid(), zone->canvasType) : nullptr;
            if (target) {
                qDebug() << "222__pScence=" << static_cast<const void *>(target.get());
                notifyScenceEvent(target, EVENT_TAKE_PROGRAM, zone->canvasType);
            } else {
                zone->postStopEvent(false, false);
            }
            break;
        }
        case 5:
            // The removal is requested through an event instead of being done inside the loop over
            // the drawing list.
            notifyZoneEvent(shared_from_this(), zone, EVENT_REMOVE_ZONE);
            break;
        default:
            break; // 4 loops by itself
        }
    }
    return elements;
}

// Gets the distinct elements from applyPlayEndRules, so an element shown by several zones begins
// once per pass.
void ZvScence::beginPlayElements(const ElementList &elements) const
{
    const int index = canvasType;
    for (const auto &e : elements)
        e->beginPlay(index);
}
