/*
 * Builds the table of basic zone properties and keeps it in step with the zone in both directions.
 * An edit runs from a control to its handler, which writes the zone or its scene and sends a
 * command through the command sink. updateUi runs the other way and copies the model into the
 * controls with their signals blocked, so that a refresh is not taken for an edit. The shown
 * fields record what the controls display, not which zone it came from, so they need no reset when
 * another zone is selected. initUi has to run first, because it creates the controls that the
 * other methods use.
 */
#include "app/attributes/baseattribute.h"

#include "app/canvas/editing/zonecommandsink.h"
#include "app/common/lanstr.h"
#include "app/common/zvmessagebox.h"
#include "net/zonemessages.h"
#include "zvrender/element/zvcollectionelement.h"
#include "zvrender/element/zvelement.h"
#include "zvrender/foundation/debuglog.h"
#include "zvrender/foundation/zvelementtype.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvzone.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpacerItem>
#include <QSpinBox>
#include <QTime>
#include <QTimeEdit>

namespace {

// The position in this list is the play mode number: onPlayModeChanged hands the index to
// setPlayMode, and refreshPlayMode selects 1 for duration and 2 for frequency. Reordering the
// texts would change what gets stored.
const char *const kPlayModes[] = {"Loop play", "According to duration play", "According to frequency play"};
// The position here is the end mode number, for example 3 for the specified program. It equals the
// combo index only while entry 1 is present; refreshEndMode removes that entry for elements that
// cannot stop on their last frame.
const char *const kEndModes[] = {"Stop", "Stop to the last frame", "Switch to th next program",
                                 "Switch to the specified program", "Loop play", "Play off"};
// Has to match entry 1 of kEndModes, because refreshEndMode finds that entry by its translated
// text.
const char *const kStopLastFrame = "Stop to the last frame";

QSpinBox *spinBox(QWidget *parent, const char *name, int minimum, int maximum, int width)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(minimum, maximum);
    box->setFixedWidth(width);
    box->setValue(0);
    return box;
}

// Returns the check box and hands back its cell through container. The cell has no parent yet, so
// the caller has to put it in the table, as initUi does with appendSpanRow.
QCheckBox *checkRow(const char *name, QWidget **container)
{
    auto *cell = new QWidget;
    cell->setFixedWidth(250);
    cell->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(25, 3, 0, 3);
    auto *box = new QCheckBox(cell);
    box->setObjectName(QString::fromLatin1(name));
    box->setFixedWidth(250);
    layout->addWidget(box, 0, Qt::AlignLeft);
    layout->addItem(new QSpacerItem(20, 20));
    *container = cell;
    return box;
}

// Blocking the signals keeps a refresh from reaching the stateChanged handlers, which would write
// the zone and send a command.
void setCheck(QCheckBox *box, bool checked)
{
    const QSignalBlocker blocker(box);
    box->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

} // namespace

BaseAttribute::BaseAttribute(QWidget *parent) : ZoneAttributeWidgetBase(parent) {}

void BaseAttribute::initUi()
{
    // The header is row 0 and holds the collapse button. Collapsing and locking both start at row
    // 1, so the header stays visible and usable.
    appendSpanRow(collapsibleHeader("Base", &collapseButton, nullptr));

    QHBoxLayout *layout = nullptr;
    QWidget *cell = valueContainer(250, &layout, 5);
    speedSlider = new QSlider(Qt::Horizontal, cell);
    speedSlider->setObjectName(QStringLiteral("speedSlider"));
    speedSlider->setRange(0, 4);
    speedSlider->setValue(1);
    speedSlider->setEnabled(false);
    speedBox = new QDoubleSpinBox(cell);
    speedBox->setObjectName(QStringLiteral("speedBox"));
    speedBox->setFixedWidth(50);
    speedBox->setRange(0.1, 4.0);
    speedBox->setSingleStep(0.1);
    speedBox->setDecimals(1);
    speedBox->setValue(1.0);
    speedBox->setEnabled(false);
    layout->addWidget(speedSlider);
    layout->addWidget(speedBox);
    speedRow = appendRow("PlaySpeed", cell);

    cell = valueContainer(250, &layout, 5);
    muteButton = new QPushButton(cell);
    muteButton->setObjectName(QStringLiteral("muteButton"));
    muteButton->setFixedWidth(20);
    muteButton->setIcon(QIcon(QStringLiteral(":/resource/zvicon/volume_16.png")));
    muteButton->setIconSize(QSize(20, 20));
    volumeSlider = new QSlider(Qt::Horizontal, cell);
    volumeSlider->setObjectName(QStringLiteral("volumeSlider"));
    volumeSlider->setRange(0, 100);
    volumeSlider->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    volumeBox = spinBox(cell, "volumeBox", 0, 100, 50);
    layout->addWidget(muteButton);
    layout->addWidget(volumeSlider);
    layout->addWidget(volumeBox);
    appendRow("Volume", cell);

    const auto axisLabel = [](const char *text, QWidget *parent) {
        auto *label = new QLabel(QString::fromLatin1(text), parent);
        label->setFixedWidth(16);
        return label;
    };
    cell = valueContainer(250, &layout, 5);
    xBox = spinBox(cell, "xBox", -999999, 999999, 80);
    yBox = spinBox(cell, "yBox", -999999, 999999, 80);
    layout->addWidget(axisLabel("X", cell));
    layout->addWidget(xBox);
    layout->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addWidget(axisLabel("Y", cell));
    layout->addWidget(yBox);
    appendRow("Position", cell);

    cell = valueContainer(250, &layout, 5);
    widthBox = spinBox(cell, "widthBox", 0, 999999, 80);
    heightBox = spinBox(cell, "heightBox", 0, 999999, 80);
    layout->addWidget(axisLabel("W", cell));
    layout->addWidget(widthBox);
    layout->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addWidget(axisLabel("H", cell));
    layout->addWidget(heightBox);
    appendRow("Size", cell);

    cell = valueContainer(250, &layout, 5);
    angleBox = spinBox(cell, "angleBox", 0, 359, 80);
    angleBox->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    resetAngleButton = new QPushButton(cell);
    resetAngleButton->setObjectName(QStringLiteral("resetAngleButton"));
    resetAngleButton->setFixedSize(16, 16);
    resetAngleButton->setIcon(QIcon(QStringLiteral(":/resource/zvicon/rotate.png")));
    resetAngleButton->setIconSize(QSize(16, 16));
    layout->addWidget(angleBox);
    layout->addWidget(resetAngleButton);
    layout->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    appendRow("Rotate", cell);

    cell = valueContainer(250, &layout);
    playModeBox = new QComboBox(cell);
    playModeBox->setObjectName(QStringLiteral("playModeBox"));
    durationEdit = new QTimeEdit(cell);
    durationEdit->setObjectName(QStringLiteral("durationEdit"));
    durationEdit->hide();
    countBox = spinBox(cell, "countBox", 0, 99, 50);
    countBox->hide();
    layout->addWidget(playModeBox);
    layout->addWidget(durationEdit);
    layout->addWidget(countBox);
    appendRow("PlayMode", cell);

    cell = valueContainer(250, &layout);
    endModeBox = new QComboBox(cell);
    endModeBox->setObjectName(QStringLiteral("endModeBox"));
    programBox = new QComboBox(cell);
    programBox->setObjectName(QStringLiteral("programBox"));
    programBox->hide();
    layout->addWidget(endModeBox);
    layout->addWidget(programBox);
    appendRow("EndMode", cell);
    fillModeBoxes();

    QWidget *row = nullptr;
    switchFromBeginningBox = checkRow("switchFromBeginningBox", &row);
    switchFromBeginningBox->setText(lanStr("Play from the beginning"));
    appendSpanRow(row);
    // The qualified call is needed because rowHeight is also the name of a field, which hides the
    // QTableWidget method.
    rowHeight = QTableWidget::rowHeight(0);
    // Nine rows is the height without the speed row: the table ends up with ten rows, 0 to 9, and
    // updateUi hides the speed row for zones without video.
    fitHeight(9);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    lockRatioBox = checkRow("lockRatioBox", &row);
    lockRatioBox->setText(lanStr("LockRatio"));
    lastRow = appendSpanRow(row);

    for (QWidget *w : std::initializer_list<QWidget *>{speedSlider, speedBox, volumeSlider, volumeBox, xBox, yBox,
                                                       widthBox, heightBox, angleBox, playModeBox, countBox,
                                                       endModeBox})
        filterWheel(w);

    connect(this, &ZoneAttributeWidgetBase::translateUi, this, [this] {
        switchFromBeginningBox->setText(lanStr("Play from the beginning"));
        lockRatioBox->setText(lanStr("LockRatio"));
        fillModeBoxes();
    });
    // The handlers are connected after the controls have their ranges, items and starting values,
    // so building the table triggers none of them.
    connect(collapseButton, &QPushButton::clicked, this, &BaseAttribute::toggleCollapsed);
    connect(muteButton, &QPushButton::clicked, this, &BaseAttribute::toggleMute);
    connect(volumeSlider, &QSlider::valueChanged, this, [this](int v) { setVolumeFrom(v, volumeSlider); });
    connect(volumeBox, qOverload<int>(&QSpinBox::valueChanged), this, [this](int v) { setVolumeFrom(v, volumeBox); });
    connect(xBox, qOverload<int>(&QSpinBox::valueChanged), this, [this](int v) { setGeometry(0, v); });
    connect(yBox, qOverload<int>(&QSpinBox::valueChanged), this, [this](int v) { setGeometry(1, v); });
    connect(widthBox, qOverload<int>(&QSpinBox::valueChanged), this, [this](int v) { setGeometry(2, v); });
    connect(heightBox, qOverload<int>(&QSpinBox::valueChanged), this, [this](int v) { setGeometry(3, v); });
    connect(angleBox, qOverload<int>(&QSpinBox::valueChanged), this, &BaseAttribute::onAngleChanged);
    connect(resetAngleButton, &QPushButton::clicked, this, &BaseAttribute::resetAngle);
    connect(lockRatioBox, &QCheckBox::stateChanged, this, &BaseAttribute::onKeepProportionChanged);
    connect(playModeBox, qOverload<int>(&QComboBox::currentIndexChanged), this, &BaseAttribute::onPlayModeChanged);
    connect(durationEdit, &QTimeEdit::editingFinished, this, &BaseAttribute::onDurationFinished);
    connect(countBox, &QSpinBox::editingFinished, this, &BaseAttribute::onCountFinished);
    connect(endModeBox, qOverload<int>(&QComboBox::currentIndexChanged), this, &BaseAttribute::onEndModeChanged);
    connect(programBox, qOverload<int>(&QComboBox::currentIndexChanged), this, &BaseAttribute::onProgramChanged);
    connect(switchFromBeginningBox, &QCheckBox::stateChanged, this, &BaseAttribute::onSwitchFromBeginningChanged);
}

// Refilling after a language change loses both selections, and the blockers keep that from
// reaching the handlers as a user choice. refreshPlayMode and refreshEndMode set the index without
// comparing it to a remembered value, so the next updateUi restores the selections.
void BaseAttribute::fillModeBoxes()
{
    {
        const QSignalBlocker blocker(playModeBox);
        playModeBox->clear();
        for (const char *text : kPlayModes) playModeBox->addItem(lanStr(text));
    }
    const QSignalBlocker blocker(endModeBox);
    endModeBox->clear();
    for (const char *text : kEndModes) endModeBox->addItem(lanStr(text));
}

void BaseAttribute::sendText(const std::wstring &json)
{
    commandSink().sendCommandText(json);
}

// Position, size and angle share this one message, so setGeometry and both angle handlers finish
// here. The zone must already hold the new values, because the message is built from it.
void BaseAttribute::sendPosition()
{
    commandSink().sendCommand(buildChangeZonePosAttrMessage({currentZone}, commandType()));
}

// ---- Edits ----

void BaseAttribute::setVolumeFrom(int value, QWidget *source)
{
    // The slider and the box show the same volume. The one that was not the source is updated with
    // its signals blocked; otherwise it would call back into this method and a second command
    // would go out.
    if (!currentZone) return;
    currentZone->setVolume(value);
    shownVolume = value;
    if (source == volumeSlider) {
        const QSignalBlocker blocker(volumeBox);
        volumeBox->setValue(value);
    } else {
        const QSignalBlocker blocker(volumeSlider);
        volumeSlider->setValue(value);
    }
    // The element takes the volume on its own thread; the command carries the value
    // set, not the one the zone still reports.
    QJsonObject message =
        QJsonDocument::fromJson(QString::fromStdWString(buildSetZoneVolumeMessage(currentZone, commandType())).toUtf8())
            .object();
    // QJsonObject values are copies, so the changed params have to be inserted into the message
    // again. The volume travels as text: 35 becomes the string "35".
    QJsonObject params = message.value(QStringLiteral("params")).toObject();
    params.insert(QStringLiteral("action"), QString::number(value));
    message.insert(QStringLiteral("params"), params);
    commandSink().sendCommand(message);
}

void BaseAttribute::toggleMute()
{
    // The button icon is left alone here; updateUi changes it once the zone's mute state differs
    // from shownSoundOff.
    if (!currentZone) return;
    if (currentScence) currentScence->setZoneSoundOff(currentZone, !currentZone->isSoundOff());
    sendText(buildSetZoneMuteMessage(currentZone, commandType()));
}

void BaseAttribute::setGeometry(int which, int value)
{
    // The connections in initUi pass 0 for x, 1 for y, 2 for width and 3 for height. The width and
    // height boxes start at 0, so the unsigned casts get no negative number. Storing the shown
    // value too lets the next updateUi skip a box the user has just edited.
    if (!currentZone) return;
    switch (which) {
    case 0: currentZone->setX(value); shownX = value; break;
    case 1: currentZone->setY(value); shownY = value; break;
    case 2: currentZone->setWidth(uint32_t(value)); shownWidth = value; break;
    default: currentZone->setHeight(uint32_t(value)); shownHeight = value; break;
    }
    sendPosition();
}

void BaseAttribute::onAngleChanged(int value)
{
    if (!currentZone) return;
    // The box is limited to 0 to 359, so the value fits the 16-bit field.
    shownAngle = int16_t(value);
    {
        const QSignalBlocker blocker(angleBox);
        currentZone->setAngle(value);
    }
    sendPosition();
}

void BaseAttribute::resetAngle()
{
    if (!currentZone) return;
    shownAngle = 0;
    currentZone->setAngle(0);
    {
        // Without the blocker, setting the box to 0 would run onAngleChanged and send the position
        // a second time.
        const QSignalBlocker blocker(angleBox);
        angleBox->setValue(0);
    }
    sendPosition();
}

void BaseAttribute::onKeepProportionChanged(int state)
{
    if (!currentZone) return;
    if (state == Qt::Checked || state == Qt::Unchecked) {
        currentZone->setKeepProportion(state == Qt::Checked);
        shownKeepProportion = state == Qt::Checked;
    }
    sendText(buildSetLockRatioMessage(currentZone, commandType()));
}

void BaseAttribute::onSwitchFromBeginningChanged(int state)
{
    // A partially checked state is dropped before anything is written or sent.
    if (!currentZone || (state != Qt::Checked && state != Qt::Unchecked)) return;
    currentZone->setSwitchingFromTheBegining(state == Qt::Checked);
    shownSwitchFromBeginning = state == Qt::Checked;
    sendText(buildSetSwitchFromBeginningMessage(currentZone, commandType()));
}

void BaseAttribute::onDurationFinished()
{
    if (!currentZone) return;
    const QTime t = durationEdit->time();
    // Turns the time of day into milliseconds: 01:02:03:004 gives 3600000 + 120000 + 3000 + 4 =
    // 3723004. The largest QTime gives 86399999, which fits an int. refreshPlayMode does the
    // reverse.
    const int ms = t.hour() * 3600000 + t.minute() * 60000 + t.second() * 1000 + t.msec();
    currentZone->setPlayDuration(ms);
    shownPlayDuration = ms;
    sendText(buildSetPlayModeMessage(currentZone, commandType()));
}

void BaseAttribute::onCountFinished()
{
    // Connected to editingFinished, so typing a count of several digits sends one command and not
    // one for each digit.
    if (!currentZone) return;
    currentZone->setPlayTimes(countBox->value());
    shownPlayTimes = countBox->value();
    sendText(buildSetPlayModeMessage(currentZone, commandType()));
}

void BaseAttribute::onPlayModeChanged(int index)
{
    if (!currentZone) return;
    // The zone may refuse a mode, and this is noticed by reading the mode back: if it has not
    // changed, the combo returns to the old mode, the user is warned and no command is sent.
    const int before = currentZone->getPlayMode();
    currentZone->setPlayMode(index);
    if (currentZone->getPlayMode() == before) {
        refreshPlayMode();
        ZvMessageBox::warning(this, lanStr("Setting Error"), lanStr("This type can't support this mode"),
                              QMessageBox::Ok);
        return;
    }
    refreshPlayMode();
    refreshEndMode();
    sendText(buildSetPlayModeMessage(currentZone, commandType()));
}

void BaseAttribute::onEndModeChanged(int index)
{
    // The scene is needed as well as the zone, since both the end mode and the target program are
    // set through it.
    if (!currentZone || !currentScence || index < 0) return;
    const auto element = currentZone->getElement();
    const bool lastFrame = element && element->supportsStopLastFrame();
    // Without last-frame support the combo lacks entry 1, so every later index is one too low.
    // Index 2, the specified program, becomes mode 3, while index 0 stays 0. refreshEndMode
    // applies the opposite shift.
    const int modeEnd = (!lastFrame && index >= 1) ? index + 1 : index;
    // Choosing "the specified program" names a listed program; the first one unless
    // the scene already names one of them.
    if (modeEnd == 3 && programBox->count() > 0 && programBox->currentIndex() < 0) {
        // The blocker keeps onProgramChanged from sending its own command. The guid is stored in
        // the scene first because the end mode message below reads it from there.
        const QSignalBlocker blocker(programBox);
        programBox->setCurrentIndex(0);
        currentScence->setSpecifyGuid(programBox->itemData(0).toString().toStdWString());
    }
    currentScence->setZoneModeEnd(currentZone, modeEnd);
    refreshPlayMode();
    refreshEndMode();
    sendText(buildSetEndModeMessage(currentZone, currentScence->getSpecifyGuid(), currentScence->getCanvasType()));
}

void BaseAttribute::onProgramChanged(int index)
{
    // The guid is kept as the item's data, next to the visible name, and is stored in the scene,
    // not the zone. A negative index means no selection and leaves the scene's choice alone.
    if (!currentZone || !currentScence || index < 0) return;
    const QString guid = programBox->itemData(index).toString();
    currentScence->setSpecifyGuid(guid.toStdWString());
    sendText(buildSetEndModeMessage(currentZone, currentScence->getSpecifyGuid(), commandType()));
    WriteDebugLog("SpecifyGuidStr: " + guid.toStdString());
}

// ---- Refresh ----

bool BaseAttribute::hasVideo() const
{
    // A collection counts as video when one of its direct children is a video; collections nested
    // inside it are not searched. The result decides whether the speed row is shown and how tall
    // the table is.
    const auto element = currentZone ? currentZone->getElement() : nullptr;
    if (!element) return false;
    if (element->getType() == ZV_ELEMENT_VIDEO) return true;
    if (element->getType() != ZV_ELEMENT_COLLECTION) return false;
    const auto collection = std::dynamic_pointer_cast<ZvCollectionElement>(element);
    if (!collection) return false;
    for (const auto &child : collection->elements())
        if (child && child->getType() == ZV_ELEMENT_VIDEO) return true;
    return false;
}

// Needs a current zone, which its callers check first. Mode 1 shows the time field, mode 2 the
// count field, and any other mode is displayed as loop play with both hidden.
void BaseAttribute::refreshPlayMode()
{
    const QSignalBlocker blocker(playModeBox);
    const int mode = currentZone->getPlayMode();
    if (mode == 1) {
        playModeBox->setCurrentIndex(1);
        durationEdit->show();
        countBox->hide();
        // A zone without a play record counts as 0 ms. shownPlayDuration starts at -1, so even a
        // first duration of 0 differs from it and gets the field its display format.
        const int ms = currentZone->playRecord() ? currentZone->playRecord()->playDuration.load() : 0;
        if (ms != shownPlayDuration) {
            const QSignalBlocker timeBlocker(durationEdit);
            durationEdit->clear();
            durationEdit->setDisplayFormat(QStringLiteral("HH:mm:ss:zzz"));
            // Splits the milliseconds again: 3723004 gives hour 1, minute 62 % 60 = 2, second 3723
            // % 60 = 3 and 4 ms. QTime accepts hours 0 to 23 only, so the duration has to stay
            // below 86400000.
            durationEdit->setTime(QTime(ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000));
            shownPlayDuration = ms;
        }
    } else if (mode == 2) {
        playModeBox->setCurrentIndex(2);
        durationEdit->hide();
        countBox->show();
        const int times = currentZone->getPlayTimes();
        if (times != shownPlayTimes) {
            const QSignalBlocker countBlocker(countBox);
            countBox->setValue(times);
            shownPlayTimes = times;
        }
    } else {
        playModeBox->setCurrentIndex(0);
        durationEdit->hide();
        countBox->hide();
    }
}

void BaseAttribute::refreshEndMode()
{
    // Adding or removing an entry can move the current index, which would reach onEndModeChanged
    // as a user's choice if signals were not blocked.
    const QSignalBlocker blocker(endModeBox);
    const int found = endModeBox->findText(lanStr(kStopLastFrame), Qt::MatchExactly | Qt::MatchCaseSensitive);
    const auto element = currentZone->getElement();
    const int modeEnd = currentZone->getModeEnd();
    if (element && element->supportsStopLastFrame()) {
        // Position 1 is where kEndModes has this text, so with the entry present the index and the
        // end mode are the same number.
        if (found < 0) endModeBox->insertItem(1, lanStr(kStopLastFrame));
        endModeBox->setCurrentIndex(modeEnd);
    } else {
        if (found >= 0) endModeBox->removeItem(found);
        // With the entry gone, mode 3 is shown at index 2. Modes 0 and 1 both appear as index 0,
        // "Stop".
        endModeBox->setCurrentIndex(modeEnd > 0 ? modeEnd - 1 : 0);
    }
    programBox->setVisible(modeEnd == 3);
}

void BaseAttribute::refreshProgramList()
{
    // The list is rebuilt at each updateUi, so added, removed or renamed programs show up.
    // Blocking the signals keeps the clearing and refilling from reaching onProgramChanged and
    // overwriting the scene's guid. If the project is gone, the list stays empty.
    const QSignalBlocker blocker(programBox);
    programBox->clear();
    if (const auto scheme = m_scheme.lock())
        for (const ZvScenceGroup &group : scheme->getScenceGroups())
            for (const auto &program : group.scenes)
                if (program)
                    programBox->addItem(QString::fromStdWString(group.name + L"-" + program->getName()),
                                        QString::fromStdWString(program->getGuid()));
    const QString wanted = currentScence ? QString::fromStdWString(currentScence->getSpecifyGuid()) : QString();
    // An unmatched or empty choice shows no selection; the scene keeps what it names.
    programBox->setCurrentIndex(wanted.isEmpty() ? -1 : programBox->findData(wanted));
}

void BaseAttribute::updateUi()
{
    if (!currentZone) return;
    // While collapsed, the speed row is left to toggleCollapsed, which checks for video again on
    // expanding. Otherwise row and height change together, and only when needed: ten rows with
    // video, nine without.
    if (!collapsed) {
        const bool video = hasVideo();
        if (video && isRowHidden(speedRow)) {
            showRow(speedRow);
            fitHeight(rowCount());
        } else if (!video && !isRowHidden(speedRow)) {
            hideRow(speedRow);
            fitHeight(rowCount() - 1);
        }
    }
    if (currentZone->isLocked() != lastLocked) toggleEnabled();

    if (currentZone->isSoundOff() != shownSoundOff) {
        shownSoundOff = currentZone->isSoundOff();
        muteButton->setIcon(QIcon(shownSoundOff ? QStringLiteral(":/resource/zvicon/mute.png")
                                                : QStringLiteral(":/resource/zvicon/volume_16.png")));
        muteButton->setIconSize(QSize(20, 20));
    }
    const int volume = currentZone->getVolume();
    if (volume != shownVolume) {
        shownVolume = volume;
        const QSignalBlocker a(volumeSlider), b(volumeBox);
        volumeSlider->setValue(volume);
        volumeBox->setValue(volume);
    }
    // One snapshot supplies size, position and angle, so the values compared below come from a
    // single read of the zone.
    const ZvAreaRect rect = currentZone->rectSnapshot();
    const struct {
        int value;
        // A reference to the member field, so assigning through the table entry updates shownWidth
        // and the others directly.
        int &shown;
        QSpinBox *box;
    } geometry[] = {{int(rect.width), shownWidth, widthBox},
                    {int(rect.height), shownHeight, heightBox},
                    {rect.x, shownX, xBox},
                    {rect.y, shownY, yBox}};
    for (const auto &g : geometry)
        if (g.value != g.shown) {
            g.shown = g.value;
            const QSignalBlocker blocker(g.box);
            g.box->setValue(g.value);
        }
    if (rect.angle != shownAngle) {
        shownAngle = rect.angle;
        const QSignalBlocker blocker(angleBox);
        angleBox->setValue(rect.angle);
    }
    if (currentZone->getKeepProportion() != shownKeepProportion) {
        shownKeepProportion = currentZone->getKeepProportion();
        setCheck(lockRatioBox, shownKeepProportion);
    }
    // These three run at each update without a check against remembered values for the combos;
    // they block signals themselves, so no command results.
    refreshPlayMode();
    refreshEndMode();
    refreshProgramList();
    if (currentZone->getSwitchingFromTheBegining() != shownSwitchFromBeginning) {
        shownSwitchFromBeginning = currentZone->getSwitchingFromTheBegining();
        setCheck(switchFromBeginningBox, shownSwitchFromBeginning);
    }
}

void BaseAttribute::toggleEnabled()
{
    lastLocked = zoneLocked();
    resetAngleButton->setEnabled(!lastLocked);
    // Row 0 is skipped so that the table of a locked zone can still be collapsed and expanded.
    // Disabling a cell widget also disables the controls inside it.
    for (int row = 1; row < rowCount(); ++row)
        for (int column = 0; column < 2; ++column)
            if (QWidget *w = cellWidget(row, column)) w->setEnabled(!lastLocked);
    // The speed row shows a fixed 1.0; its controls never take input.
    speedSlider->setEnabled(false);
    speedBox->setEnabled(false);
}

void BaseAttribute::toggleCollapsed()
{
    // The surrounding frame is hidden while rows and height change and shown again at the end, so
    // the steps in between are not displayed.
    QWidget *frame = parentWidget();
    if (frame) frame->hide();
    const bool video = hasVideo();
    if (collapsed) {
        collapsed = false;
        setCollapseIcon(collapseButton, false);
        // lastRow is an index, 9, so lastRow + 1 is the full ten rows, and lastRow alone is the
        // height without the speed row.
        fitHeight(video ? lastRow + 1 : lastRow);
    } else {
        collapsed = true;
        setCollapseIcon(collapseButton, true);
        fitHeight(1);
    }
    for (int row = 1; row <= lastRow; ++row)
        if (row != speedRow) setRowHidden(row, collapsed);
    // The speed row needs both conditions, expanded and video, which is why the loop above leaves
    // it out.
    setRowHidden(speedRow, collapsed || !video);
    if (frame) frame->show();
}

void BaseAttribute::updateHeight()
{
    // The row height is read again before fitHeight, in the same order as in initUi. Collapsed,
    // only the header row counts.
    rowHeight = QTableWidget::rowHeight(0);
    if (collapsed)
        fitHeight(1);
    else
        fitHeight(hasVideo() ? rowCount() : rowCount() - 1);
}
