#pragma once

#include <QJsonObject>

#include <memory>
#include <set>
#include <string>

class ZvZone;

// The zone commands a client sends when it has edited a zone, and the notices the server
// builds from a zone. Each reads the zone as it is now, so callers change the zone first.
// Text builders return the whole message as JSON text (sendCommandText parses it); object
// builders return the message. Every value in "params" is text: integers in decimal,
// corners with 17 significant digits in text builders and 6 in object builders.

using ZvZoneRef = std::shared_ptr<ZvZone>;
using ZvZoneSet = std::set<ZvZoneRef>;

// Placement and geometry.
std::wstring buildAddAreaMessage(ZvZoneRef zone, int type);
std::wstring buildDeleteAreaMessage(ZvZoneSet zones, int type, int deleteAll);
std::wstring buildDeleteAreaReply(const std::set<std::wstring> &zoneIds, int type, int deleteAll);
QJsonObject buildChangeZonePosAttrMessage(ZvZoneSet zones, int type);
std::wstring buildLevelAdjustMessage(ZvZoneRef zone, const std::wstring &action, int type);
// The zone's own canvas type, angle and corners (6 digits) after a remote change.
QJsonObject buildChangeZoneBaseAttrPadNotify(ZvZoneRef zone);

// Play settings.
std::wstring buildSetPlayModeMessage(ZvZoneRef zone, int type);
std::wstring buildSetEndModeMessage(ZvZoneRef zone, const std::wstring &sceneGuid, int type);
std::wstring buildSetSwitchFromBeginningMessage(ZvZoneRef zone, int type);
std::wstring buildSetZoneVolumeMessage(ZvZoneRef zone, int type);
std::wstring buildSetZoneMuteMessage(ZvZoneRef zone, int type);
std::wstring buildSetLockRatioMessage(ZvZoneRef zone, int type);
std::wstring buildZoneLockMessage(ZvZoneRef zone, int type);
std::wstring buildSetColorAttriMessage(ZvZoneRef zone, int type);
QJsonObject buildZoneLockAllMessage(int type, int action);

// Playback.
QJsonObject buildZoneActionMessage(ZvZoneRef zone, int type, int action, int index);
QJsonObject buildSeekZoneMessage(ZvZoneRef zone, int time, int index);
std::wstring buildPageChangeMessage(ZvZoneRef zone, const std::wstring &action, int value, int type);

// The "rectgroup" of a zone in "scenceactionnotify": rectangle, centre, corners and the
// twelve play settings of the zone's own record ("" without one).
QJsonObject zoneRectGroup(const ZvZoneRef &zone);

// Indented JSON text of a message, as the text builders hand it over.
std::wstring messageText(const QJsonObject &message);
