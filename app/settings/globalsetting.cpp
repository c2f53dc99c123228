/*
 * Shows the settings dialog and edits a working copy of the global settings store. The constructor
 * builds and names the widgets, fills in their texts and then connects the on_... slots by object
 * name; initData must follow to make the navigation buttons checkable and load the first page.
 * Opening a page loads its fields from the copy, and the slots write edits back to the copy at
 * once. OK assigns the copy to the live store, passes the adapter to the engine and saves, while
 * Cancel just closes. Loaders block signals, since a box being refilled would otherwise run its
 * own slot and overwrite the setting about to be shown.
 */
#include "app/settings/globalsetting.h"

#include "app/common/lanstr.h"
#include "app/common/styletable.h"
#include "app/common/zvcustomtitlebar.h"
#include "app/common/zvmessagebox.h"
#include "app/settings/audiomappinglistwidget.h"
#include "net/zvcommandclient.h"
#include "net/zvloginmessages.h"
#include "platform/audioendpoints.h"
#include "zvrender/foundation/engineconfig.h"
#include "zvrender/foundation/settingsstore.h"
#include "zvrender/foundation/statictables.h"
#include "zvrender/gpu/gpuadaptermanager.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Kept as text in the form QString::number produces, because a row finds its channel count by
// exact text.
const QStringList kChannelChoices = {QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("6"), QStringLiteral("8")};

// The object name is more than a label: translateUi looks widgets up by it and connectSlotsByName
// ties the on_<name>_<signal> slots to it. Renaming a widget here means renaming its slots and its
// entry in kTexts as well.
template <typename T> T *named(QWidget *parent, const char *name)
{
    auto *w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QGroupBox *groupIn(QWidget *page, QVBoxLayout *pageLayout, const char *name)
{
    auto *box = named<QGroupBox>(page, name);
    pageLayout->addWidget(box);
    return box;
}

// A label and its field side by side.
QHBoxLayout *fieldRow(QVBoxLayout *into, QLabel *label, QWidget *field)
{
    // Created without a parent; addLayout below hands it over to the surrounding layout.
    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(field);
    row->addStretch();
    into->addLayout(row);
    return row;
}

} // namespace

// Copies the live store into the working copy that the pages edit.
GlobalSetting::GlobalSetting(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint),
      settings(std::make_unique<SettingsStore>(settingsInstance()))
{
    setObjectName(QStringLiteral("GlobalSetting"));
    // close() also deletes the dialog, so it has to be created with new, and a pointer to it must
    // not be used after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    buildForm();
    for (QComboBox *box : {cbx_adapterSetting, cbx_decoderSettings, cbx_playMode})
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    translateUi();
    // Has to come after buildForm, because it connects only children that already exist and carry
    // their names.
    QMetaObject::connectSlotsByName(this);
}

GlobalSetting::~GlobalSetting() = default;

void GlobalSetting::buildForm()
{
    resize(958, 764);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    widget = named<QWidget>(this, "widget");
    outer->addWidget(widget);
    auto *column = new QVBoxLayout(widget);

    auto *titleRow = new QHBoxLayout;
    titleRow->setObjectName(QStringLiteral("horizontalLayout_titlebar"));
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(0);
    // The window is frameless, so this bar takes the place of the native title bar.
    auto *titleBar = new ZvCustomTitleBar(this);
    titleBar->setTitle(lanStr("System Setting"));
    titleBar->setTargetWindow(this);
    titleRow->addWidget(titleBar);
    column->addLayout(titleRow);

    auto *body = new QHBoxLayout;
    column->addLayout(body, 1);
    groupBox_3 = named<QGroupBox>(widget, "groupBox_3");
    auto *navColumn = new QVBoxLayout(groupBox_3);
    pushButton_procedure = named<QPushButton>(groupBox_3, "pushButton_procedure");
    pushButton_office = named<QPushButton>(groupBox_3, "pushButton_office");
    pushButton_video = named<QPushButton>(groupBox_3, "pushButton_video");
    pushButton_graphics = named<QPushButton>(groupBox_3, "pushButton_graphics");
    pushButton_output = named<QPushButton>(groupBox_3, "pushButton_output");
    pushButton_users = named<QPushButton>(groupBox_3, "pushButton_users");
    pushButton_audio = named<QPushButton>(groupBox_3, "pushButton_audio");
    for (QPushButton *b : {pushButton_procedure, pushButton_office, pushButton_video, pushButton_graphics,
                           pushButton_output, pushButton_users, pushButton_audio})
        navColumn->addWidget(b);
    navColumn->addStretch();
    // Stretch 2 against 8 for the pages: the navigation gets about a fifth of the width.
    body->addWidget(groupBox_3, 2);
    stackedWidget = named<QStackedWidget>(widget, "stackedWidget");
    body->addWidget(stackedWidget, 8);

    // Creates a page, adds it to the stack and hands its layout back through the reference
    // parameter, which is how the uninitialised pointers below get their values.
    auto page = [this](const char *name, QVBoxLayout *&layout) {
        QWidget *p = named<QWidget>(stackedWidget, name);
        layout = new QVBoxLayout(p);
        stackedWidget->addWidget(p);
        return p;
    };
    QVBoxLayout *officeLayout, *videoLayout, *generalLayout, *usersLayout, *graphicsLayout, *outputLayout,
        *audioLayout;
    page_office = page("page_office", officeLayout);
    page_video = page("page_video", videoLayout);
    page_proceduresetting = page("page_proceduresetting", generalLayout);
    page_users = page("page_users", usersLayout);
    page_graphicscard = page("page_graphicscard", graphicsLayout);
    page_outputSetting = page("page_outputSetting", outputLayout);
    page_audio = page("page_audio", audioLayout);

    // General.
    QGroupBox *startUp = groupIn(page_proceduresetting, generalLayout, "groupBox_procedure");
    auto *startUpLayout = new QVBoxLayout(startUp);
    checkBox_startuponboot = named<QCheckBox>(startUp, "checkBox_startuponboot");
    startUpLayout->addWidget(checkBox_startuponboot);
    QGroupBox *projectFile = groupIn(page_proceduresetting, generalLayout, "groupBox_projectfile");
    auto *projectLayout = new QVBoxLayout(projectFile);
    checkBox_autoSaveProjectFile = named<QCheckBox>(projectFile, "checkBox_autoSaveProjectFile");
    checkBox_autoOpenProjectFile = named<QCheckBox>(projectFile, "checkBox_autoOpenProjectFile");
    checkBox_CanvasDefaultPlay = named<QCheckBox>(projectFile, "checkBox_CanvasDefaultPlay");
    for (QCheckBox *c : {checkBox_autoSaveProjectFile, checkBox_autoOpenProjectFile, checkBox_CanvasDefaultPlay})
        projectLayout->addWidget(c);
    generalLayout->addStretch();

    // Office.
    QGroupBox *office = groupIn(page_office, officeLayout, "groupBox");
    auto *officeRows = new QVBoxLayout(office);
    comboBox_resolut = named<QComboBox>(office, "comboBox_resolut");
    comboBox_officemode = named<QComboBox>(office, "comboBox_officemode");
    comboBox_scrollDirection = named<QComboBox>(office, "comboBox_scrollDirection");
    for (QComboBox *c : {comboBox_resolut, comboBox_officemode, comboBox_scrollDirection}) c->setFixedWidth(200);
    fieldRow(officeRows, named<QLabel>(office, "label"), comboBox_resolut);
    fieldRow(officeRows, named<QLabel>(office, "label_3"), comboBox_officemode);
    fieldRow(officeRows, named<QLabel>(office, "label_6"), comboBox_scrollDirection);
    officeLayout->addStretch();

    // Video.
    QGroupBox *video = groupIn(page_video, videoLayout, "groupBox_video");
    auto *videoRows = new QVBoxLayout(video);
    cbx_decoderSettings = named<QComboBox>(video, "cbx_decoderSettings");
    cbx_playMode = named<QComboBox>(video, "cbx_playMode");
    fieldRow(videoRows, named<QLabel>(video, "label_decodeSetting"), cbx_decoderSettings);
    fieldRow(videoRows, named<QLabel>(video, "label_playMode"), cbx_playMode);
    videoLayout->addStretch();

    // Graphics card.
    QGroupBox *graphics = groupIn(page_graphicscard, graphicsLayout, "groupBox_graphics");
    auto *graphicsRows = new QVBoxLayout(graphics);
    cbx_adapterSetting = named<QComboBox>(graphics, "cbx_adapterSetting");
    fieldRow(graphicsRows, named<QLabel>(graphics, "label_adapterSetting"), cbx_adapterSetting);
    graphicsLayout->addStretch();

    // Output.
    QGroupBox *output = groupIn(page_outputSetting, outputLayout, "groupBox_output");
    auto *outputRows = new QVBoxLayout(output);
    cbx_outputmode = named<QComboBox>(output, "cbx_outputmode");
    auto *modeLabel = named<QLabel>(output, "label_outputMode");
    modeLabel->setFixedWidth(150);
    fieldRow(outputRows, modeLabel, cbx_outputmode);
    checkBox_EnableOutputFps = named<QCheckBox>(output, "checkBox_EnableOutputFps");
    outputRows->addWidget(checkBox_EnableOutputFps);
    // Holds the label and the spin box together so that updateFpsVisibility can hide both with one
    // call.
    widget_fps = named<QWidget>(output, "widget_fps");
    auto *fpsRow = new QHBoxLayout(widget_fps);
    fpsRow->setContentsMargins(0, 0, 0, 0);
    auto *fpsLabel = named<QLabel>(widget_fps, "label_fps");
    fpsLabel->setFixedWidth(157);
    spinBox_fps = named<QSpinBox>(widget_fps, "spinBox_fps");
    spinBox_fps->setFixedHeight(27);
    // The spin box clamps to this range, so its slot passes only values within it to the store.
    spinBox_fps->setRange(SettingsStore::kMinFps, SettingsStore::kMaxFps);
    fpsRow->addWidget(fpsLabel);
    fpsRow->addWidget(spinBox_fps);
    fpsRow->addStretch();
    outputRows->addWidget(widget_fps);
    checkBox_Openoutput = named<QCheckBox>(output, "checkBox_Openoutput");
    outputRows->addWidget(checkBox_Openoutput);
    outputLayout->addStretch();

    // Users.
    QGroupBox *users = groupIn(page_users, usersLayout, "groupBox_userSettings");
    auto *userRows = new QVBoxLayout(users);
    lineEdit_user = named<QLineEdit>(users, "lineEdit_user");
    lineEdit_pass = named<QLineEdit>(users, "lineEdit_pass");
    lineEdit_pass->setEchoMode(QLineEdit::Password);
    for (QLineEdit *e : {lineEdit_user, lineEdit_pass}) e->setFixedHeight(27);
    for (auto [label, field] : {std::pair<const char *, QLineEdit *>{"label_user", lineEdit_user},
                                std::pair<const char *, QLineEdit *>{"label_pass", lineEdit_pass}}) {
        auto *l = named<QLabel>(users, label);
        l->setFixedWidth(100);
        l->setAlignment(Qt::AlignCenter);
        fieldRow(userRows, l, field);
    }
    usersLayout->addStretch();

    // Audio.
    QGroupBox *audio = groupIn(page_audio, audioLayout, "groupBox_audio");
    auto *audioRows = new QVBoxLayout(audio);
    pushButton_addmap = named<QPushButton>(audio, "pushButton_addmap");
    pushButton_addmap->setFixedSize(120, 30);
    audioRows->addWidget(pushButton_addmap);
    audiowidget = new AudioMappingListWidget(audio);
    audiowidget->setObjectName(QStringLiteral("audiowidget"));
    audioRows->addWidget(audiowidget, 1);

    // OK and Cancel.
    auto *buttons = new QHBoxLayout;
    // pushButton_2 is OK and pushButton_3 is Cancel; their texts come from translateUi.
    pushButton_2 = named<QPushButton>(widget, "pushButton_2");
    pushButton_3 = named<QPushButton>(widget, "pushButton_3");
    buttons->addStretch();
    for (QPushButton *b : {pushButton_2, pushButton_3}) b->setFixedSize(130, 40);
    buttons->addWidget(pushButton_2);
    buttons->addSpacing(50);
    buttons->addWidget(pushButton_3);
    buttons->addStretch();
    column->addLayout(buttons);

    // A stacked widget starts on the first page added, which is the office page, so the general
    // page is selected explicitly.
    stackedWidget->setCurrentWidget(page_proceduresetting);
}

// Looks each widget up by object name and sets its text according to its type. The table holds
// lanStr keys rather than translated texts, so each call translates afresh. It must run before
// updateStyle, which renames the OK and Cancel buttons.
void GlobalSetting::translateUi()
{
    static const std::pair<const char *, const char *> kTexts[] = {
        {"pushButton_procedure", "General settings"}, {"pushButton_office", "Office setting"},
        {"pushButton_video", "video setting"}, {"pushButton_graphics", "Graphics card settings"},
        {"pushButton_output", "output setting"}, {"pushButton_users", "User settings"},
        {"pushButton_audio", "Audio settings"}, {"groupBox_procedure", "StartUp"},
        {"checkBox_startuponboot", "Automatic startup on boot"}, {"groupBox_projectfile", "Project file"},
        {"checkBox_autoSaveProjectFile", "Automatically save project files"},
        {"checkBox_autoOpenProjectFile", "The project file will be automatically opened after startup"},
        {"checkBox_CanvasDefaultPlay", "Real-time Canvas default playback"}, {"groupBox", "Office"},
        {"label", "Default resolution"}, {"label_3", "Default office"}, {"label_6", "Excel scroll Direction"},
        {"groupBox_video", "Video"}, {"label_decodeSetting", "Decoder settings"}, {"label_playMode", "play mode"},
        {"groupBox_graphics", "graphics card"}, {"label_adapterSetting", "adapter"}, {"groupBox_output", "Output"},
        {"label_outputMode", "OutputMode"}, {"checkBox_EnableOutputFps", "Enable frame rate display"},
        {"label_fps", "Fps"}, {"checkBox_Openoutput", "Open output by default"},
        {"groupBox_userSettings", "User settings"}, {"label_user", "User"}, {"label_pass", "Password"},
        {"groupBox_audio", "Audio"}, {"pushButton_addmap", "Add mapping"}, {"pushButton_2", "OK"},
        {"pushButton_3", "Cancel"}};
    for (const auto &[name, text] : kTexts) {
        QWidget *w = findChild<QWidget *>(QString::fromLatin1(name));
        // QAbstractButton covers push buttons and check boxes alike. For a name that is not found
        // w is null, all three casts give null and the entry is skipped.
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            b->setText(lanStr(text));
        else if (auto *l = qobject_cast<QLabel *>(w))
            l->setText(lanStr(text));
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            g->setTitle(lanStr(text));
    }
    // Refilling moves the current index. Without the blockers, a call made once the slots are
    // connected would write those passing indexes into the settings.
    const QSignalBlocker b1(comboBox_resolut), b2(comboBox_officemode), b3(comboBox_scrollDirection),
        b4(cbx_playMode);
    comboBox_resolut->clear();
    // Only the first entry; loadOfficeSettings adds the presets when the office page opens.
    comboBox_resolut->addItem(lanStr("Default"));
    comboBox_officemode->clear();
    comboBox_officemode->addItems({lanStr("Default"), lanStr("Mircrosoft Office"), lanStr("WPS")});
    comboBox_scrollDirection->clear();
    comboBox_scrollDirection->addItems({lanStr("vertical"), lanStr("horizontal")});
    cbx_playMode->clear();
    cbx_playMode->addItems({lanStr("Performance mode"), lanStr("Compatible mode")});
}

// Second step of the setup, to be called once after construction. It does not load the other
// pages; each of them loads when its button is clicked.
void GlobalSetting::initData()
{
    navigation = new QButtonGroup(this);
    navigation->setExclusive(true);
    for (QPushButton *b : {pushButton_office, pushButton_video, pushButton_graphics, pushButton_output,
                           pushButton_users, pushButton_procedure, pushButton_audio}) {
        // Needed before any setChecked, which does nothing on a button that is not checkable. The
        // exclusive group then unchecks the previous button whenever another one is checked.
        b->setCheckable(true);
        navigation->addButton(b);
    }
    pushButton_procedure->setChecked(true);
    stackedWidget->setCurrentWidget(page_proceduresetting);
    loadGeneralPage();
}

// Shows the copy's values, including edits made earlier in this dialog. The matching slots listen
// to clicked, which setChecked does not emit, so loading never writes back.
void GlobalSetting::loadGeneralPage()
{
    const std::pair<QCheckBox *, bool> values[] = {{checkBox_startuponboot, settings->autoStart()},
                                                   {checkBox_CanvasDefaultPlay, settings->canvasPlayDefault()},
                                                   {checkBox_autoOpenProjectFile, settings->autoOpenRecentPro()},
                                                   {checkBox_autoSaveProjectFile, settings->autoSave()}};
    for (const auto &[box, value] : values) {
        const QSignalBlocker block(box);
        box->setChecked(value);
    }
}

void GlobalSetting::showPage(QPushButton *button, QWidget *page)
{
    button->setChecked(true);
    stackedWidget->setCurrentWidget(page);
}

void GlobalSetting::on_pushButton_procedure_clicked()
{
    showPage(pushButton_procedure, page_proceduresetting);
    loadGeneralPage();
}

void GlobalSetting::on_pushButton_office_clicked()
{
    showPage(pushButton_office, page_office);
    loadOfficeSettings();
}

void GlobalSetting::on_pushButton_video_clicked()
{
    showPage(pushButton_video, page_video);
    {
        // Index 1 is "Compatible mode", which stands for drawByMDK. Unblocked, a change of index
        // here would run the play mode slot and show the restart notice just for opening the page.
        const QSignalBlocker block(cbx_playMode);
        cbx_playMode->setCurrentIndex(settings->drawByMDK() ? 1 : 0);
    }
    // Comes after the play mode is set and leaves that selection alone; it only refills the
    // decoder list and may enable or disable the play mode box.
    loadVideoSettings();
}

void GlobalSetting::on_pushButton_graphics_clicked()
{
    showPage(pushButton_graphics, page_graphicscard);
    loadGraphicsSettings();
}

void GlobalSetting::on_pushButton_output_clicked()
{
    stackedWidget->setCurrentWidget(page_outputSetting);
    loadOutputSettings();
}

void GlobalSetting::on_pushButton_users_clicked()
{
    showPage(pushButton_users, page_users);
    std::wstring user, password;
    // Fills both strings, but only the user name goes into a field.
    settings->loginCredentials(user, password);
    lineEdit_user->setText(QString::fromStdWString(user));
    lineEdit_user->setEnabled(false);
    // The stored password is never shown.
    lineEdit_pass->clear();
    lineEdit_pass->setEchoMode(QLineEdit::Password);
}

void GlobalSetting::on_pushButton_audio_clicked()
{
    showPage(pushButton_audio, page_audio);
    // The rows are built on the first visit only. addMapping adds a row per call, so loading again
    // would show every map twice.
    if (audioLoaded) return;
    // The choices go in before the maps, because a row can select only a card or channel count
    // that its boxes already contain.
    listAudioOutputDevices();
    loadSoundMaps();
    pushButton_addmap->setStyleSheet(QStringLiteral("QPushButton{background-color:#2075DB;border:1px solid #2075DB;"
                                                    "color:white;font-weight:bold;font-size:17px;border-radius:3px;"
                                                    "margin-left:5px;}"));
    audioLoaded = true;
}

void GlobalSetting::on_checkBox_startuponboot_clicked(bool checked)
{
    settings->setAutoStart(checked);
}

void GlobalSetting::on_checkBox_autoSaveProjectFile_clicked(bool checked)
{
    settings->setAutoSave(checked);
}

void GlobalSetting::on_checkBox_autoOpenProjectFile_clicked(bool checked)
{
    settings->setAutoOpenRecentPro(checked);
}

void GlobalSetting::on_checkBox_CanvasDefaultPlay_clicked(bool checked)
{
    settings->setCanvasPlayDefault(checked);
}

// Entry 0 is "Default" and preset i is entry i + 1, the mapping that the resolution slot reverses.
// A stored size that matches no preset is shown as "Default" without changing the copy.
void GlobalSetting::loadOfficeSettings()
{
    // Without this, clear() would report index -1 to the resolution slot, which would set the size
    // to default before the loop below reads the stored choice.
    const QSignalBlocker b1(comboBox_resolut), b2(comboBox_officemode), b3(comboBox_scrollDirection);
    comboBox_resolut->clear();
    comboBox_resolut->addItem(lanStr("Default"));
    int selected = 0;
    for (size_t i = 0; i < resolutionPresets.size(); ++i) {
        const ResolutionPreset &preset = resolutionPresets[i];
        comboBox_resolut->addItem(QString::fromStdString(preset.name));
        // selected == 0 means nothing has matched yet, so the first of several equal presets wins.
        // A match at i = 2 selects entry 3.
        if (!settings->officeLoadSizeDefault() && selected == 0 && preset.width == settings->officeLoadWidth()
            && preset.height == settings->officeLoadHeight())
            selected = int(i) + 1;
    }
    comboBox_resolut->setCurrentIndex(selected);
    // A stored value outside a list leaves the box without a current item.
    comboBox_officemode->setCurrentIndex(settings->officeModeDefault() ? 0 : settings->officeSoftWare() + 1);
    comboBox_scrollDirection->setCurrentIndex(settings->excelSplitDirection());
}

void GlobalSetting::on_comboBox_resolut_currentIndexChanged(int index)
{
    // Covers "Default" and also -1, an empty selection. The stored width and height are left as
    // they are; only the flag changes.
    if (index <= 0) {
        settings->setOfficeLoadSizeDefault(true);
        return;
    }
    // Entry 3 stands for preset 2. The check keeps an index beyond the table from reading past its
    // end.
    if (size_t(index - 1) >= resolutionPresets.size()) return;
    const ResolutionPreset &preset = resolutionPresets[size_t(index - 1)];
    settings->setOfficeLoadSizeDefault(false);
    settings->setOfficeLoadWidth(preset.width);
    settings->setOfficeLoadHeight(preset.height);
}

void GlobalSetting::on_comboBox_officemode_currentIndexChanged(int index)
{
    if (index < 0) return;
    if (index == 0) {
        settings->setOfficeModeDefault(true);
        return;
    }
    // Reverses the load: entry 1 stores software 0 and entry 2 stores software 1. Clearing the
    // default flag is part of it, since loadOfficeSettings ignores the software while that flag is
    // set.
    settings->setOfficeModeDefault(false);
    settings->setOfficeSoftWare(index - 1);
}

void GlobalSetting::on_comboBox_scrollDirection_currentIndexChanged(int)
{
    if (comboBox_scrollDirection->currentIndex() >= 0)
        settings->setExcelSplitDirection(comboBox_scrollDirection->currentIndex());
}

// Fills the decoder list to suit the play mode in the copy and selects the stored decoder. Despite
// being a loader it can write: in performance mode a stored index other than 0 or 1 is replaced by
// 0 in the copy too.
void GlobalSetting::loadVideoSettings()
{
    const QSignalBlocker block(cbx_decoderSettings);
    cbx_decoderSettings->clear();
    const bool compatible = settings->drawByMDK();
    for (size_t i = 0; i < videoDecoderNames.size(); ++i) {
        // Performance mode offers only the first two decoders, entries 0 and 1.
        if (!compatible && i == 2) break;
        cbx_decoderSettings->addItem(QString::fromLatin1(videoDecoderNames[i]));
    }
    const int index = settings->decodeListIndex();
    if (compatible) {
        // A decoder with index 2 or higher exists only in compatible mode, so the mode cannot be
        // switched while one is selected. Picking entry 0 or 1 enables the box again.
        cbx_playMode->setEnabled(index <= 1);
        cbx_decoderSettings->setCurrentIndex(index);
    } else if (index == 0 || index == 1) {
        cbx_decoderSettings->setCurrentIndex(index);
    } else {
        cbx_decoderSettings->setCurrentIndex(0);
        settings->setDecodeListIndex(0);
    }
}

void GlobalSetting::showRestartNotice()
{
    ZvMessageBox::informationWithButtons(this, lanStr("tips"), lanStr("The settings will take effect after a restart!"),
                                         lanStr("OK"), QString(), QString(), 0, -1);
}

void GlobalSetting::on_cbx_decoderSettings_currentIndexChanged(int index)
{
    // -1 means the box has no current item, which is not a choice to store.
    if (index < 0) return;
    settings->setDecodeListIndex(index);
    cbx_playMode->setEnabled(index <= 1);
    showRestartNotice();
}

void GlobalSetting::on_cbx_playMode_currentIndexChanged(int index)
{
    if (index < 0) return;
    // Stored before the reload, because loadVideoSettings reads the mode from the copy to decide
    // which decoders to list. That reload blocks the decoder box, so the user sees one notice and
    // not two.
    settings->setDrawByMDK(index != 0);
    loadVideoSettings();
    showRestartNotice();
}

// Lists the adapters after a fresh reload, with "Default" as entry 0 and adapter i as entry i + 1.
// A stored name that is not among them selects "Default" and leaves the copy unchanged.
void GlobalSetting::loadGraphicsSettings()
{
    const QSignalBlocker block(cbx_adapterSetting);
    cbx_adapterSetting->clear();
    GpuAdapterManager &manager = GpuAdapterManager::instance();
    manager.reload();
    const std::vector<GpuAdapter> adapters = manager.adapters();
    cbx_adapterSetting->addItem(lanStr("Default"));
    std::wstring wanted = settings->grapicsCardHash();
    // An empty name means no choice has been stored, and the best adapter is preselected. An
    // explicit "Default" is stored as the text "nullptr", which is not empty and so skips this
    // step.
    if (wanted.empty()) wanted = manager.bestAdapterName();
    int selected = 0;
    for (size_t i = 0; i < adapters.size(); ++i) {
        const QString name = QString::fromStdWString(adapters[i].name);
        // The name is stored as item data as well, and that is what the slot reads back.
        cbx_adapterSetting->addItem(name, name);
        // Of several adapters with the same name the first is selected; a match at i = 0 gives
        // entry 1.
        if (selected == 0 && adapters[i].name == wanted) selected = int(i) + 1;
    }
    cbx_adapterSetting->setCurrentIndex(selected);
}

void GlobalSetting::on_cbx_adapterSetting_currentIndexChanged(int index)
{
    if (index < 0) return;
    // "Default" is stored as the text "nullptr" instead of an empty string, because
    // loadGraphicsSettings would take an empty one for no choice and preselect the best adapter.
    settings->setGrapicsCardHash(index == 0 ? std::wstring(L"nullptr")
                                            : cbx_adapterSetting->itemData(index).toString().toStdWString());
    showRestartNotice();
}

void GlobalSetting::loadOutputSettings()
{
    // Adding items to an empty box makes entry 0 current. Unblocked, that would store output type
    // 0 before the stored type is read below.
    const QSignalBlocker b1(cbx_outputmode), b2(checkBox_EnableOutputFps), b3(checkBox_Openoutput);
    cbx_outputmode->clear();
    cbx_outputmode->addItems({lanStr("Default"), lanStr("Custom")});
    cbx_outputmode->setCurrentIndex(settings->outputType());
    // The blocked box does not run its slot, so the frame rate row has to be updated by hand.
    updateFpsVisibility(settings->outputType());
    checkBox_EnableOutputFps->setChecked(settings->enableOutpFps());
    checkBox_Openoutput->setChecked(settings->openOutputDefault());
}

// The frame rate can be edited only in mode 1, "Custom"; any other value hides the row.
void GlobalSetting::updateFpsVisibility(int mode)
{
    if (mode == 1) {
        widget_fps->show();
        // Showing the stored rate must not count as an edit. A stored value outside the spin box
        // range is shown clamped while the copy keeps its own.
        const QSignalBlocker block(spinBox_fps);
        spinBox_fps->setValue(settings->fps());
    } else {
        widget_fps->hide();
    }
}

void GlobalSetting::on_cbx_outputmode_currentIndexChanged(int index)
{
    if (index < 0) return;
    settings->setOutputType(index);
    updateFpsVisibility(index);
}

void GlobalSetting::on_checkBox_EnableOutputFps_clicked(bool checked)
{
    settings->setEnableOutpFps(checked);
}

void GlobalSetting::on_spinBox_fps_valueChanged(int value)
{
    settings->setFps(value);
}

void GlobalSetting::on_checkBox_Openoutput_clicked(bool checked)
{
    settings->setOpenOutputDefault(checked);
}

void GlobalSetting::on_lineEdit_user_editingFinished()
{
    // An empty field keeps the stored name.
    if (!lineEdit_user->text().isEmpty()) settings->setLoginUser(lineEdit_user->text().toStdWString());
}

void GlobalSetting::on_lineEdit_pass_editingFinished()
{
    // The page opens with this field empty, so empty means "unchanged" and must not overwrite the
    // stored password.
    if (!lineEdit_pass->text().isEmpty()) settings->setLoginPass(lineEdit_pass->text().toStdWString());
}

// Hands the list widget everything its rows choose from: card names, the ids behind them, the
// working copy and the channel counts.
void GlobalSetting::listAudioOutputDevices()
{
    QStringList names;
    QMap<QString, QString> ids;
    for (const AudioEndpointInfo &device : enumerateAudioRenderDevices()) {
        names << device.name;
        ids.insert(device.name, device.id); // a later device of the same name wins
    }
    audiowidget->setCardIds(ids);
    audiowidget->setSettings(settings.get());
    // Added to the names only, not to the ids, so a map set to "N/A" is stored with an empty id.
    names << QStringLiteral("N/A");
    audiowidget->setSoundCardList(names);
    audiowidget->setChannelList(kChannelChoices);
}

// Adds the rows in the order of the store's maps, because the list widget takes row i for map i.
void GlobalSetting::loadSoundMaps()
{
    for (const SoundChannelMapPtr &map : settings->soundChannelMaps())
        audiowidget->addMapping(AudioMappingData{QString::fromStdWString(map->mapName()),
                                                 QString::fromStdWString(map->soundCardName()),
                                                 QString::number(map->channelCount())});
}

void GlobalSetting::on_pushButton_addmap_clicked()
{
    // The map is created in the working copy first, and the row then shows the name, card and
    // channel count it was given there.
    const SoundChannelMapPtr map = settings->addSoundMap();
    audiowidget->addMapping(AudioMappingData{QString::fromStdWString(map->mapName()),
                                             QString::fromStdWString(map->soundCardName()),
                                             QString::number(map->channelCount())});
}

// Applies the working copy. The order counts: the pending password has to reach the copy before
// assign, and the live store needs the copy's values before the adapter is read from it and it is
// saved.
void GlobalSetting::on_pushButton_2_clicked()
{
    // A password typed but not yet confirmed by leaving the field still counts.
    on_lineEdit_pass_editingFinished();
    SettingsStore &live = settingsInstance();
    live.assign(*settings);
    const std::wstring adapter = live.grapicsCardHash();
    // Only a name the adapter manager finds reaches the engine. For anything else, such as the
    // "nullptr" stored for "Default", the engine gets an empty name.
    EngineConfig::instance().setAdapterName(
        GpuAdapterManager::instance().adapterByName(adapter) ? adapter : std::wstring());
    // Asks the copy whether the password was changed, so an OK without a new password sends no
    // message.
    if (settings->loginPassChanged()) ZvCommandClient::instance()->sendCommand(buildLoginOutMessage(2));
    live.saveSettings();
    close();
}

// Closes without assign, so the working copy and the edits in it go away with the dialog.
void GlobalSetting::on_pushButton_3_clicked()
{
    close();
}

// Sets the colours for the current theme; any name other than "Light" gets the dark set. It can be
// called again after a theme change, since it works through member pointers and widget types, not
// the names it replaces.
void GlobalSetting::updateStyle()
{
    applyPopWindowStyle(this);
    const bool light = currentTheme == QLatin1String("Light");
    const QString nav =
        QStringLiteral("QPushButton{border:none;text-align:left;padding-left:11px;font-size:14px;min-height:30px;%1}"
                       "QPushButton:hover,QPushButton:checked{background:#2075DB;color:white;}")
            .arg(light ? QStringLiteral("background:white;color:#333333;") : QStringLiteral("background:none;color:#A0A0A0;"));
    for (QPushButton *b : {pushButton_procedure, pushButton_office, pushButton_video, pushButton_graphics,
                           pushButton_output, pushButton_users, pushButton_audio})
        b->setStyleSheet(nav);
    const QString group =
        QStringLiteral("QGroupBox{border-radius:0;padding-top:15px;font-size:10pt;%1}"
                       "QGroupBox::title{subcontrol-origin:margin;subcontrol-position:top left;left:10px;}")
            .arg(light ? QStringLiteral("border:1px solid #CCCCCC;background:#FAFAFA;color:#333333;")
                       : QStringLiteral("border:2px solid #333C46;background:#181D24;color:white;"));
    for (QGroupBox *box : findChildren<QGroupBox *>()) box->setStyleSheet(group);
    for (QCheckBox *box : findChildren<QCheckBox *>()) box->setStyleSheet(themeStyleSheet(QStringLiteral("QCheckBox")));
    for (QPushButton *b : {pushButton_2, pushButton_3}) {
        // The slots were connected by name in the constructor and stay connected after this
        // renaming.
        b->setObjectName(QStringLiteral("operationButton"));
        b->setStyleSheet(
            QStringLiteral("QPushButton{border:3px solid %1;border-radius:3px;font-weight:bold;font-size:17px;%2}"
                           "QPushButton:hover{background:#2075DB;border-color:#2075DB;color:white;}")
                .arg(light ? QStringLiteral("#E5E5E8") : QStringLiteral("#333C46"),
                     light ? QStringLiteral("background:white;color:black;")
                           : QStringLiteral("background:#181C26;color:white;")));
    }
    // The style rule below selects by this name, so the border is drawn around this widget only
    // and is not inherited by its children.
    widget->setObjectName(QStringLiteral("borderContainer"));
    widget->setStyleSheet(light ? QStringLiteral("#borderContainer{border:2px solid #F1FBDF;}")
                                : QStringLiteral("#borderContainer{border:1px solid #3B69A1;}"));
}
