// Editing programs and groups in the program management panel, and the notices of
// other clients' program edits.
#include "app/canvas/editing/zonecommandsink.h"
#include "app/common/lanstr.h"
#include "app/common/zvmenu.h"
#include "app/programs/fbaselistwidget.h"
#include "app/programs/groupbutton.h"
#include "app/programs/programlist.h"
#include "app/programs/programmanagementwidget.h"

#include "net/scencemessages.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvscence.h"

#include <QCursor>
#include <QKeyEvent>
#include <QListWidget>
#include <QUuid>
#include <QtDebug>

#include <set>

namespace {

// A set, because the naming loops probe one candidate after another. The project's group order is
// lost, so code that needs the first group or a neighbour asks the scheme itself.
std::set<std::wstring> groupNames(const ZvScheme &scheme)
{
    std::list<std::wstring> names;
    scheme.getScenceGroupNames(names);
    return {names.begin(), names.end()};
}

} // namespace

void programManagementWidget::keyPressEvent(QKeyEvent *event)
{
    // The base class gets the event first, and the ignore() at the end passes it on to the parent
    // even when a branch here has acted on it.
    QWidget::keyPressEvent(event);
    // The keypad flag is masked out because copy, cut and paste compare the modifiers for
    // equality: Ctrl+Shift+C does not copy. Delete and F2 act with any modifier.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Delete) {
        qDebug() << "Delete key pressed!";
        slot_DeleteScence();
    } else if (event->key() == Qt::Key_F2) {
        qDebug() << "Key_F2 key pressed!";
        slot_RenameScence();
    } else if (mods == Qt::ControlModifier && event->key() == Qt::Key_C) {
        qDebug() << "Ctrl+C pressed!";
        slot_CopyScence();
    } else if (mods == Qt::ControlModifier && event->key() == Qt::Key_X) {
        qDebug() << "Ctrl+X pressed!";
        slot_CutScence();
    } else if (mods == Qt::ControlModifier && event->key() == Qt::Key_V) {
        qDebug() << "Ctrl+V pressed!";
        slot_PasteScence();
    }
    event->ignore();
}

QString programManagementWidget::nextProgramName() const
{
    // Names are collected over every group, so a new name is unique in the whole project and not
    // just in its group. The loop takes the lowest free number: with "Program 1" and "Program 3"
    // in use, the result is "Program 2". Without a project the set stays empty and number 1 is
    // returned.
    std::set<QString> used;
    if (const auto scheme = m_scheme.lock())
        for (const ZvScenceGroup &group : scheme->getScenceGroups())
            for (const auto &program : group.scenes) used.insert(QString::fromStdWString(program->getName()));
    for (int n = 1;; ++n) {
        const QString name = lanStr("Program") + QStringLiteral(" %1").arg(n);
        if (!used.count(name)) return name;
    }
}

void programManagementWidget::on_pbtn_insert_clicked()
{
    const auto scheme = m_scheme.lock();
    if (!scheme) return;
    const std::set<std::wstring> names = groupNames(*scheme);
    QString name;
    for (int n = 1;; ++n) {
        name = lanStr("Program Group") + QString::number(n);
        if (!names.count(name.toStdWString())) break;
    }
    // The project gets the group first, since the button's program count and the page worked out
    // in showGroup are both read from it.
    scheme->addScenceGroup(name.toStdWString());
    addGroupButton(name);
    showGroup(name, true);
}

void programManagementWidget::createProgram()
{
    const auto scheme = m_scheme.lock();
    if (!scheme || !m_currentList) return;
    const QString name = nextProgramName();
    const auto program = scheme->newProgramFromCanvas(m_currentGroup.toStdWString(), name.toStdWString(), L"");
    // Tile and message wait until the project has the program: the group button counts the
    // project's programs, and other clients must not hear of one that was never made.
    if (!program) return;
    insertProgramTile(program, m_currentList, -1);
    sendAddScence(program->getGuid(), m_currentGroup, name);
}

void programManagementWidget::sendAddScence(const std::wstring &guid, const QString &groupName, const QString &programName)
{
    // Only local edits pass here. addProgram, which handles the same edit made by a peer, does not
    // send, so a notice is not answered with another one.
    m_sink->sendCommand(buildAddScenceMessage(guid, groupName.toStdWString(), programName.toStdWString()));
}

void programManagementWidget::slot_CopyScence()
{
    // Guids are kept, not programs: pastePrograms looks them up again in the remembered group, so
    // a program changed since is pasted as it is then, and one deleted meanwhile is passed over.
    // With nothing selected the clipboard ends up empty.
    m_clipboard.clear();
    if (m_currentList)
        for (QListWidgetItem *item : m_currentList->selectedItems())
            if (ProgramList *tile = m_currentList->tileAt(m_currentList->row(item)); tile && tile->program())
                m_clipboard << QString::fromStdWString(tile->program()->getGuid());
    m_clipboardGroup = m_currentGroup;
    m_clipboardIsCut = false;
}

void programManagementWidget::slot_CutScence()
{
    // Nothing is removed yet; the programs leave their group when they are pasted. The flag has to
    // be set after slot_CopyScence, which resets it.
    slot_CopyScence();
    m_clipboardIsCut = true;
}

void programManagementWidget::slot_PasteScence()
{
    pastePrograms(m_currentList ? m_currentList->currentRow() : -1);
}

// Pastes into the shown list, before the program at targetRow. Row 0, which holds no program, and
// -1 both give no target, and the tiles then go to the end.
void programManagementWidget::pastePrograms(int targetRow)
{
    const auto scheme = m_scheme.lock();
    if (!scheme || !m_currentList) {
        m_clipboard.clear();
        return;
    }
    if (!m_clipboard.isEmpty()) m_currentList->clearSelection();
    // The target is kept by its program: a cut from the same list moves the rows.
    ProgramList *targetTile = targetRow > 0 ? m_currentList->tileAt(targetRow) : nullptr;
    const std::shared_ptr<ZvScence> target = targetTile ? targetTile->program() : nullptr;
    int lastRow = -1;
    // The clipboard is emptied before the loop, so a copy or cut can be pasted once; a second
    // Ctrl+V finds nothing to do.
    const QStringList clipboard = m_clipboard;
    m_clipboard.clear();
    for (const QString &guid : clipboard) {
        std::shared_ptr<ZvScence> source;
        for (const auto &program : scheme->getScenceGroup(m_clipboardGroup.toStdWString()))
            if (program->getGuid() == guid.toStdWString()) source = program;
        if (!source) continue;
        QString name;
        if (m_clipboardIsCut) {
            const int row = findProgramItem(m_clipboardGroup, source);
            // A group whose list was never built has no row, and then the project is asked to drop
            // the program directly. The source pointer keeps the program alive between its removal
            // and pasteProgram.
            if (row < 0 || takeProgram(row, m_clipboardGroup).isEmpty()) scheme->removeProgram(source);
        } else {
            name = nextProgramName();
        }
        const auto pasted = scheme->pasteProgram(m_clipboardGroup.toStdWString(), source, m_currentGroup.toStdWString(),
                                                 target, name.toStdWString());
        if (!pasted) continue;
        sendAddScence(pasted->getGuid(), m_currentGroup, name);
        // Searched in each turn because every insertion pushes the target down: two copies pasted
        // before row 3 land in rows 3 and 4, and the target ends in row 5. A target that has left
        // the list gives -1, so the tile is appended.
        const int at = target ? findProgramItem(m_currentGroup, target) : -1;
        lastRow = insertProgramTile(pasted, m_currentList, at);
        m_currentList->item(lastRow)->setSelected(true);
    }
    if (lastRow >= 0) {
        // insertProgramTile numbers just the tile it adds; the tiles behind it carry their old
        // numbers until this call.
        updateScenceNumbers(m_currentList);
        m_currentList->scrollToItem(m_currentList->item(lastRow));
    }
}

// Removes a program from the project and its list together and returns its guid. The result is
// empty, and nothing is touched, when the group has no built list or the row no program; callers
// then fall back on the project. No message is sent here, so local edits and peers' notices can
// both use it.
QString programManagementWidget::takeProgram(int row, const QString &groupName)
{
    const QString group = groupName.isEmpty() ? m_currentGroup : groupName;
    FBaseListWidget *list = m_groupLists.value(group, nullptr);
    ProgramList *tile = list ? list->tileAt(row) : nullptr;
    if (!tile || !tile->program()) return QString();
    // Held here because the tile goes away with its row, while the guid is still needed for the
    // result.
    const std::shared_ptr<ZvScence> program = tile->program();
    if (const auto scheme = m_scheme.lock()) scheme->removeProgram(program);
    delete list->takeItem(row);
    updateScenceNumbers(list);
    refreshGroupButtonByName(group);
    return QString::fromStdWString(program->getGuid());
}

void programManagementWidget::slot_DeleteScence()
{
    if (!m_currentList) return;
    QList<int> rows;
    for (QListWidgetItem *item : m_currentList->selectedItems()) rows << m_currentList->row(item);
    std::list<std::wstring> removed;
    // From the bottom, so that the rows above keep their numbers while taking.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int row : rows) {
        const QString guid = takeProgram(row, m_currentGroup);
        // Rows are taken from the bottom, so pushing to the front restores the list order: rows 5,
        // 3 and 2 are reported as 2, 3, 5.
        if (!guid.isEmpty()) removed.push_front(guid.toStdWString());
    }
    if (!removed.empty()) m_sink->sendCommand(buildRemoveScenceMessage(removed, m_currentGroup.toStdWString()));
}

void programManagementWidget::slot_RenameScence()
{
    if (!m_currentList) return;
    // Works on the current row, not on the selection, so a single tile is renamed even when
    // several are selected.
    if (ProgramList *tile = m_currentList->tileAt(m_currentList->currentRow())) tile->startRename();
}

ZvMenu *programManagementWidget::buildGroupMenu(int row)
{
    auto *menu = new ZvMenu(this);
    QAction *remove = menu->addPaddedAction(lanStr("Delete"));
    remove->setIcon(QIcon(QStringLiteral(":/resource/Attribute/delete_16.png")));
    remove->setData(0);
    QAction *rename = menu->addPaddedAction(lanStr("Rename"));
    rename->setData(1);
    for (QAction *action : {remove, rename})
        connect(action, &QAction::triggered, this, [this, row, action] { slot_GroupMenu(row, action->data().toInt()); });
    return menu;
}

void programManagementWidget::on_listWidget_group_customContextMenuRequested(const QPoint &pos)
{
    QListWidgetItem *item = m_groupRow->itemAt(pos);
    if (!item) return;
    auto *button = qobject_cast<GroupButton *>(m_groupRow->itemWidget(item));
    if (!button) return;
    showGroup(button->groupName(), false);
    const int row = m_groupRow->row(item);
    // The first group stands at row 0 of every page, so this test is enough to leave it without a
    // menu.
    if (row == 0) return;
    ZvMenu *menu = buildGroupMenu(row);
    menu->exec(QCursor::pos());
    menu->deleteLater();
}

void programManagementWidget::slot_GroupMenu(int row, int code)
{
    QListWidgetItem *item = m_groupRow->item(row);
    auto *button = item ? qobject_cast<GroupButton *>(m_groupRow->itemWidget(item)) : nullptr;
    if (!button) return;
    if (code == 1) {
        button->startRename();
        return;
    }
    if (code != 0) return;
    const auto scheme = m_scheme.lock();
    if (!scheme) return;
    std::list<std::wstring> names;
    scheme->getScenceGroupNames(names);
    // Copied now, because taking the row further down destroys the button.
    const std::wstring name = button->groupName().toStdWString();
    // One group must remain, and the first group of the project cannot be deleted.
    if (names.size() < 2 || names.front() == name) return;
    auto it = std::find(names.begin(), names.end(), name);
    if (it == names.end()) return;
    auto next = std::next(it);
    // The group after the deleted one is shown next, or the one before it at the end: of A, B and
    // C, deleting B leads to C and deleting C leads to B.
    const std::wstring neighbour = next != names.end() ? *next : *std::prev(it);
    scheme->removeScenceGroup(name);
    delete m_groupRow->takeItem(row);
    dropList(QString::fromStdWString(name));
    if (m_currentGroup == QString::fromStdWString(name)) m_currentGroup.clear();
    showGroup(QString::fromStdWString(neighbour), true);
}

void programManagementWidget::slot_RenameGroup(const QString &oldName, const QString &newName, GroupButton *button)
{
    const auto scheme = m_scheme.lock();
    if (!scheme || !button) return;
    const std::set<std::wstring> names = groupNames(*scheme);
    QString candidate = newName;
    // A taken name gets the first free suffix: with "Hall" and "Hall_1" in the project, renaming
    // another group to "Hall" gives "Hall_2".
    for (int n = 1; names.count(candidate.toStdWString()); ++n) candidate = newName + QStringLiteral("_%1").arg(n);
    button->setGroupName(candidate);
    scheme->renameScenceGroup(oldName.toStdWString(), candidate.toStdWString());
    // The built list moves to the new key. Left under the old one it would not be found, and
    // showGroup would build a second list for the same group.
    if (FBaseListWidget *list = m_groupLists.take(oldName)) m_groupLists.insert(candidate, list);
    m_currentGroup = candidate;
    // The label is refreshed once the project knows the new name, because the count is looked up
    // under it.
    for (int row = 0; row < m_groupRow->count(); ++row)
        if (m_groupRow->itemWidget(m_groupRow->item(row)) == button) refreshGroupButton(row, button, candidate);
}

// ---- Notices of other clients ----

QString programManagementWidget::addProgram(const std::wstring &groupName, const std::wstring &guid)
{
    const auto scheme = m_scheme.lock();
    if (!scheme) return QString();
    // The guid names a thumbnail file and is the program's identity: a peer's must be a
    // proper, unused one.
    const QUuid uuid = QUuid::fromString(QString::fromStdWString(guid));
    // fromString accepts more spellings than one, so the text is compared with the plain form as
    // well: a guid in braces parses but is refused, while one in capitals passes because of
    // toLower().
    if (uuid.isNull() || uuid.toString(QUuid::WithoutBraces) != QString::fromStdWString(guid).toLower() ||
        scheme->findScence(guid)) {
        qWarning() << "A program with an unusable guid was refused:" << QString::fromStdWString(guid);
        return QString();
    }
    const QString name = nextProgramName();
    const auto program = scheme->newProgramFromCanvas(groupName, name.toStdWString(), guid);
    if (!program) return QString();
    // A list that was never built needs no tile: showGroup fills it from the project when the
    // group is first shown.
    if (FBaseListWidget *list = m_groupLists.value(QString::fromStdWString(groupName), nullptr)) {
        insertProgramTile(program, list, -1);
        // insertProgramTile refreshes the button of the current group, which need not be this one.
        refreshGroupButtonByName(QString::fromStdWString(groupName));
    }
    return name;
}

void programManagementWidget::removePrograms(const std::set<std::wstring> &guids, const QString &groupName)
{
    const auto scheme = m_scheme.lock();
    if (!scheme) return;
    FBaseListWidget *list = m_groupLists.value(groupName, nullptr);
    for (const auto &program : scheme->getScenceGroup(groupName.toStdWString())) {
        if (!guids.count(program->getGuid())) continue;
        const int row = list ? findProgramItem(groupName, program) : -1;
        // The project follows even when the group's list was never built.
        if (row < 0 || takeProgram(row, groupName).isEmpty()) scheme->removeProgram(program);
    }
    // Needed for programs removed without a row, where takeProgram did not refresh the button.
    refreshGroupButtonByName(groupName);
}

void programManagementWidget::renameProgram(const QString &guid, const QString &newName)
{
    if (!selectProgram(guid) || !m_currentList) return;
    if (ProgramList *tile = m_currentList->tileAt(m_currentList->currentRow())) tile->setScenceName(newName);
}

void programManagementWidget::movePrograms(const std::wstring &groupName, const std::wstring &targetGuid,
                                           const std::vector<std::wstring> &guids)
{
    if (FBaseListWidget *list = m_groupLists.value(QString::fromStdWString(groupName), nullptr)) {
        list->moveProgramsByGuid(targetGuid, guids);
        updateScenceNumbers(list);
        return;
    }
    const auto scheme = m_scheme.lock();
    if (!scheme) return;
    std::shared_ptr<ZvScence> target;
    std::vector<std::shared_ptr<ZvScence>> moved;
    // The moved programs are gathered in the project's order, so the order of guids has no effect
    // on this path.
    for (const auto &program : scheme->getScenceGroup(groupName)) {
        if (!targetGuid.empty() && program->getGuid() == targetGuid && !target) target = program;
        if (std::find(guids.begin(), guids.end(), program->getGuid()) != guids.end()) moved.push_back(program);
    }
    for (auto it = moved.rbegin(); it != moved.rend(); ++it)
        if (*it != target) scheme->moveProgram(*it, target);
}

void programManagementWidget::updateProgram(const QString &guid)
{
    // The notice's handler has stored the canvas into the program already; sending
    // "updatescence" again would echo the peer's own update back to it.
    if (!selectProgram(guid) || !m_currentList) return;
    // selectProgram returns true even when the program has no tile in the list. The guid check
    // then keeps another program's tile from being refreshed.
    ProgramList *tile = m_currentList->tileAt(m_currentList->currentRow());
    if (!tile || !tile->program() || tile->program()->getGuid() != guid.toStdWString()) return;
    tile->reloadThumbnail();
    tile->updateVolumeIcon();
}
