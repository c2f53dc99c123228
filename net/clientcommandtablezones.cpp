// The zone notices of ClientCommandTable: a peer added, removed, moved or changed a zone.
#include "clientcommandtable.h"
#include "commandlog.h"
#include "noticefields.h"

#include "wirevalues.h"
#include "zonelookup.h"
#include "zonemessages.h"
#include "zvcommandenvelope.h"
#include "zvloginmessages.h"
#include "zvcommandpanels.h"

#include "zvrender/element/collectionregistry.h"
#include "zvrender/element/zvcollectionelement.h"
#include "zvrender/element/zvelement.h"
#include "zvrender/element/zvelementbase.h"
#include "zvrender/foundation/zvelementtype.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvzone.h"

#include <QJsonArray>
#include <QtDebug>

#include <algorithm>
#include <climits>

using namespace noticefields;

// Builds the zone's rectangle from the notice, finds the element it shows and adds the zone under
// the id that was sent, so that later notices can name it. Unreadable corners are logged; a
// missing scene or element ends it silently.
void ClientCommandTable::handleAddArea(const QJsonObject &params)
{
    const QString sourceClientId = params.value(QStringLiteral("sourceclientid")).toString();
    const int type = wireInt(params.value(kType));
    const QString id = params.value(kId).toString();
    ZVRectangle corners;
    if (!readCorners(params.value(QStringLiteral("rect")), corners)) {
        qCWarning(commandChannelLog) << "Invalid parameters for handleAddArea: \"rect\" needs eight numbers";
        return;
    }
    const std::shared_ptr<ZvScence> scene = sceneForType(type);
    // A zone with this id already exists when a notice is repeated, and adding it again would give
    // two zones with one id.
    if (!scene || scene->findZoneByGuid(id.toStdWString())) return;

    // Keeps the factor within 1 to 32: a zoom of 0 becomes 1 and 100 becomes 32.
    const int zoom = std::clamp(scene->canvasZoom(), 1, 32);
    // Width and height are raised to at least 0 before the cast, because -1 as uint32_t would be
    // 4294967295.
    ZvAreaRect rect(wireInt(params.value(QStringLiteral("x"))), wireInt(params.value(QStringLiteral("y"))),
                    uint32_t(std::max(0, wireInt(params.value(QStringLiteral("w"))))),
                    uint32_t(std::max(0, wireInt(params.value(QStringLiteral("h"))))), zoom);
    // The corners that were sent replace those of the constructor before the update calls, so that
    // these work on the new ones.
    rect.corners = corners;
    rect.updateCenter();
    rect.updateSize();
    rect.updatePoints(-1);
    rect.angle = int16_t(wireInt(params.value(QStringLiteral("angle"))));

    const QString elementId = params.value(QStringLiteral("eleid")).toString();
    std::shared_ptr<ZvElement> element = libraryElement(elementId);
    // The id can also name a play list, which is looked up in the registry when the library does
    // not have it.
    if (!element) element = CollectionRegistry::instance().findByGuid(elementId.toStdWString());
    if (!element) return;

    if (scene->addZone(element, rect, zoom, type, true, true, id.toStdWString())) return;
    // The scene refused it (the video limit): the others drop it again, and the sender hears why.
    QJsonObject reply;
    parseWideJsonObject(buildDeleteAreaReply({id.toStdWString()}, type, 0), reply);
    send(reply);
    send(buildVelamorResultMessage(sourceClientId, 1));
}

// A nonzero "deleteall" wins: the zones array is then not read. Otherwise the zones found are
// gathered into a set and removed in one call, and with none found the scene is left alone.
void ClientCommandTable::handleDeleteArea(const QJsonObject &params)
{
    const int type = wireInt(params.value(kType));
    const std::shared_ptr<ZvScence> scene = sceneForType(type);
    if (!scene) return;
    if (wireInt(params.value(QStringLiteral("deleteall"))) != 0) {
        scene->removeAllZones();
        return;
    }
    QStringList ids;
    for (const QJsonValue &zone : params.value(QStringLiteral("zones")).toArray())
        ids << zone.toObject().value(kId).toString();
    ZvScence::ZoneSet zones;
    for (const ZvZonePtr &zone : findZonesByIds(ids, type)) zones.insert(zone);
    if (!zones.empty()) scene->removeZones(zones, true);
}

// Changes several settings of one zone at once. A negative number means "leave as it is", so a
// sender can change the volume alone by giving -1 for the others; each group is tested on its own.
// A missing scene skips the selection and the end mode but not the rest.
void ClientCommandTable::handleChangeZoneAttr(const QJsonObject &params)
{
    const int type = wireInt(params.value(kType));
    const ZvZonePtr zone = findZoneById(params.value(kId).toString(), type);
    if (!zone) {
        qCWarning(commandChannelLog) << "changezoneattr from client,zonelist is empty";
        return;
    }
    const std::shared_ptr<ZvScence> scene = sceneForType(type);
    if (scene) scene->setSelectedZone(zone);

    const int volume = wireInt(params.value(QStringLiteral("volume")));
    if (volume >= 0) zone->setVolume(volume);

    const QJsonObject playMode = params.value(QStringLiteral("playMode")).toObject();
    const int mode = wireInt(playMode.value(kAction));
    // The value belongs to the mode: action 1 with value 30 sets a duration of 30, action 2 with
    // value 30 sets 30 plays. Other modes ignore it.
    if (mode >= 0) {
        zone->setPlayMode(mode);
        const int value = wireInt(playMode.value(kValue));
        if (value >= 0 && mode == 1) zone->setPlayDuration(value);
        if (value >= 0 && mode == 2) zone->setPlayTimes(value);
    }

    const QJsonObject endMode = params.value(QStringLiteral("endMode")).toObject();
    const int end = wireInt(endMode.value(kAction));
    if (end >= 0 && scene) {
        scene->setZoneModeEnd(zone, end);
        // The target is optional; an empty one keeps the guid set before.
        const QString target = endMode.value(kValue).toString();
        if (!target.isEmpty()) scene->setSpecifyGuid(target.toStdWString());
    }

    const int fromBeginning = wireInt(params.value(QStringLiteral("SwitchFromBeginning")));
    if (fromBeginning >= 0) zone->setSwitchingFromTheBegining(fromBeginning != 0);

    // In the order the senders list them: brightness, contrast, saturation, transparency.
    const QJsonArray colours = params.value(QStringLiteral("colorAttri")).toArray();
    // Starts at -1, the mark for "not given". The entries are strings: "50" gives 50, while text
    // that is no number, or a JSON number, gives 0.
    short values[4] = {-1, -1, -1, -1};
    for (int i = 0; i < 4 && i < colours.size(); ++i) {
        bool ok = false;
        const short v = colours.at(i).toString().toShort(&ok);
        values[i] = ok ? v : 0;
    }
    // All four are applied or none: "50", "-1", "40", "0" changes nothing, and neither does an
    // array of three. Entries after the fourth are ignored.
    if (colours.size() >= 4 && values[0] >= 0 && values[1] >= 0 && values[2] >= 0 && values[3] >= 0) {
        zone->brightness = values[0];
        zone->contrast = values[1];
        zone->saturability = values[2];
        zone->transparencyValue = values[3];
    }
}

// One action applies to all zones in the notice. An unknown zone or unreadable corners skip that
// zone only, and the corners are read before the action is looked at, so every action needs them.
void ClientCommandTable::handleChangeZonePosAttr(const QJsonObject &params)
{
    const int type = wireInt(params.value(kType));
    const int action = wireInt(params.value(kAction));
    for (const QJsonValue &item : params.value(QStringLiteral("zones")).toArray()) {
        const QJsonObject entry = item.toObject();
        const ZvZonePtr zone = findZoneById(entry.value(kId).toString(), type);
        if (!zone) continue;
        ZVRectangle corners;
        if (!readCorners(entry.value(QStringLiteral("rect")), corners)) {
            qCWarning(commandChannelLog) << "changezoneposattrnotify: \"rect\" of a zone needs eight numbers; zone left as it is";
            continue;
        }
        switch (action) {
        case 0: {
            {
                // The inner block releases the lock before setCorners() is called, so that call
                // does not run under it.
                const auto lock = zone->lockRect();
                zone->rect.angle = int16_t(wireInt(entry.value(QStringLiteral("angle"))));
            }
            zone->setCorners(corners);
            break;
        }
        case 1: {
            // The corners go in first, since the size is then updated from them under the lock.
            zone->setCorners(corners);
            const auto lock = zone->lockRect();
            zone->rect.updateSize();
            break;
        }
        case 2: zone->setCorners(corners); break;
        default: break;
        }
    }
}

// The four order calls take no zone and act on the selected one, so the selection has to come
// first; without it they would move whichever zone was selected before.
void ClientCommandTable::handleLevelAdjust(const QString &, const QJsonObject &params)
{
    const int type = wireInt(params.value(kType));
    const ZvZonePtr zone = findZoneById(params.value(kId).toString(), type);
    const std::shared_ptr<ZvScence> scene = sceneForType(type);
    if (!zone || !scene) return;
    scene->setSelectedZone(zone);
    switch (wireInt(params.value(kAction))) {
    case 0: scene->bringZoneToFront(); break;
    case 1: scene->sendZoneToBack(); break;
    case 2: scene->moveZoneForward(); break;
    case 3: scene->moveZoneBackward(); break;
    default: break;
    }
}

// Selects the zone as well as changing its sound, and needs both the zone and its scene to do
// either.
void ClientCommandTable::handleSetZoneMute(const QJsonObject &params)
{
    const int type = wireInt(params.value(kType));
    const ZvZonePtr zone = findZoneById(params.value(kId).toString(), type);
    const std::shared_ptr<ZvScence> scene = sceneForType(type);
    if (!zone || !scene) return;
    scene->setSelectedZone(zone);
    // "1" means muted, as the senders mean it.
    scene->setZoneSoundOff(zone, wireInt(params.value(kAction)) != 0);
}

void ClientCommandTable::handleSetLockRatio(const QJsonObject &params)
{
    if (const ZvZonePtr zone = findZoneById(params.value(kId).toString(), wireInt(params.value(kType))))
        zone->setKeepProportion(wireInt(params.value(kAction)) != 0);
}

// Does nothing for an element without pages. The registered shape demands a value for each action,
// but only action 2, the jump to a page, reads it.
void ClientCommandTable::handlePageChange(const QJsonObject &params)
{
    const ZvZonePtr zone = findZoneById(params.value(kId).toString(), wireInt(params.value(kType)));
    const std::shared_ptr<ZvElement> element = zone ? zone->getElement() : nullptr;
    if (!element || !isPagedType(element->getType())) return;
    switch (wireInt(params.value(kAction))) {
    case 0: zone->previousPage(); break;
    case 1: zone->nextPage(); break;
    case 2: zone->goToPage(wireInt(params.value(kValue))); break;
    default: break;
    }
}

// Looks in the scene itself and sets the lock through it; any nonzero action locks, 0 unlocks.
void ClientCommandTable::handleZoneLock(const QJsonObject &params)
{
    const std::shared_ptr<ZvScence> scene = sceneForType(wireInt(params.value(kType)));
    if (!scene) return;
    if (const ZvZonePtr zone = scene->findZoneByGuid(params.value(kId).toString().toStdWString()))
        scene->setZoneLock(zone, wireInt(params.value(kAction)) != 0);
}

// The notice carries no zone id: its one action, nonzero to lock and 0 to unlock, holds for the
// whole scene of the type.
void ClientCommandTable::handleZoneLockAll(const QJsonObject &params)
{
    const std::shared_ptr<ZvScence> scene = sceneForType(wireInt(params.value(kType)));
    if (!scene) return;
    const bool lock = wireInt(params.value(kAction)) != 0;
    for (const ZvZonePtr &zone : *scene->drawListSnapshot())
        if (zone) zone->setLock(lock);
}

// The seek is posted to the zone as an event with the time and index as sent; an unknown zone is
// ignored.
void ClientCommandTable::handleSeekZone(const QJsonObject &params)
{
    if (const ZvZonePtr zone = findZoneById(params.value(kId).toString(), wireInt(params.value(kType))))
        zone->postSeekEvent(wireInt(params.value(QStringLiteral("time"))), wireInt(params.value(QStringLiteral("index"))));
}

// Moves zones to the positions a peer reports. The scene is looked up once for all entries, and an
// id it does not have is passed over.
void ClientCommandTable::handleSendProgress(const QJsonObject &params)
{
    const QJsonArray zones = params.value(QStringLiteral("zones")).toArray();
    if (zones.isEmpty()) return;
    const std::shared_ptr<ZvScence> scene = sceneForType(wireInt(params.value(kType)));
    if (!scene) return;
    for (const QJsonValue &item : zones) {
        const QJsonObject entry = item.toObject();
        const ZvZonePtr zone = scene->findZoneByGuid(entry.value(kId).toString().toStdWString());
        if (!zone) continue;
        // Positions beyond the int range would wrap negative.
        const qint64 time = wireInt64(entry.value(QStringLiteral("playTime")));
        // A playTime of 3000000000 becomes 2147483647, where a bare cast would give -1294967296; a
        // negative one becomes 0. The notice has no index, so -1 is passed.
        zone->postSeekEvent(int(std::clamp<qint64>(time, 0, INT_MAX)), -1);
    }
}
