/*
 * Builds the zone messages: state is read from the zone, turned into text values and wrapped by
 * makeNotice under a method name. Some builders return the JSON object, others pass it through
 * messageText for the finished text. Builders for a single zone answer a null one with an empty
 * text or object, which callers must tell from a message, while those taking a set of zones skip
 * null entries. zoneRectGroup differs: it returns a bare group of values and needs a zone that is
 * set.
 */
#include "zonemessages.h"

#include "wirevalues.h"
#include "zvcommandenvelope.h"

#include "zvrender/scene/zvzone.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

QString num(qint64 value)
{
    return QString::number(value);
}

QString flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// The zone must not be null; callers check first.
QString zoneId(const ZvZoneRef &zone)
{
    return QString::fromStdWString(zone->guid);
}

// "type" and "id" of one zone plus the given keys.
QJsonObject zoneParams(const ZvZoneRef &zone, int type)
{
    return QJsonObject{{QStringLiteral("type"), num(type)}, {QStringLiteral("id"), zoneId(zone)}};
}

// Shared by the messages that carry just type, id and one action. The null check here covers
// callers whose action does not depend on the zone; the others must check before they read the
// zone for the argument.
std::wstring zoneActionText(const char *method, const ZvZoneRef &zone, int type, const QString &action)
{
    if (!zone) return std::wstring();
    QJsonObject params = zoneParams(zone, type);
    params.insert(QStringLiteral("action"), action);
    return messageText(makeNotice(QString::fromLatin1(method), params));
}

ZvAreaRect rectOf(const ZvZoneRef &zone)
{
    return zone->rectSnapshot();
}

QJsonArray zoneIdList(const ZvZoneSet &zones)
{
    QJsonArray list;
    for (const ZvZoneRef &zone : zones)
        if (zone) list.append(QJsonObject{{QStringLiteral("id"), zoneId(zone)}});
    return list;
}

} // namespace

// QJsonObject keeps its keys sorted, so the order in which a builder inserts them does not affect
// the text.
std::wstring messageText(const QJsonObject &message)
{
    return QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Indented)).toStdWString();
}

std::wstring buildAddAreaMessage(ZvZoneRef zone, int type)
{
    if (!zone) return std::wstring();
    // One snapshot serves both the angle and the corners further down, so the two belong together;
    // x, y, w and h come from getRect instead.
    const ZvAreaRect rect = rectOf(zone);
    const std::shared_ptr<ZvElement> element = zone->getElement();
    QJsonObject params = zoneParams(zone, type);
    // A zone without an element still sends the key, with an empty text.
    params.insert(QStringLiteral("eleid"), element ? QString::fromStdWString(element->guid()) : QString());
    params.insert(QStringLiteral("volume"), num(zone->getVolume()));
    // "1" here means that the sound is off.
    params.insert(QStringLiteral("volumeable"), flag(zone->isSoundOff()));
    const ZvRectValues values = zone->getRect();
    params.insert(QStringLiteral("x"), num(values.x));
    params.insert(QStringLiteral("y"), num(values.y));
    params.insert(QStringLiteral("w"), num(values.width));
    params.insert(QStringLiteral("h"), num(values.height));
    params.insert(QStringLiteral("angle"), num(rect.angle));
    params.insert(QStringLiteral("playmode"), num(zone->getPlayMode()));
    params.insert(QStringLiteral("endmode"), num(zone->getModeEnd()));
    params.insert(QStringLiteral("switchfrombeginning"), flag(zone->getSwitchingFromTheBegining()));
    params.insert(QStringLiteral("lockrate"), flag(zone->getKeepProportion()));
    params.insert(QStringLiteral("brightness"), num(zone->brightness.load()));
    params.insert(QStringLiteral("contrast"), num(zone->contrast.load()));
    params.insert(QStringLiteral("saturability"), num(zone->saturability.load()));
    params.insert(QStringLiteral("transparency"), num(zone->transparencyValue.load()));
    // Corners go out with 17 digits here, enough to restore each double exactly; the position
    // messages send 6.
    params.insert(QStringLiteral("rect"), wireCorners(rect.corners, true));
    return messageText(makeNotice(QStringLiteral("addarea"), params));
}

// An empty set still gives a complete notice, with an empty "zones" list.
std::wstring buildDeleteAreaMessage(ZvZoneSet zones, int type, int deleteAll)
{
    const QJsonObject params{{QStringLiteral("type"), num(type)},
                             {QStringLiteral("deleteall"), num(deleteAll)},
                             {QStringLiteral("zones"), zoneIdList(zones)}};
    return messageText(makeNotice(QStringLiteral("deletearea"), params));
}

// Gives the same notice as buildDeleteAreaMessage but from ids alone, so no zone object has to
// exist any more. The ids go out in the sorted order of the set.
std::wstring buildDeleteAreaReply(const std::set<std::wstring> &zoneIds, int type, int deleteAll)
{
    QJsonArray list;
    for (const std::wstring &id : zoneIds) list.append(QJsonObject{{QStringLiteral("id"), QString::fromStdWString(id)}});
    const QJsonObject params{{QStringLiteral("type"), num(type)},
                             {QStringLiteral("deleteall"), num(deleteAll)},
                             {QStringLiteral("zones"), list}};
    return messageText(makeNotice(QStringLiteral("deletearea"), params));
}

QJsonObject buildChangeZonePosAttrMessage(ZvZoneSet zones, int type)
{
    QJsonArray list;
    for (const ZvZoneRef &zone : zones) {
        if (!zone) continue;
        // Taken once per zone, so that its angle and corners match.
        const ZvAreaRect rect = rectOf(zone);
        list.append(QJsonObject{{QStringLiteral("id"), zoneId(zone)},
                                {QStringLiteral("angle"), num(rect.angle)},
                                {QStringLiteral("rect"), wireCorners(rect.corners, false)}});
    }
    return makeNotice(QStringLiteral("changeZonePosAttr"),
                      QJsonObject{{QStringLiteral("type"), num(type)}, {QStringLiteral("zones"), list}});
}

// A null zone is caught in zoneActionText, as nothing is read from it here.
std::wstring buildLevelAdjustMessage(ZvZoneRef zone, const std::wstring &action, int type)
{
    return zoneActionText("levelAdjust", zone, type, QString::fromStdWString(action));
}

// Returns the bare values without makeNotice, so the caller has to wrap them if a notice is
// wanted. The type is the zone's own canvasType, not a parameter.
QJsonObject buildChangeZoneBaseAttrPadNotify(ZvZoneRef zone)
{
    if (!zone) return QJsonObject();
    const ZvAreaRect rect = rectOf(zone);
    return QJsonObject{{QStringLiteral("id"), zoneId(zone)},
                       {QStringLiteral("type"), num(zone->canvasType.load())},
                       {QStringLiteral("angle"), num(rect.angle)},
                       {QStringLiteral("rect"), wireCorners(rect.corners, false)}};
}

std::wstring buildSetPlayModeMessage(ZvZoneRef zone, int type)
{
    if (!zone) return std::wstring();
    const int mode = zone->getPlayMode();
    // The meaning of "value" follows the mode: 1 sends the play duration, 2 the play count, and
    // other modes keep "-1". Mode 2 with a count of 3 gives action "2" and value "3".
    QString value = QStringLiteral("-1");
    if (mode == 1) {
        const ZvElementBasePtr record = zone->playRecord();
        // Without a play record the duration goes out as "0", not "-1".
        value = num(record ? record->playDuration.load() : 0);
    } else if (mode == 2) {
        value = num(zone->getPlayTimes());
    }
    QJsonObject params = zoneParams(zone, type);
    params.insert(QStringLiteral("action"), num(mode));
    params.insert(QStringLiteral("value"), value);
    return messageText(makeNotice(QStringLiteral("setPlayMode"), params));
}

// The scene guid is sent only when the zone's end mode is 3; for other modes the argument is
// ignored and "value" is an empty text.
std::wstring buildSetEndModeMessage(ZvZoneRef zone, const std::wstring &sceneGuid, int type)
{
    if (!zone) return std::wstring();
    const int mode = zone->getModeEnd();
    QJsonObject params = zoneParams(zone, type);
    params.insert(QStringLiteral("action"), num(mode));
    params.insert(QStringLiteral("value"), mode == 3 ? QString::fromStdWString(sceneGuid) : QString());
    return messageText(makeNotice(QStringLiteral("setEndMode"), params));
}

std::wstring buildSetSwitchFromBeginningMessage(ZvZoneRef zone, int type)
{
    // The zone is checked here because the flag is read from it before zoneActionText runs; the
    // same holds for the volume, mute, ratio and lock messages below.
    return zone ? zoneActionText("setSwitchFromBeginning", zone, type, flag(zone->getSwitchingFromTheBegining()))
                : std::wstring();
}

std::wstring buildSetZoneVolumeMessage(ZvZoneRef zone, int type)
{
    return zone ? zoneActionText("setZoneVolume", zone, type, num(zone->getVolume())) : std::wstring();
}

// Reports the zone's present state, so a change must be applied to the zone before the message is
// built.
std::wstring buildSetZoneMuteMessage(ZvZoneRef zone, int type)
{
    return zone ? zoneActionText("setZoneMute", zone, type, flag(zone->isSoundOff())) : std::wstring();
}

std::wstring buildSetLockRatioMessage(ZvZoneRef zone, int type)
{
    return zone ? zoneActionText("setLockRatio", zone, type, flag(zone->getKeepProportion())) : std::wstring();
}

std::wstring buildZoneLockMessage(ZvZoneRef zone, int type)
{
    return zone ? zoneActionText("zoneLock", zone, type, flag(zone->isLocked())) : std::wstring();
}

std::wstring buildSetColorAttriMessage(ZvZoneRef zone, int type)
{
    if (!zone) return std::wstring();
    QJsonObject params = zoneParams(zone, type);
    // The four values carry no keys, so their order is part of the message: brightness, contrast,
    // saturability, transparency.
    params.insert(QStringLiteral("value"), QJsonArray{num(zone->brightness.load()), num(zone->contrast.load()),
                                                      num(zone->saturability.load()),
                                                      num(zone->transparencyValue.load())});
    return messageText(makeNotice(QStringLiteral("setColorAttri"), params));
}

// Names no zone: type and action are all it carries.
QJsonObject buildZoneLockAllMessage(int type, int action)
{
    return makeNotice(QStringLiteral("zonelockall"),
                      QJsonObject{{QStringLiteral("type"), num(type)}, {QStringLiteral("action"), num(action)}});
}

// Action and index are passed on as given, without a range check.
QJsonObject buildZoneActionMessage(ZvZoneRef zone, int type, int action, int index)
{
    if (!zone) return QJsonObject();
    QJsonObject params = zoneParams(zone, type);
    params.insert(QStringLiteral("action"), num(action));
    params.insert(QStringLiteral("index"), num(index));
    return makeNotice(QStringLiteral("zoneaction"), params);
}

QJsonObject buildSeekZoneMessage(ZvZoneRef zone, int time, int index)
{
    if (!zone) return QJsonObject();
    // The type comes from the zone itself, so the caller cannot name a different canvas.
    QJsonObject params = zoneParams(zone, zone->canvasType.load());
    params.insert(QStringLiteral("index"), num(index));
    params.insert(QStringLiteral("time"), num(time));
    return makeNotice(QStringLiteral("seekzone"), params);
}

// Here "action" is the caller's text unchanged, unlike the numeric actions of the mode messages,
// and the number travels apart in "value".
std::wstring buildPageChangeMessage(ZvZoneRef zone, const std::wstring &action, int value, int type)
{
    if (!zone) return std::wstring();
    QJsonObject params = zoneParams(zone, type);
    params.insert(QStringLiteral("action"), QString::fromStdWString(action));
    params.insert(QStringLiteral("value"), num(value));
    return messageText(makeNotice(QStringLiteral("pageChange"), params));
}

// Collects the geometry and the zone's own play settings in one flat object. The zone is used
// unchecked, so it must not be null.
QJsonObject zoneRectGroup(const ZvZoneRef &zone)
{
    const ZvAreaRect rect = rectOf(zone);
    const ZvRectValues values = zone->getRect();
    QJsonObject group{{QStringLiteral("posx"), num(values.x)},
                      {QStringLiteral("posy"), num(values.y)},
                      {QStringLiteral("width"), num(values.width)},
                      {QStringLiteral("height"), num(values.height)},
                      {QStringLiteral("angle"), num(rect.angle)},
                      {QStringLiteral("centerx"), wireG6(rect.centerX)},
                      {QStringLiteral("centery"), wireG6(rect.centerY)},
                      {QStringLiteral("rect"), wireCorners(rect.corners, false)}};
    // Fetched once, so that all settings below come from the same record; it may be null.
    const ZvElementBasePtr own = zone->getOwnPlaySettings();
    // Without own settings each key is still present but holds an empty text, so a reader can tell
    // "not set" from a real "0".
    auto put = [&](const char *key, qint64 value) {
        group.insert(QLatin1String(key), own ? num(value) : QString());
    };
    // The argument is worked out before put runs, so own has to be tested here as well. A bool
    // widens to 1 or 0 and goes out as "1" or "0".
    put("keepproportion", own && own->keepProportion.load());
    put("lock", own && own->lock.load());
    put("switchingfromthebegining", own && own->switchingFromTheBegining.load());
    put("playmode", own ? own->playMode.load() : 0);
    put("modeend", own ? own->modeEnd.load() : 0);
    put("playtimes", own ? own->playTimes.load() : 0);
    put("playduration", own ? own->playDuration.load() : 0);
    put("transparencyvalue", own ? own->transparency.load() : 0);
    put("volume", own ? own->volume.load() : 0);
    put("soundoff", own && own->soundOff.load());
    // The cast to unsigned comes before the widening to qint64, so no minus sign can reach the
    // text: an integer -1 would go out as 4294967295.
    put("entrydurtion", own ? unsigned(own->entryDurtion.load()) : 0u);
    put("exitduration", own ? unsigned(own->exitDuration.load()) : 0u);
    return group;
}
