// Programs, scene groups, the two working canvases and the project volume.
#include "foundation/log.h"
#include "project/zvscheme.h"

#include "element/zvelement.h"
#include "foundation/canvasselectors.h"
#include "foundation/guid.h"
#include "foundation/stringconversion.h"
#include "scene/scenenotify.h"
#include "scene/zvcanvas.h"
#include "scene/zvelementevent.h"
#include "scene/zvscence.h"
#include "scene/zvsceneevent.h"

#include <QDebug>
#include <QString>

#include <algorithm>
#include <set>

namespace {

constexpr int kProgramCanvasType = 2;
// Codes for notifyScenceChanged: 0 once the real canvas has taken over the pre canvas's content, 2
// once a current program has been stored.
constexpr int kScenceSignalRealReplaced = 0;
constexpr int kScenceSignalCurrentProgram = 2;

using ElementSet = std::set<std::shared_ptr<ZvElement>>; // by identity

// Collects each element once, even when several zones show it, so that exportPreToReal stops or
// notifies it a single time. A null scene gives an empty set.
ElementSet elementsShownBy(const std::shared_ptr<ZvScence> &scene)
{
    ElementSet elements;
    if (!scene) return elements;
    for (const ZvZonePtr &zone : *scene->drawListSnapshot())
        if (zone)
            if (std::shared_ptr<ZvElement> element = zone->getElement()) elements.insert(element);
    return elements;
}

bool sameGuid(const std::shared_ptr<ZvScence> &a, const std::shared_ptr<ZvScence> &b)
{
    return a && b && a->getGuid() == b->getGuid();
}

// In front of the first program with before's guid; at the end without one.
void insertBefore(ZvScheme::ScenceList &list, const std::shared_ptr<ZvScence> &item,
                  const std::shared_ptr<ZvScence> &before)
{
    auto at = list.end();
    // find_if returns end() when no guid matches, so an unknown before also appends. Inserting X
    // before B turns A, B, C into A, X, B, C.
    if (before) at = std::find_if(list.begin(), list.end(), [&](const auto &p) { return sameGuid(p, before); });
    list.insert(at, item);
}

} // namespace

// ---- Canvases ----

std::shared_ptr<ZvScence> ZvScheme::getRealScence() const
{
    return realCanvas ? realCanvas->getScene() : nullptr;
}

std::shared_ptr<ZvScence> ZvScheme::getPreScence() const
{
    return preCanvas ? preCanvas->getScene() : nullptr;
}

std::shared_ptr<ZvCanvas> ZvScheme::canvasOfType(int canvasType) const
{
    return canvasType == 1 ? preCanvas : realCanvas;
}

std::shared_ptr<ZvScence> ZvScheme::getEditScence() const
{
    const std::shared_ptr<ZvCanvas> canvas = canvasOfType(currentCanvasType());
    return canvas ? canvas->getScene() : nullptr;
}

void ZvScheme::playProgram(const std::shared_ptr<ZvScence> &program, int canvas)
{
    // -1 stands for the canvas being edited and is resolved first, so that the event carries an
    // actual canvas index.
    if (canvas == -1) canvas = currentCanvasType();
    const std::shared_ptr<ZvCanvas> target = canvas == 0 ? realCanvas : preCanvas;
    ZvSceneEvent event(EVENT_TAKE_PROGRAM);
    event.scene = target->getScene();
    event.program = program;
    event.canvasIndex = canvas;
    event.apply();
}

// Replaces what the real canvas shows by the content of the pre canvas, then plays both. Elements
// are compared by identity: if real shows A and B and pre shows B and C, A is stopped, while B and
// C are sent EVENT_SYNC_PLAY_SETTINGS. B is not stopped, since it stays in use.
void ZvScheme::exportPreToReal()
{
    const std::shared_ptr<ZvScence> pre = getPreScence();
    const std::shared_ptr<ZvScence> real = getRealScence();
    pre->pause();
    real->pause();
    const ElementSet shownByPre = elementsShownBy(pre);
    // Must be taken before assign(), after which the old content of the real scene can no longer
    // be compared with that of the pre scene.
    const ElementSet shownByReal = elementsShownBy(real);
    for (const std::shared_ptr<ZvElement> &element : shownByReal)
        if (!shownByPre.count(element)) element->stop(0, true, true);

    real->assign(pre);
    realCanvas->updateZoneHandles();
    for (const std::shared_ptr<ZvElement> &element : shownByPre)
        element->postEvent(std::make_shared<ZvElementEvent>(EVENT_SYNC_PLAY_SETTINGS, element, 0));
    real->setSelectedZone(nullptr);
    real->reapplyVolumes();
    real->play();
    pre->play();
    notifyScenceChanged(kScenceSignalRealReplaced);
}

// ---- Programs ----

std::shared_ptr<ZvScence> ZvScheme::copyScence(const std::shared_ptr<ZvScence> &scene, const std::wstring &name,
                                               const std::wstring &guid) const
{
    if (!scene) return nullptr;
    std::wstring id = guid;
    if (!id.empty() && !isGuidText(id)) {
        // Guids name thumbnail files: a malformed one from a peer is not kept.
        qCWarning(logProject).noquote() << "program: malformed guid replaced:" << QString::fromStdWString(id);
        // Once cleared, the id reaches clone() just as if the caller had given none.
        id.clear();
    }
    std::shared_ptr<ZvScence> copy = ZvScence::clone(scene, id);
    copy->setName(name);
    return copy;
}

// Copies the scene under edit as a new program and appends it to the first group called groupName.
// If no group has that name, the program is still returned but joins no list.
std::shared_ptr<ZvScence> ZvScheme::newProgramFromCanvas(const std::wstring &groupName, const std::wstring &name,
                                                         const std::wstring &guid)
{
    const std::shared_ptr<ZvScence> edit = getEditScence();
    std::shared_ptr<ZvScence> program = copyScence(edit, name, guid);
    if (!program) return nullptr;
    {
        // Held for the list change only: m_groupsMutex is not recursive, and the thumbnail work
        // below runs without it.
        std::lock_guard<std::mutex> lock(m_groupsMutex);
        auto group = std::find_if(scenceGroups.begin(), scenceGroups.end(),
                                  [&](const ZvScenceGroup &g) { return g.name == groupName; });
        if (group != scenceGroups.end()) group->scenes.push_back(program);
    }
    // The thumbnail shows each element as the edit canvas plays it.
    program->setCanvasType(edit->getCanvasType());
    makeProgramThumbnail(program);
    program->setCanvasType(kProgramCanvasType);
    return program;
}

// Passes the edit scene and the program to an event. Unlike playProgram it sets no canvasIndex, so
// the event keeps its default.
void ZvScheme::saveCanvasToProgram(const std::shared_ptr<ZvScence> &program)
{
    ZvSceneEvent event(EVENT_BEGIN_PLAY);
    event.scene = getEditScence();
    event.program = program;
    event.apply();
}

// newName decides between two operations: with a name, a copy is inserted and the source group
// stays as it is; with an empty one, the program itself moves from sourceGroup to targetGroup.
// Returns the inserted object, or null when the program is null or targetGroup does not exist.
std::shared_ptr<ZvScence> ZvScheme::pasteProgram(const std::wstring &sourceGroup,
                                                 const std::shared_ptr<ZvScence> &program,
                                                 const std::wstring &targetGroup,
                                                 const std::shared_ptr<ZvScence> &before, const std::wstring &newName)
{
    if (!program) return nullptr;
    std::shared_ptr<ZvScence> item;
    if (!newName.empty()) {
        // Copied before the mutex is taken, so other users of the groups do not wait for the
        // cloning.
        item = copyScence(program, newName, std::wstring());
        item->setThumbnail(program->getThumbnail());
    }
    std::lock_guard<std::mutex> lock(m_groupsMutex);
    auto target = std::find_if(scenceGroups.begin(), scenceGroups.end(),
                               [&](const ZvScenceGroup &g) { return g.name == targetGroup; });
    // Checked first, so that a move never drops the program out of every group.
    if (target == scenceGroups.end()) return nullptr;
    if (newName.empty()) {
        for (ZvScenceGroup &group : scenceGroups)
            if (group.name == sourceGroup) group.scenes.remove(program);
        item = program;
    }
    insertBefore(target->scenes, item, before);
    return item;
}

// Reorders a program inside its group. The program is found by pointer but before by guid, so
// before may be another object with the same guid. Moving C before A turns A, B, C first into A, B
// and then into C, A, B.
void ZvScheme::moveProgram(const std::shared_ptr<ZvScence> &program, const std::shared_ptr<ZvScence> &before)
{
    if (!program) return;
    std::lock_guard<std::mutex> lock(m_groupsMutex);
    for (ZvScenceGroup &group : scenceGroups) {
        // Groups without the program must be skipped here, or the push_back below would add it to
        // them.
        if (std::find(group.scenes.begin(), group.scenes.end(), program) == group.scenes.end()) continue;
        group.scenes.remove(program);
        if (before) {
            auto at = std::find_if(group.scenes.begin(), group.scenes.end(),
                                   [&](const auto &p) { return sameGuid(p, before); });
            if (at != group.scenes.end()) {
                group.scenes.insert(at, program);
                return;
            }
        }
        // Without before, or when this group does not hold it: at the end of the group.
        group.scenes.push_back(program);
    }
}

// Removes by pointer, so a copy of the program stays. Other holders of the shared pointer, such as
// currentProgram, keep the object alive.
void ZvScheme::removeProgram(const std::shared_ptr<ZvScence> &program)
{
    std::lock_guard<std::mutex> lock(m_groupsMutex);
    for (ZvScenceGroup &group : scenceGroups) group.scenes.remove(program);
}

void ZvScheme::clearPlayingMarks()
{
    // Walks a copy of the groups, so setUsed() runs without m_groupsMutex. The copied lists point
    // to the same programs, so the marks are cleared on the stored ones.
    for (const ZvScenceGroup &group : getScenceGroups())
        for (const std::shared_ptr<ZvScence> &program : group.scenes)
            if (program) program->setUsed(false);
}

void ZvScheme::setCurrentProgram(const std::shared_ptr<ZvScence> &program)
{
    // Pairs with the atomic_load in getCurrentProgram; a plain access alongside would be a data
    // race. The store comes before the signal, so a listener that asks for the current program
    // gets the new one.
    std::atomic_store(&currentProgram, program);
    notifyScenceChanged(kScenceSignalCurrentProgram);
}

std::shared_ptr<ZvScence> ZvScheme::getCurrentProgram() const
{
    return std::atomic_load(&currentProgram);
}

// Looks at the real canvas, then the pre canvas, then the groups in order, and the first match
// wins. A guid carried by both a canvas scene and a program thus gives the canvas scene.
std::shared_ptr<ZvScence> ZvScheme::findScence(const std::wstring &guid) const
{
    const std::shared_ptr<ZvScence> real = getRealScence();
    if (real && real->getGuid() == guid) return real;
    const std::shared_ptr<ZvScence> pre = getPreScence();
    if (pre && pre->getGuid() == guid) return pre;
    std::lock_guard<std::mutex> lock(m_groupsMutex);
    for (const ZvScenceGroup &group : scenceGroups)
        for (const std::shared_ptr<ZvScence> &program : group.scenes)
            if (program && program->getGuid() == guid) return program;
    return nullptr;
}

// ---- Groups ----

void ZvScheme::addScenceGroup(const std::wstring &name)
{
    std::lock_guard<std::mutex> lock(m_groupsMutex);
    scenceGroups.push_back(ZvScenceGroup{name, {}});
}

// Removes only the first group of that name, whereas renameScenceGroup changes every match.
void ZvScheme::removeScenceGroup(const std::wstring &name)
{
    std::lock_guard<std::mutex> lock(m_groupsMutex);
    auto group = std::find_if(scenceGroups.begin(), scenceGroups.end(),
                              [&](const ZvScenceGroup &g) { return g.name == name; });
    if (group != scenceGroups.end()) scenceGroups.erase(group);
}

void ZvScheme::renameScenceGroup(const std::wstring &oldName, const std::wstring &newName)
{
    std::lock_guard<std::mutex> lock(m_groupsMutex);
    for (ZvScenceGroup &group : scenceGroups)
        if (group.name == oldName) group.name = newName;
}

void ZvScheme::getScenceGroupNames(std::list<std::wstring> &names) const
{
    names.clear();
    std::lock_guard<std::mutex> lock(m_groupsMutex);
    for (const ZvScenceGroup &group : scenceGroups) names.push_back(group.name);
}

// The copy has its own groups and order, but its pointers lead to the same program objects.
// Callers can iterate over it without the mutex and call methods that take it.
std::list<ZvScenceGroup> ZvScheme::getScenceGroups() const
{
    std::lock_guard<std::mutex> lock(m_groupsMutex);
    return scenceGroups;
}

ZvScheme::ScenceList ZvScheme::getScenceGroup(const std::wstring &name) const
{
    std::lock_guard<std::mutex> lock(m_groupsMutex);
    ScenceList found;
    for (const ZvScenceGroup &group : scenceGroups)
        if (group.name == name) found = group.scenes; // the last group of that name
    return found;
}

// ---- Sound ----

void ZvScheme::setVolume(int value)
{
    // Stored first, so that reapplyVolumes() can already read the new value. Only the real scene
    // is updated, not the pre one.
    volume.store(value);
    if (const std::shared_ptr<ZvScence> real = getRealScence()) real->reapplyVolumes();
}

void ZvScheme::setSoundOff(bool on)
{
    soundoff.store(on);
    if (const std::shared_ptr<ZvScence> real = getRealScence()) real->reapplyVolumes();
}
