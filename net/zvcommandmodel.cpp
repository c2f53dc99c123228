/*
 * Carries out commands on the open project, the media library and the play lists. Zone actions
 * look the zone up first and change it in place; deletions go through the library and the play
 * list registry and then take the rows out of the panels. A file announcement starts a receiver
 * whose finish signal leads into the import, which fills the library and the panels and ends with
 * one broadcast. The receiver is the only state a model object keeps.
 */
#include "zvcommandmodel.h"

#include "commandlog.h"
#include "elementmessages.h"
#include "projectmessages.h"
#include "scencemessages.h"
#include "wirevalues.h"
#include "zonelookup.h"
#include "zonemessages.h"
#include "zvcommandclient.h"
#include "zvcommandpanels.h"
#include "zvcommandserver.h"
#include "zvtcpfilereceiver.h"

#include "zvrender/element/collectionregistry.h"
#include "zvrender/element/elementfactory.h"
#include "zvrender/element/zvfolderelement.h"
#include "zvrender/foundation/guid.h"
#include "zvrender/element/zvelementmanager.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvzone.h"

#include <QtDebug>

std::atomic<bool> unlockAllowed{true};

ZvCommandModel::ZvCommandModel() = default;

ZvCommandModel::~ZvCommandModel() = default;

bool ZvCommandModel::hasOpenProject() const
{
    return getCurScheme() != nullptr;
}

void ZvCommandModel::showLockScreen()
{
    ZvCommandPanels::instance().showLockScreen();
}

QJsonObject ZvCommandModel::projectDataMessage()
{
    return buildProjectDataMessage();
}

QJsonArray ZvCommandModel::programZones(const QString &programGuid)
{
    return programZonesJson(programGuid);
}

bool ZvCommandModel::applyZoneAction(const QJsonObject &params)
{
    const int type = wireInt(params.value(QStringLiteral("type")));
    const std::shared_ptr<ZvZone> zone = findZoneById(params.value(QStringLiteral("id")).toString(), type);
    if (!zone) return false;
    const int index = wireInt(params.value(QStringLiteral("index")));
    switch (wireInt(params.value(QStringLiteral("action")))) {
    case 0:
        // Selection belongs to the scene, not the zone; without a scene for the canvas type
        // nothing is selected, yet the call still returns true.
        if (const std::shared_ptr<ZvScence> scene = sceneOfCanvasType(type)) scene->setSelectedZone(zone);
        break;
    case 1: zone->postPlayEvent(index); break;
    case 2: zone->postPauseEvent(); break;
    case 3: zone->postStopEvent(true, true); break;
    // An unknown action changes nothing and still returns true, since the result only tells
    // whether the zone was found.
    default: break;
    }
    return true;
}

std::optional<QJsonObject> ZvCommandModel::applyZoneBaseAttrPad(const QJsonObject &params)
{
    const std::shared_ptr<ZvZone> zone =
        findZoneById(params.value(QStringLiteral("id")).toString(), wireInt(params.value(QStringLiteral("type"))));
    if (!zone) return std::nullopt;
    switch (wireInt(params.value(QStringLiteral("action")))) {
    case 0: zone->setAngle(wireInt(params.value(QStringLiteral("angle")))); break;
    case 1: {
        // Negative sizes from a peer would wrap to huge ones.
        zone->setWidth(uint32_t(std::max(0, wireInt(params.value(QStringLiteral("width"))))));
        // A height of -5 becomes 0; cast directly it would turn into 4294967291.
        zone->setHeight(uint32_t(std::max(0, wireInt(params.value(QStringLiteral("height"))))));
        break;
    }
    case 2:
        zone->setX(wireInt(params.value(QStringLiteral("posx"))));
        zone->setY(wireInt(params.value(QStringLiteral("posy"))));
        break;
    default: break;
    }
    // Built after the change, so the notice describes the zone as it now is. An unknown action
    // also ends here and reports the unchanged zone.
    return buildChangeZoneBaseAttrPadNotify(zone);
}

// Tries each requested guid in two passes, first as a library element and then as a play list,
// because the request does not say which it is. A call that returns 0 counts as a removal; other
// guids stay out of the result.
std::map<QString, QStringList> ZvCommandModel::deleteLibraryItems(const QList<QPair<QString, QStringList>> &requests)
{
    std::map<QString, QStringList> removed;
    ZvElementManager &library = ZvElementManager::GetInstance();
    for (const auto &request : requests) {
        // Creates the entry even when nothing below is removed, so the result names each requested
        // folder, possibly with an empty list. Two requests for one folder share an entry.
        QStringList &entry = removed[request.first];
        for (const QString &guid : request.second)
            if (library.removeLibraryElements(guid.toStdWString()) == 0) entry << guid;
    }
    // Runs before the play list pass adds to the same map, so this call hands over library guids
    // only.
    for (const auto &entry : removed) ZvCommandPanels::instance().removeMaterialItems(entry.first, entry.second);
    std::map<QString, QStringList> playlists;
    CollectionRegistry &registry = CollectionRegistry::instance();
    for (const auto &request : requests)
        for (const QString &guid : request.second)
            if (registry.removeByGuid(guid.toStdWString()) == 0) {
                // The result takes both kinds, while the second map holds just the play lists for
                // the panel call below.
                removed[request.first] << guid;
                playlists[request.first] << guid;
            }
    for (const auto &entry : playlists) ZvCommandPanels::instance().removeCollectionItems(entry.first, entry.second);
    return removed;
}

void ZvCommandModel::sendProgramPicture(const QString &programGuid, const QString &programName)
{
    QString name = programName;
    if (name.isEmpty()) {
        const std::shared_ptr<ZvScheme> scheme = getCurScheme();
        const std::shared_ptr<ZvScence> program = scheme ? scheme->findScence(programGuid.toStdWString()) : nullptr;
        if (!program) return;
        name = QString::fromStdWString(program->getName());
    }
    ZvCommandClient::instance()->sendCommand(buildScenceChangeMessage(programGuid.toStdWString(), name));
}

QJsonObject ZvCommandModel::announcedElementsNotify(const QString &targetId, const QStringList &ids)
{
    ZvElementManager &library = ZvElementManager::GetInstance();
    std::vector<std::shared_ptr<ZvElement>> found;
    for (const QString &id : ids)
        if (auto element = library.findElementByGuid(library.m_Collections, id.toStdWString())) found.push_back(element);
    if (found.empty()) return QJsonObject();
    return buildAddElementNotify(targetId, found);
}

void ZvCommandModel::receiveAnnouncedFiles(const QHostAddress &peer, quint16 port, const QString &targetId,
                                           const QList<ReceiveFileEntry> &entries)
{
    // The earlier transfer goes with its receiver; its files are not imported.
    m_fileReceiver = std::make_shared<ZvTcpFileReceiver>();
    // The slot holds a plain pointer: a shared one, stored in the receiver's own connection, would
    // keep the receiver alive for good.
    ZvTcpFileReceiver *receiver = m_fileReceiver.get();
    QObject::connect(receiver, &ZvTcpFileReceiver::transferFinished, receiver, [this, receiver, targetId] {
        if (!importReceivedFiles(targetId, receiver->storedFiles()).empty()) receiver->stopTransfer();
    }, Qt::DirectConnection);
    // A peer in IPv4-mapped IPv6 form is turned into plain IPv4 before it becomes text; a real
    // IPv6 peer keeps its address.
    QHostAddress address = peer;
    bool mapped = false;
    const quint32 v4 = peer.toIPv4Address(&mapped);
    if (mapped) address = QHostAddress(v4);
    receiver->startReceive(address.toString(), port, entries);
}

std::vector<std::shared_ptr<ZvElement>> ZvCommandModel::importReceivedFiles(const QString &targetId,
                                                                            const QList<ReceiveFileEntry> &files)
{
    ZvElementManager &library = ZvElementManager::GetInstance();
    const auto parent =
        std::dynamic_pointer_cast<ZvFolderElement>(library.findElementByGuid(library.m_Collections, targetId.toStdWString()));
    std::vector<std::shared_ptr<ZvElement>> made;
    for (const ReceiveFileEntry &file : files) {
        const std::wstring id = file.id.toStdWString();
        // A guid that is taken would make two elements one.
        if (!isGuidText(id) || library.findElementByGuid(library.m_Collections, id) ||
            CollectionRegistry::instance().findByGuid(id)) {
            qCWarning(commandChannelLog) << "Received file" << file.fileName << "not imported: the id" << file.id
                       << "is not a free guid";
            continue;
        }
        std::shared_ptr<ZvElement> element;
        // A std::exception leaves element null, so the check below skips this file and the rest of
        // the batch goes on.
        try {
            element = GetImageInfomation(file.savePath.toStdWString());
        } catch (const std::exception &e) {
            qCWarning(commandChannelLog) << "Received file" << file.fileName << "not imported:" << e.what();
        }
        if (!element) {
            qCWarning(commandChannelLog) << "Received file" << file.fileName << "not imported: no element kind takes it";
            continue;
        }
        // Set before the element is added, so the library receives it with the announced id that
        // was just checked.
        element->setGuid(id);
        if (library.addLibraryElement(element, parent) != 0) continue;
        // A document's thumbnail runs the office converter, for minutes at worst: its
        // library row does that on a thumbnail worker, never here on the GUI thread.
        if (!element->isDocument()) element->makeThumbnail();
        ZvCommandPanels::instance().addMaterialItem(element, parent);
        made.push_back(element);
    }
    // One notice covers the whole batch, and none goes out when nothing was imported.
    if (!made.empty()) ZvCommandServer::instance()->broadcast(buildAddElementNotify(targetId, made), QString());
    return made;
}
