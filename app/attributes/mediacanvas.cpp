/*
 * Shows one zone as a row of labels and tool buttons and turns clicks and menu choices into calls
 * on the zone or its program. The play-end rule is a number from 0 to 4, which indexes the
 * button's actions directly, while the two menus number their entries differently and translate.
 * setZone, setScence and setScheme belong before buildEndModeMenu, which reads all three to fill
 * the program list. That method also puts the button and the main-file mark in a default state, so
 * refreshControls and setMainFileMark have to follow it.
 */
#include "app/attributes/mediacanvas.h"

#include "app/common/lanstr.h"
#include "app/common/zvmenu.h"
#include "zvrender/element/zvelement.h"
#include "zvrender/foundation/debuglog.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvzone.h"

#include <QAction>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Ends in a slash, so a bare file name can be appended.
const QString kIcons = QStringLiteral(":/resource/IndividualIcon/");

// By modeEnd 0 to 4: button text and icon.
const struct {
    // Key handed to lanStr.
    const char *text;
    const char *icon;
} kEndRules[] = {{"Stop", "stop_24.png"},
                 {"Stop to the last frame", "freeze the last frame_24.png"},
                 {"Switch to th next program", "switch to the specified plan_24.png"},
                 {"Switch to the specified program", "auto_follow_24.png"},
                 {"Loop play", "loop_24.png"}};

// Menu entries with data 1 to 5, as modeEnd values.
const int kEntryModeEnd[] = {4, 1, 0, 3, 2};

// An empty icon name leaves the button bare, as for toolButton, which takes its icon from its
// default action later.
QToolButton *makeToolButton(QWidget *parent, const char *name, const QString &icon)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedSize(24, 24);
    button->setIconSize(QSize(24, 24));
    if (!icon.isEmpty()) button->setIcon(QIcon(kIcons + icon));
    return button;
}

// A missing zone or element counts as no, which greys out the menu entry instead of failing.
bool canStopOnLastFrame(const std::shared_ptr<ZvZone> &zone)
{
    const auto element = zone ? zone->getElement() : nullptr;
    return element && element->supportsStopLastFrame();
}

} // namespace

mediaCanvas::mediaCanvas(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mediaCanvas"));
    resize(549, 85);
    setWindowTitle(QStringLiteral("Form"));
    setContextMenuPolicy(Qt::CustomContextMenu);
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setContentsMargins(0, 0, 0, 0);
    auto *row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout_2"));
    grid->addLayout(row, 0, 0);

    label_mainFile = new QLabel(this);
    label_mainFile->setObjectName(QStringLiteral("label_mainFile"));
    label_mainFile->setFixedSize(24, 24);
    label_mainFile->setPixmap(QPixmap(QStringLiteral(":/resource/Attribute/mainfile_16.png")));
    row->addWidget(label_mainFile);

    auto *iconColumn = new QVBoxLayout;
    iconColumn->setObjectName(QStringLiteral("verticalLayout"));
    iconColumn->setSizeConstraint(QLayout::SetFixedSize);
    FileIconLabel = new QLabel(QStringLiteral("Icon"), this);
    FileIconLabel->setObjectName(QStringLiteral("FileIconLabel"));
    FileIconLabel->setMinimumSize(64, 32);
    FileIconLabel->setMaximumSize(64, 32);
    iconColumn->addWidget(FileIconLabel);
    row->addLayout(iconColumn);

    auto *names = new QHBoxLayout;
    names->setObjectName(QStringLiteral("horizontalLayout"));
    names->setSpacing(2);
    names->setContentsMargins(0, 0, 6, 0);
    FileNameLabel = new QLabel(QStringLiteral("Test1.jpg"), this);
    FileNameLabel->setObjectName(QStringLiteral("FileNameLabel"));
    FileNameLabel->setTextFormat(Qt::PlainText); // names come from files and peers
    FileNameLabel->setMinimumSize(100, 32);
    FileNameLabel->setMaximumHeight(32);
    names->addWidget(FileNameLabel);
    toolButton_Hide = makeToolButton(this, "toolButton_Hide", QStringLiteral("show_24.png"));
    toolButton_Volume = makeToolButton(this, "toolButton_Volume", QStringLiteral("volume_24.png"));
    toolButton_Delete = makeToolButton(this, "toolButton_Delete", QStringLiteral("delete_24.png"));
    toolButton = makeToolButton(this, "toolButton", QString());
    toolButton_mode = makeToolButton(this, "toolButton_mode", QStringLiteral("Startfrom scratch_24.png"));
    toolButton_mode->setCheckable(true);
    for (QToolButton *b : {toolButton_Hide, toolButton_Volume, toolButton_Delete, toolButton, toolButton_mode})
        names->addWidget(b);
    row->addLayout(names);
    // Starts at the 549 set above, so setZone has a width to measure against before the first
    // resize event.
    rowWidth = width();

    // These slots follow Qt's on_object_signal naming but are connected by hand. Adding
    // connectSlotsByName would connect them a second time, and one click on Hide would then toggle
    // twice.
    connect(toolButton_Hide, &QToolButton::clicked, this, &mediaCanvas::on_toolButton_Hide_clicked);
    connect(toolButton_Volume, &QToolButton::clicked, this, &mediaCanvas::on_toolButton_Volume_clicked);
    connect(toolButton_Delete, &QToolButton::clicked, this, &mediaCanvas::on_toolButton_Delete_clicked);
    connect(toolButton_mode, &QToolButton::clicked, this, &mediaCanvas::on_toolButton_mode_clicked);
    connect(this, &QWidget::customContextMenuRequested, this, &mediaCanvas::on_mediaCanvas_customContextMenuRequested);

    // Made once and indexed by modeEnd. They only give the button its look for each rule; choices
    // arrive through the menu's own actions.
    for (int i = 0; i < 5; ++i) {
        m_buttonActions[size_t(i)] =
            new QAction(QIcon(kIcons + QString::fromLatin1(kEndRules[i].icon)), lanStr(kEndRules[i].text), this);
    }
}

void mediaCanvas::applyBorderlessStyle()
{
    // The list type is spelled out because labels and tool buttons have different pointer types,
    // from which none could be deduced.
    for (QWidget *w : std::initializer_list<QWidget *>{toolButton_Delete, toolButton_Hide, toolButton_Volume,
                                                       toolButton, label_mainFile, toolButton_mode})
        w->setStyleSheet(QStringLiteral("border:none"));
}

// Also runs on every resize. Without an element, only the hide icon and the volume button are
// updated, and the labels keep what they showed.
void mediaCanvas::setZone(const std::shared_ptr<ZvZone> &z, int thumbnailHeight)
{
    zone = z;
    const auto element = zone ? zone->getElement() : nullptr;
    FileIconLabel->setScaledContents(true);
    if (element) {
        const QPixmap thumb(QString::fromStdWString(element->thumb()));
        // An unreadable thumbnail gives a null pixmap, which has nothing to scale, so the label is
        // cleared instead.
        FileIconLabel->setPixmap(thumb.isNull() ? QPixmap()
                                                : thumb.scaledToHeight(thumbnailHeight, Qt::FastTransformation));
        const QString name = QString::fromStdWString(element->getName());
        const QFontMetrics metrics(FileNameLabel->font());
        const int textWidth = metrics.horizontalAdvance(name);
        // 239 is taken off the row's width to get the room for the name. At a row width of 549 the
        // limit is 310: a name 300 wide is shown whole, one 400 wide is cut to 200, half its own
        // width. The tooltip carries the full name either way.
        FileNameLabel->setText(textWidth > rowWidth - 239 ? metrics.elidedText(name, Qt::ElideRight, textWidth / 2)
                                                          : name);
        FileNameLabel->setToolTip(name);
    }
    toolButton_Hide->setIcon(QIcon(kIcons + (zone && zone->getDisplayStatus() ? QStringLiteral("show_24.png")
                                                                              : QStringLiteral("hidden_24.png"))));
    toolButton_Volume->setEnabled(element && element->hasAudio());
}

void mediaCanvas::setScence(const std::shared_ptr<ZvScence> &program)
{
    scence = program;
}

// Creates the menus and their connections on the first call only; a second set of connections
// would handle each choice twice. Later calls refill the entries and reset the button. Both menus
// are owned through their parents, the submenu by the main menu and that one by the button.
void mediaCanvas::buildEndModeMenu()
{
    if (!endModeMenu) {
        endModeMenu = new ZvMenu(toolButton);
        const char *const entries[] = {"Loop play", "Stop to the last frame", "Stop",
                                       "Switch to the specified program", "Switch to th next program"};
        // Menu position to modeEnd, the same mapping as kEntryModeEnd: position 0, "Loop play",
        // takes the icon of rule 4.
        const int iconRule[] = {4, 1, 0, 3, 2};
        for (int i = 0; i < 5; ++i) {
            QAction *action = endModeMenu->addPaddedAction(lanStr(entries[i]));
            action->setIcon(QIcon(kIcons + QString::fromLatin1(kEndRules[iconRule[i]].icon)));
            // Data counts from 1, and modeEndForEntry takes the 1 off again.
            action->setData(i + 1);
            m_menuActions[size_t(i)] = action;
        }
        programMenu = new ZvMenu(endModeMenu);
        // Position 3 is the entry for a specified program, so it opens the list instead of acting
        // itself.
        m_menuActions[3]->setMenu(programMenu);
        connect(endModeMenu, &QMenu::triggered, this, &mediaCanvas::on_toolButtonMenu_triggered);
        connect(programMenu, &QMenu::triggered, this, &mediaCanvas::specifiedProgramMenu_triggered);
        // Refilling at each opening picks up programs added, renamed or removed since the last
        // one.
        connect(endModeMenu, &QMenu::aboutToShow, this, &mediaCanvas::fillEndModeMenu);
    }
    fillEndModeMenu();
    // With an instant popup a press opens the menu and does not trigger the button's default
    // action.
    toolButton->setPopupMode(QToolButton::InstantPopup);
    toolButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Loop play stands in until refreshControls reads the zone's real rule.
    toolButton->setDefaultAction(m_buttonActions[4]);
    toolButton->setMenu(endModeMenu);
    toolButton->setFixedWidth(35);
    FileIconLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    label_mainFile->setPixmap(QPixmap(QStringLiteral(":/resource/IndividualIcon/mainfile_24.png")));
    // The label's state and the flag have to change together, since setMainFileMark trusts the
    // flag when it is asked to light the mark.
    label_mainFile->setEnabled(false);
    mainFileMarked = false;
}

// Needs the menus from buildEndModeMenu, as it uses their actions without a check.
void mediaCanvas::fillEndModeMenu()
{
    m_menuActions[1]->setEnabled(canStopOnLastFrame(zone));
    fillProgramEntries(programMenu);
}

// Rebuilds the list from nothing, and serves both the button's submenu and the context menu. If
// the project is gone, the weak pointer does not lock and the list stays empty.
void mediaCanvas::fillProgramEntries(ZvMenu *menu)
{
    menu->clear();
    const auto scheme = m_scheme.lock();
    if (!scheme) return;
    // The stored guid counts only under rule 3. With any other rule no program is ticked, even if
    // a guid is still set from before.
    const bool specified = zone && zone->getModeEnd() == 3;
    const std::wstring chosen = scence ? scence->getSpecifyGuid() : std::wstring();
    for (const ZvScenceGroup &group : scheme->getScenceGroups())
        for (const auto &program : group.scenes) {
            if (!program) continue;
            const std::wstring guid = program->getGuid();
            // A program "Intro" in group "A" is listed as "A-Intro".
            QAction *action = menu->addCheckableAction(QString::fromStdWString(group.name + L"-" + program->getName()),
                                                       specified && guid == chosen);
            // The guid is stored as a string, and that type is how the slots tell a program from a
            // numbered entry.
            action->setData(QString::fromStdWString(guid));
        }
}

// Data 2 gives kEntryModeEnd[1], which is 1, stop on the last frame; data 5 gives 2, the next
// program. 0, 6 or anything else outside 1 to 5 gives -1.
int mediaCanvas::modeEndForEntry(int data)
{
    return data >= 1 && data <= 5 ? kEntryModeEnd[data - 1] : -1;
}

// Brings the row in line with the zone without touching thumbnail, name or hide icon, which are
// setZone's work.
void mediaCanvas::refreshControls()
{
    const auto element = zone ? zone->getElement() : nullptr;
    if (!zone) return;
    toolButton_Volume->setIcon(
        QIcon(kIcons + (zone->isSoundOff() ? QStringLiteral("volumeoff_24.png") : QStringLiteral("volume_24.png"))));
    toolButton_Volume->setEnabled(element && element->hasAudio());
    const int modeEnd = zone->getModeEnd();
    // A rule outside 0 to 4 has no action, so the button keeps its present one; the comparison
    // skips setting the same action again.
    if (modeEnd >= 0 && modeEnd <= 4 && toolButton->defaultAction() != m_buttonActions[size_t(modeEnd)])
        toolButton->setDefaultAction(m_buttonActions[size_t(modeEnd)]);
    toolButton_mode->setIcon(QIcon(kIcons + (zone->getSwitchingFromTheBegining() ? QStringLiteral("Startfrom scratch_24.png")
                                                                                  : QStringLiteral("continueplay_24.png"))));
}

// Leaves the button's icon alone; refreshControls later takes it from the zone.
void mediaCanvas::on_toolButtonMenu_triggered(QAction *action)
{
    if (!scence || !zone || !action) return;
    // Programs of the submenu carry their guid and reach this menu's signal as well.
    if (action->data().type() != QVariant::Int) return;
    // Entry 4 is only the door to the submenu. Rule 3 is set by chooseProgram together with a
    // guid, so choosing it here would leave the rule without its program.
    const int modeEnd = action->data().toInt() == 4 ? -1 : modeEndForEntry(action->data().toInt());
    if (modeEnd >= 0) scence->setZoneModeEnd(zone, modeEnd);
}

// Both callers have checked scence and zone, which are used here unchecked. The rule belongs to
// the zone but the guid is set on the program, and fillProgramEntries needs both to tick the
// choice.
void mediaCanvas::chooseProgram(const QString &guid)
{
    scence->setZoneModeEnd(zone, 3);
    scence->setSpecifyGuid(guid.toStdWString());
}

void mediaCanvas::specifiedProgramMenu_triggered(QAction *action)
{
    if (!scence || !zone || !action) return;
    chooseProgram(action->data().toString());
    toolButton->setDefaultAction(m_buttonActions[3]);
}

void mediaCanvas::on_toolButton_Delete_clicked()
{
    if (scence && zone) scence->removeZone(zone, true);
}

void mediaCanvas::on_toolButton_Hide_clicked()
{
    if (!zone) return;
    // The icon is set here because refreshControls does not cover it.
    if (zone->getDisplayStatus()) {
        zone->hide();
        toolButton_Hide->setIcon(QIcon(kIcons + QStringLiteral("hidden_24.png")));
    } else {
        zone->show();
        toolButton_Hide->setIcon(QIcon(kIcons + QStringLiteral("show_24.png")));
    }
}

void mediaCanvas::on_toolButton_Volume_clicked()
{
    if (!zone || !scence) return;
    // Taken before the call, so that the icon below shows the new state whatever the setter does
    // to the zone.
    const bool mute = !zone->isSoundOff();
    scence->setZoneSoundOff(zone, mute);
    toolButton_Volume->setIcon(QIcon(kIcons + (mute ? QStringLiteral("volumeoff_24.png") : QStringLiteral("volume_24.png"))));
}

void mediaCanvas::on_toolButton_mode_clicked()
{
    // The icon is not changed here; it follows at the next refreshControls.
    if (scence && zone) scence->setZoneSwitchingFromTheBegining(zone, !zone->getSwitchingFromTheBegining());
}

// Needs a zone, which is read at once; the slot that opens the menu checks for it. The menu has no
// parent, and its ticks are a snapshot of the zone at this moment.
ZvMenu *mediaCanvas::buildContextMenu()
{
    auto *menu = new ZvMenu;
    const int modeEnd = zone->getModeEnd();
    const bool fromBeginning = zone->getSwitchingFromTheBegining();
    const struct {
        const char *text;
        bool checkable;
        bool checked;
    } entries[] = {{"Set Main File", false, false},
                   {"Continue Last Progress", true, !fromBeginning},
                   {"Switch From Beginning", true, fromBeginning},
                   {"Mute", true, zone->isSoundOff()},
                   {"Loop Playback", true, modeEnd == 4},
                   {"Stop Last Frame", true, modeEnd == 1},
                   {"Stop Playing", true, modeEnd == 0},
                   {"Go To NextProgram", true, modeEnd == 2}};
    // The index becomes the action's data and is what onContextActionTriggered switches on, so
    // moving an entry means changing the switch and the special cases for 0, 3 and 5 below.
    for (int i = 0; i < 8; ++i) {
        QAction *action = entries[i].checkable ? menu->addCheckableAction(lanStr(entries[i].text), entries[i].checked)
                                               : menu->addPaddedAction(lanStr(entries[i].text));
        if (i == 0) action->setIcon(QIcon(QStringLiteral(":/resource/Menu/set_main_file_24.png")));
        if (i == 5) action->setEnabled(canStopOnLastFrame(zone));
        action->setData(i);
        connect(action, &QAction::triggered, this, &mediaCanvas::onContextActionTriggered);
        if (i == 0 || i == 3) menu->addSeparator();
    }
    ZvMenu *programs = menu->addSubMenu(lanStr("Go To Specific Program"));
    fillProgramEntries(programs);
    // The program actions exist only after the list is filled, so this loop has to come second.
    for (QAction *action : programs->actions())
        connect(action, &QAction::triggered, this, &mediaCanvas::onContextActionTriggered);
    return menu;
}

void mediaCanvas::on_mediaCanvas_customContextMenuRequested(const QPoint &)
{
    if (!scence || !zone) return;
    ZvMenu *menu = buildContextMenu();
    // popup returns while the menu is still open, so the menu must delete itself on closing.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(QCursor::pos());
}

void mediaCanvas::onContextActionTriggered()
{
    // sender is null when this is called directly and not through a signal; the check below then
    // ends the call.
    auto *action = qobject_cast<QAction *>(sender());
    if (!scence || !action) return;
    const int data = action->data().toInt();
    // Has to come before the switch: a guid that is no number turns into 0, which would be taken
    // for "Set Main File".
    if (action->data().type() == QVariant::String) {
        if (zone) chooseProgram(action->data().toString());
        return;
    }
    if (!zone) return;
    // These numbers are places in the context menu, not those of the button's menu. Here 4 means
    // loop play, while there 4 opens the program list.
    switch (data) {
    case 0: scence->setMainZone(zone->guid, true); break;
    case 1: scence->setZoneSwitchingFromTheBegining(zone, false); break;
    case 2: scence->setZoneSwitchingFromTheBegining(zone, true); break;
    case 3: scence->setZoneSoundOff(zone, !zone->isSoundOff()); break;
    case 4: scence->setZoneModeEnd(zone, 4); break;
    case 5: scence->setZoneModeEnd(zone, 1); break;
    case 6: scence->setZoneModeEnd(zone, 0); break;
    case 7: scence->setZoneModeEnd(zone, 2); break;
    default: break;
    }
}

// The mark is shown by enabling the label, as a disabled one is drawn greyed. Lighting it twice
// does nothing.
void mediaCanvas::setMainFileMark(bool lit)
{
    if (lit) {
        if (mainFileMarked) return;
        label_mainFile->setEnabled(true);
        mainFileMarked = true;
    } else {
        label_mainFile->setEnabled(false);
        mainFileMarked = false;
    }
}

void mediaCanvas::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    WriteDebugLog("event->x: " + std::to_string(event->size().width()));
    // Has to be set before setZone, which cuts the name to fit this width.
    rowWidth = event->size().width();
    // Passes the member to its own setter; assigning a shared pointer to itself changes nothing.
    // 32 is the height the table uses too.
    if (zone) setZone(zone, 32);
}
