/*
 * Builds the messages about programs being played, added, refreshed, renamed, moved, removed or
 * given a new picture. Some builders make the params from their own arguments; the notify builders
 * take params that already exist and add the program's zones or the sender's id. Zones and
 * pictures are looked up at the moment of the call, so those messages show the state at that time,
 * while the others depend on their arguments alone.
 */
#include "scencemessages.h"

#include "webpthumbnail.h"
#include "zonemessages.h"
#include "zvcommandenvelope.h"
#include "zvcommandpanels.h"

#include "zvrender/foundation/statictables.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvzone.h"

namespace {

QString text(const std::wstring &value)
{
    return QString::fromStdWString(value);
}

// Works on its own copy of the params. The insert replaces a "clientid" already present, so the id
// passed in wins over one written by the sender.
QJsonObject withSender(QJsonObject params, const QString &senderId)
{
    params.insert(QStringLiteral("clientid"), senderId);
    return params;
}

} // namespace

// Both codes go out as decimal text without a range check: type 1 with action 2 gives "1" and "2".
QJsonObject buildScenceActionMessage(const std::wstring &programGuid, int type, int action)
{
    return makeNotice(QStringLiteral("scenceaction"), QJsonObject{{QStringLiteral("type"), QString::number(type)},
                                                                  {QStringLiteral("id"), text(programGuid)},
                                                                  {QStringLiteral("action"), QString::number(action)}});
}

// Without an open project, or without a program of that guid, the result is an empty array and no
// error, so a caller can't tell either case from a program with no zones.
QJsonArray programZonesJson(const QString &programGuid)
{
    QJsonArray zones;
    const std::shared_ptr<ZvScheme> scheme = getCurScheme();
    const std::shared_ptr<ZvScence> program = scheme ? scheme->findScence(programGuid.toStdWString()) : nullptr;
    if (!program) return zones;
    // The loop walks one snapshot, so a change to the program's zones meanwhile does not disturb
    // it.
    const ZvScence::DrawList drawList = program->drawListSnapshot();
    for (const ZvZonePtr &zone : *drawList) {
        if (!zone) continue;
        // Fetched once, so the test and the guid below concern the same element. A zone without an
        // element is still listed, with an empty "sourceid".
        const std::shared_ptr<ZvElement> element = zone->getElement();
        zones.append(QJsonObject{{QStringLiteral("id"), text(zone->guid)},
                                 {QStringLiteral("sourceid"), element ? text(element->guid()) : QString()},
                                 {QStringLiteral("rectgroup"), zoneRectGroup(zone)}});
    }
    return zones;
}

QJsonObject buildScenceActionNotify(const QJsonObject &params)
{
    QJsonObject notice = params;
    // Replaces any "zones" in the received params by the program's current ones; all other keys go
    // on as they came.
    notice.insert(QStringLiteral("zones"), programZonesJson(params.value(QStringLiteral("id")).toString()));
    return makeNotice(QStringLiteral("scenceactionnotify"), notice);
}

// The names are not checked here for being empty or already in use.
QJsonObject buildAddScenceMessage(const std::wstring &programGuid, const std::wstring &groupName,
                                  const std::wstring &programName)
{
    return makeNotice(QStringLiteral("addscence"), QJsonObject{{QStringLiteral("id"), text(programGuid)},
                                                               {QStringLiteral("groupname"), text(groupName)},
                                                               {QStringLiteral("scencename"), text(programName)}});
}

// Everything in the request goes out again, marked with the sender's id, so a receiver can tell
// whose request it was.
QJsonObject buildAddScenceNotify(QJsonObject params, const QString &senderId)
{
    return makeNotice(QStringLiteral("addscencenotify"), withSender(std::move(params), senderId));
}

QJsonObject buildRemoveScenceMessage(const std::list<std::wstring> &programGuids, const std::wstring &groupName)
{
    QJsonArray scences;
    // Each guid is wrapped in an object with an "id" key, unlike the plain strings of
    // buildMoveScenceMessage. A reader can't treat the two "scences" arrays alike.
    for (const std::wstring &guid : programGuids) scences.append(QJsonObject{{QStringLiteral("id"), text(guid)}});
    return makeNotice(QStringLiteral("removescence"),
                      QJsonObject{{QStringLiteral("groupname"), text(groupName)}, {QStringLiteral("scences"), scences}});
}

// Carries localClientId as the origin, where buildUpdateScenceNotify carries the id of the sender
// it is given.
QJsonObject buildUpdateScenceMessage(const std::wstring &programGuid)
{
    return makeNotice(QStringLiteral("updatescence"),
                      QJsonObject{{QStringLiteral("id"), text(programGuid)}, {QStringLiteral("clientid"), localClientId}});
}

QJsonObject buildUpdateScenceNotify(QJsonObject params, const QString &senderId)
{
    return makeNotice(QStringLiteral("updatescencenotify"), withSender(std::move(params), senderId));
}

QJsonObject buildScenceChangeMessage(const std::wstring &programGuid, const QString &programName)
{
    // The picture is fetched and encoded anew on every call, so this costs far more than the other
    // builders. Width and height below are those of the thumbnail, not looked up separately.
    const WebpThumbnail picture = WebpThumbnail::fromImage(ZvCommandPanels::instance().programPicture(text(programGuid)));
    return makeNotice(QStringLiteral("scencechange"), QJsonObject{{QStringLiteral("id"), text(programGuid)},
                                                                  {QStringLiteral("scencename"), programName},
                                                                  {QStringLiteral("image"), picture.base64},
                                                                  {QStringLiteral("width"), QString::number(picture.width)},
                                                                  {QStringLiteral("height"), QString::number(picture.height)}});
}

// The name comes first and the guid second, the reverse of buildScenceChangeMessage. The two types
// differ, so swapped arguments do not compile.
QJsonObject buildScenceBaseChangeMessage(const QString &newName, const std::wstring &programGuid)
{
    return makeNotice(QStringLiteral("scencebasechange"),
                      QJsonObject{{QStringLiteral("scencename"), newName}, {QStringLiteral("id"), text(programGuid)}});
}

QJsonObject buildMoveScenceMessage(const std::wstring &groupName, const std::wstring &targetGuid,
                                   const std::list<std::wstring> &programGuids)
{
    // Plain guid strings in the order of the given list: guids a, b give ["a", "b"]. An empty list
    // gives an empty array, and the message is still built.
    QJsonArray scences;
    for (const std::wstring &guid : programGuids) scences.append(text(guid));
    return makeNotice(QStringLiteral("movescence"), QJsonObject{{QStringLiteral("targetid"), text(targetGuid)},
                                                                {QStringLiteral("groupname"), text(groupName)},
                                                                {QStringLiteral("scences"), scences}});
}
