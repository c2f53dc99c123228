/*
 * Hands program notices to the panels that show them, converting Qt strings and lists to the
 * standard types the management panel takes. Both panels are looked up through the stored
 * functions on each call, so one that appears or goes away later is noticed without telling this
 * object. Edits that find no panel go to the base class, except in updateProgram, which then does
 * nothing.
 */
#include "app/programs/programnoticepanels.h"

#include "app/programeditor/programeditorwidget.h"
#include "app/programs/programmanagementwidget.h"

#include <set>

ProgramNoticePanels::ProgramNoticePanels(std::function<programEditorWidget *()> editor,
                                         std::function<programManagementWidget *()> management)
    : m_editor(std::move(editor)), m_management(std::move(management))
{
}

void ProgramNoticePanels::startDrawWindow(int)
{
    // The function is tested before it is called because an empty std::function throws
    // std::bad_function_call; an unset one thus counts the same as a missing panel.
    if (programManagementWidget *panel = m_management ? m_management() : nullptr) panel->refreshPlayMarks();
}

void ProgramNoticePanels::applySceneVolume(int volume, bool mute, bool fromPeer)
{
    if (programEditorWidget *editor = m_editor ? m_editor() : nullptr)
        editor->applySceneVolume(volume, mute, fromPeer);
    else
        ZvCommandPanels::applySceneVolume(volume, mute, fromPeer);
}

QString ProgramNoticePanels::addProgram(const QString &groupName, const QString &guid)
{
    if (programManagementWidget *panel = m_management ? m_management() : nullptr)
        return panel->addProgram(groupName.toStdWString(), guid.toStdWString());
    return ZvCommandPanels::addProgram(groupName, guid);
}

void ProgramNoticePanels::updateProgram(const QString &guid)
{
    if (programManagementWidget *panel = m_management ? m_management() : nullptr) panel->updateProgram(guid);
}

void ProgramNoticePanels::removePrograms(const QStringList &guids, const QString &groupName)
{
    programManagementWidget *panel = m_management ? m_management() : nullptr;
    if (!panel) {
        ZvCommandPanels::removePrograms(guids, groupName);
        return;
    }
    // A set drops repeats and the incoming order: b, a, b reaches the panel as a, b.
    std::set<std::wstring> set;
    for (const QString &guid : guids) set.insert(guid.toStdWString());
    panel->removePrograms(set, groupName);
}

void ProgramNoticePanels::renameProgram(const QString &guid, const QString &name)
{
    if (programManagementWidget *panel = m_management ? m_management() : nullptr)
        panel->renameProgram(guid, name);
    else
        ZvCommandPanels::renameProgram(guid, name);
}

void ProgramNoticePanels::movePrograms(const QString &groupName, const QString &targetGuid, const QStringList &guids)
{
    programManagementWidget *panel = m_management ? m_management() : nullptr;
    if (!panel) {
        ZvCommandPanels::movePrograms(groupName, targetGuid, guids);
        return;
    }
    // Unlike a removal, a move passes the guids on in the order they came, repeats included.
    std::vector<std::wstring> list;
    for (const QString &guid : guids) list.push_back(guid.toStdWString());
    panel->movePrograms(groupName.toStdWString(), targetGuid.toStdWString(), list);
}

QImage ProgramNoticePanels::programPicture(const QString &guid)
{
    programManagementWidget *panel = m_management ? m_management() : nullptr;
    // Without a panel the caller gets a null image; the base class is not asked.
    return panel ? panel->programImage(guid) : QImage();
}
