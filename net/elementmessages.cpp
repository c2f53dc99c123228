/*
 * Builds the JSON command messages about elements, play lists and offered files. The public
 * builders gather their input into arrays, leaving out null elements and missing files, and hand
 * the result to makeNotice together with the method name. Elements, play list entries and the play
 * list itself get their picture from the same thumbnail helper, and the two delete messages share
 * one body and differ only in the method name. An empty object means there is nothing to send, so
 * a caller has to test for it.
 */
#include "elementmessages.h"

#include "commandlog.h"
#include "webpthumbnail.h"
#include "zvcommandenvelope.h"

#include "zvrender/element/zvcollectionelement.h"
#include "zvrender/element/zvelement.h"
#include "zvrender/element/zvelementbase.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtDebug>

namespace {

// Base-10 text without digit grouping, so 1920 goes into the message as "1920".
QString num(qint64 value)
{
    return QString::number(value);
}

// Adds three keys to an object the caller has already begun. An element without a thumbnail path
// still gets all three, filled from a default-constructed WebpThumbnail, and fromFile is not
// called for it.
void putThumbnail(QJsonObject &object, const std::shared_ptr<ZvElement> &element)
{
    const QString path = QString::fromStdWString(element->thumb());
    const WebpThumbnail picture = path.isEmpty() ? WebpThumbnail() : WebpThumbnail::fromFile(path);
    object.insert(QStringLiteral("image"), picture.base64);
    object.insert(QStringLiteral("imagew"), num(picture.width));
    object.insert(QStringLiteral("imageh"), num(picture.height));
}

// An element without a settings record counts as not keeping its proportion.
bool keepsProportion(const std::shared_ptr<ZvElement> &element)
{
    const ZvElementBasePtr record = element->playSettings(0);
    return record && record->keepProportion.load();
}

QJsonObject elementObject(const std::shared_ptr<ZvElement> &element)
{
    QJsonObject object{{QStringLiteral("name"), QString::fromStdWString(element->getName())},
                       {QStringLiteral("id"), QString::fromStdWString(element->guid())},
                       {QStringLiteral("type"), num(element->getType())},
                       {QStringLiteral("width"), num(element->getWidth())},
                       {QStringLiteral("height"), num(element->getHeight())},
                       {QStringLiteral("keepproportion"), keepsProportion(element) ? "1" : "0"}};
    // Has to run before "webp" is set, because that flag is worked out by reading back the "image"
    // value written here.
    putThumbnail(object, element);
    // Tells a controller how to read "image": a WebP picture, or none at all.
    object.insert(QStringLiteral("webp"), object.value(QStringLiteral("image")).toString().isEmpty() ? "0" : "1");
    return object;
}

// A child without a settings record still gets an entry, with volume "-1", transparency "100" and
// no play properties. Volume is also "-1" for a child that has a record but no audio.
QJsonObject playlistEntry(const std::shared_ptr<ZvElement> &child)
{
    const ZvElementBasePtr record = child->playSettings(0);
    QJsonObject entry{{QStringLiteral("eleid"), QString::fromStdWString(child->guid())},
                      {QStringLiteral("name"), QString::fromStdWString(child->getName())},
                      {QStringLiteral("type"), num(child->getType())},
                      {QStringLiteral("width"), num(child->getWidth())},
                      {QStringLiteral("height"), num(child->getHeight())},
                      {QStringLiteral("volume"), child->hasAudio() && record ? num(record->effectiveVolume()) : "-1"},
                      {QStringLiteral("transparency"), num(record ? record->transparency.load() : 100)},
                      {QStringLiteral("keepproportion"), keepsProportion(child) ? "1" : "0"}};
    // Mode 2 goes out as "0" with the play count from playTimes, mode 1 as "1" with playDuration,
    // and other modes leave both keys out. A missing record reads as mode 0, so neither branch
    // below dereferences null.
    const int mode = record ? record->playMode.load() : 0;
    if (mode == 2) {
        entry.insert(QStringLiteral("playproperties"), QStringLiteral("0"));
        entry.insert(QStringLiteral("propertiesvalue"), num(record->playTimes.load()));
    } else if (mode == 1) {
        entry.insert(QStringLiteral("playproperties"), QStringLiteral("1"));
        entry.insert(QStringLiteral("propertiesvalue"), num(record->playDuration.load()));
    }
    putThumbnail(entry, child);
    return entry;
}

// Groups the removed ids by folder, in the map's key order. For example {"f1": ["a", "b"]} becomes
// one element with folderid "f1" and ids [{"id": "a"}, {"id": "b"}]. A folder whose list is empty
// still appears, with an empty "ids" array; only an empty map stops the message.
QJsonObject deleteMessage(const char *method, const std::map<QString, QStringList> &removed)
{
    if (removed.empty()) {
        qCWarning(commandChannelLog) << "删除元素ID列表为空";
        return QJsonObject();
    }
    QJsonArray list;
    for (const auto &entry : removed) {
        QJsonArray ids;
        for (const QString &guid : entry.second) ids.append(QJsonObject{{QStringLiteral("id"), guid}});
        list.append(QJsonObject{{QStringLiteral("folderid"), entry.first}, {QStringLiteral("ids"), ids}});
    }
    const QJsonObject message = makeNotice(QString::fromLatin1(method), QJsonObject{{QStringLiteral("elements"), list}});
    qCDebug(commandChannelLog).noquote() << "生成的删除元素包:" << QJsonDocument(message).toJson();
    qCDebug(commandChannelLog) << "删除元素数量:" << removed.size();
    return message;
}

} // namespace

QJsonObject buildAddElementNotify(const QString &targetId, const std::vector<std::shared_ptr<ZvElement>> &elements)
{
    if (elements.empty()) {
        qCWarning(commandChannelLog) << "元素向量为空";
        return QJsonObject();
    }
    QJsonArray list;
    for (const std::shared_ptr<ZvElement> &element : elements) {
        if (!element) {
            qCWarning(commandChannelLog) << "遇到空元素指针，跳过";
            continue;
        }
        list.append(elementObject(element));
    }
    // The input can be non-empty and still yield nothing, when every pointer in it was null.
    if (list.isEmpty()) {
        qCWarning(commandChannelLog) << "没有有效的元素可添加";
        return QJsonObject();
    }
    const QJsonObject message = makeNotice(QStringLiteral("addelementnotify"),
                                           QJsonObject{{QStringLiteral("targetid"), targetId}, {QStringLiteral("elements"), list}});
    qCDebug(commandChannelLog).noquote() << "生成的元素通知包:" << QJsonDocument(message).toJson();
    return message;
}

QJsonObject buildDeleteElementMessage(const std::map<QString, QStringList> &removed)
{
    return deleteMessage("deleteelement", removed);
}

QJsonObject buildDeleteElementNotify(const std::map<QString, QStringList> &removed)
{
    return deleteMessage("deleteelementnotify", removed);
}

// Carries only id, size and name, without a thumbnail. A null element gives an empty object and no
// log line.
QJsonObject buildUpdateElementMessage(const std::shared_ptr<ZvElement> &element)
{
    if (!element) return QJsonObject();
    return makeNotice(QStringLiteral("updateelement"),
                      QJsonObject{{QStringLiteral("id"), QString::fromStdWString(element->guid())},
                                  {QStringLiteral("width"), num(element->getWidth())},
                                  {QStringLiteral("height"), num(element->getHeight())},
                                  {QStringLiteral("name"), QString::fromStdWString(element->getName())}});
}

// Null children are skipped and the others keep their order in "elearray". A play list without
// children still produces a message, with an empty array; only a null play list gives an empty
// object.
QJsonObject buildPlaylistActionMessage(const std::shared_ptr<ZvCollectionElement> &playlist, int action,
                                       const QString &name)
{
    if (!playlist) return QJsonObject();
    QJsonArray entries;
    for (const std::shared_ptr<ZvElement> &child : playlist->elements())
        if (child) entries.append(playlistEntry(child));
    QJsonObject params{{QStringLiteral("action"), num(action)},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("id"), QString::fromStdWString(playlist->guid())},
                       {QStringLiteral("elearray"), entries}};
    // The picture keys of the play list itself sit beside "elearray", at the same level as its id
    // and name.
    putThumbnail(params, playlist);
    return makeNotice(QStringLiteral("playlistaction"), params);
}

QJsonObject buildSendElementFileInfoMessage(const QString &targetId, const QStringList &ids, const QStringList &paths,
                                            unsigned port)
{
    // The loop below uses one index for both lists, so equal lengths are what keeps paths.at(i) in
    // range.
    if (ids.size() != paths.size()) {
        qCWarning(commandChannelLog) << "ID列表和文件路径列表长度不匹配";
        return QJsonObject();
    }
    if (ids.isEmpty()) {
        qCWarning(commandChannelLog) << "文件列表为空";
        return QJsonObject();
    }
    QJsonArray elements;
    for (int i = 0; i < ids.size(); ++i) {
        const QFileInfo info(paths.at(i));
        // Directories fail this test as well as missing paths. Id and path are read with the same
        // index, so a skipped file does not shift the others: with three files and the second
        // missing, the first and third keep their own ids.
        if (!info.isFile()) {
            qCWarning(commandChannelLog) << "文件不存在或不是有效文件:" << paths.at(i);
            continue;
        }
        // Only the last part of the path is sent, so "/a/b.png" becomes "b.png". The size goes
        // through double, which holds whole numbers exactly up to 2^53 bytes.
        elements.append(QJsonObject{{QStringLiteral("id"), ids.at(i)},
                                    {QStringLiteral("filename"), info.fileName()},
                                    {QStringLiteral("filesize"), double(info.size())},
                                    {QStringLiteral("md5"), QString()}});
    }
    if (elements.isEmpty()) {
        qCWarning(commandChannelLog) << "没有有效的文件可发送";
        return QJsonObject();
    }
    const QJsonObject message = makeNotice(
        QStringLiteral("sendelementfileinfo"),
        QJsonObject{{QStringLiteral("targetid"), targetId}, {QStringLiteral("elements"), elements}, {QStringLiteral("port"), double(port)}});
    qCDebug(commandChannelLog).noquote() << "生成的文件信息包:" << QJsonDocument(message).toJson();
    return message;
}
