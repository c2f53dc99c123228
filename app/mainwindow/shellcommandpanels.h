#pragma once

#include "app/programs/programnoticepanels.h"

class MainWindow;

// What the command channel asks of the main window: the lock screen, the outputs, the
// canvases, received projects and the media library's rows; the program panels' part
// comes from the base. GUI thread only.
class ShellCommandPanels : public ProgramNoticePanels
{
public:
    explicit ShellCommandPanels(MainWindow *window);

    void showLockScreen() override;
    void hideLockScreen() override;
    void refuseUnlock() override;
    bool isOutputOpen() const override;
    void openOutputPort(bool fromPeer) override;
    void closeOutputPort(bool fromPeer) override;
    void stopDrawWindow(int canvasType) override;
    void startDrawWindow(int canvasType) override;
    bool loadReceivedProject(const QString &projectText) override;
    void addMaterialItem(const std::shared_ptr<ZvElement> &element,
                         const std::shared_ptr<ZvFolderElement> &parent) override;
    void removeMaterialItems(const QString &folderGuid, const QStringList &guids) override;
    void removeCollectionItems(const QString &folderGuid, const QStringList &guids) override;
    void addCollectionItem(const std::shared_ptr<ZvCollectionElement> &collection) override;

private:
    MainWindow *window;
};
