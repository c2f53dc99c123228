/*
 * Turns one request about a whole scene into events posted to its elements. apply() picks the path
 * by kind: prepare, play, pause and stop reach each element of the scene once, while the other two
 * paths copy a canvas scene into a program or a program onto a canvas scene. Those two paths need
 * both scene and program, and both take the current project, which may be null. Zones are read
 * through draw list snapshots, so a list taken before an assign() still describes the old state.
 */
#include "scene/zvsceneevent.h"

#include "element/zvelement.h"
#include "scene/sceneproject.h"
#include "scene/scenenotify.h"
#include "scene/zvcanvas.h"
#include "scene/zvelementevent.h"
#include "scene/zvscence.h"

#include <set>
#include <string>

namespace {

using ElementSet = std::set<std::shared_ptr<ZvElement>>; // ordered by identity

// Zones without an element add nothing, and an element shown by several zones appears once.
ElementSet elementsOf(const ZvScence::ZoneList &zones)
{
    ElementSet elements;
    for (const ZvZonePtr &zone : zones) {
        if (const auto e = zone->getElement())
            elements.insert(e);
    }
    return elements;
}

// Position and childIndex stay -1 unless the caller passes them, as the two seeks in takeProgram()
// do.
void post(const std::shared_ptr<ZvElement> &element, int kind, int index, int position = -1, int childIndex = -1)
{
    auto event = std::make_shared<ZvElementEvent>(kind, element, index);
    event->position = position;
    event->childIndex = childIndex;
    element->postEvent(event);
}

} // namespace

ZvSceneEvent::ZvSceneEvent(int kind) : ZvEvent(kSceneCategory, kind) {}

ZvSceneEvent::~ZvSceneEvent()
{
    program.reset();
    scene.reset();
}

void ZvSceneEvent::apply()
{
    switch (kind) {
    case EVENT_PREPARE:
    case EVENT_PLAY:
    case EVENT_PAUSE:
    case EVENT_STOP:
        applyToEveryElement();
        break;
    case EVENT_BEGIN_PLAY:
        storeIntoProgram();
        break;
    case EVENT_TAKE_PROGRAM:
        takeProgram();
        break;
    default:
        break;
    }
}

void ZvSceneEvent::applyToEveryElement()
{
    if (!scene)
        return;
    // Of the zones that show one element only the first in drawing order posts.
    std::set<std::wstring> done;
    const ZvScence::DrawList drawn = scene->drawListSnapshot();
    for (const ZvZonePtr &zone : *drawn) {
        const auto e = zone->getElement();
        // The guid decides, not the pointer: zones showing A, B, A lead to two posts, one for A
        // and one for B.
        if (!e || !done.insert(e->guid()).second)
            continue;
        switch (kind) {
        case EVENT_PREPARE:
            zone->postPrepareEvent();
            break;
        case EVENT_PLAY:
            zone->postPlayEvent(-1);
            break;
        case EVENT_PAUSE:
            zone->postPauseEvent();
            break;
        // Only EVENT_STOP gets here, because apply() sends no other kind to this method.
        default:
            zone->postStopEvent(rewind, release);
            break;
        }
    }
    if (kind == EVENT_PREPARE)
        scene->reapplyVolumes();
}

void ZvSceneEvent::storeIntoProgram()
{
    if (!scene || !program)
        return;
    // The program keeps its own name, whatever assign() takes over from the canvas scene.
    const std::wstring name = program->getName();
    program->assign(scene);
    program->setName(name);
    // The thumbnail draws the zones with the element play settings of the canvas.
    program->setCanvasType(scene->getCanvasType());
    const auto project = currentSceneProject(); // the project document plugs in here
    if (project)
        project->makeProgramThumbnail(program);
    // The canvas type served the thumbnail only; the program is left with type 2 even when there
    // is no project.
    program->setCanvasType(2);
    if (project)
        project->setCurrentProgram(program);
}

void ZvSceneEvent::takeProgram()
{
    const int i = canvasIndex;
    // Runs before the checks below, so the notification goes out even when there is nothing to
    // take.
    notifyZoneChanged(i);
    if (program)
        program->setUsed(true);
    const auto project = currentSceneProject(); // the project document plugs in here
    if (!project || !scene || !program)
        return;
    const auto canvas = project->canvasOf(i);

    // Both element sets must be read before scene->assign() replaces the zones. With P and Q on
    // the canvas and Q and R in the program, P and Q pause, R prepares, Q and R play, and P is
    // stopped at the end.
    const ElementSet shownByA = elementsOf(*scene->drawListSnapshot());
    const ZvScence::DrawList programZones = program->drawListSnapshot();
    const ElementSet shownByB = elementsOf(*programZones);
    std::set<std::wstring> keysOfB;
    for (const ZvZonePtr &zone : *programZones) {
        if (const auto e = zone->getElement())
            keysOfB.insert(e->guid() + std::to_wstring(i));
    }

    for (const auto &e : shownByA)
        post(e, EVENT_PAUSE, i);
    ElementSet newlyShown;
    for (const auto &e : shownByB) {
        if (!shownByA.count(e)) {
            post(e, EVENT_PREPARE, i);
            newlyShown.insert(e);
        }
    }
    // Settings are copied before the play events are posted. If two zones share an element and
    // both have their own settings, the later zone wins.
    for (const ZvZonePtr &zone : *programZones) {
        const auto e = zone->getElement();
        const auto own = zone->getOwnPlaySettings();
        if (e && own)
            e->playSettings(i)->copyFrom(own);
    }
    for (const auto &e : shownByB) {
        post(e, EVENT_PLAY, i);
        // Already playing on the canvas: start again from the beginning when asked.
        if (e->playSettings(i)->switchingFromTheBegining.load() && !newlyShown.count(e)) {
            post(e, EVENT_SEEK, i, 0, -1);
            post(e, EVENT_SEEK, i, 0, 0);
        }
    }

    scene->assign(program);
    scene->setSourceGuid(program->getGuid());
    if (canvas) {
        const int zoom = canvas->getZoom();
        // A new snapshot is needed here, since the scene now holds the zones taken from the
        // program.
        const ZvScence::DrawList drawn = scene->drawListSnapshot();
        for (const ZvZonePtr &zone : *drawn)
            zone->updatePoints(zoom);
    }
    scene->setSelectedZone(nullptr);

    for (const auto &e : shownByA) {
        if (!keysOfB.count(e->guid() + std::to_wstring(i))) {
            // Built by hand because post() does not set the rewind and release flags.
            auto event = std::make_shared<ZvElementEvent>(EVENT_STOP, e, i);
            event->rewind = true;
            event->release = true;
            e->postEvent(event);
        }
    }
    notifyScenceChanged(i);
    notifyScenceChanged(2);
}
