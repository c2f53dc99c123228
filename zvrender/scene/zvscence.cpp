/*
 * Builds a scene from XML, by cloning, or by taking over another scene's content, writes it back
 * to XML, and answers lookups over its zones. The zone list is changed under zoneMutex and reaches
 * readers once publishLocked() hands it on; the lookups, save() and the copying walk a published
 * snapshot instead, so they hold no zone lock meanwhile. In a program, zones that show the same
 * element share one play settings record, found while building through a map keyed by element
 * guid.
 */
#include "scene/zvscence.h"

#include "element/projectfolder.h"
#include "element/relativepath.h"
#include "foundation/picturechanges.h"
#include "element/zvelement.h"
#include "foundation/debuglog.h"
#include "foundation/guid.h"
#include "foundation/stringconversion.h"
#include "foundation/workspacefolders.h"
#include "foundation/xmlvalues.h"
#include "scene/sceneproject.h"
#include "scene/scenenotify.h"
#include "scene/zvcanvas.h"

#include <boost/property_tree/ptree.hpp>

#include <algorithm>
#include <map>

namespace pt = boost::property_tree;

namespace {

// A thumbnail name from a packed project or a peer, resolved inside its folder; a name
// that would leave the folder is dropped.
std::wstring thumbnailInside(const std::wstring &folder, const std::wstring &name, const char *attribute)
{
    const std::wstring path = resolveInsideFolder(folder + L"thumbnail/", name);
    if (path.empty())
        WriteDebugLog(std::string("Scene thumbnail name dropped (") + attribute + "): " + Unicode2Utf8(name));
    // Empty for a dropped name, which sends the caller on to its next thumbnail source.
    return path;
}

// A program guid that another program refers to; empty unless it has the guid form.
std::wstring checkedReference(const std::wstring &guid)
{
    // Empty text means no reference and passes without a log line; only text that is present but
    // malformed is reported.
    if (guid.empty() || isGuidText(guid)) return guid;
    WriteDebugLog("Program reference malformed, dropped: " + Unicode2Utf8(guid));
    return std::wstring();
}

// Makes a new record object, never handing back the source's own pointer. A null source gives a
// default record, so callers always get a usable one.
ZvElementBasePtr copyOfRecord(const ZvElementBasePtr &record)
{
    return record ? std::make_shared<ZvElementBase>(record) : std::make_shared<ZvElementBase>();
}

} // namespace

ZvScence::ZvScence()
{
    m_guid = newGuidString();
}

ZvScence::ZvScence(const pt::wptree &node)
{
    m_name = xmlAttrText(node, L"name", L"");
    // Guids name thumbnail files and find programs: a malformed one from the file gets a
    // fresh guid, and references that are not guids are dropped.
    m_guid = xmlAttrText(node, L"guid", L"");
    // A missing guid stays empty here; only malformed text is replaced.
    if (!m_guid.empty() && !isGuidText(m_guid)) {
        WriteDebugLog("Program guid malformed, replaced: " + Unicode2Utf8(m_guid));
        m_guid = newGuidString();
    }
    m_sourceGuid = checkedReference(xmlAttrText(node, L"sourceGuid", L""));
    m_specifyGuid = checkedReference(xmlAttrText(node, L"specifyGuid", L""));
    // Must be read before readZones(), which makes the first kept zone the main one when this is
    // empty.
    m_mainGuid = xmlAttrText(node, L"mainGuid", L"");

    const std::wstring exThumb = xmlAttrText(node, L"exThumb", L"");
    const std::wstring reThumb = xmlAttrText(node, L"reThumb", L"");
    std::wstring thumbnail;
    // Each source is tried only while the path is still empty: exThumb under the data root, then
    // reThumb under the project folder, then the thumbnail attribute, whose text is taken as the
    // path.
    if (!exThumb.empty())
        thumbnail = thumbnailInside(dataRoot(), exThumb, "exThumb");
    if (thumbnail.empty() && !reThumb.empty())
        thumbnail = thumbnailInside(projectFolder, reThumb, "reThumb");
    if (thumbnail.empty())
        thumbnail = xmlAttrText(node, L"thumbnail", L"");
    m_thumbnail = thumbnail;

    lock = xmlAttrBool(node, L"lock", false);
    const int type = xmlAttrInt(node, L"canvasType", 2);
    // A negative type becomes 2, a program, just as a missing attribute does: -1 gives 2, while 0,
    // 1 and 5 are kept. readZones() depends on the settled value.
    canvasType = type < 0 ? 2 : type;
    playing = false;
    used = xmlAttrBool(node, L"used", false);
    // A starting value only: readZones() raises it to the highest order among the kept zones. A
    // stored 3 with zones of order 1 and 5 ends as 5.
    zoneOrder = xmlAttrInt(node, L"zoneOrder", 0);
    readZones(node);
}

void ZvScence::readZones(const pt::wptree &node)
{
    const int type = canvasType;
    std::map<std::wstring, ZvElementBasePtr> records; // by element guid, for this read
    std::lock_guard<std::mutex> guard(zoneMutex);
    for (const auto &child : node) {
        if (child.first != L"zone")
            continue;
        auto zone = std::make_shared<ZvZone>(child.second);
        zone->canvasType = type;
        const auto element = zone->getElement();
        if (!element)
            continue; // its element is not in the library
        if (type >= 2) {
            ZvElementBasePtr &record = records[element->guid()];
            // The lookup adds a null entry the first time an element is met, so its record comes
            // from that zone's base child, or from defaults without one. Later zones of the same
            // element share this record and their own base is not read: zones showing A, B, A end
            // up with two records.
            if (!record) {
                const auto base = child.second.get_child_optional(L"base");
                record = base ? std::make_shared<ZvElementBase>(*base) : std::make_shared<ZvElementBase>();
            }
            zone->setOwnPlaySettings(record);
        }
        zones.push_back(zone);
        // Takes m_textMutex inside zoneMutex, which is the permitted order. Skipped zones never
        // get here, so the main zone chosen is one that is really in the list.
        if (getMainGuid().empty())
            setMainGuid(zone->guid);
        zoneOrder = std::max<int>(zoneOrder, zone->order);
    }
    publishLocked();
}

ZvScence::~ZvScence() = default;

// The copy's fields are written without m_textMutex because nobody else holds the copy yet.
// Thumbnail, source guid and the used mark are not carried over, so the copy starts with their
// defaults.
std::shared_ptr<ZvScence> ZvScence::clone(const std::shared_ptr<ZvScence> &source, const std::wstring &guid)
{
    auto copy = std::make_shared<ZvScence>();
    copy->m_guid = guid.empty() ? newGuidString() : guid;
    copy->m_specifyGuid = source->getSpecifyGuid();
    copy->m_name = source->getName();
    copy->zoneOrder = source->getZoneOrder();
    copy->lock = source->isLocked();
    copy->canvasType = 2;

    const int sourceType = source->getCanvasType();
    const std::wstring sourceMain = source->getMainGuid();
    std::map<std::wstring, ZvElementBasePtr> records;
    // Only the copy's mutex is held. The source is read from its snapshot, so the zone locks of
    // two scenes are never nested here.
    std::lock_guard<std::mutex> guard(copy->zoneMutex);
    const ZvScence::DrawList drawn = source->drawListSnapshot();
    for (const ZvZonePtr &zone : *drawn) {
        auto z = ZvZone::clone(zone, 2);
        z->guid = zone->guid;
        if (const auto element = z->getElement()) {
            ZvElementBasePtr &record = records[element->guid()];
            // A program's zone carries its own record, while a canvas's settings are asked of the
            // element by canvas type. Either way the record is duplicated once per element, from
            // the first zone that shows it.
            if (!record)
                record = copyOfRecord(sourceType >= 2 ? zone->getOwnPlaySettings() : element->playSettings(sourceType));
            z->setOwnPlaySettings(record);
        }
        // When no zone in the source's draw list has its main guid, the copy's main guid stays
        // empty.
        if (sourceMain == zone->guid)
            copy->m_mainGuid = z->guid;
        copy->zones.push_back(z);
    }
    copy->publishLocked();
    return copy;
}

void ZvScence::assign(const std::shared_ptr<ZvScence> &source)
{
    // Taken first, so that clearing this scene's zones below cannot shorten the list being copied,
    // even when source and target are the same scene.
    const DrawList sourceZones = source->drawListSnapshot();
    const int sourceType = source->getCanvasType();
    const std::wstring sourceMain = source->getMainGuid();
    {
        // The source's getters lock its own m_textMutex, so they run before this scene's is
        // locked. Two text locks are then never held together, and a scene assigned to itself does
        // not lock the same mutex twice.
        const std::wstring name = source->getName();
        const std::wstring thumbnail = source->getThumbnail();
        const std::wstring specify = source->getSpecifyGuid();
        std::lock_guard<std::mutex> guard(m_textMutex);
        m_name = name;
        m_thumbnail = thumbnail;
        m_mainGuid = sourceMain;
        m_specifyGuid = specify;
    }
    zoneOrder = source->getZoneOrder();
    {
        std::lock_guard<std::mutex> guard(zoneMutex);
        // Not published here: readers keep the former draw list until the copies are in place.
        zones.clear();
    }
    const int type = canvasType;
    // Only a canvas's scene announces the change, and zoneMutex has been released by now, as hooks
    // require.
    if (type < 2)
        notifyScenceChanged(type);

    // Program zones keep their own records: taken from the canvas's element records, or
    // copied from the source program's own records.
    std::map<std::wstring, ZvElementBasePtr> records;
    // Cloning is done into a local list, so that zoneMutex is held only for the final insertion.
    ZoneList copies;
    for (const ZvZonePtr &zone : *sourceZones) {
        auto z = ZvZone::clone(zone, 2);
        z->guid = zone->guid;
        // The clone was made as a program zone, so it is moved to this scene's type, which may be
        // a canvas's.
        z->canvasType = type;
        const auto element = z->getElement();
        if (type >= 2 && element) {
            ZvElementBasePtr &record = records[element->guid()];
            if (!record)
                record = copyOfRecord(sourceType < 2 ? element->playSettings(sourceType) : zone->getOwnPlaySettings());
            z->setOwnPlaySettings(record);
        }
        if (sourceMain == zone->guid)
            setMainGuid(z->guid);
        copies.push_back(z);
    }
    {
        std::lock_guard<std::mutex> guard(zoneMutex);
        // Insertion and publication share one lock, so a reader passes from the former list to the
        // complete new one in a single step.
        zones.insert(zones.end(), copies.begin(), copies.end());
        publishLocked();
    }
    undoList.clear();
    redoList.clear();
}

void ZvScence::save(pt::wptree &node) const
{
    // All texts are copied under one lock so that they belong together, then written with the lock
    // released.
    std::wstring name, guid, sourceGuid, specifyGuid, mainGuid, thumbnail;
    {
        std::lock_guard<std::mutex> guard(m_textMutex);
        name = m_name;
        guid = m_guid;
        sourceGuid = m_sourceGuid;
        specifyGuid = m_specifyGuid;
        mainGuid = m_mainGuid;
        thumbnail = m_thumbnail;
    }
    xmlPutText(node, L"name", name);
    xmlPutText(node, L"guid", guid);
    xmlPutText(node, L"sourceGuid", sourceGuid);
    xmlPutText(node, L"specifyGuid", specifyGuid);
    xmlPutText(node, L"mainGuid", mainGuid);
    // zoneOrder and playing are not written: a load rebuilds the first from the zones' own orders
    // and starts with the second off.
    xmlPutInt(node, L"canvasType", canvasType);
    xmlPutBool(node, L"lock", lock);
    xmlPutText(node, L"thumbnail", thumbnail);
    xmlPutBool(node, L"used", used);
    // The zones are written in drawing order, which readZones() keeps by appending them as they
    // come.
    const ZvScence::DrawList drawn = drawListSnapshot();
    for (const ZvZonePtr &zone : *drawn)
        zone->save(node.add_child(L"zone", pt::wptree()));
}

// ---- Identity ----

std::wstring ZvScence::getName() const
{
    std::lock_guard<std::mutex> guard(m_textMutex);
    return m_name;
}

void ZvScence::setName(const std::wstring &name)
{
    std::lock_guard<std::mutex> guard(m_textMutex);
    m_name = name;
}

std::wstring ZvScence::getGuid() const
{
    std::lock_guard<std::mutex> guard(m_textMutex);
    return m_guid;
}

void ZvScence::setGuid(const std::wstring &guid)
{
    std::lock_guard<std::mutex> guard(m_textMutex);
    m_guid = guid;
}

std::wstring ZvScence::getThumbnail() const
{
    std::lock_guard<std::mutex> guard(m_textMutex);
    return m_thumbnail;
}

void ZvScence::setThumbnail(const std::wstring &path)
{
    std::lock_guard<std::mutex> guard(m_textMutex);
    m_thumbnail = path;
}

std::wstring ZvScence::getSourceGuid() const
{
    std::lock_guard<std::mutex> guard(m_textMutex);
    return m_sourceGuid;
}

void ZvScence::setSourceGuid(const std::wstring &guid)
{
    std::lock_guard<std::mutex> guard(m_textMutex);
    m_sourceGuid = guid;
}

std::wstring ZvScence::getSpecifyGuid() const
{
    std::lock_guard<std::mutex> guard(m_textMutex);
    return m_specifyGuid;
}

void ZvScence::setSpecifyGuid(const std::wstring &guid)
{
    std::lock_guard<std::mutex> guard(m_textMutex);
    m_specifyGuid = guid;
}

std::wstring ZvScence::getMainGuid() const
{
    std::lock_guard<std::mutex> guard(m_textMutex);
    return m_mainGuid;
}

void ZvScence::setMainGuid(const std::wstring &guid)
{
    std::lock_guard<std::mutex> guard(m_textMutex);
    m_mainGuid = guid;
}

void ZvScence::setCanvasType(int type)
{
    canvasType = type;
    const ZvScence::DrawList drawn = drawListSnapshot();
    for (const ZvZonePtr &zone : *drawn)
        zone->canvasType = type;
}

// ---- Draw list and lookups ----

void ZvScence::publishLocked()
{
    // The caller must hold zoneMutex, since zones is read here. The list goes out before the
    // change is noted, so whoever reacts to the note already finds the new list.
    m_drawList.publish(zones);
    PictureChanges::note();
}

void ZvScence::publishDrawList()
{
    std::lock_guard<std::mutex> guard(zoneMutex);
    publishLocked();
}

bool ZvScence::anyPlaying(const ZoneList &zones, int canvasIndex)
{
    // A null zone, or one without an element, counts as not playing; an empty list gives false.
    return std::any_of(zones.begin(), zones.end(), [canvasIndex](const ZvZonePtr &zone) {
        const std::shared_ptr<ZvElement> element = zone ? zone->getElement() : nullptr;
        return element && element->isPlaying(canvasIndex);
    });
}

uint64_t ZvScence::lookHash(const ZoneList &zones)
{
    // FNV-1a folding over whole 64-bit look hashes instead of bytes; the unsigned product is meant
    // to wrap. Multiplying after each zone makes the order count, a null zone enters as 0, and an
    // empty list returns the starting value.
    uint64_t h = 14695981039346656037ull;
    for (const ZvZonePtr &zone : zones) h = (h ^ (zone ? zone->lookHash() : 0)) * 1099511628211ull;
    return h;
}

ZvScence::DrawList ZvScence::drawListSnapshot() const
{
    return m_drawList.read();
}

ZvScence::ZoneList ZvScence::getDrawList() const
{
    // The caller gets a vector of its own, but the zones in it are the shared ones.
    return *drawListSnapshot();
}

ZvZonePtr ZvScence::getSelectedZone() const
{
    // The member is a plain shared_ptr read from several threads, so every access has to go
    // through the std::atomic functions.
    return std::atomic_load(&m_selectedZone);
}

ZvZonePtr ZvScence::findZoneByGuid(const std::wstring &guid) const
{
    // Kept in a local because it owns the list: dereferencing a temporary snapshot in the loop
    // header could leave the loop walking a freed vector.
    const ZvScence::DrawList drawn = drawListSnapshot();
    for (const ZvZonePtr &zone : *drawn) {
        if (zone->guid == guid)
            return zone;
    }
    return nullptr;
}

std::vector<std::wstring> ZvScence::findZonesOfElement(const std::shared_ptr<ZvElement> &element) const
{
    std::vector<std::wstring> found;
    if (!element)
        return found;
    // Elements are matched by guid rather than by pointer, so separate objects for the same
    // element count as one.
    const std::wstring guid = element->guid();
    const ZvScence::DrawList drawn = drawListSnapshot();
    for (const ZvZonePtr &zone : *drawn) {
        const auto e = zone->getElement();
        if (e && e->guid() == guid)
            found.push_back(zone->guid);
    }
    return found;
}

int ZvScence::canvasZoom() const
{
    const int type = canvasType;
    if (type >= 2)
        return 0;
    const auto project = currentSceneProject(); // no project open: zoom 1
    const auto canvas = project ? project->canvasOf(type) : nullptr;
    // An open project that lacks this canvas gives 1 as well.
    return canvas ? canvas->getZoom() : 1;
}

bool ZvScence::elementShown(const ZoneList &list, const std::shared_ptr<ZvElement> &element,
                            const ZvZone *except) const
{
    if (!element)
        return false;
    const std::wstring guid = element->guid();
    for (const ZvZonePtr &zone : list) {
        // Compared by address, so a null except leaves no zone out.
        if (zone.get() == except)
            continue;
        const auto e = zone->getElement();
        if (e && e->guid() == guid)
            return true;
    }
    return false;
}

int ZvScence::countVideoElements(const ZoneList &list, const std::wstring &exceptZoneGuid) const
{
    // A set of pointers, so an element shown in several zones counts once: zones showing A, A and
    // B, both with video, give 2. An empty exceptZoneGuid excludes nothing.
    std::set<std::shared_ptr<ZvElement>> distinct;
    for (const ZvZonePtr &zone : list) {
        if (!exceptZoneGuid.empty() && zone->guid == exceptZoneGuid)
            continue;
        if (const auto e = zone->getElement())
            distinct.insert(e);
    }
    int count = 0;
    for (const auto &e : distinct) {
        if (e->containsVideo())
            ++count;
    }
    return count;
}

void ZvScence::appendBounded(UndoList &list, ZvUndoRecord record)
{
    list.push_back(std::move(record));
    // The list runs one over before it is trimmed: with 100 steps held, the push makes 101 and the
    // oldest is dropped.
    while (list.size() > kMaxUndoSteps)
        list.pop_front();
}
