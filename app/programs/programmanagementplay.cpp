// Playing programs from the program management panel, their play marks, and the
// context menus of the program list.
#include "app/canvas/editing/zonecommandsink.h"
#include "app/common/lanstr.h"
#include "app/common/zvmenu.h"
#include "app/programs/fbaselistwidget.h"
#include "app/programs/nullprogramlist.h"
#include "app/programs/programlist.h"
#include "app/programs/programmanagementwidget.h"

#include "net/scencemessages.h"
#include "zvrender/element/zvelement.h"
#include "zvrender/foundation/canvasselectors.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvzone.h"

#include <QCursor>
#include <QLabel>
#include <QListWidget>
#include <QtDebug>

void programManagementWidget::slot_PlayProgram(ProgramList *tile)
{
    const auto scheme = m_scheme.lock();
    if (!scheme || !tile || !tile->program() || !m_currentList) return;
    // Program tiles start at row 1. A tile played through its button need not be the current one,
    // so it is made current here; a tile that is not in the shown list changes nothing.
    for (int row = 1; row < m_currentList->count(); ++row)
        if (m_currentList->tileAt(row) == tile) m_currentList->setCurrentRow(row);
    const std::shared_ptr<ZvScence> program = tile->program();
    // Read once, so that both signals, playProgram and the message name the same canvas.
    // playProgram runs between the stop and the start signal, and the command goes out after the
    // local switch.
    const int canvas = currentCanvasType();
    emit emitStopDraw(canvas);
    scheme->playProgram(program, canvas);
    emit emitStartDraw(canvas);
    m_sink->sendCommand(buildScenceActionMessage(program->getGuid(), canvas, 1));
    scheme->setCurrentProgram(program);
    tile->updateNumberStyle();
    // Comes after playProgram because it compares the tiles with what the canvases hold now; this
    // also takes the mark off the program that was replaced.
    refreshPlayMarks();
}

int programManagementWidget::programPlayState(const std::shared_ptr<ZvScence> &program) const
{
    const auto scheme = m_scheme.lock();
    if (!scheme || !program) return 0;
    // The canvas contents are matched by their source guid, not by pointer. The real-time canvas
    // is asked first, so a program on both canvases gets state 1.
    const std::wstring guid = program->getGuid();
    if (scheme->getRealScence()->getSourceGuid() == guid) return 1;
    if (scheme->getPreScence()->getSourceGuid() == guid) return 2;
    return 0;
}

void programManagementWidget::refreshPlayMarks()
{
    // Every built list is walked, since the program that has just lost its canvas may belong to a
    // group that is not shown.
    for (FBaseListWidget *list : m_groupLists) {
        if (!list) continue;
        for (int row = 1; row < list->count(); ++row) {
            ProgramList *tile = list->tileAt(row);
            if (!tile) continue;
            const int state = programPlayState(tile->program());
            // A tile is left alone when its state is unchanged and its static name is visible
            // exactly in state 0. isVisible() is false for the tiles of a hidden list, so those in
            // state 0 are applied again on each call.
            if (state == tile->playState && (state == 0) == tile->nameLabel()->isVisible()) continue;
            tile->playState = state;
            tile->applyPlayState();
            tile->updateNumberStyle();
        }
    }
}

void programManagementWidget::on_listWidget_program_customContextMenuRequested(const QPoint &pos)
{
    qDebug() << "on_listWidget_program_customContextMenuRequested";
    if (!m_currentList || m_currentList->count() == 0) return;
    QListWidgetItem *item = m_currentList->itemAt(pos);
    ZvMenu *menu = nullptr;
    // Three cases: blank space offers pasting at the end, a program tile its full menu, and the
    // tile in row 0 just the zoom level and the clearing of marks.
    if (!item) {
        menu = buildEmptySpaceMenu();
    } else if (auto *tile = qobject_cast<ProgramList *>(m_currentList->itemWidget(item))) {
        // slot_ProgramMenu and slot_SetZoneSettings find their tile by the current row, so the
        // clicked one has to be current before the menu opens.
        m_currentList->setCurrentItem(item);
        menu = buildProgramMenu(tile);
    } else if (qobject_cast<NullProgramList *>(m_currentList->itemWidget(item))) {
        menu = buildEmptyTileMenu();
    }
    if (!menu) return;
    // exec() runs an event loop until the menu closes. Each right click builds a new menu as a
    // child of the panel, so without deleteLater they would pile up until the panel goes.
    menu->exec(QCursor::pos());
    menu->deleteLater();
}

ZvMenu *programManagementWidget::buildEmptySpaceMenu()
{
    auto *menu = new ZvMenu(this);
    QAction *paste = menu->addPaddedAction(lanStr("Paste"));
    // The data values 0 and 2 are the codes read in slot_NullProgramMenu; buildEmptyTileMenu uses
    // the same 2.
    paste->setData(0);
    // Judged when the menu is built. A paste empties the clipboard, so the entry stays grey until
    // the next copy or cut.
    paste->setEnabled(!m_clipboard.isEmpty());
    connect(paste, &QAction::triggered, this, &programManagementWidget::slot_NullProgramMenu);
    menu->addSeparator();
    menu->addMenuEntry(createZoomLevelMenu(menu));
    QAction *clear = menu->addPaddedAction(lanStr("Clear UsageMarkers"));
    clear->setData(2);
    connect(clear, &QAction::triggered, this, &programManagementWidget::slot_NullProgramMenu);
    return menu;
}

ZvMenu *programManagementWidget::buildEmptyTileMenu()
{
    auto *menu = new ZvMenu(this);
    menu->addMenuEntry(createZoomLevelMenu(menu));
    menu->addSeparator();
    QAction *clear = menu->addPaddedAction(lanStr("Clear UsageMarkers"));
    clear->setData(2);
    connect(clear, &QAction::triggered, this, &programManagementWidget::slot_NullProgramMenu);
    return menu;
}

ZvMenu *programManagementWidget::buildProgramMenu(ProgramList *tile)
{
    const auto scheme = m_scheme.lock();
    const std::shared_ptr<ZvScence> program = tile ? tile->program() : nullptr;
    // Opening the menu already makes this program the project's current one, before an entry is
    // chosen.
    if (scheme && program) scheme->setCurrentProgram(program);
    auto *menu = new ZvMenu(this);
    struct Entry
    {
        // The text is the key for lanStr. The shortcut is read for the head entries alone, which
        // is why the others pass nullptr.
        const char *text;
        const char *shortcut;
        int data;
    };
    const Entry head[] = {{"Delete", "Delete", 0}, {"Rename", "F2", 1}, {"Cut", "Ctrl+X", 2},
                          {"Copy", "Ctrl+C", 3},   {"Paste", "Ctrl+V", 4}};
    for (const Entry &e : head) {
        QAction *action = menu->addPaddedAction(lanStr(e.text));
        action->setShortcut(QKeySequence(QString::fromLatin1(e.shortcut)));
        // This number is what slot_ProgramMenu switches on, so the two places must change
        // together. Delete bypasses the switch and goes to slot_DeleteScence, which takes all
        // selected tiles.
        action->setData(e.data);
        if (e.data == 0) {
            action->setIcon(QIcon(QStringLiteral(":/resource/Attribute/delete_16.png")));
            connect(action, &QAction::triggered, this, &programManagementWidget::slot_DeleteScence);
        } else {
            connect(action, &QAction::triggered, this, &programManagementWidget::slot_ProgramMenu);
        }
        if (e.data == 4) action->setEnabled(!m_clipboard.isEmpty());
    }
    menu->addSeparator();
    const Entry middle[] = {{"Update Program", nullptr, 5}, {"Call Programplay", nullptr, 6},
                            {"Call Programplause", nullptr, 7}, {"UnifiedSettings", nullptr, 8}};
    for (const Entry &e : middle) {
        QAction *action = menu->addPaddedAction(lanStr(e.text));
        action->setData(e.data);
        connect(action, &QAction::triggered, this, &programManagementWidget::slot_ProgramMenu);
    }
    ZvMenu *files = menu->addSubMenu(lanStr("FileList"));
    files->setObjectName(QStringLiteral("fileListMenu"));
    if (program) {
        // Position of the zone in the draw list, by which slot_SetZoneSettings finds it again. It
        // has to go up for every zone, also for one without an element.
        int z = 0;
        const auto groups = scheme ? scheme->getScenceGroups() : std::list<ZvScenceGroup>();
        for (const auto &zone : program->getDrawList()) {
            const std::shared_ptr<ZvElement> element = zone->getElement();
            ZvMenu *sub = files->addSubMenu(element ? QString::fromStdWString(element->getName()) : QString());
            auto add = [&](const char *text, int i, bool checkable, bool checked, bool enabled) {
                QAction *action = checkable ? sub->addCheckableAction(lanStr(text), checked)
                                            : sub->addPaddedAction(lanStr(text));
                // Zone and command share one number, with room for 20 commands per zone: command 3
                // of zone 2 is stored as 43, and slot_SetZoneSettings gets back 43 / 20 = 2 and 43
                // % 20 = 3.
                action->setData(z * 20 + i);
                action->setEnabled(enabled);
                connect(action, &QAction::triggered, this, &programManagementWidget::slot_SetZoneSettings);
            };
            // The end mode decides which entry is ticked: 0 stop, 1 stay on the last frame, 2 next
            // program, 3 a specific program, 4 loop. Entry numbers are not modes;
            // slot_SetZoneSettings translates them, so entry 5 sets mode 1.
            const int end = zone->getModeEnd();
            const bool fromStart = zone->getSwitchingFromTheBegining();
            add("Set Main File", 0, false, false, true);
            sub->addSeparator();
            add("Continue Last Progress", 1, true, !fromStart, true);
            add("Switch From Beginning", 2, true, fromStart, true);
            // Without an element there is nothing to ask about sound, so the entry is disabled;
            // the last frame entry follows the same pattern.
            add("Mute", 3, true, zone->isSoundOff(), element && element->hasAudio());
            sub->addSeparator();
            add("Loop Playback", 4, true, end == 4, true);
            add("Stop Last Frame", 5, true, end == 1, element && element->supportsStopLastFrame());
            add("Stop Playing", 6, true, end == 0, true);
            add("Go To NextProgram", 7, true, end == 2, true);
            ZvMenu *specific = sub->addSubMenu(lanStr("Go To Specific Program"));
            for (const ZvScenceGroup &group : groups)
                for (const auto &other : group.scenes) {
                    const QString text = QString::fromStdWString(group.name) + QStringLiteral("-") +
                                         QString::fromStdWString(other->getName());
                    QAction *action = specific->addCheckableAction(
                        text, end == 3 && program->getSpecifyGuid() == other->getGuid());
                    // A string instead of a number marks a jump target: the zone's position, a
                    // comma, then the guid of the program to go to.
                    action->setData(QStringLiteral("%1,%2").arg(z).arg(QString::fromStdWString(other->getGuid())));
                    connect(action, &QAction::triggered, this, &programManagementWidget::slot_SetZoneSettings);
                }
            ++z;
        }
    }
    const Entry tail[] = {{"Cache Program", nullptr, 10}, {"Used", nullptr, 11}};
    for (const Entry &e : tail) {
        QAction *action = menu->addPaddedAction(lanStr(e.text));
        action->setData(e.data);
        connect(action, &QAction::triggered, this, &programManagementWidget::slot_ProgramMenu);
    }
    menu->addSeparator();
    menu->addMenuEntry(createZoomLevelMenu(menu));
    QAction *numbers = menu->addCheckableAction(lanStr("ProgramNumber Display"), m_showNumber);
    numbers->setData(13);
    connect(numbers, &QAction::triggered, this, &programManagementWidget::slot_ProgramMenu);
    return menu;
}

void programManagementWidget::slot_ProgramMenu()
{
    auto *action = qobject_cast<QAction *>(sender());
    if (!action || !m_currentList) return;
    const int code = action->data().toInt();
    ProgramList *tile = m_currentList->tileAt(m_currentList->currentRow());
    if (!tile) return;
    const auto scheme = m_scheme.lock();
    switch (code) {
    case 1: slot_RenameScence(); break;
    case 2: slot_CutScence(); break;
    case 3: slot_CopyScence(); break;
    case 4: pastePrograms(m_currentList->currentRow()); break;
    case 5:
        if (scheme && tile->program()) {
            // The thumbnail is reloaded after the save, so that it is read from the program's new
            // state.
            scheme->saveCanvasToProgram(tile->program());
            tile->reloadThumbnail();
        }
        break;
    case 6: slot_PlayProgram(tile); break;
    case 7:
        // Played in full first, with the command to the sink, and paused afterwards. The edited
        // scene is fetched after playing, because playProgram may have changed what the canvas
        // holds.
        slot_PlayProgram(tile);
        if (scheme)
            if (const auto edited = scheme->getEditScence()) edited->pause();
        break;
    case 13:
        // Applied to the shown list at once; makeTile reads the flag for tiles built later, and
        // the destructor stores it.
        m_showNumber = !m_showNumber;
        for (int row = 1; row < m_currentList->count(); ++row)
            if (ProgramList *t = m_currentList->tileAt(row)) t->showNumber(m_showNumber);
        break;
    default: break;
    }
}

void programManagementWidget::slot_SetZoneSettings()
{
    auto *action = qobject_cast<QAction *>(sender());
    if (!action || !m_currentList) return;
    ProgramList *tile = m_currentList->tileAt(m_currentList->currentRow());
    const std::shared_ptr<ZvScence> program = tile ? tile->program() : nullptr;
    if (!program) return;
    const auto zones = program->getDrawList();
    // The menu ran its own event loop: a notice may have changed the zones meanwhile.
    auto zoneAt = [&zones](int z) -> std::shared_ptr<ZvZone> {
        // The position is checked against the zones as they are now; an outside one gives null and
        // the slot leaves without a change.
        if (z < 0 || z >= int(zones.size())) return nullptr;
        auto it = zones.begin();
        std::advance(it, z);
        return *it;
    };
    const QVariant data = action->data();
    // Whole numbers come from the fixed entries of a zone's submenu, strings from "Go To Specific
    // Program".
    if (data.type() == QVariant::Int) {
        const int code = data.toInt();
        const auto zone = zoneAt(code / 20);
        if (!zone) return;
        switch (code % 20) {
        case 0: program->setMainZone(zone->guid, true); break;
        case 1: program->setZoneSwitchingFromTheBegining(zone, false); break;
        case 2: program->setZoneSwitchingFromTheBegining(zone, true); break;
        // Toggled from the zone's present state, not from the tick in the menu.
        case 3: program->setZoneSoundOff(zone, !zone->isSoundOff()); break;
        case 4: program->setZoneModeEnd(zone, 4); break;
        case 5: program->setZoneModeEnd(zone, 1); break;
        case 6: program->setZoneModeEnd(zone, 0); break;
        case 7: program->setZoneModeEnd(zone, 2); break;
        default: break;
        }
        return;
    }
    const QStringList parts = data.toString().split(QLatin1Char(','));
    if (parts.size() != 2) return;
    bool ok = false;
    const auto zone = zoneAt(parts.at(0).toInt(&ok));
    // toInt returns 0 for text that is not a number, which would name the first zone; the flag
    // tells the two apart.
    if (!ok || !zone) return;
    program->setZoneModeEnd(zone, 3);
    // The target is stored in the program, not in the zone, so zones of one program that end with
    // mode 3 share the target chosen last.
    program->setSpecifyGuid(parts.at(1).toStdWString());
}

void programManagementWidget::slot_NullProgramMenu()
{
    auto *action = qobject_cast<QAction *>(sender());
    if (!action) return;
    const int code = action->data().toInt();
    if (code == 0) {
        // With -1 there is no target, so the tiles go to the end of the shown list.
        pastePrograms(-1);
    } else if (code == 2) {
        // The project's marks are cleared before the tiles of all built lists restyle their
        // numbers.
        if (const auto scheme = m_scheme.lock()) scheme->clearPlayingMarks();
        for (FBaseListWidget *list : m_groupLists)
            for (int row = 1; list && row < list->count(); ++row)
                if (ProgramList *tile = list->tileAt(row)) tile->updateNumberStyle();
    }
}
