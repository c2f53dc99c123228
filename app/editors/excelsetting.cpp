/*
 * Lets the user edit a workbook element's settings on a private copy. initData makes the copy and
 * fills the controls from it, createPreview then starts a live view of that copy, and each
 * control's slot writes its one setting into it, where the preview's render loop picks it up. OK
 * carries the copy's settings over to the real element, while Cancel simply closes and drops them.
 * Closing deletes the window.
 */
#include "app/editors/excelsetting.h"

#include "app/common/columnwidth.h"
#include "app/common/lanstr.h"
#include "app/common/stylename.h"
#include "app/common/styletable.h"
#include "app/common/zvcustomtitlebar.h"
#include "app/editors/excelpreview.h"
#include "zvrender/elements/zvexcelelement.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvzone.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// Empty by default, in which case the colour button opens QColorDialog.
std::function<QColor(const QColor &)> ExcelSetting::colourChooser;

namespace {

// Returns the widget so that it can be created, named, stored and laid out in one expression. The
// names are functional: connectSlotsByName finds the on_<name>_<signal> slots through them.
template <class W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The range also clamps values set from code: a box with a minimum of 32 that is given 20 shows
// 32.
QSpinBox *spin(QWidget *parent, const char *name, int minimum, int maximum)
{
    auto *box = named(new QSpinBox(parent), name);
    box->setRange(minimum, maximum);
    box->setFixedSize(80, 25);
    return box;
}

// Always eight digits, so the alpha part is never lost: 0x00FFFFFF gives "#00FFFFFF", which QColor
// and style sheets read as #AARRGGBB.
QString upperArgb(uint32_t argb)
{
    return QStringLiteral("#") + QStringLiteral("%1").arg(argb, 8, 16, QLatin1Char('0')).toUpper();
}

} // namespace

ExcelSetting::ExcelSetting(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ExcelSetting"));
    resize(1157, 813);
    // Must come before translateUi and the hide calls, which use the controls it creates.
    buildForm();
    // close() is therefore the end of the object: both buttons rely on it to free the window, its
    // preview and its copy.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFocusPolicy(Qt::NoFocus);
    translateUi();
    label_Tabdem->hide();
    spinBox_Tandem->hide();
    label_Pixel->hide();
}

ExcelSetting::~ExcelSetting()
{
    // The timer exists only after createPreview. Stopping it first means no tick can read the copy
    // during teardown.
    if (pageTimer && pageTimer->isActive()) pageTimer->stop();
    // The preview draws the copy: it stops before the copy is let go.
    delete preview;
    preview = nullptr;
}

// Stacks the title bar, a body and the button row; the body gives three parts of its width to the
// settings column and seven to the preview's host widget. Everything is created and named before
// the slots are connected at the end.
void ExcelSetting::buildForm()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    widgetContainer = named(new QWidget(this), "widgetContainer");
    outer->addWidget(widgetContainer);
    auto *column = new QVBoxLayout(widgetContainer);
    column->setContentsMargins(0, 0, 0, 0);
    auto *top = new QHBoxLayout;
    top->setObjectName(QStringLiteral("horizontalLayout_18"));
    titleBar = new ZvCustomTitleBar(this);
    titleBar->setTitle(lanStr("Excel setting"));
    titleBar->setTargetWindow(this);
    top->addWidget(titleBar);
    column->addLayout(top);

    auto *body = new QHBoxLayout;
    column->addLayout(body, 1);
    auto *settings = new QVBoxLayout;
    settings->setContentsMargins(20, 10, 10, 10);
    body->addLayout(settings, 3);
    widget = named(new QWidget(widgetContainer), "widget");
    widget->setMinimumSize(400, 300);
    body->addWidget(widget, 7);

    const auto line = [this, settings](const char *name) {
        auto *l = named(new QFrame(widgetContainer), name);
        l->setFrameShape(QFrame::HLine);
        settings->addWidget(l);
    };
    QWidget *p = widgetContainer;
    settings->addWidget(label = named(new QLabel(p), "label"));
    line("line");
    auto *r = new QHBoxLayout;
    r->addWidget(label_2 = named(new QLabel(p), "label_2"));
    label_2->setFixedSize(35, 25);
    r->addWidget(new QLabel(QStringLiteral("W"), p));
    r->addWidget(spinBox_w = spin(p, "spinBox_w", 32, 99999));
    r->addWidget(new QLabel(QStringLiteral("H"), p));
    r->addWidget(spinBox_h = spin(p, "spinBox_h", 32, 99999));
    r->addWidget(toolButton = named(new QToolButton(p), "toolButton"));
    toolButton->setIcon(QIcon(QStringLiteral(":/resource/programEditor/reset_table.png")));
    toolButton->setIconSize(QSize(20, 20));
    r->addStretch();
    settings->addLayout(r);
    r = new QHBoxLayout;
    r->addWidget(checkBox_Outputpagenumber = named(new QCheckBox(p), "checkBox_Outputpagenumber"));
    checkBox_Outputpagenumber->setFixedWidth(110);
    r->addWidget(label_18 = named(new QLabel(p), "label_18"));
    r->addWidget(spinBox_WordSize = spin(p, "spinBox_WordSize", 0, 99999));
    r->addStretch();
    settings->addLayout(r);
    r = new QHBoxLayout;
    r->addWidget(checkBox_Circularprojection = named(new QCheckBox(p), "checkBox_Circularprojection"));
    checkBox_Circularprojection->setFixedWidth(130);
    r->addWidget(checkBox_invertRGB = named(new QCheckBox(p), "checkBox_invertRGB"));
    checkBox_invertRGB->setFixedSize(110, 25);
    r->addStretch();
    settings->addLayout(r);

    settings->addWidget(label_5 = named(new QLabel(p), "label_5"));
    line("line_2");
    r = new QHBoxLayout;
    // Both radio buttons have the same parent, which makes Qt treat them as exclusive without a
    // button group.
    r->addWidget(radioButton_page = named(new QRadioButton(p), "radioButton_page"));
    r->addWidget(radioButton_roll = named(new QRadioButton(p), "radioButton_roll"));
    radioButton_page->setFixedWidth(130);
    radioButton_roll->setFixedWidth(130);
    r->addStretch();
    settings->addLayout(r);
    stackedWidget = named(new QStackedWidget(p), "stackedWidget");
    auto *page = named(new QWidget, "page");
    auto *pageRow = new QHBoxLayout(page);
    pageRow->addWidget(checkBox_Interval = named(new QCheckBox(page), "checkBox_Interval"));
    checkBox_Interval->setFixedSize(130, 25);
    pageRow->addWidget(label_17 = named(new QLabel(page), "label_17"));
    pageRow->addWidget(spinBox_Interval = spin(page, "spinBox_Interval", 0, 99999));
    pageRow->addWidget(label_6 = named(new QLabel(page), "label_6"));
    pageRow->addStretch();
    auto *page2 = named(new QWidget, "page_2");
    auto *rollRow = new QHBoxLayout(page2);
    rollRow->addWidget(label_7 = named(new QLabel(page2), "label_7"));
    rollRow->addWidget(spinBoxSpeed = spin(page2, "spinBoxSpeed", 0, 999));
    rollRow->addWidget(label_8 = named(new QLabel(page2), "label_8"));
    rollRow->addWidget(label_Tabdem = named(new QLabel(page2), "label_Tabdem"));
    rollRow->addWidget(spinBox_Tandem = spin(page2, "spinBox_Tandem", 0, 999));
    rollRow->addWidget(label_Pixel = named(new QLabel(page2), "label_Pixel"));
    rollRow->addStretch();
    // The order matters: index 0 holds the paging options and index 1 the rolling ones, the same
    // numbers as the flipping effect, and the slots and initData select pages by them.
    stackedWidget->addWidget(page);
    stackedWidget->addWidget(page2);
    stackedWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    settings->addWidget(stackedWidget);

    settings->addWidget(label_11 = named(new QLabel(p), "label_11"));
    line("line_3");
    auto *margins = new QGridLayout;
    margins->addWidget(label_12 = named(new QLabel(p), "label_12"), 0, 0);
    margins->addWidget(spinBox_MarginTop = spin(p, "spinBox_MarginTop", 0, 99999), 0, 1);
    margins->addWidget(label_13 = named(new QLabel(p), "label_13"), 0, 2);
    margins->addWidget(spinBox_MarginDown = spin(p, "spinBox_MarginDown", 0, 99999), 0, 3);
    margins->addWidget(label_14 = named(new QLabel(p), "label_14"), 1, 0);
    margins->addWidget(spinBox_MarginLeft = spin(p, "spinBox_MarginLeft", 0, 99999), 1, 1);
    margins->addWidget(label_15 = named(new QLabel(p), "label_15"), 1, 2);
    margins->addWidget(spinBox_MarginRight = spin(p, "spinBox_MarginRight", 0, 99999), 1, 3);
    margins->addWidget(label_16 = named(new QLabel(p), "label_16"), 2, 0);
    margins->addWidget(pushButton = named(new QPushButton(p), "pushButton"), 2, 1);
    pushButton->setFixedSize(24, 24);
    settings->addLayout(margins);
    r = new QHBoxLayout;
    // Starts at 0, unlike the page numbers, so it can show a state with no current page; the slot
    // ignores that value.
    r->addWidget(spinBox_page = named(new QSpinBox(p), "spinBox_page"));
    spinBox_page->setRange(0, 99999);
    r->addWidget(label_page = named(new QLabel(p), "label_page"));
    r->addStretch();
    settings->addLayout(r);
    settings->addStretch();

    r = new QHBoxLayout;
    r->setSpacing(50);
    r->addStretch();
    r->addWidget(pushButton_ok = named(new QPushButton(p), "pushButton_ok"));
    r->addWidget(pushButton_cancel = named(new QPushButton(p), "pushButton_cancel"));
    pushButton_ok->setFixedWidth(80);
    pushButton_cancel->setFixedWidth(80);
    r->addStretch();
    column->addLayout(r);
    // Has to be last, since it only finds children that already exist, are named and sit under
    // this window; the two stacked pages get there through addWidget. Connecting late also keeps
    // the setRange calls above, which can move a value from 0 to 32, from reaching the slots.
    QMetaObject::connectSlotsByName(this);
}

// Can be run again after a language change, as it only replaces texts and then refits the widths
// to them.
void ExcelSetting::translateUi()
{
    label->setText(lanStr("Basic"));
    label_2->setText(lanStr("Size"));
    checkBox_Outputpagenumber->setText(lanStr("Show page"));
    label_18->setText(lanStr("Word size"));
    checkBox_Circularprojection->setText(lanStr("Loop"));
    checkBox_invertRGB->setText(lanStr("Invert RGB"));
    label_5->setText(lanStr("Play settings"));
    radioButton_page->setText(lanStr("Paging"));
    radioButton_roll->setText(lanStr("Roll"));
    checkBox_Interval->setText(lanStr("Auto page flip"));
    label_17->setText(lanStr("Interval"));
    label_6->setText(lanStr("Second"));
    label_7->setText(lanStr("Speed"));
    label_8->setText(lanStr("dot/Frame"));
    label_Tabdem->setText(lanStr("Tandem"));
    label_Pixel->setText(lanStr("Pixels"));
    label_11->setText(lanStr("Margin"));
    label_12->setText(lanStr("Up:"));
    label_13->setText(lanStr("Down:"));
    label_14->setText(lanStr("Left:"));
    label_15->setText(lanStr("Right:"));
    label_16->setText(lanStr("Color"));
    pushButton_ok->setText(lanStr("OK"));
    pushButton_cancel->setText(lanStr("Cancel"));
    // The constructor calls this before there is a copy, and the page label needs the copy's page
    // count.
    if (previewElement) refreshPageLabel();
    fitTexts();
}

void ExcelSetting::updateStyle()
{
    const QString theme = currentStyleName();
    // The sheet set here also reaches the colour dialog, which is opened as a child of this
    // window; the middle part pins the height of its number and text boxes.
    setStyleSheet(styleSheetFor(theme, QStringLiteral("QCheckBox")) +
                  QStringLiteral("QColorDialog QSpinBox {min-height: 25px;max-height: 25px;}QColorDialog QLineEdit "
                                 "{min-height: 25px;max-height: 25px;}") +
                  styleSheetFor(theme, QStringLiteral("ScreenManagement")));
    // Renamed before its own sheet is set, so rules that select popWindow apply to it. The
    // automatic slot connections were made in the constructor and don't depend on this name.
    widgetContainer->setObjectName(QStringLiteral("popWindow"));
    widgetContainer->setStyleSheet(styleSheetFor(theme, QStringLiteral("WindowBorder")));
    // A new style can change fonts and padding, and with them the width the texts need.
    fitTexts();
}

// The widths repeat the fixed ones from buildForm and act as the starting widths, so a change
// there has to be made here too. Each control is fitted alone, not to the widest of a group.
void ExcelSetting::fitTexts()
{
    // The form's widths, widened where a language's text needs more.
    for (const auto &[widget, width] : std::initializer_list<std::pair<QWidget *, int>>{
             {label_2, 35}, {checkBox_Outputpagenumber, 110}, {checkBox_Circularprojection, 130},
             {checkBox_invertRGB, 110}, {radioButton_page, 130}, {radioButton_roll, 130}, {checkBox_Interval, 130},
             {pushButton_ok, 80}, {pushButton_cancel, 80}})
        fitColumnWidth({widget}, width);
}

// Only paints the button; the copy's colour is set separately by the caller. Callers pass
// #AARRGGBB.
void ExcelSetting::setSwatch(const QString &name)
{
    pushButton->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid #181d24;padding: 10px;border-radius: 5px;")
                                  .arg(name));
}

// Uses the copy without a check, so callers make sure it exists. With 12 pages the label reads
// "/12" followed by the translated word.
void ExcelSetting::refreshPageLabel()
{
    label_page->setText(QStringLiteral("/") + QString::number(previewElement->getPageCount()) + lanStr("Page"));
}

// Must run before createPreview. It fills the controls from the new copy, not from the element, so
// what is shown is what the slots go on to change.
void ExcelSetting::initData(const std::shared_ptr<ZvElement> &element)
{
    editedElement = std::dynamic_pointer_cast<ZvExcelElement>(element);
    // For null or another element type no copy is made, and the slots, which all test for one
    // before using it, leave the settings alone.
    if (!editedElement) return;
    previewElement = std::make_shared<ZvExcelElement>(editedElement);
    // Setting a spin box emits valueChanged, which would write the value straight back into the
    // copy while the form is half filled. Blocking matters most for clamped values: a width of 20
    // is shown as 32, but the copy keeps 20 until the user changes it.
    std::vector<std::unique_ptr<QSignalBlocker>> blockers;
    for (QWidget *w : std::initializer_list<QWidget *>{checkBox_Outputpagenumber, checkBox_Circularprojection,
                                                       spinBox_WordSize, checkBox_Interval, checkBox_invertRGB,
                                                       spinBox_Interval, spinBox_MarginTop, spinBox_MarginDown,
                                                       spinBox_MarginLeft, spinBox_MarginRight, spinBox_h, spinBox_w,
                                                       radioButton_page, radioButton_roll, spinBox_Tandem, spinBoxSpeed})
        blockers.push_back(std::make_unique<QSignalBlocker>(w));
    const ZvExcelElement &e = *previewElement;
    checkBox_Outputpagenumber->setChecked(e.showsPageNumber());
    spinBox_WordSize->setValue(e.getPageNumberFontSize());
    checkBox_Circularprojection->setChecked(e.getLoop());
    spinBox_w->setValue(e.getOutputWidth());
    spinBox_h->setValue(e.getOutputHeight());
    checkBox_invertRGB->setChecked(e.getColorReverse());
    // With any other effect value neither radio button is chosen here and the stack stays on the
    // page it has.
    if (e.flippingEffect() == 0) {
        radioButton_page->setChecked(true);
        stackedWidget->setCurrentIndex(0);
    } else if (e.flippingEffect() == 1) {
        radioButton_roll->setChecked(true);
        stackedWidget->setCurrentIndex(1);
    }
    checkBox_Interval->setChecked(e.getAutoPlay());
    spinBox_Interval->setValue(e.getFrameInterval());
    spinBox_MarginTop->setValue(e.getMargin(0));
    spinBox_MarginDown->setValue(e.getMargin(1));
    spinBox_MarginLeft->setValue(e.getMargin(2));
    spinBox_MarginRight->setValue(e.getMargin(3));
    spinBoxSpeed->setValue(e.getScrollSpeed());
    spinBox_Tandem->setValue(e.getDistanceBtwHT());
    blockers.clear();
    setSwatch(upperArgb(e.backColor()));
    refreshPageLabel();
}

// Meant to be called once, after initData: the preview takes hold of the copy as it is now, and
// the host widget gets its layout here.
void ExcelSetting::createPreview()
{
    preview = new ExcelPreview(previewElement, widget);
    preview->setObjectName(QStringLiteral("excelPreview"));
    auto *layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(preview, 1);
    pageTimer = new QTimer(this);
    pageTimer->setInterval(100);
    // The copy's page can change without the form being told, so the box polls it ten times a
    // second.
    connect(pageTimer, &QTimer::timeout, this, [this] {
        if (!previewElement) return;
        // Without the blocker the polled number would come back through the page slot as a request
        // to go to that page.
        const QSignalBlocker blocker(spinBox_page);
        spinBox_page->setValue(previewElement->getCurrentPage(0));
    });
    pageTimer->start();
}

// ---- Controls: each changes the copy ----

void ExcelSetting::on_checkBox_Outputpagenumber_clicked(bool checked)
{
    // clicked is emitted for user actions only, so setChecked in initData can't trigger this slot
    // or the other check box slots.
    if (previewElement) previewElement->setOutputPageNum(checked);
}

void ExcelSetting::on_spinBox_WordSize_valueChanged(int value)
{
    if (previewElement) previewElement->setPageNumSize(value);
}

void ExcelSetting::on_checkBox_Circularprojection_clicked(bool checked)
{
    if (previewElement) previewElement->setLoop(checked);
}

void ExcelSetting::on_checkBox_invertRGB_clicked(bool checked)
{
    if (previewElement) previewElement->setColorReverse(checked);
}

void ExcelSetting::on_spinBox_w_valueChanged(int value)
{
    // The smallest width passed on is 33; at 32, the box's minimum, the copy keeps the width it
    // had. The same limit holds for the height.
    if (!previewElement || value <= 32) return;
    previewElement->setOutputWidth(value);
    // The size can affect how the sheets are divided into pages, so the count is read again.
    refreshPageLabel();
}

void ExcelSetting::on_spinBox_h_valueChanged(int value)
{
    if (!previewElement || value <= 32) return;
    previewElement->setOutputHeight(value);
    refreshPageLabel();
}

void ExcelSetting::on_radioButton_page_clicked()
{
    // The visible options change even without a copy; only the setting depends on one.
    stackedWidget->setCurrentIndex(0);
    if (previewElement) previewElement->setFlippingEffect(0);
}

void ExcelSetting::on_radioButton_roll_clicked()
{
    stackedWidget->setCurrentIndex(1);
    if (previewElement) previewElement->setFlippingEffect(1);
}

void ExcelSetting::on_checkBox_Interval_clicked(bool checked)
{
    if (previewElement) previewElement->setAutoPlay(checked);
}

void ExcelSetting::on_spinBox_Interval_valueChanged(int value)
{
    if (previewElement) previewElement->setFrameInterval(value);
}

void ExcelSetting::on_spinBoxSpeed_editingFinished()
{
    // Stored on Enter or when the box loses focus, so the digits of a half-typed speed don't reach
    // the copy, unlike with the valueChanged boxes.
    if (previewElement) previewElement->setScrollSpeed(spinBoxSpeed->value());
}

void ExcelSetting::on_spinBox_Tandem_editingFinished()
{
    // The constructor hides this box, so in normal use the copy keeps the distance it was made
    // with.
    if (previewElement) previewElement->setDistanceBtwHT(spinBox_Tandem->value());
}

void ExcelSetting::on_spinBox_MarginTop_valueChanged(int value)
{
    // The index picks the side: 0 top, 1 bottom, 2 left, 3 right, the same numbering the preview
    // reads. The four slots differ in nothing else.
    if (previewElement) previewElement->setMargin(0, value);
}

void ExcelSetting::on_spinBox_MarginDown_valueChanged(int value)
{
    if (previewElement) previewElement->setMargin(1, value);
}

void ExcelSetting::on_spinBox_MarginLeft_valueChanged(int value)
{
    if (previewElement) previewElement->setMargin(2, value);
}

void ExcelSetting::on_spinBox_MarginRight_valueChanged(int value)
{
    if (previewElement) previewElement->setMargin(3, value);
}

void ExcelSetting::on_spinBox_page_valueChanged(int value)
{
    // Pages count from 1, while the box accepts 0 to 99999. With 5 pages, typing 7 does nothing
    // here, and the timer soon puts the current page back in the box.
    if (previewElement && value >= 1 && value <= previewElement->getPageCount()) previewElement->gotoPage(value, 0);
}

void ExcelSetting::on_pushButton_clicked()
{
    if (!previewElement) return;
    // Built from text because QColor's constructor from a QRgb number ignores alpha and would open
    // the chooser with an opaque colour.
    const QColor initial(upperArgb(previewElement->backColor()));
    const QColor colour = colourChooser ? colourChooser(initial)
                                        : QColorDialog::getColor(initial, this, QString(), QColorDialog::ShowAlphaChannel);
    // An invalid colour means the choice was cancelled; the copy and the swatch stay as they are.
    if (!colour.isValid()) return;
    // rgba() packs the colour as 0xAARRGGBB, the layout upperArgb and the preview take apart, and
    // HexArgb keeps the alpha in the swatch's name as well.
    previewElement->setBackColor(colour.rgba());
    setSwatch(colour.name(QColor::HexArgb));
}

void ExcelSetting::on_toolButton_clicked()
{
    // Takes the size of the zone selected in the scene being edited. Each link may be missing, so
    // the chain falls through to a null zone and the button then does nothing.
    const auto scheme = getCurScheme();
    const auto scene = scheme ? scheme->getEditScence() : nullptr;
    const auto zone = scene ? scene->getSelectedZone() : nullptr;
    if (!zone || !previewElement) return;
    const ZvRectValues rect = zone->getRect();
    // Goes through the boxes rather than the copy: their valueChanged slots store the size and
    // refresh the page count, so form and copy stay in step. Fractions are cut off, and each side
    // is judged alone: a 1920 x 20 zone sets the width to 1920 and leaves the height.
    if (rect.width > 32) spinBox_w->setValue(int(rect.width));
    if (rect.height > 32) spinBox_h->setValue(int(rect.height));
}

void ExcelSetting::on_pushButton_ok_clicked()
{
    // The only place where the edited element is written to. It comes before close(), which lets
    // the copy go.
    if (editedElement && previewElement) editedElement->applySettingsFrom(*previewElement);
    close();
}

void ExcelSetting::on_pushButton_cancel_clicked()
{
    // Nothing needs undoing, since the changes so far went to the copy alone.
    close();
}
