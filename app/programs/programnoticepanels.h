#pragma once

#include "net/zvcommandpanels.h"

#include <QPointer>

#include <functional>

class programEditorWidget;
class programManagementWidget;

// The command channel's way into the program panels: other clients' program edits
// reach the program management panel, the project volume the program editor, and a
// program another client put on a canvas shows on its tile. Without the panels the
// project still follows (the base class). GUI thread only.
class ProgramNoticePanels : public ZvCommandPanels
{
public:
    ProgramNoticePanels(std::function<programEditorWidget *()> editor,
                        std::function<programManagementWidget *()> management);

    // After a program was put on that canvas: the tiles show where programs play.
    void startDrawWindow(int canvasType) override;
    void applySceneVolume(int volume, bool mute, bool fromPeer) override;
    QString addProgram(const QString &groupName, const QString &guid) override;
    void updateProgram(const QString &guid) override;
    void removePrograms(const QStringList &guids, const QString &groupName) override;
    void renameProgram(const QString &guid, const QString &name) override;
    void movePrograms(const QString &groupName, const QString &targetGuid, const QStringList &guids) override;
    QImage programPicture(const QString &guid) override;

private:
    std::function<programEditorWidget *()> m_editor;
    std::function<programManagementWidget *()> m_management;
};
