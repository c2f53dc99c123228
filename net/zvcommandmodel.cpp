#include "zvcommandmodel.h"

#include <QtDebug>

std::atomic<bool> unlockAllowed{true};

ZvCommandModel::~ZvCommandModel() = default;

bool ZvCommandModel::hasOpenProject() const
{
    return false;
}

void ZvCommandModel::showLockScreen()
{
    qInfo() << "Lock screen requested; no user interface to lock";
}

QJsonObject ZvCommandModel::projectDataMessage()
{
    return QJsonObject{{QStringLiteral("method"), QStringLiteral("projectData")}, {QStringLiteral("params"), QString()}};
}

QJsonArray ZvCommandModel::programZones(const QString &)
{
    return QJsonArray();
}

bool ZvCommandModel::applyZoneAction(const QJsonObject &)
{
    return false;
}

std::optional<QJsonObject> ZvCommandModel::applyZoneBaseAttrPad(const QJsonObject &)
{
    return std::nullopt;
}

std::map<QString, QStringList> ZvCommandModel::deleteLibraryItems(const QList<QPair<QString, QStringList>> &requests)
{
    std::map<QString, QStringList> removed;
    for (const auto &request : requests) removed[request.first];
    return removed;
}

void ZvCommandModel::sendProgramPicture(const QString &, const QString &) {}

QJsonObject ZvCommandModel::announcedElementsNotify(const QString &, const QStringList &)
{
    return QJsonObject();
}

void ZvCommandModel::receiveAnnouncedFiles(const QHostAddress &peer, quint16 port, const QString &,
                                           const QList<ReceiveFileEntry> &entries)
{
    qWarning() << "No file receiver: announced files from" << peer.toString() << "port" << port << "not fetched ("
               << entries.size() << "files)";
}
