#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>

class ZvElement;
class ZvFolderElement;
class ZvCollectionElement;

// What the command channel asks of the user interface: the lock screen, the output
// windows, the program editor's volume, the program tiles and the media library's trees.
// The shell installs its panels here; until it does, nothing visible happens: the lock
// screen and the outputs stay as they are, while programs, their names and order and the
// project volume still change in the open project. GUI thread only.
class ZvCommandPanels
{
public:
    virtual ~ZvCommandPanels();

    static ZvCommandPanels &instance();
    // Null restores the stand-in that does nothing.
    static void install(std::shared_ptr<ZvCommandPanels> panels);

    virtual void showLockScreen();
    virtual void hideLockScreen();
    // The server refused the password this program sent to take the control back.
    virtual void refuseUnlock();

    virtual bool isOutputOpen() const;
    // fromPeer: the request came over the channel, so nothing is sent back.
    virtual void openOutputPort(bool fromPeer);
    virtual void closeOutputPort(bool fromPeer);
    // The render loop of the canvas of that type stops while a program is put on it.
    virtual void stopDrawWindow(int canvasType);
    virtual void startDrawWindow(int canvasType);
    // Hands the text of a received project to the loader; false when it did not load.
    virtual bool loadReceivedProject(const QString &projectText);

    virtual void applySceneVolume(int volume, bool mute, bool fromPeer);

    // Program tiles. addProgram returns the new program's name (empty: none was made).
    virtual QString addProgram(const QString &groupName, const QString &guid);
    virtual void updateProgram(const QString &guid);
    virtual void removePrograms(const QStringList &guids, const QString &groupName);
    virtual void renameProgram(const QString &guid, const QString &name);
    virtual void movePrograms(const QString &groupName, const QString &targetGuid, const QStringList &guids);
    // The picture of a program's tile; null without one.
    virtual QImage programPicture(const QString &guid);

    // Rows of the media library's trees.
    virtual void addMaterialItem(const std::shared_ptr<ZvElement> &element,
                                 const std::shared_ptr<ZvFolderElement> &parent);
    virtual void removeMaterialItems(const QString &folderGuid, const QStringList &guids);
    virtual void removeCollectionItems(const QString &folderGuid, const QStringList &guids);
    virtual void addCollectionItem(const std::shared_ptr<ZvCollectionElement> &collection);
};
