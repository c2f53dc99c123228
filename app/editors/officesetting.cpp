/*
 * Builds a frameless modal form for a document element's output settings and moves values between
 * its controls and the element's DocumentSettings record. The constructor lays out and captions
 * the controls; setElement must come before initData, which reads the record into them. Choosing a
 * resolution shows or hides the custom size row, and the OK slot carries the controls back into
 * the record. Slots are found by object name, which ties the names given in buildForm to the slot
 * names.
 */
#include "app/editors/officesetting.h"

#include "app/common/columnwidth.h"
#include "app/common/lanstr.h"
#include "app/common/stylename.h"
#include "app/common/styletable.h"
#include "app/common/zvcustomtitlebar.h"
#include "zvrender/elements/documentsettings.h"
#include "zvrender/elements/zvdocumentelement.h"
#include "zvrender/foundation/statictables.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Hands back the same pointer with its own type, so a control can be created, named, stored in a
// member and added to a layout in one expression. The name matters: connectSlotsByName pairs
// "pushButton" and its clicked signal with on_pushButton_clicked.
template <class W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

officesetting::officesetting(QWidget *parent, bool animation) : QWidget(parent), animationMode(animation)
{
    setObjectName(QStringLiteral("officesetting"));
    buildForm();
    setFixedSize(480, 450);
    // The object is deleted once it has been closed, so it has to be created with new, and a
    // caller must not use its pointer after OK or Cancel.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // Without this the row would appear together with the form, as child widgets do by default;
    // initData shows it when a custom size is in force.
    widget_custom->hide();
    translateUi();
}

officesetting::~officesetting() = default;

void officesetting::buildForm()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    widgetContainer = named(new QWidget(this), "widgetContainer");
    outer->addWidget(widgetContainer);
    auto *column = new QVBoxLayout(widgetContainer);
    column->setContentsMargins(0, 0, 0, 0);
    auto *top = new QHBoxLayout;
    top->setObjectName(QStringLiteral("horizontalLayout"));
    top->setContentsMargins(0, 0, 0, 0);
    titleBar = new ZvCustomTitleBar(this);
    titleBar->setTitle(lanStr("Setting"));
    titleBar->setTargetWindow(this);
    top->addWidget(titleBar);
    column->addLayout(top);
    QWidget *p = widgetContainer;
    // Starts a form row with the common margins and appends it to the column, so rows appear in
    // the order of these calls.
    const auto row = [column] {
        auto *r = new QHBoxLayout;
        r->setContentsMargins(30, 11, 30, 11);
        column->addLayout(r);
        return r;
    };
    QHBoxLayout *r = row();
    r->addWidget(label_2 = named(new QLabel(p), "label_2"));
    label_2->setFixedWidth(110);
    r->addWidget(checkBox_Autoplay = named(new QCheckBox(p), "checkBox_Autoplay"));
    checkBox_Autoplay->setFixedWidth(80);
    r->addWidget(label_3 = named(new QLabel(p), "label_3"));
    r->addWidget(spinBox_interval = named(new QSpinBox(p), "spinBox_interval"));
    spinBox_interval->setRange(0, 99999);
    spinBox_interval->setFixedSize(120, 25);
    r->addWidget(label_4 = named(new QLabel(p), "label_4"));
    r->addStretch();
    r = row();
    r->addWidget(label_8 = named(new QLabel(p), "label_8"));
    label_8->setFixedWidth(110);
    r->addWidget(checkBox_ColorInvert = named(new QCheckBox(p), "checkBox_ColorInvert"));
    r->addWidget(checkBox_Circularprojection = named(new QCheckBox(p), "checkBox_Circularprojection"));
    checkBox_Circularprojection->setFixedWidth(120);
    r->addStretch();
    r = row();
    r->addWidget(checkBox_Outputpagenumber = named(new QCheckBox(p), "checkBox_Outputpagenumber"));
    checkBox_Outputpagenumber->setFixedSize(110, 25);
    r->addWidget(label_7 = named(new QLabel(p), "label_7"));
    r->addWidget(spinBox_WordSize = named(new QSpinBox(p), "spinBox_WordSize"));
    spinBox_WordSize->setRange(0, 99999);
    spinBox_WordSize->setFixedSize(176, 25);
    r->addStretch();
    stackedWidget = named(new QStackedWidget(p), "stackedWidget");
    auto *page = named(new QWidget, "page");
    auto *pageRow = new QHBoxLayout(page);
    pageRow->setContentsMargins(30, 11, 30, 11);
    pageRow->addWidget(label_5 = named(new QLabel(page), "label_5"));
    label_5->setFixedWidth(110);
    pageRow->addWidget(comboBox_Resolutionratio = named(new QComboBox(page), "comboBox_Resolutionratio"));
    comboBox_Resolutionratio->setFixedSize(260, 25);
    pageRow->addStretch();
    stackedWidget->addWidget(page);
    column->addWidget(stackedWidget);
    widget_custom = named(new QWidget(p), "widget_custom");
    auto *custom = new QHBoxLayout(widget_custom);
    custom->setContentsMargins(30, 11, 30, 11);
    custom->addWidget(named(new QLabel(QStringLiteral("w"), widget_custom), "label_customw"));
    custom->addWidget(spinBox_customw = named(new QSpinBox(widget_custom), "spinBox_customw"));
    custom->addWidget(named(new QLabel(QStringLiteral("h"), widget_custom), "label_customh"));
    custom->addWidget(spinBox_customh = named(new QSpinBox(widget_custom), "spinBox_customh"));
    for (QSpinBox *box : {spinBox_customw, spinBox_customh}) {
        // QSpinBox starts out with 0 to 99, so without a wider range setValue(1920) would be
        // clamped to 99.
        box->setRange(0, 99999);
        box->setFixedSize(112, 25);
    }
    custom->addStretch();
    column->addWidget(widget_custom);
    column->addStretch();
    r = row();
    r->setSpacing(20);
    r->addStretch();
    r->addWidget(pushButton = named(new QPushButton(p), "pushButton"));
    r->addWidget(pushButton_2 = named(new QPushButton(p), "pushButton_2"));
    pushButton->setFixedWidth(80);
    pushButton_2->setFixedWidth(80);
    r->addStretch();
    // Runs last, since it connects the children that exist at that moment; a control created or
    // named after this call would get no slot.
    QMetaObject::connectSlotsByName(this);
}

void officesetting::translateUi()
{
    label_2->setText(lanStr("Auto play"));
    checkBox_Autoplay->setText(lanStr("Yes"));
    label_3->setText(lanStr("Interval"));
    label_4->setText(lanStr("Second"));
    label_8->setText(lanStr("Invert RGB"));
    checkBox_ColorInvert->setText(lanStr("Yes"));
    checkBox_Circularprojection->setText(lanStr("Loop"));
    checkBox_Outputpagenumber->setText(lanStr("Show page"));
    label_7->setText(lanStr("Word size"));
    label_5->setText(lanStr("Resolution ratio"));
    pushButton->setText(lanStr("OK"));
    pushButton_2->setText(lanStr("Cancel"));
    // Widths depend on the texts just set, so this has to come last.
    fitTexts();
}

void officesetting::updateStyle()
{
    const QString theme = currentStyleName();
    setStyleSheet(styleSheetFor(theme, QStringLiteral("QCheckBox")) + styleSheetFor(theme, QStringLiteral("ScreenManagement")));
    // connectSlotsByName has already run in the constructor and no slot refers to the container,
    // so changing its name here breaks no connection.
    widgetContainer->setObjectName(QStringLiteral("popWindow"));
    widgetContainer->setStyleSheet(styleSheetFor(theme, QStringLiteral("WindowBorder")));
    fitTexts();
}

void officesetting::fitTexts()
{
    // The form's widths, widened where a language's text needs more; the captions stay
    // one column.
    fitColumnWidth({label_2, label_8, label_5}, 110);
    // Each of these is fitted on its own, unlike the labels above. The numbers repeat the fixed
    // widths set in buildForm, so both places change together.
    for (const auto &[widget, width] : std::initializer_list<std::pair<QWidget *, int>>{
             {checkBox_Autoplay, 80}, {checkBox_Circularprojection, 120}, {checkBox_Outputpagenumber, 110},
             {pushButton, 80}, {pushButton_2, 80}})
        fitColumnWidth({widget}, width);
}

void officesetting::setElement(const std::shared_ptr<ZvElement> &element)
{
    editedElement = element;
}

// Points into the element held by editedElement, so the result is valid only while that element
// lives. Null when no element is set or it is not a ZvDocumentElement.
DocumentSettings *officesetting::settings() const
{
    const auto document = std::dynamic_pointer_cast<ZvDocumentElement>(editedElement);
    return document ? &document->settings() : nullptr;
}

void officesetting::initData()
{
    DocumentSettings *s = settings();
    if (!s) return;
    // Clearing, filling and selecting would otherwise run
    // on_comboBox_Resolutionratio_currentTextChanged in the middle of loading. With it silenced,
    // the custom row has to be shown explicitly below. The blockers lift when the function
    // returns.
    const QSignalBlocker a(comboBox_Resolutionratio), b(checkBox_Autoplay), c(spinBox_interval),
        d(checkBox_ColorInvert), e(checkBox_Outputpagenumber), f(spinBox_WordSize), g(spinBox_customw),
        h(spinBox_customh);
    comboBox_Resolutionratio->clear();
    int matched = -1;
    for (const ResolutionPreset &preset : resolutionPresets) {
        // count() is taken before the item is added, so it equals the index the preset is about to
        // get: with two entries present, the third preset has index 2. Should two presets share a
        // size, the later one is selected.
        if (preset.width == s->outputWidth.load() && preset.height == s->outputHeight.load())
            matched = comboBox_Resolutionratio->count();
        comboBox_Resolutionratio->addItem(QString::fromStdString(preset.name));
    }
    comboBox_Resolutionratio->addItem(lanStr("Custom"));
    // The flag decides, not the numbers, so a custom size equal to a preset still opens as Custom.
    if (s->outputSizeCustom.load()) {
        widget_custom->show();
        spinBox_customw->setValue(s->outputWidth.load());
        spinBox_customh->setValue(s->outputHeight.load());
        comboBox_Resolutionratio->setCurrentIndex(comboBox_Resolutionratio->count() - 1);
    } else {
        // A size without a matching preset falls back to the first entry.
        comboBox_Resolutionratio->setCurrentIndex(matched >= 0 ? matched : 0);
    }
    spinBox_WordSize->setValue(s->pageNumSize.load());
    checkBox_Autoplay->setChecked(s->autoPlay.load());
    checkBox_Circularprojection->setChecked(s->loop.load());
    spinBox_interval->setValue(s->frameInterval.load());
    checkBox_ColorInvert->setChecked(s->colorReverse.load());
    checkBox_Outputpagenumber->setChecked(s->outputPageNum.load());
}

// Entries are told apart by their translated text, so initData, this slot and the OK slot have to
// use the same key for the custom entry.
void officesetting::on_comboBox_Resolutionratio_currentTextChanged(const QString &text)
{
    if (text != lanStr("Custom")) {
        widget_custom->hide();
        return;
    }
    widget_custom->show();
    // The record is not written before OK, so the row opens with the stored size, whatever preset
    // was picked in the meantime.
    if (DocumentSettings *s = settings()) {
        spinBox_customw->setValue(s->outputWidth.load());
        spinBox_customh->setValue(s->outputHeight.load());
    }
}

void officesetting::on_pushButton_clicked()
{
    const auto document = std::dynamic_pointer_cast<ZvDocumentElement>(editedElement);
    // settings() makes the same cast on the same pointer, so a non-null result means document is
    // non-null too.
    if (DocumentSettings *s = settings()) {
        // Through the element, so that its page workers load the shown page at the new size.
        if (comboBox_Resolutionratio->currentText() == lanStr("Custom")) {
            document->setOutputWidth(spinBox_customw->value());
            document->setOutputHeight(spinBox_customh->value());
            s->outputSizeCustom = true;
        } else {
            s->outputSizeCustom = false;
            // The preset is looked up by the name shown in the list. If no name matched, the
            // custom flag would be cleared and the stored size kept.
            for (const ResolutionPreset &preset : resolutionPresets)
                if (QString::fromStdString(preset.name) == comboBox_Resolutionratio->currentText()) {
                    document->setOutputWidth(preset.width);
                    document->setOutputHeight(preset.height);
                }
        }
        s->autoPlay = checkBox_Autoplay->isChecked();
        s->loop = checkBox_Circularprojection->isChecked();
        s->frameInterval = spinBox_interval->value();
        s->colorReverse = checkBox_ColorInvert->isChecked();
        s->outputPageNum = checkBox_Outputpagenumber->isChecked();
        s->pageNumSize = spinBox_WordSize->value();
    }
    close();
}

void officesetting::on_pushButton_2_clicked()
{
    close();
}
