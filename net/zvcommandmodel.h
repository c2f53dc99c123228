#pragma once

#include "receivefileentry.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <map>
#include <vector>
#include <optional>

// Cleared while a controller copies the project ("syncprojectnew"); the lock screen
// refuses to unlock while it is clear.
extern std::atomic<bool> unlockAllowed;

// Everything the command server's handlers need of the open project, the media library,
// the file receiver and the user interface, in one place. It works on the current
// project (getCurScheme), the media library and the play lists, and reaches the user
// interface through ZvCommandPanels. Tests install a subclass. GUI thread only.
class ZvElement;
class ZvTcpFileReceiver;

class ZvCommandModel
{
public:
    ZvCommandModel();
    virtual ~ZvCommandModel();

    // "login" answers "-3" first while no project is open.
    virtual bool hasOpenProject() const;
    // "applycontroll" by a client with the lock-screen credentials.
    virtual void showLockScreen();
    // The "projectData" answer to "syncproject" and "syncprojectnew".
    virtual QJsonObject projectDataMessage();
    // The "zones" of "scenceactionnotify": the zones of the program with that guid.
    virtual QJsonArray programZones(const QString &programGuid);
    // A remote "zoneaction": selects, plays, pauses or stops the zone. False when the
    // canvas holds no such zone (then nothing is relayed).
    virtual bool applyZoneAction(const QJsonObject &params);
    // A remote "changezonebaseattrpad": changes the zone and returns the notice params
    // ("id", "type", "angle", "rect"); nothing when the zone does not exist.
    virtual std::optional<QJsonObject> applyZoneBaseAttrPad(const QJsonObject &params);
    // A remote "deleteelement": removes the library elements and play lists that are not
    // in use and lists, per folder, the guids really removed.
    virtual std::map<QString, QStringList> deleteLibraryItems(const QList<QPair<QString, QStringList>> &requests);
    // The picture step of "addscence" and "updatescence" from the program's own client:
    // sends "scencechange" with the program tile's picture. An empty name means: look
    // the program up (and send nothing when it does not exist).
    virtual void sendProgramPicture(const QString &programGuid, const QString &programName);
    // The program's own announcement of library elements: "addelementnotify" for those
    // of the ids that the library holds, or an empty object.
    virtual QJsonObject announcedElementsNotify(const QString &targetId, const QStringList &ids);
    // A controller's announcement: fetch the files from peer:port and import them into
    // the folder, then notify every client.
    virtual void receiveAnnouncedFiles(const QHostAddress &peer, quint16 port, const QString &targetId,
                                       const QList<ReceiveFileEntry> &entries);
    // The received files become library elements under the announced ids, in the target
    // folder (the top level when it names no folder); every client hears of them. Files
    // whose id is taken or whose type no element kind takes are skipped with a log line.
    std::vector<std::shared_ptr<ZvElement>> importReceivedFiles(const QString &targetId,
                                                                const QList<ReceiveFileEntry> &files);
    // The running transfer, if any (one at a time; a new announcement replaces it).
    ZvTcpFileReceiver *fileReceiver() const { return m_fileReceiver.get(); }

private:
    std::shared_ptr<ZvTcpFileReceiver> m_fileReceiver;
};
