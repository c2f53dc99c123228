/*
 * A dialog that puts together a play list or edits an existing one. Its rows hold clones of
 * elements, taken from the collection being edited or from the material chooser, so that play
 * settings can be changed per row. Selecting a row makes its element the current child and fills
 * the attribute controls, whose handlers write each change straight back to that element. OK reads
 * the rows from top to bottom, updates the edited collection or creates a new one, then emits a
 * signal and sends a command. The dialog is hidden rather than destroyed, so its state carries
 * over to the next use.
 */
#include "app/library/materialcollection.h"

#include "app/common/lanstr.h"
#include "app/common/styletable.h"
#include "app/common/zvcustomtitlebar.h"
#include "app/library/addmaterial.h"
#include "app/library/editprompts.h"
#include "app/library/fbasetreewidget.h"
#include "app/library/librarypanelhost.h"
#include "app/library/materiallist.h"
#include "app/library/mydelegate.h"
#include "app/library/playtimetext.h"
#include "net/elementmessages.h"
#include "net/zvcommandclient.h"
#include "zvrender/element/collectionregistry.h"
#include "zvrender/element/elementfactory.h"
#include "zvrender/element/zvcollectionelement.h"
#include "zvrender/element/zvelement.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// The open icon marks a section whose content shows, the closed one a folded section;
// toggleSection() swaps them.
const char *const kOpenSectionIcon = ":/resource/PainterProgressbar/jiaoBiaoBlue.png";
const char *const kClosedSectionIcon = ":/resource/PainterProgressbar/rightJiaoBiaoBlue.png";

QPushButton *toolButton(QWidget *parent, const char *name, const char *icon)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setMinimumWidth(24);
    button->setMaximumSize(28, 28);
    button->setStyleSheet(QStringLiteral("border:0px;"));
    button->setIcon(QIcon(QString::fromLatin1(icon)));
    button->setIconSize(QSize(24, 24));
    return button;
}

// Makes a child widget and names it. The name is more than a label: connectSlotsByName() pairs a
// widget named "spinBox_Volume" with the slot on_spinBox_Volume_valueChanged(), so changing either
// one alone silently breaks the connection.
template <typename T> T *named(QWidget *parent, const char *name)
{
    auto *widget = new T(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QSpinBox *spinBox(QWidget *parent, const char *name, int low, int high)
{
    auto *box = named<QSpinBox>(parent, name);
    box->setRange(low, high);
    return box;
}

} // namespace

MaterialCollection::MaterialCollection(QWidget *parent) : QDialog(parent)
{
    // A default sender is set first, so m_sendCommand can be called even if setCommandSender() is
    // never used.
    m_sendCommand = [](const QJsonObject &command) { ZvCommandClient::instance()->sendCommand(command); };
    // Must come before everything below, which works on the widgets it creates.
    buildForm();
    setWindowTitle(lanStr("Material Collection"));
    setWindowModality(Qt::ApplicationModal);
    // The window has no system frame; the title bar made in buildForm() takes its place.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    retranslateTexts();
    for (QPushButton *button : {ui.pushButton_basic, ui.pushButton_play, ui.pushButton_advance})
        button->setIcon(QIcon(QString::fromLatin1(kOpenSectionIcon)));
    // Entry and exit effects and time clipping have no function in a play list.
    for (QWidget *idle : std::initializer_list<QWidget *>{ui.comboBox, ui.spinBox_Duration, ui.comboBox_2,
                                                          ui.spinBox_4, ui.checkBox_3, ui.spinBox_duration,
                                                          ui.comboBox_3})
        idle->setEnabled(false);
    ui.checkBox_2->hide();
}

MaterialCollection::~MaterialCollection()
{
    // The chooser is created without a parent, so no parent object deletes it. If it was never
    // opened the pointer is null and the delete does nothing.
    delete m_chooser;
}

// Builds the whole form in code: the name field on top, the row list with its tool buttons beside
// the attribute sections, and OK and Cancel below. Widgets get their parent on creation, which
// then owns them. Texts are left to retranslateTexts(), so that a change of language needs no
// rebuilding.
void MaterialCollection::buildForm()
{
    setObjectName(QStringLiteral("MaterialCollection"));
    resize(1244, 746);
    auto *gridLayout_4 = new QGridLayout(this);
    gridLayout_4->setObjectName(QStringLiteral("gridLayout_4"));
    gridLayout_4->setContentsMargins(0, 0, 0, 0);
    auto *verticalLayout_12 = new QVBoxLayout;
    verticalLayout_12->setObjectName(QStringLiteral("verticalLayout_12"));
    auto *horizontalLayout_titleBar = new QHBoxLayout;
    horizontalLayout_titleBar->setObjectName(QStringLiteral("horizontalLayout_titleBar"));
    horizontalLayout_titleBar->setContentsMargins(0, 0, 0, 0);
    m_titleBar = new ZvCustomTitleBar(this);
    m_titleBar->setTargetWindow(this);
    horizontalLayout_titleBar->addWidget(m_titleBar);
    auto *verticalLayout_11 = new QVBoxLayout;
    verticalLayout_11->setObjectName(QStringLiteral("verticalLayout_11"));
    verticalLayout_11->setSpacing(11);
    verticalLayout_11->setContentsMargins(15, 15, 15, 15);

    auto *horizontalLayout = new QHBoxLayout;
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    ui.label = named<QLabel>(this, "label");
    ui.lineEdit = named<QLineEdit>(this, "lineEdit");
    ui.lineEdit->setFixedHeight(32);
    horizontalLayout->addWidget(ui.label);
    horizontalLayout->addWidget(ui.lineEdit);
    horizontalLayout->addStretch();

    auto *horizontalLayout_8 = new QHBoxLayout;
    horizontalLayout_8->setObjectName(QStringLiteral("horizontalLayout_8"));
    auto *widget = named<QWidget>(this, "widget");
    auto *widgetLayout = new QVBoxLayout(widget);
    widgetLayout->setContentsMargins(0, 0, 0, 0);
    auto *groupBox_2 = named<QGroupBox>(widget, "groupBox_2");
    groupBox_2->setStyleSheet(QStringLiteral("border:0px;"));
    auto *groupBox_2Layout = new QVBoxLayout(groupBox_2);
    auto *horizontalLayout_2 = new QHBoxLayout;
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(10);
    ui.pushButton_add = toolButton(groupBox_2, "pushButton_add", ":/resource/Material collection/import_highlight_32.png");
    ui.pushButton_move_up = toolButton(groupBox_2, "pushButton_move_up", ":/resource/Material collection/up_24.png");
    ui.pushButton_down = toolButton(groupBox_2, "pushButton_down", ":/resource/Material collection/down_24.png");
    ui.pushButton_delete = toolButton(groupBox_2, "pushButton_delete", ":/resource/Material collection/delete_32.png");
    ui.pushButton_clear = toolButton(groupBox_2, "pushButton_clear", ":/resource/Material collection/clear_24.png");
    for (QPushButton *button : {ui.pushButton_add, ui.pushButton_move_up, ui.pushButton_down, ui.pushButton_delete,
                                ui.pushButton_clear})
        horizontalLayout_2->addWidget(button);
    horizontalLayout_2->addStretch();
    ui.treeWidget = new FBaseTreeWidget(groupBox_2);
    ui.treeWidget->setObjectName(QStringLiteral("treeWidget"));
    ui.treeWidget->setMinimumWidth(750);
    ui.treeWidget->setHeaderHidden(true);
    groupBox_2Layout->addLayout(horizontalLayout_2);
    groupBox_2Layout->addWidget(ui.treeWidget);
    widgetLayout->addWidget(groupBox_2);

    ui.groupBox = named<QGroupBox>(this, "groupBox");
    auto *groupLayout = new QVBoxLayout(ui.groupBox);
    // Basic attributes.
    ui.pushButton_basic = named<QPushButton>(ui.groupBox, "pushButton_basic");
    ui.pushButton_basic->setMaximumWidth(150);
    ui.pushButton_basic->setStyleSheet(QStringLiteral("border:0px;"));
    ui.widget_basic = named<QWidget>(ui.groupBox, "widget_basic");
    auto *verticalLayout = new QVBoxLayout(ui.widget_basic);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(3);
    verticalLayout->setContentsMargins(6, 6, 6, 6);
    ui.label_Volume = named<QLabel>(ui.widget_basic, "label_Volume");
    ui.spinBox_Volume = spinBox(ui.widget_basic, "spinBox_Volume", 0, 100);
    ui.label_3 = named<QLabel>(ui.widget_basic, "label_3");
    ui.spinBox_Transparency = spinBox(ui.widget_basic, "spinBox_Transparency", 0, 100);
    for (QSpinBox *box : {ui.spinBox_Volume, ui.spinBox_Transparency}) {
        box->setFixedHeight(25);
        box->setMaximumWidth(150);
    }
    ui.checkBox = named<QCheckBox>(ui.widget_basic, "checkBox");
    for (QWidget *child : std::initializer_list<QWidget *>{ui.label_Volume, ui.spinBox_Volume, ui.label_3,
                                                           ui.spinBox_Transparency, ui.checkBox})
        verticalLayout->addWidget(child);
    // Play attributes.
    ui.pushButton_play = named<QPushButton>(ui.groupBox, "pushButton_play");
    ui.pushButton_play->setStyleSheet(QStringLiteral("border:0px;"));
    ui.widget_play = named<QWidget>(ui.groupBox, "widget_play");
    auto *verticalLayout_3 = new QVBoxLayout(ui.widget_play);
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    verticalLayout_3->setContentsMargins(11, 0, 6, 6);
    auto *widget_5 = named<QWidget>(ui.widget_play, "widget_5");
    auto *widget_5Layout = new QVBoxLayout(widget_5);
    ui.label_4 = named<QLabel>(widget_5, "label_4");
    ui.label_playtime = named<QLabel>(widget_5, "label_playtime");
    ui.label_playtime->setText(QStringLiteral("00:00:01"));
    widget_5Layout->addWidget(ui.label_4);
    widget_5Layout->addWidget(ui.label_playtime);
    auto *widget_6 = named<QWidget>(ui.widget_play, "widget_6");
    auto *widget_6Layout = new QVBoxLayout(widget_6);
    auto *gridLayout_3 = new QGridLayout;
    gridLayout_3->setObjectName(QStringLiteral("gridLayout_3"));
    ui.radioButton_playtime = named<QRadioButton>(widget_6, "radioButton_playtime");
    // setValue() clamps to this range, so a stored count of 0 is shown as 1. If that differs from
    // what the box showed before, the handler also writes the 1 back to the element.
    ui.spinBox_playtime = spinBox(widget_6, "spinBox_playtime", 1, 99);
    ui.spinBox_playtime->setFixedHeight(25);
    ui.spinBox_playtime->setMinimumWidth(80);
    ui.radioButton_playduration = named<QRadioButton>(widget_6, "radioButton_playduration");
    ui.QTimeEdit_playduration = named<QTimeEdit>(widget_6, "QTimeEdit_playduration");
    ui.QTimeEdit_playduration->setFixedHeight(25);
    // The shortest play duration that can be entered is one second; a stored 500 ms would be shown
    // as 00:00:01:000.
    ui.QTimeEdit_playduration->setMinimumTime(QTime(0, 0, 1, 0));
    ui.QTimeEdit_playduration->setDisplayFormat(QStringLiteral("hh:mm:ss:zzz"));
    gridLayout_3->addWidget(ui.radioButton_playtime, 0, 0);
    gridLayout_3->addWidget(ui.spinBox_playtime, 0, 1);
    gridLayout_3->addWidget(ui.radioButton_playduration, 1, 0);
    gridLayout_3->addWidget(ui.QTimeEdit_playduration, 1, 1);
    auto *gridLayout = new QGridLayout;
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    ui.label_7 = named<QLabel>(widget_6, "label_7");
    ui.label_6 = named<QLabel>(widget_6, "label_6");
    ui.comboBox = named<QComboBox>(widget_6, "comboBox");
    ui.spinBox_Duration = named<QSpinBox>(widget_6, "spinBox_Duration");
    ui.label_8 = named<QLabel>(widget_6, "label_8");
    ui.label_5 = named<QLabel>(widget_6, "label_5");
    ui.comboBox_2 = named<QComboBox>(widget_6, "comboBox_2");
    ui.spinBox_4 = named<QSpinBox>(widget_6, "spinBox_4");
    gridLayout->addWidget(ui.label_7, 0, 0);
    gridLayout->addWidget(ui.label_6, 0, 1);
    gridLayout->addWidget(ui.comboBox, 1, 0);
    gridLayout->addWidget(ui.spinBox_Duration, 1, 1);
    gridLayout->addWidget(ui.label_8, 2, 0);
    gridLayout->addWidget(ui.label_5, 2, 1);
    gridLayout->addWidget(ui.comboBox_2, 3, 0);
    gridLayout->addWidget(ui.spinBox_4, 3, 1);
    widget_6Layout->addLayout(gridLayout_3);
    widget_6Layout->addLayout(gridLayout);
    verticalLayout_3->addWidget(widget_5);
    verticalLayout_3->addWidget(widget_6);
    // Advanced attributes.
    ui.pushButton_advance = named<QPushButton>(ui.groupBox, "pushButton_advance");
    ui.pushButton_advance->setMaximumWidth(180);
    ui.pushButton_advance->setStyleSheet(QStringLiteral("border:0px;"));
    ui.widget_advance = named<QWidget>(ui.groupBox, "widget_advance");
    auto *verticalLayout_4 = new QVBoxLayout(ui.widget_advance);
    verticalLayout_4->setObjectName(QStringLiteral("verticalLayout_4"));
    verticalLayout_4->setContentsMargins(11, 0, 6, 6);
    ui.checkBox_3 = named<QCheckBox>(ui.widget_advance, "checkBox_3");
    auto *gridLayout_2 = new QGridLayout;
    gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
    ui.label_12 = named<QLabel>(ui.widget_advance, "label_12");
    ui.label_13 = named<QLabel>(ui.widget_advance, "label_13");
    ui.comboBox_3 = named<QComboBox>(ui.widget_advance, "comboBox_3");
    ui.spinBox_duration = named<QSpinBox>(ui.widget_advance, "spinBox_duration");
    gridLayout_2->addWidget(ui.label_12, 0, 0);
    gridLayout_2->addWidget(ui.label_13, 0, 1);
    gridLayout_2->addWidget(ui.comboBox_3, 1, 0);
    gridLayout_2->addWidget(ui.spinBox_duration, 1, 1);
    verticalLayout_4->addWidget(ui.checkBox_3);
    verticalLayout_4->addLayout(gridLayout_2);
    ui.checkBox_2 = named<QCheckBox>(ui.groupBox, "checkBox_2");
    for (QWidget *section : std::initializer_list<QWidget *>{ui.pushButton_basic, ui.widget_basic, ui.pushButton_play,
                                                             ui.widget_play, ui.pushButton_advance, ui.widget_advance})
        groupLayout->addWidget(section);
    // Takes up the spare height, so the sections stay packed at the top when one of them is
    // folded.
    groupLayout->addStretch(1);
    groupLayout->addWidget(ui.checkBox_2);
    horizontalLayout_8->addWidget(widget);
    horizontalLayout_8->addWidget(ui.groupBox);

    auto *horizontalLayout_3 = new QHBoxLayout;
    horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    horizontalLayout_3->setSpacing(25);
    ui.pushButton_ok = named<QPushButton>(this, "pushButton_ok");
    ui.pushButton_cancel = named<QPushButton>(this, "pushButton_cancel");
    ui.pushButton_ok->setMinimumWidth(100);
    ui.pushButton_cancel->setMinimumWidth(100);
    horizontalLayout_3->addStretch();
    horizontalLayout_3->addWidget(ui.pushButton_ok);
    horizontalLayout_3->addWidget(ui.pushButton_cancel);
    horizontalLayout_3->addStretch();

    verticalLayout_11->addLayout(horizontalLayout);
    verticalLayout_11->addLayout(horizontalLayout_8, 1);
    verticalLayout_11->addLayout(horizontalLayout_3);
    verticalLayout_12->addLayout(horizontalLayout_titleBar);
    verticalLayout_12->addLayout(verticalLayout_11, 1);
    gridLayout_4->addLayout(verticalLayout_12, 0, 0);
    // Connects the on_<name>_<signal> slots and must stay last, since it finds only children that
    // already exist and have their names. The name on_itemClicked() does not fit the pattern, so
    // initTree() connects it by hand.
    QMetaObject::connectSlotsByName(this);
}

void MaterialCollection::setCommandSender(CommandSender sender)
{
    // An empty sender is ignored and the previous one stays, so callers of m_sendCommand need no
    // check.
    if (sender) m_sendCommand = std::move(sender);
}

// Remembers the tree the chooser is loaded from and takes over its compact or detailed layout. The
// tree is not owned here. With null the layout choice stays as it was and is only applied again.
void MaterialCollection::setSourceTree(FBaseTreeWidget *tree)
{
    m_sourceTree = tree;
    if (tree) ui.treeWidget->setCompactLayout(tree->isCompactLayout());
    ui.treeWidget->applyLayout();
}

void MaterialCollection::initTree()
{
    // The unique connection lets initTree() run more than once; otherwise each further call would
    // make on_itemClicked() run one more time per selection change.
    connect(ui.treeWidget, &QTreeWidget::itemSelectionChanged, this, &MaterialCollection::on_itemClicked,
            Qt::UniqueConnection);
    applyCompilationTreeStyle(ui.treeWidget);
    ui.treeWidget->setItemDragEnabled(true);
    ui.treeWidget->applyLayout();
    if (!m_delegate) {
        // Owned by the editor, which outlives its tree's use of it.
        m_delegate = new MyDelegate(this);
        // One delegate serves both painting and dropping, so the tree and the delegate have to be
        // told of each other.
        m_delegate->setTree(ui.treeWidget);
        ui.treeWidget->setItemDelegate(m_delegate);
        ui.treeWidget->setDropDelegate(m_delegate);
    }
}

void MaterialCollection::resetName()
{
    ui.lineEdit->setText(QString::fromStdWString(defaultPlaylistName()));
}

void MaterialCollection::clearItems()
{
    ui.treeWidget->clear();
    ui.treeWidget->update();
}

void MaterialCollection::setListMode(bool compact)
{
    ui.treeWidget->setCompactLayout(compact);
    ui.treeWidget->applyLayout();
}

// Fills the rows from a collection, replacing those present. With null the list is just emptied
// and the name field keeps its text. This does not choose which collection OK writes to; that is
// m_editedCollection together with m_editMode.
void MaterialCollection::loadCollection(std::shared_ptr<ZvCollectionElement> collection)
{
    ui.treeWidget->clear();
    if (!collection) return;
    ui.lineEdit->setText(QString::fromStdWString(collection->getName()));
    for (const std::shared_ptr<ZvElement> &child : collection->elements()) {
        // Creating the row with the tree as its parent appends it, so the rows keep the order of
        // the collection.
        auto *row = new QTreeWidgetItem(ui.treeWidget);
        // The row works on a clone, so changed settings reach the collection only when OK hands
        // over the new elements. If cloning fails the row uses the child itself, and then edits
        // act on it at once.
        std::shared_ptr<ZvElement> copy = cloneElement(child);
        if (m_panel) m_panel->fillElementRow(ui.treeWidget, row, copy ? copy : child);
    }
    // No row is selected yet, so there is nothing for the attribute controls to act on;
    // on_itemClicked() enables them.
    ui.groupBox->setEnabled(false);
}

void MaterialCollection::retranslateTexts()
{
    ui.label->setText(lanStr("Material collection name"));
    ui.pushButton_basic->setText(lanStr("Basic attribute"));
    ui.label_Volume->setText(lanStr("Volume"));
    ui.label_3->setText(lanStr("Transparency"));
    ui.checkBox->setText(lanStr("Keep proportion"));
    ui.pushButton_play->setText(lanStr("Play attribute"));
    ui.label_4->setText(lanStr("Playback duration"));
    ui.radioButton_playtime->setText(lanStr("Times"));
    ui.radioButton_playduration->setText(lanStr("By time"));
    ui.label_7->setText(lanStr("Approach stunt"));
    ui.label_6->setText(lanStr("Duration"));
    ui.label_8->setText(lanStr("Ex-factory stunt"));
    ui.label_5->setText(lanStr("Transparency"));
    ui.pushButton_advance->setText(lanStr("Advanced attribute"));
    ui.checkBox_3->setText(lanStr("Time clipping"));
    ui.label_12->setText(lanStr("Approach stunt"));
    ui.label_13->setText(lanStr("Duration"));
    ui.checkBox_2->setText(lanStr("Apply to the same type of material"));
    ui.pushButton_ok->setText(lanStr("OK"));
    ui.pushButton_cancel->setText(lanStr("Cancel"));
    // The title bar starts as "Untitled": the editor names itself on every translation.
    m_titleBar->setTitle(lanStr("Material Collection"));
}

// Applies the current theme to the dialog, and also to the source tree and the chooser when they
// are there.
void MaterialCollection::applyTheme()
{
    applyCompilationTreeStyle(ui.treeWidget);
    if (m_sourceTree) applyCompilationTreeStyle(m_sourceTree);
    if (m_chooser) m_chooser->applyTheme();
    const QString checkStyle = themeStyleSheet(QStringLiteral("QCheckBox"));
    for (QCheckBox *box : {ui.checkBox, ui.checkBox_2, ui.checkBox_3}) box->setStyleSheet(checkStyle);
    // Replaces the name given in buildForm(). It is set before the style sheet, so that rules
    // selecting by this name match when the sheet is applied. The slots are already connected by
    // then and do not depend on the dialog's own name.
    setObjectName(QStringLiteral("popWindow"));
    setStyleSheet(themeStyleSheet(QStringLiteral("WindowBorder")) + themeStyleSheet(QStringLiteral("ScreenManagement")));
    m_titleBar->applyTheme();
}

void MaterialCollection::on_pushButton_add_clicked()
{
    // The chooser is made on first use and kept. Its Confirm signal is connected only here, so one
    // confirmation adds the rows once. The library is loaded on every opening, so that the chooser
    // reflects the source tree as it is now.
    if (!m_chooser) {
        m_chooser = new AddMaterial;
        connect(m_chooser, &AddMaterial::Confirm, this, &MaterialCollection::addChosenMaterials);
        m_chooser->loadLibrary(m_sourceTree);
        m_chooser->setupTree();
    } else {
        m_chooser->loadLibrary(m_sourceTree);
    }
    m_chooser->show();
    m_chooser->applyTheme();
    // The source tree may have changed its layout since setSourceTree(), so the list follows it
    // again. Without a source tree the detailed layout is used.
    if (m_sourceTree && m_sourceTree->isCompactLayout())
        ui.treeWidget->applyCompactLayout();
    else
        ui.treeWidget->applyDetailLayout();
}

// Appends a copy of each chosen row and leaves the chooser's own rows alone. Pairs lacking an item
// or a widget are skipped.
void MaterialCollection::addChosenMaterials(QList<std::pair<QTreeWidgetItem *, MaterialList *>> rows)
{
    for (const auto &[item, source] : rows) {
        if (!item || !source) continue;
        QTreeWidgetItem *row = item->clone();
        // The row has to be in the tree before setItemWidget() below, which can place a widget
        // only on a row the tree knows. The tree then owns both the row and the widget.
        ui.treeWidget->addTopLevelItem(row);
        // Cloning a tree item does not copy the widget shown in it, so a new one is made and
        // filled from the source.
        auto *widget = new MaterialList;
        widget->copyFrom(*source, ui.treeWidget->isCompactLayout());
        // Gives the row its own element. A material chosen twice can therefore have, say, volume
        // 30 in one row and 80 in the other.
        if (std::shared_ptr<ZvElement> copy = cloneElement(source->getElement())) widget->setElement(copy);
        ui.treeWidget->setItemWidget(row, 0, widget);
    }
}

void MaterialCollection::showPlayTime(int ms)
{
    ui.label_playtime->clear();
    ui.label_playtime->setText(playTimeText(ms));
}

// Shows the settings of the first selected row. With nothing selected the controls are disabled;
// m_currentChild still holds the last element, but the user cannot change it through them.
void MaterialCollection::on_itemClicked()
{
    const QList<QTreeWidgetItem *> selected = ui.treeWidget->selectedItems();
    if (selected.isEmpty()) {
        ui.groupBox->setEnabled(false);
        return;
    }
    std::shared_ptr<ZvElement> element = ui.treeWidget->elementOfItem(selected.front());
    if (!element) return;
    // Must be set before any control is filled: setValue(), setTime() and setChecked() can run
    // handlers that write to m_currentChild, and with the old element still there the new row's
    // values would overwrite its settings.
    m_currentChild = element;
    // The controls show the record of canvas 0 only; canvas 1 is written by the handlers but not
    // read here.
    const ZvElementBasePtr record = element->playSettings(0);
    const bool audio = element->hasAudio();
    ui.label_Volume->setVisible(audio);
    ui.spinBox_Volume->setVisible(audio);
    // Without audio the hidden box keeps its old value, so no handler writes a volume to this
    // element.
    if (audio) ui.spinBox_Volume->setValue(record->volume.load());
    const bool times = element->supportsPlayTimes();
    ui.radioButton_playtime->setVisible(times);
    ui.spinBox_playtime->setVisible(times);
    ui.spinBox_Transparency->setValue(record->transparency.load());
    ui.checkBox->setChecked(record->keepProportion.load());
    // Every value that differs from what a control showed runs its handler, which writes
    // it to both canvases.
    if (record->playMode.load() == 2) {
        // Play mode 2 plays a number of times. The two radio buttons share a parent and exclude
        // each other, so checking one unchecks the other. If the previous row had the same mode,
        // no toggled signal comes, which is why the count and the total time are also set
        // explicitly below.
        ui.radioButton_playtime->setChecked(true);
        ui.radioButton_playduration->setChecked(false);
        ui.spinBox_playtime->setValue(record->playTimes.load());
        showPlayTime(element->getDuration(0));
        ui.QTimeEdit_playduration->setTime(QTime::fromMSecsSinceStartOfDay(record->playDuration.load()));
    } else {
        // Every mode other than 2 is shown as playing for a duration. A stored 90,000 ms appears
        // as 00:01:30:000.
        ui.radioButton_playtime->setChecked(false);
        ui.radioButton_playduration->setChecked(true);
        ui.spinBox_playtime->setValue(record->playTimes.load());
        ui.QTimeEdit_playduration->setTime(QTime::fromMSecsSinceStartOfDay(record->playDuration.load()));
        showPlayTime(record->playDuration.load());
    }
    {
        // This value is set last and is the one that stays visible. The blocker keeps the box from
        // sending signals while it is filled.
        const QSignalBlocker blocker(ui.checkBox);
        ui.checkBox->setChecked(element->getKeepProportion(0));
    }
    ui.groupBox->setEnabled(true);
}

// Like the other handlers, it writes the records of both canvases, so they stay equal, and does
// nothing until a row has been selected.
void MaterialCollection::on_spinBox_Volume_valueChanged(int value)
{
    if (!m_currentChild) return;
    for (int index : {0, 1}) m_currentChild->playSettings(index)->volume.store(value);
}

void MaterialCollection::on_spinBox_Transparency_valueChanged(int value)
{
    if (!m_currentChild) return;
    // The record stores 16 bits; the box's range of 0 to 100 fits.
    for (int index : {0, 1}) m_currentChild->playSettings(index)->transparency.store(int16_t(value));
}

// The clicked signal comes from the user and not from setChecked(), so filling the form does not
// run this.
void MaterialCollection::on_checkBox_clicked(bool checked)
{
    if (!m_currentChild) return;
    m_currentChild->setKeepProportion(checked, 0);
    m_currentChild->setKeepProportion(checked, 1);
}

void MaterialCollection::on_spinBox_playtime_valueChanged(int value)
{
    if (!m_currentChild) return;
    for (int index : {0, 1}) m_currentChild->playSettings(index)->playTimes.store(value);
    // The count affects the displayed total only in mode 2; in the other mode the label shows the
    // set duration and must not be replaced.
    if (m_currentChild->playSettings(0)->playMode.load() == 2) showPlayTime(m_currentChild->getDuration(0));
}

void MaterialCollection::on_QTimeEdit_playduration_timeChanged(const QTime &time)
{
    if (!m_currentChild) return;
    // Milliseconds counted from midnight: 00:01:30:500 becomes 90,500.
    const int ms = time.msecsSinceStartOfDay();
    for (int index : {0, 1}) m_currentChild->playSettings(index)->playDuration.store(ms);
    if (m_currentChild->playSettings(0)->playMode.load() == 1) showPlayTime(ms);
}

void MaterialCollection::on_radioButton_playtime_toggled(bool checked)
{
    // A switch toggles both buttons. The call for the one going off is ignored, so the mode is set
    // once, by the one going on.
    if (!checked) return;
    ui.QTimeEdit_playduration->setEnabled(false);
    ui.spinBox_playtime->setEnabled(true);
    if (!m_currentChild) return;
    // The mode is set before the spin box, because on_spinBox_playtime_valueChanged() looks at it
    // to decide whether to refresh the total time.
    m_currentChild->setPlayMode(2, 0);
    m_currentChild->setPlayMode(2, 1);
    // When on_itemClicked() caused the switch, the box may still show the previous row's count;
    // this loads that of the new element.
    ui.spinBox_playtime->setValue(m_currentChild->playSettings(0)->playTimes.load());
    showPlayTime(m_currentChild->getDuration(0));
}

void MaterialCollection::on_radioButton_playduration_toggled(bool checked)
{
    if (!checked) return;
    ui.spinBox_playtime->setEnabled(false);
    ui.QTimeEdit_playduration->setEnabled(true);
    if (!m_currentChild) return;
    // Mode 1 plays for the set duration, so the total time shown is that duration itself, whatever
    // the repeat count.
    m_currentChild->setPlayMode(1, 0);
    m_currentChild->setPlayMode(1, 1);
    showPlayTime(m_currentChild->playSettings(0)->playDuration.load());
}

void MaterialCollection::on_pushButton_move_up_clicked()
{
    // The order of the rows is the order of the play list, as OK reads them from the top.
    ui.treeWidget->moveSelectionUp();
}

void MaterialCollection::on_pushButton_down_clicked()
{
    ui.treeWidget->moveSelectionDown();
}

void MaterialCollection::on_pushButton_delete_clicked()
{
    ui.treeWidget->removeSelectedItems();
}

void MaterialCollection::on_pushButton_clear_clicked()
{
    // Empties only the list on screen; an edited collection keeps its elements until OK.
    ui.treeWidget->clear();
}

// The flag holds the state before the click. For an open section it is false: the content is
// hidden, the closed icon set and the flag becomes true; the next click reverses all three. Call
// it only while the dialog is shown, since isVisible() is also false for a child of a hidden
// window.
void MaterialCollection::toggleSection(QWidget *content, QPushButton *button, bool &collapsed)
{
    content->setVisible(!content->isVisible());
    button->setIcon(QIcon(QString::fromLatin1(collapsed ? kOpenSectionIcon : kClosedSectionIcon)));
    collapsed = !collapsed;
}

void MaterialCollection::on_pushButton_basic_clicked()
{
    toggleSection(ui.widget_basic, ui.pushButton_basic, m_basicCollapsed);
}

void MaterialCollection::on_pushButton_play_clicked()
{
    toggleSection(ui.widget_play, ui.pushButton_play, m_playCollapsed);
}

void MaterialCollection::on_pushButton_advance_clicked()
{
    toggleSection(ui.widget_advance, ui.pushButton_advance, m_advancedCollapsed);
}

void MaterialCollection::on_pushButton_ok_clicked()
{
    // Collects the elements in row order and passes over rows without one.
    std::vector<std::shared_ptr<ZvElement>> elements;
    for (int i = 0; i < ui.treeWidget->topLevelItemCount(); ++i)
        if (std::shared_ptr<ZvElement> element = ui.treeWidget->elementOfItem(ui.treeWidget->topLevelItem(i)))
            elements.push_back(element);
    if (elements.empty()) {
        (new EditPrompts)->show();
        // An empty play list is refused with a prompt, and the dialog stays open.
        return;
    }
    const std::wstring name = ui.lineEdit->text().toStdWString();
    if (m_editMode) {
        // Edit mode needs the collection that closeEvent() releases; without it nothing is changed
        // and the dialog stays open.
        if (!m_editedCollection) return;
        // The new contents go in before the thumbnail is made, and the signal and the command
        // follow once the collection is complete.
        m_editedCollection->setElements(elements);
        m_editedCollection->setName(name);
        m_editedCollection->makeThumbnail();
        emit UpdateCollection();
        sendPlaylistAction(m_editedCollection);
    } else {
        std::shared_ptr<ZvCollectionElement> collection =
            CollectionRegistry::instance().createCollection(elements, name, std::wstring());
        // When no collection was created there is nothing to announce: no signal, no command, and
        // the dialog still closes.
        if (collection) {
            collection->makeThumbnail();
            emit AddCollection(collection);
            sendPlaylistAction(collection);
        }
    }
    hide();
}

// Builds the message for a saved play list and sends it. The name is taken from the input field,
// so the field must still hold it when this runs. An empty message is not sent.
void MaterialCollection::sendPlaylistAction(const std::shared_ptr<ZvCollectionElement> &collection)
{
    const QJsonObject command = buildPlaylistActionMessage(collection, 0, ui.lineEdit->text());
    if (!command.isEmpty()) m_sendCommand(command);
}

void MaterialCollection::on_pushButton_cancel_clicked()
{
    // Drops no data by itself: hide() raises no close event, so unlike closeEvent() it leaves the
    // edited collection and the current child set.
    hide();
}

void MaterialCollection::keyPressEvent(QKeyEvent *event)
{
    // Neither Escape nor Enter ends an edit: only the buttons and the title bar do.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // QDialog would reject the dialog on Escape and press a default button on Enter, so these
        // keys must not reach it.
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

void MaterialCollection::closeEvent(QCloseEvent *event)
{
    // Lets go of the collection and the element, so that a closed dialog does not keep them alive.
    m_editedCollection.reset();
    m_currentChild.reset();
    hide();
    // Refusing the close after hiding keeps the dialog object usable, so it can be shown again.
    event->ignore();
}
