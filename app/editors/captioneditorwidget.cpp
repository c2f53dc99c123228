/*
 * Edits a subtitle on a working copy of the element handed in. The constructor builds the form,
 * makes the copy and takes its attributes into a separate record. initData then fills the form
 * from that record with signals blocked, gives the copy to the preview and shows the window. After
 * that, a changed control writes its field in the record, and push hands the whole record to the
 * copy, which the preview draws; the name goes straight to the copy. Callers take the copy from
 * getElement or from the apply signal.
 */
#include "app/editors/captioneditorwidget.h"

#include "app/common/columnwidth.h"
#include "app/common/lanstr.h"
#include "app/common/stylename.h"
#include "app/common/styletable.h"
#include "app/common/zvcustomtitlebar.h"
#include "app/editors/spinboxstyle.h"
#include "app/editors/zvsubtitlewidget.h"
#include "zvrender/elements/subtitleelementattri.h"
#include "zvrender/elements/zvsubtitleelement.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

// Position in the rolling mode list to the effect code kept in the record: "left" is position 1
// and is stored as 7. initData searches it backwards, from code to position, so the codes must
// stay distinct.
const std::map<int, int> rollingModeEffects = {{0, 0}, {1, 7}, {2, 3}, {3, 9}, {4, 5}, {5, 4}};

// Shared by all editors. When it is set, chooseColour calls it in place of the colour dialog; an
// invalid colour from it counts as cancelled.
std::function<QColor(const QColor &)> CaptionEditorWidget::colourChooser;

namespace {

// These texts are passed to lanStr as they stand, so a change of wording here also changes what is
// looked up.
const char *const kHelpTips[] = {
    "1) The maximum size is 16384*16384, if it exceeds, it will be compressed or abnormal.",
    "2) It is recommended to plan the display area of the subtitles on the canvas first, and click here to set the "
    "subtitles Fixed display width and height. If you want the area to be automatically transformed, the area will "
    "be displayed When set to Auto,the subtitles will change in size on the canvas with the content.",
    "3) Scrolling Effects: Subtitles handle logic differently on still and scrolling, The effect is different, please "
    "pay attention to the comparison.",
    "4) Fixed display + scrolling effect: when the same content is displayed multiple times, The user does not need "
    "to enter the content repeatedly, the program automatically calculates.",
    "5) ultra-long strip screen scene: set the fixed width as the strip screen length.Display width > 16384, it is "
    "recommended to check horizontal folding,To ensure point-to-point display. If it is a ring curtain at the same "
    "time,Check the Ring Curtain when you need to seamlessly connect from end to end.",
    "6) Large text display scenarios: It is recommended to set the fixed display width to the width of the "
    "screen,Check word wrap, the animation is page turning.",
    "7) If the current subtitle is connected to an external control, the modification content of the editing window "
    "may be invalid."};

// A size that is not listed shows as the first entry, "10", when the form is filled. The record
// keeps its own size until the user picks another.
const char *const kFontSizes[] = {"10", "20", "30", "40", "70", "100"};
// The spelling matters: initData looks a speed up by its text, so the values below 1 need two
// decimals ("0.50") and whole ones none ("2").
const char *const kSpeeds[] = {"0.25", "0.50", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
// The order is that of the keys in rollingModeEffects, and applyRollingVisibility tests the same
// positions. A new mode needs a change in all three places.
const char *const kRollingModes[] = {"static", "left", "right", "up", "down", "page"};

QString colourStyle(const QString &name)
{
    return QStringLiteral("background-color: %1; border: 1px solid #181d24;padding: 10px;border-radius: 5px;")
        .arg(name);
}

// Adds an empty row to the column and returns it for filling. The column owns the layout. A
// negative spacing leaves the style's own in force.
QHBoxLayout *row(QVBoxLayout *column, int left = 30, int spacing = -1)
{
    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(left, 6, 30, 6);
    if (spacing >= 0) layout->setSpacing(spacing);
    column->addLayout(layout);
    return layout;
}

// Gives the widget its object name and returns it with its own type, so that creating, naming,
// storing in a field and adding to a row fit in one expression. connectSlotsByName depends on
// these names.
template <class W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

CaptionEditorWidget::CaptionEditorWidget(const std::shared_ptr<ZvElement> &element, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CaptionEditorWidget"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(960, 710);
    // Comes first, since the rest of the constructor works on the widgets it makes.
    buildForm();
    widget_Caption->setFixedHeight(200);

    QString help;
    for (const char *tip : kHelpTips) help += lanStr(tip) + QStringLiteral("\n");
    titleBar->setHelpText(help);

    // Null when the element is null or is not a subtitle. The editor then has no working copy,
    // getElement returns null and initData does not show the window.
    const auto source = std::dynamic_pointer_cast<ZvSubtitleElement>(element);
    if (source) {
        workingElement = std::make_shared<ZvSubtitleElement>(source);
        workingElement->init();
        workingElement->prepare(0);
    }
    // The record is made even without a copy to fill it from.
    workingAttri = std::make_shared<SubtitleElementAttri>();
    if (workingElement) workingAttri->copyFrom(workingElement->currentAttri());
    translateUi();
    updateStyle();
}

CaptionEditorWidget::~CaptionEditorWidget()
{
    // The preview is a child: it stops its loop in its own destructor, before the copy
    // it draws goes.
    delete widget_Caption;
    // closeEvent tests this pointer before it stops the preview.
    widget_Caption = nullptr;
}

// Creates the widgets row by row, from top to bottom. Values and visibility are left to initData,
// and most texts to translateUi.
void CaptionEditorWidget::buildForm()
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    titleBar = new ZvCustomTitleBar(this);
    titleBar->setTitle(lanStr("Subtitle"));
    titleBar->setTargetWindow(this);
    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(titleBar);
    column->addLayout(top);

    QHBoxLayout *r = row(column, 30, 7);
    r->addWidget(label = named(new QLabel(this), "label"));
    r->addWidget(lineEdit_name = named(new QLineEdit(this), "lineEdit_name"));
    r->addWidget(label_2 = named(new QLabel(this), "label_2"));
    label_2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    r->addWidget(comboBox_showMode = named(new QComboBox(this), "comboBox_showMode"));
    r->addWidget(label_4 = named(new QLabel(QStringLiteral("W:"), this), "label_4"));
    r->addWidget(spinBox_width = named(new QSpinBox(this), "spinBox_width"));
    r->addWidget(label_5 = named(new QLabel(QStringLiteral("H:"), this), "label_5"));
    r->addWidget(spinBox_height = named(new QSpinBox(this), "spinBox_height"));
    r->addStretch();
    for (QSpinBox *box : {spinBox_width, spinBox_height}) {
        // Zero is the lowest size, so a negative one, which initData takes as not set, can never
        // be entered here.
        box->setRange(0, kMaxBoxSide);
    }

    r = row(column, 30, 7);
    r->addWidget(label_9 = named(new QLabel(this), "label_9"));
    r->addWidget(fontComboBox = named(new QFontComboBox(this), "fontComboBox"));
    r->addWidget(comboBox_fontSize = named(new QComboBox(this), "comboBox_fontSize"));
    // Holds the addresses of the fields, so that one loop can create each button and store it in
    // its own member. The order of the table is the order on screen.
    const struct {
        QPushButton **button;
        const char *name;
        const char *icon;
    } buttons[] = {{&pushButton_bold, "pushButton_bold", "bold_24.png"},
                   {&pushButton_incline, "pushButton_incline", "incline_24.png"},
                   {&pushButton_underline, "pushButton_underline", "underline_24.png"},
                   {&pushButton_fontColor, "pushButton_fontColor", nullptr},
                   {&pushButton_backgroundColor, "pushButton_backgroundColor", nullptr},
                   {&pushButton_leftAligned, "pushButton_leftAligned", "left-aligned_24.png"},
                   {&pushButton_centerAligned, "pushButton_centerAligned", "center-aligned_24.png"},
                   {&pushButton_rightAligned, "pushButton_rightAligned", "right-aligned_24.png"},
                   {&pushButton_top, "pushButton_top", "top-aligned_24.png"},
                   {&pushButton_center, "pushButton_center", "center_24.png"},
                   {&pushButton_bottom, "pushButton_bottom", "bottom_24.png"}};
    for (const auto &b : buttons) {
        *b.button = named(new QPushButton(this), b.name);
        (*b.button)->setAutoDefault(false);
        // The two colour buttons have no icon: their background shows the chosen colour.
        if (b.icon) (*b.button)->setIcon(QIcon(QStringLiteral(":/resource/Material collection/") + b.icon));
        // The label is made on the turn of the button it belongs to, which puts it directly to the
        // left of that button.
        if (*b.button == pushButton_backgroundColor)
            r->addWidget(label_background = named(new QLabel(this), "label_background"));
        r->addWidget(*b.button);
    }
    r->addStretch();

    r = row(column, 120, 7);
    r->addWidget(labelFontAlpha = named(new QLabel(this), "labelFontAlpha"));
    r->addWidget(horizontalSliderFontAlpha = named(new QSlider(Qt::Horizontal, this), "horizontalSliderFontAlpha"));
    r->addWidget(labelBgAlpha = named(new QLabel(this), "labelBgAlpha"));
    r->addWidget(horizontalSliderBgAlpha = named(new QSlider(Qt::Horizontal, this), "horizontalSliderBgAlpha"));
    r->addStretch();
    for (QSlider *s : {horizontalSliderFontAlpha, horizontalSliderBgAlpha}) {
        // The same bounds keep the values within the 16 bits to which the alpha slots narrow them.
        s->setRange(0, 255);
        s->setFixedWidth(180);
    }

    // The spacing of the name row: the style's own is none under the window's style sheet,
    // and "Caption settings:" ran into "Rolling:".
    r = row(column, 30, 7);
    r->addWidget(label_10 = named(new QLabel(this), "label_10"));
    r->addWidget(label_3 = named(new QLabel(this), "label_3"));
    r->addWidget(comboBox_rollingMode = named(new QComboBox(this), "comboBox_rollingMode"));
    r->addWidget(label_6 = named(new QLabel(this), "label_6"));
    r->addWidget(comboBox_rollingSpeed = named(new QComboBox(this), "comboBox_rollingSpeed"));
    r->addWidget(label_7 = named(new QLabel(this), "label_7"));
    r->addWidget(spinBox_spaceBetweenHeadToTail = named(new QSpinBox(this), "spinBox_spaceBetweenHeadToTail"));
    r->addWidget(label_8 = named(new QLabel(this), "label_8"));
    r->addWidget(spinBox_flipSpace = named(new QDoubleSpinBox(this), "spinBox_flipSpace"));
    r->addStretch();
    spinBox_spaceBetweenHeadToTail->setRange(0, 9999);
    // In seconds, while the record keeps milliseconds. Raising the minimum to 0.1 also moves the
    // box's initial 0 up to 0.1, which emits valueChanged.
    spinBox_flipSpace->setRange(0.1, 100.0);
    spinBox_flipSpace->setDecimals(1);
    spinBox_flipSpace->setSingleStep(0.1);

    r = row(column);
    r->addWidget(label_11 = named(new QLabel(this), "label_11"));
    label_11->setFixedWidth(81);
    r->addWidget(checkBox_autoWrap = named(new QCheckBox(this), "checkBox_autoWrap"));
    r->addWidget(checkBox_circular = named(new QCheckBox(this), "checkBox_circular"));
    r->addWidget(checkBox_fold = named(new QCheckBox(this), "checkBox_fold"));
    r->addWidget(spinBox_foldPixel = named(new QSpinBox(this), "spinBox_foldPixel"));
    r->addStretch();
    spinBox_foldPixel->setRange(0, 8192);

    r = row(column);
    r->addWidget(plainTextEdit = named(new QPlainTextEdit(this), "plainTextEdit"));
    plainTextEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The text row alone has a stretch factor, so it takes the height the other rows leave over.
    column->setStretchFactor(r, 1);

    r = row(column);
    r->addWidget(label_tip = named(new QLabel(this), "label_tip"));
    r->addWidget(label_exceedTip = named(new QLabel(this), "label_exceedTip"));
    label_exceedTip->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    r->addStretch();

    r = row(column);
    r->addWidget(widget_Caption = named(new ZvSubtitleWidget(this), "widget_Caption"));

    r = row(column, 30, 25);
    r->addStretch();
    r->addWidget(pushButton_apply = named(new QPushButton(this), "pushButton_apply"));
    r->addWidget(pushButton_ok = named(new QPushButton(this), "pushButton_ok"));
    r->addWidget(pushButton_cancel = named(new QPushButton(this), "pushButton_cancel"));
    r->addStretch();
    // Push buttons in a QDialog are auto-default, so Enter in the name field would otherwise press
    // one of them.
    for (QPushButton *b : {pushButton_apply, pushButton_ok, pushButton_cancel}) b->setAutoDefault(false);

    // Ties slots named on_<object name>_<signal> to the children found by name. It has to come
    // after the widgets are made and named; renaming either side breaks the link without a compile
    // error. It also has to come after the ranges are set: the valueChanged from the flip interval
    // would otherwise reach a slot that writes to the record, which does not exist yet.
    QMetaObject::connectSlotsByName(this);
}

void CaptionEditorWidget::translateUi()
{
    label->setText(lanStr("Name") + QStringLiteral(":"));
    label_2->setText(lanStr("Display:"));
    label_9->setText(lanStr("Font settings:"));
    label_background->setText(lanStr("BackgroundColor"));
    labelFontAlpha->setText(lanStr("Font alpha:"));
    labelBgAlpha->setText(lanStr("Background alpha:"));
    label_10->setText(lanStr("Caption settings:"));
    label_3->setText(lanStr("Rolling:"));
    label_6->setText(lanStr("Rolling speed:"));
    label_7->setText(lanStr("Space between head and tail:"));
    label_8->setText(lanStr("Interval:"));
    // The units are the form's own texts, in the form's translation context.
    for (QSpinBox *box : {spinBox_width, spinBox_height, spinBox_spaceBetweenHeadToTail, spinBox_foldPixel})
        box->setSuffix(tr("像素"));
    spinBox_flipSpace->setSuffix(tr("秒"));
    checkBox_autoWrap->setText(lanStr("Wrap"));
    checkBox_circular->setText(lanStr("Circular"));
    checkBox_fold->setText(lanStr("Fold"));
    pushButton_apply->setText(lanStr("Apply"));
    pushButton_ok->setText(lanStr("OK"));
    pushButton_cancel->setText(lanStr("Cancel"));
    pushButton_bold->setToolTip(lanStr("Bold"));
    pushButton_incline->setToolTip(lanStr("Incline"));
    pushButton_underline->setToolTip(lanStr("Underline"));
    const struct {
        QPushButton *button;
        const char *name;
        const char *text;
    } tips[] = {{pushButton_leftAligned, "Left alignment", "Aligning the text to the left"},
                {pushButton_centerAligned, "Middle", "Put the text in the middle"},
                {pushButton_rightAligned, "Right alignment", "Align the text to the right"},
                {pushButton_top, "Top alignment", "Align words along the top"},
                {pushButton_center, "Middle alignment", "Align the text to make it middle and lower in the cell"},
                {pushButton_bottom, "Bottom alignment", "Align the text along the bottom"}};
    // The name, an empty line, then the explanation.
    for (const auto &t : tips) t.button->setToolTip(lanStr(t.name) + QStringLiteral("\n\n") + lanStr(t.text));
    label_exceedTip->setText(lanStr("The width has exceeded the supported range of the graphics card ") +
                             QStringLiteral("(16384)") +
                             lanStr(", and it is recommended to check 'Horizontal folding'."));
    {
        // The slots are already connected, and clearing and refilling moves the current index.
        // Unblocked, that would run the show mode slot, which writes to the record and to the copy
        // before the constructor or initData has set the form up.
        const QSignalBlocker blocker(comboBox_showMode);
        const int index = comboBox_showMode->currentIndex();
        comboBox_showMode->clear();
        comboBox_showMode->addItems({lanStr("Auto"), lanStr("Fixed")});
        // A new box has index -1, which becomes 0; after a refill the former choice comes back.
        comboBox_showMode->setCurrentIndex(std::max(index, 0));
    }
    // Same reason as above; this one lasts to the end of the function.
    const QSignalBlocker blocker(comboBox_rollingMode);
    const int index = comboBox_rollingMode->currentIndex();
    comboBox_rollingMode->clear();
    for (const char *mode : kRollingModes) comboBox_rollingMode->addItem(lanStr(mode));
    comboBox_rollingMode->setCurrentIndex(std::max(index, 0));
}

void CaptionEditorWidget::updateStyle()
{
    const QString theme = currentStyleName();
    // Replaces the name given in the constructor. It is set before the sheet, so that rules
    // selecting by name can match when the sheet is applied.
    setObjectName(QStringLiteral("popWindow"));
    // The parts are joined into one sheet, in which a later rule wins over an earlier one of equal
    // weight, so their order matters.
    setStyleSheet(styleSheetFor(theme, QStringLiteral("QCheckBox")) + styleSheetFor(theme, QStringLiteral("WindowBorder")) +
                  QStringLiteral("QColorDialog QSpinBox {min-height: 25px;max-height: 25px;}QColorDialog QLineEdit "
                                 "{min-height: 25px;max-height: 25px;}") +
                  styleSheetFor(theme, QStringLiteral("ScreenManagement")) +
                  // After the panel's rule, which gives spin boxes a background: the base
                  // style then draws their buttons without arrows.
                  spinBoxButtonStyle(theme));
    for (QPushButton *b : {pushButton_bold, pushButton_incline, pushButton_underline, pushButton_leftAligned,
                           pushButton_centerAligned, pushButton_rightAligned, pushButton_top, pushButton_center,
                           pushButton_bottom})
        b->setStyleSheet(styleSheetFor(theme, QStringLiteral("ToolQPushButton")));
    plainTextEdit->verticalScrollBar()->setStyleSheet(styleSheetFor(theme, QStringLiteral("PlainTextEdit")));
    plainTextEdit->horizontalScrollBar()->setStyleSheet(styleSheetFor(theme, QStringLiteral("PlainTextEdit")));
    horizontalSliderFontAlpha->setStyleSheet(styleSheetFor(theme, QStringLiteral("slider")));
    horizontalSliderBgAlpha->setStyleSheet(styleSheetFor(theme, QStringLiteral("slider")));
}

void CaptionEditorWidget::setApplyButtonVisible(bool visible)
{
    pushButton_apply->setVisible(visible);
}

// Returns the working copy, not the element given to the constructor. The pointer is shared, so
// the copy can outlive the dialog. Null when the constructor got no subtitle element.
std::shared_ptr<ZvElement> CaptionEditorWidget::getElement() const
{
    return workingElement;
}

// Second step after construction: brings the form in line with the record and then shows the
// window. Without a copy it returns at once and the window stays hidden. Several slots use the
// copy without a test and count on this.
void CaptionEditorWidget::initData()
{
    if (!workingElement) return;
    SubtitleElementAttri &a = *workingAttri;
    // Taken once the form is complete, and includes the inner widgets of the combo and spin boxes.
    const QList<QWidget *> all = findChildren<QWidget *>();
    std::vector<std::unique_ptr<QSignalBlocker>> blockers;
    // Every setter below would otherwise run its slot, which would write half-filled values back
    // into the record and push them to the copy.
    for (QWidget *w : all) blockers.push_back(std::make_unique<QSignalBlocker>(w));

    // The form's sizes, widened where a language's text needs more: the first column of
    // labels stays one column.
    fitColumnWidth({label, label_9, label_10, label_11}, 81);
    for (const auto &[widget, width] : std::initializer_list<std::pair<QWidget *, int>>{
             {lineEdit_name, 200}, {label_2, 80}, {comboBox_showMode, 80}, {label_4, 30}, {spinBox_width, 120},
             {label_5, 30}, {spinBox_height, 120}, {comboBox_fontSize, 70},
             {label_background, 32}, {label_3, 60}, {comboBox_rollingMode, 90}, {comboBox_rollingSpeed, 80},
             {spinBox_spaceBetweenHeadToTail, 85}, {label_8, 85}, {spinBox_flipSpace, 60}})
        fitColumnWidth({widget}, width);
    // Its items are the machine's font names, the longest of which would set its width.
    fontComboBox->setFixedWidth(200);
    for (QWidget *w : std::initializer_list<QWidget *>{label, lineEdit_name, label_2, comboBox_showMode, label_4,
                                                       spinBox_width, label_5, spinBox_height, label_9, fontComboBox,
                                                       comboBox_fontSize, label_background, label_10, label_3,
                                                       comboBox_rollingMode, comboBox_rollingSpeed,
                                                       spinBox_spaceBetweenHeadToTail, label_8, spinBox_flipSpace})
        w->setFixedHeight(32);
    for (QPushButton *b : {pushButton_bold, pushButton_incline, pushButton_underline, pushButton_fontColor,
                           pushButton_backgroundColor, pushButton_leftAligned, pushButton_centerAligned,
                           pushButton_rightAligned, pushButton_top, pushButton_center, pushButton_bottom})
        b->setFixedSize(32, 32);

    for (QWidget *w : std::initializer_list<QWidget *>{checkBox_autoWrap, checkBox_circular, checkBox_fold,
                                                       spinBox_foldPixel})
        w->setEnabled(false);
    // Start with all the mode-dependent widgets hidden. The two visibility functions called
    // further down bring back those that the display and rolling modes need.
    for (QWidget *w : std::initializer_list<QWidget *>{label_exceedTip, label_4, spinBox_width, label_5, spinBox_height,
                                                       checkBox_autoWrap, checkBox_circular, label_6, label_7, label_8,
                                                       comboBox_rollingSpeed, spinBox_spaceBetweenHeadToTail,
                                                       spinBox_flipSpace})
        w->hide();
    checkBox_fold->show();
    spinBox_foldPixel->show();
    // Must come before the setChecked calls below, which have no effect on a button that is not
    // checkable.
    for (QPushButton *b : {pushButton_bold, pushButton_incline, pushButton_underline}) b->setCheckable(true);

    // Makes an exclusive group whose ids are the positions in the member list. The id is the very
    // value stored in the record: for the horizontal group 0 is left, 1 centre and 2 right, for
    // the vertical one 0 is top, 1 centre and 2 bottom.
    const auto group = [this](QButtonGroup *&g, std::initializer_list<QPushButton *> members, int checked,
                              void (CaptionEditorWidget::*slot)(int)) {
        g = new QButtonGroup(this);
        g->setExclusive(true);
        int id = 0;
        for (QPushButton *b : members) {
            b->setCheckable(true);
            g->addButton(b, id++);
        }
        // idClicked comes from a user's click and not from setChecked, so checking the initial
        // button does not run the slot, although the group itself is not among the blocked
        // objects.
        connect(g, &QButtonGroup::idClicked, this, slot);
        // A stored value outside 0..2 finds no button and leaves the group without a checked one.
        if (QAbstractButton *b = g->button(checked)) b->setChecked(true);
    };
    group(m_hAlign, {pushButton_leftAligned, pushButton_centerAligned, pushButton_rightAligned}, a.HAlign,
          &CaptionEditorWidget::slotGetHAlign);
    group(m_vAlign, {pushButton_top, pushButton_center, pushButton_bottom}, a.VAlign, &CaptionEditorWidget::slotGetVAlign);

    fontComboBox->setCurrentFont(QFont(QString::fromStdWString(a.FontFamily)));
    comboBox_fontSize->clear();
    for (const char *size : kFontSizes) comboBox_fontSize->addItem(QString::fromLatin1(size));
    // findText gives -1 for a size that is not in the list, which becomes entry 0.
    comboBox_fontSize->setCurrentIndex(std::max(0, comboBox_fontSize->findText(QString::number(a.FontSize))));
    pushButton_bold->setChecked(a.IsBold);
    pushButton_incline->setChecked(a.IsItalic);
    pushButton_underline->setChecked(a.Underline);
    pushButton_fontColor->setStyleSheet(
        QStringLiteral("background-color:%1;border: 1px solid #181d24;padding: 10px;border-radius: 5px;")
            .arg(QString::fromStdWString(a.FontColor)));
    pushButton_backgroundColor->setStyleSheet(
        QStringLiteral("background-color:%1;border: 1px solid #181d24;padding: 10px;border-radius: 5px;")
            .arg(QString::fromStdWString(a.BgColor)));
    plainTextEdit->setPlainText(QString::fromStdWString(a.getText()));

    // A negative custom width counts as not set and is replaced by the record's width, which is
    // measured first if it is negative too. The copy then has a size to offer when the user
    // switches to fixed display. The height below works the same way.
    if (workingElement->CustomWidth.load() < 0) {
        if (a.width < 0) a.measureText();
        workingElement->CustomWidth = a.width;
    }
    spinBox_width->setValue(workingElement->CustomWidth.load());
    if (workingElement->CustomHeight.load() < 0) {
        if (a.height < 0) a.measureText();
        workingElement->CustomHeight = a.height;
    }
    spinBox_height->setValue(workingElement->CustomHeight.load());

    applyShowModeVisibility(a.DisplayMode);
    // Set before applyRollingVisibility is called below, since that function reads the display
    // mode from this box.
    comboBox_showMode->setCurrentIndex(a.DisplayMode);

    comboBox_rollingSpeed->clear();
    for (const char *speed : kSpeeds) comboBox_rollingSpeed->addItem(QString::fromLatin1(speed));
    // The record counts speed in quarters. 2 gives 0.5, written with two decimals as "0.50"; 8
    // gives 2, written as "2". Both match an entry of kSpeeds. 6 would give "1.5", which is not
    // listed and falls back to the first entry.
    const float shown = float(a.Speed) * 0.25f;
    const QString speedText = a.Speed < 4 ? QString::number(double(shown), 'f', 2) : QString::number(double(shown), 'g', 6);
    comboBox_rollingSpeed->setCurrentIndex(std::max(0, comboBox_rollingSpeed->findText(speedText)));

    refreshSizeNote();
    lineEdit_name->setText(QString::fromStdWString(workingElement->getName()));
    spinBox_spaceBetweenHeadToTail->setValue(a.Interval);
    spinBox_flipSpace->setMinimum(0.1);
    spinBox_flipSpace->setDecimals(1);
    spinBox_flipSpace->setSingleStep(0.1);
    // 2500 ms shows as 2.5 s.
    spinBox_flipSpace->setValue(a.StayTimes / 1000.0);

    // Finds the list position for the stored effect code: code 9 gives position 3, "up". An
    // unknown code shows as "static", with the record unchanged and the rolling widgets still
    // hidden from above.
    int rolling = -1;
    for (const auto &[index, code] : rollingModeEffects)
        if (code == a.effect) {
            rolling = index;
            break;
        }
    if (rolling >= 0) {
        // Called directly, because the slot that normally does it is blocked.
        applyRollingVisibility(rolling);
        comboBox_rollingMode->setCurrentIndex(rolling);
    } else {
        comboBox_rollingMode->setCurrentIndex(0);
    }
    horizontalSliderFontAlpha->setValue(a.m_nFontColorAlpha);
    horizontalSliderBgAlpha->setValue(a.m_nBgColorAlpha);
    // The form now agrees with the record, so the signals are released; from here on the user's
    // changes reach the slots.
    blockers.clear();

    // The preview gets the copy only after its custom sizes have been filled in.
    widget_Caption->setElement(workingElement);
    show();
}

// ---- Pushing the record to the copy ----

void CaptionEditorWidget::push()
{
    // The common end of the attribute slots: they change the record and come here to hand it over
    // whole, so a field set in the record by one slot is not lost when another pushes. The name
    // slot does not use it.
    if (!workingElement) return;
    workingElement->pushAttri(*workingAttri);
    workingElement->applyAttri(0);
}

// Measures the text with the record's present values, so a slot that changes the font or the text
// must write its field before calling this.
void CaptionEditorWidget::refreshSizeNote()
{
    SubtitleElementAttri &a = *workingAttri;
    // Comes before the labels are written, since the width and height shown are read from the
    // record after measuring.
    const int lineHeight = a.measureText();
    label_tip->setText(lanStr("Note: The current text width is ") + QString::number(a.m_nTextWidth) +
                       lanStr(" pixel, line height is ") + QString::number(lineHeight) +
                       lanStr(" pixels, and total height is ") + QString::number(a.m_nTextHeight) + lanStr("pixels"));
    // The gap between tail and head counts towards the width. A sum exactly at the limit does not
    // raise the warning.
    label_exceedTip->setVisible(a.m_nTextWidth + a.Interval > kMaxBoxSide);
}

void CaptionEditorWidget::applyShowModeVisibility(int mode)
{
    // Covers the -1 a combo box reports when it has no current item: nothing is changed then.
    if (mode != 0 && mode != 1) return;
    for (QWidget *w : std::initializer_list<QWidget *>{label_4, spinBox_width, label_5, spinBox_height, checkBox_autoWrap,
                                                       checkBox_circular})
        w->setVisible(mode == 1);
    checkBox_fold->show();
    spinBox_foldPixel->show();
}

// Shows the settings that the rolling mode uses. Modes 1 to 4 move the text and need a speed and a
// gap, mode 5 turns pages and needs a speed and an interval, and mode 0 needs none of them.
void CaptionEditorWidget::applyRollingVisibility(int mode)
{
    // Read from the combo box and not from the record, so the box must already hold the right
    // mode.
    const bool fixed = comboBox_showMode->currentIndex() != 0;
    checkBox_autoWrap->setVisible(fixed);
    checkBox_circular->setVisible(fixed);
    // Wrap and circular depend on the display mode alone and are settled before this test.
    if (mode < 0 || mode > 5) return;
    const bool moving = mode >= 1 && mode <= 4;
    const bool paging = mode == 5;
    label_6->setVisible(moving || paging);
    comboBox_rollingSpeed->setVisible(moving || paging);
    label_7->setVisible(moving);
    spinBox_spaceBetweenHeadToTail->setVisible(moving);
    label_8->setVisible(paging);
    spinBox_flipSpace->setVisible(paging);
    checkBox_fold->show();
    spinBox_foldPixel->show();
}

// ---- Slots ----

void CaptionEditorWidget::on_comboBox_showMode_currentIndexChanged(int index)
{
    // The widgets are switched first, then the sizes follow the mode: fixed display takes them
    // from the spin boxes, automatic display from the measured text.
    applyShowModeVisibility(index);
    SubtitleElementAttri &a = *workingAttri;
    a.DisplayMode = index;
    if (index != 0) {
        // The size goes to both the copy and the record, so that the two agree when the record is
        // pushed.
        workingElement->CustomWidth = spinBox_width->value();
        a.width = workingElement->CustomWidth.load();
        workingElement->CustomHeight = spinBox_height->value();
        a.height = workingElement->CustomHeight.load();
    } else {
        // The custom size of the copy and the spin boxes are left alone here, so going back to
        // fixed display brings the former size back.
        a.width = a.m_nTextWidth;
        a.height = a.m_nTextHeight;
    }
    push();
}

void CaptionEditorWidget::on_comboBox_rollingMode_currentIndexChanged(int index)
{
    applyRollingVisibility(index);
    const auto found = rollingModeEffects.find(index);
    // Position -1 has no entry, so the stored effect stays as it was.
    if (found == rollingModeEffects.end()) return;
    workingAttri->effect = found->second;
    push();
}

void CaptionEditorWidget::on_pushButton_apply_clicked()
{
    // Receivers get the working copy itself, not a snapshot: the user can go on editing the same
    // object after this signal. With an empty text nothing is sent.
    if (!plainTextEdit->toPlainText().isEmpty()) emit ApplySubtitleElem(workingElement);
}

void CaptionEditorWidget::on_pushButton_ok_clicked()
{
    // An empty subtitle is not accepted. The window is closed instead, and closeEvent then reports
    // it as rejected.
    if (!plainTextEdit->toPlainText().isEmpty())
        accept();
    else
        close();
}

void CaptionEditorWidget::on_pushButton_cancel_clicked()
{
    reject();
}

void CaptionEditorWidget::slotGetHAlign(int id)
{
    // The id from the button group is the stored value; see the groups made in initData.
    workingAttri->HAlign = id;
    push();
}

void CaptionEditorWidget::slotGetVAlign(int id)
{
    workingAttri->VAlign = id;
    push();
}

void CaptionEditorWidget::on_spinBox_width_valueChanged(int value)
{
    // Written to the copy directly as well as to the record, as in the show mode slot.
    workingElement->CustomWidth = value;
    workingAttri->width = value;
    push();
}

void CaptionEditorWidget::on_spinBox_height_valueChanged(int value)
{
    workingElement->CustomHeight = value;
    workingAttri->height = value;
    push();
}

// Returns an invalid colour when the user cancels the dialog; both callers then leave everything
// as it is.
QColor CaptionEditorWidget::chooseColour(const QColor &initial)
{
    return colourChooser ? colourChooser(initial) : QColorDialog::getColor(initial, this, QString());
}

void CaptionEditorWidget::on_pushButton_fontColor_clicked()
{
    // Starts from the colour the copy has now.
    const QColor colour = chooseColour(QColor(QString::fromStdWString(workingElement->currentAttri().FontColor)));
    if (!colour.isValid()) return;
    // name() gives "#rrggbb" without alpha. The opacity is a field of its own, set by the slider.
    workingAttri->FontColor = colour.name().toStdWString();
    push();
    pushButton_fontColor->setStyleSheet(colourStyle(colour.name()) +
                                        QStringLiteral("hover { background-color: %1; border: 1px solid #181d24; "
                                                       "padding: 10px;border-radius: 5px;}")
                                            .arg(colour.name()));
}

void CaptionEditorWidget::on_pushButton_backgroundColor_clicked()
{
    const QColor colour = chooseColour(QColor(QString::fromStdWString(workingElement->currentAttri().BgColor)));
    if (!colour.isValid()) return;
    workingAttri->BgColor = colour.name().toStdWString();
    push();
    pushButton_backgroundColor->setStyleSheet(colourStyle(colour.name()) +
                                              QStringLiteral("hover { background-color: %1; border: 1px solid "
                                                             "#181d24; padding: 10px;border-radius: 5px;}")
                                                  .arg(colour.name()));
}

void CaptionEditorWidget::on_fontComboBox_currentFontChanged(const QFont &font)
{
    workingAttri->FontFamily = font.family().toStdWString();
    // The size note is refreshed after the family is stored, because it measures with the record.
    refreshSizeNote();
    push();
}

void CaptionEditorWidget::on_pushButton_bold_toggled(bool checked)
{
    workingAttri->IsBold = checked;
    refreshSizeNote();
    push();
}

void CaptionEditorWidget::on_comboBox_fontSize_currentTextChanged(const QString &text)
{
    // A text that is not a number gives 0. That can come from the clearing of the list in
    // initData, where the signal is blocked.
    workingAttri->FontSize = text.toInt();
    refreshSizeNote();
    push();
}

void CaptionEditorWidget::on_pushButton_incline_toggled(bool checked)
{
    workingAttri->IsItalic = checked;
    refreshSizeNote();
    push();
}

void CaptionEditorWidget::on_pushButton_underline_toggled(bool checked)
{
    workingAttri->Underline = checked;
    // Unlike bold and italic, this one does not measure the text again.
    push();
}

void CaptionEditorWidget::on_lineEdit_name_editingFinished()
{
    // The name belongs to the element and not to the record, so nothing is pushed. editingFinished
    // comes on Enter or when the field loses focus, not on each key.
    if (workingElement) workingElement->setName(lineEdit_name->text().toStdWString());
}

void CaptionEditorWidget::on_plainTextEdit_textChanged()
{
    // Runs on each change of the text, so the note and the preview follow the typing.
    workingAttri->setText(plainTextEdit->toPlainText().toStdWString());
    refreshSizeNote();
    push();
}

void CaptionEditorWidget::on_comboBox_rollingSpeed_currentIndexChanged(int)
{
    // The reverse of the conversion in initData: "0.50" becomes 2 and "10" becomes 40. The listed
    // speeds are whole quarters, so the cast to int drops nothing.
    workingAttri->Speed = int(comboBox_rollingSpeed->currentText().toFloat() * 4);
    push();
}

void CaptionEditorWidget::on_spinBox_spaceBetweenHeadToTail_valueChanged(int value)
{
    workingAttri->Interval = value;
    push();
}

void CaptionEditorWidget::on_spinBox_flipSpace_valueChanged(double value)
{
    // Seconds to milliseconds: 2.5 becomes 2500.
    workingAttri->StayTimes = int(value * 1000);
    push();
}

void CaptionEditorWidget::on_horizontalSliderFontAlpha_valueChanged(int value)
{
    workingAttri->m_nFontColorAlpha = uint16_t(value);
    push();
}

void CaptionEditorWidget::on_horizontalSliderBgAlpha_valueChanged(int value)
{
    workingAttri->m_nBgColorAlpha = uint16_t(value);
    push();
}

// The QDialog handler, which would call reject(), is not called, so the rejected signal is emitted
// here instead. The preview is stopped first, so that it is no longer drawing when listeners react
// to the signal.
void CaptionEditorWidget::closeEvent(QCloseEvent *event)
{
    if (widget_Caption) widget_Caption->StopDraw();
    emit rejected();
    event->accept();
}
