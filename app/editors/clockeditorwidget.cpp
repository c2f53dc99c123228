/*
 * Lets the user edit a digital clock element through a frameless modal dialog. initData must be
 * given a clock first: it copies the clock's current attributes to its pending ones and fills the
 * form with signals blocked. From then on each control's slot records a small change for one
 * field, and the pending attributes are rebuilt from the current ones with the recorded changes
 * replayed on top. The name is the exception and is written directly to the element. OK rebuilds
 * once more and accepts; Cancel just closes.
 */
#include "app/editors/clockeditorwidget.h"

#include "app/common/columnwidth.h"
#include "app/common/lanstr.h"
#include "app/common/stylename.h"
#include "app/common/styletable.h"
#include "app/common/zvcustomtitlebar.h"
#include "app/editors/spinboxstyle.h"
#include "zvrender/elements/timeelementattri.h"
#include "zvrender/elements/zvtimeelement.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDate>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

// Shared by every instance of the dialog; while it is empty, chooseColour opens the real colour
// dialog.
std::function<QColor(const QColor &)> ClockEditorWidget::colourChooser;

namespace {

// Entries must be plain integers: initData looks the clock's size up as text, and the size slot
// turns the chosen text back into a number.
const char *const kFontSizes[] = {"10", "20", "30", "40", "70", "100"};

// Returns the widget it has named, so that creating, naming, storing and adding to a layout fit in
// one expression. The names matter because connectSlotsByName finds the slots through them.
template <class W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// # and eight lower-case hex digits, alpha first: always "#ff..." for an opaque colour.
QString opaqueName(uint32_t value)
{
    // The stored alpha is replaced, so a swatch is solid whatever the attribute holds: 0x00102030
    // gives "#ff102030".
    return QColor::fromRgb(QRgb(value | 0xFF000000u)).name(QColor::HexArgb);
}

} // namespace

// Because of WA_DeleteOnClose the dialog deletes itself once it is accepted or closed, so it has
// to be created with new and not used afterwards. The form is built before translateUi, which
// writes to its labels and buttons. No clock is attached yet; that is initData's work.
ClockEditorWidget::ClockEditorWidget(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ClockEditorWidget"));
    setAttribute(Qt::WA_MouseTracking);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    resize(592, 440);
    buildForm();
    translateUi();
}

ClockEditorWidget::~ClockEditorWidget() = default;

void ClockEditorWidget::buildForm()
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    titleBar = new ZvCustomTitleBar(this);
    titleBar->setTitle(lanStr("Digital Clock"));
    titleBar->setTargetWindow(this);
    column->addWidget(titleBar);
    // Starts a new row at the bottom of the dialog, so rows appear in the order of the calls. A
    // negative spacing keeps the style's own default.
    const auto row = [column](int spacing) {
        auto *layout = new QHBoxLayout;
        layout->setContentsMargins(30, 6, 25, 6);
        if (spacing >= 0) layout->setSpacing(spacing);
        column->addLayout(layout);
        return layout;
    };
    QHBoxLayout *r = row(6);
    r->addWidget(label_2 = named(new QLabel(this), "label_2"));
    r->addWidget(lineEdit_clockName = named(new QLineEdit(this), "lineEdit_clockName"));
    // Raises QLineEdit's default limit of 32767 characters, which would cut a longer name.
    lineEdit_clockName->setMaxLength(327670);
    r->addStretch();
    r = row(6);
    r->addWidget(label_12 = named(new QLabel(this), "label_12"));
    r->addWidget(fontComboBox = named(new QFontComboBox(this), "fontComboBox"));
    fontComboBox->setIconSize(QSize(10, 10));
    fontComboBox->setCurrentFont(QFont(QStringLiteral("Cambria Math"), 9));
    r->addStretch();
    r = row(25);
    r->addWidget(label_13 = named(new QLabel(this), "label_13"));
    // Holds the addresses of the member pointers, so that the loop can fill them in. A null icon
    // marks a colour button, which shows its colour instead and is not made checkable by the loop.
    const struct {
        QPushButton **button;
        const char *name;
        const char *icon;
    } buttons[] = {{&pushButton_bold, "pushButton_bold", "bold_24.png"},
                   {&pushButton_incline, "pushButton_incline", "incline_24.png"},
                   {&pushButton_underline, "pushButton_underline", "underline_24.png"},
                   {&pushButton_fontColor, "pushButton_fontColor", nullptr},
                   {&pushButton_backgroundColor, "pushButton_backgroundColor", nullptr}};
    for (const auto &b : buttons) {
        *b.button = named(new QPushButton(this), b.name);
        (*b.button)->setAutoDefault(false);
        if (b.icon) {
            (*b.button)->setIcon(QIcon(QStringLiteral(":/resource/Material collection/") + b.icon));
            (*b.button)->setCheckable(true);
        }
        // The caption has to enter the row just before its button, hence the test inside the loop.
        if (*b.button == pushButton_backgroundColor)
            r->addWidget(label_background = named(new QLabel(this), "label_background"));
        r->addWidget(*b.button);
    }
    pushButton_backgroundColor->setCheckable(true);
    pushButton_fontColor->setStyleSheet(QStringLiteral("border:0px;"));
    pushButton_backgroundColor->setStyleSheet(QStringLiteral("border:0px;"));
    r->addWidget(comboBox_fontSize = named(new QComboBox(this), "comboBox_fontSize"));
    r->addStretch();
    r = row(6);
    r->addWidget(label_3 = named(new QLabel(this), "label_3"));
    r->addWidget(comboBox_offsetTime = named(new QComboBox(this), "comboBox_offsetTime"));
    r->addWidget(spinBox_date = named(new QSpinBox(this), "spinBox_date"));
    r->addWidget(label_4 = named(new QLabel(this), "label_4"));
    r->addWidget(spinBox_hours = named(new QSpinBox(this), "spinBox_hours"));
    r->addWidget(label_5 = named(new QLabel(this), "label_5"));
    r->addWidget(spinBox_minutes = named(new QSpinBox(this), "spinBox_minutes"));
    r->addWidget(label_6 = named(new QLabel(this), "label_6"));
    r->addWidget(spinBox_seconds = named(new QSpinBox(this), "spinBox_seconds"));
    r->addWidget(label_7 = named(new QLabel(this), "label_7"));
    r->addStretch();
    r = row(-1);
    r->addWidget(label_8 = named(new QLabel(this), "label_8"));
    r->addWidget(comboBox_dateStyle = named(new QComboBox(this), "comboBox_dateStyle"));
    r->addStretch();
    r = row(-1);
    r->addWidget(label_9 = named(new QLabel(this), "label_9"));
    r->addWidget(lineEdit_fixText = named(new QLineEdit(this), "lineEdit_fixText"));
    r->addStretch();
    r = row(10);
    r->addWidget(label_10 = named(new QLabel(this), "label_10"));
    r->addWidget(checkBox_date = named(new QCheckBox(this), "checkBox_date"));
    r->addWidget(checkBox_calendar = named(new QCheckBox(this), "checkBox_calendar"));
    r->addWidget(checkBox_time = named(new QCheckBox(this), "checkBox_time"));
    r->addWidget(checkBox_week = named(new QCheckBox(this), "checkBox_week"));
    r->addStretch();
    r = row(10);
    r->addWidget(label_11 = named(new QLabel(this), "label_11"));
    r->addWidget(checkBox_singleLineDisplay = named(new QCheckBox(this), "checkBox_singleLineDisplay"));
    r->addWidget(checkBox_localSystemClock = named(new QCheckBox(this), "checkBox_localSystemClock"));
    r->addStretch();
    r = row(20);
    r->addStretch();
    r->addWidget(pushButton_ok = named(new QPushButton(this), "pushButton_ok"));
    r->addWidget(pushButton_cancel = named(new QPushButton(this), "pushButton_cancel"));
    r->addStretch();
    // Push buttons in a QDialog are auto-default unless told otherwise, and pressing Enter in a
    // line edit would then click one of them and might close the dialog.
    for (QPushButton *b : {pushButton_ok, pushButton_cancel}) b->setAutoDefault(false);
    // Connects each on_<object name>_<signal> slot to the child of that name, so it can only run
    // once all controls exist and are named. Renaming a control or its slot alone silently drops
    // the connection. Running last also keeps the signals sent while building the form away from
    // the slots.
    QMetaObject::connectSlotsByName(this);
}

void ClockEditorWidget::translateUi()
{
    label_2->setText(lanStr("Name") + QStringLiteral(":"));
    label_12->setText(lanStr("FontSettings:"));
    label_background->setText(lanStr("BackgroundColor"));
    pushButton_bold->setToolTip(lanStr("Bold"));
    pushButton_incline->setToolTip(lanStr("Incline"));
    pushButton_underline->setToolTip(lanStr("Underline"));
    label_3->setText(lanStr("Offset:"));
    {
        // Clearing and refilling the combo changes its index, which would otherwise reach the
        // offset slot and record a direction the user never chose. The index is saved and
        // restored, so a change of language keeps the selection.
        const QSignalBlocker blocker(comboBox_offsetTime);
        const int index = comboBox_offsetTime->currentIndex();
        comboBox_offsetTime->clear();
        comboBox_offsetTime->addItems({lanStr("forward"), lanStr("backward")});
        comboBox_offsetTime->setCurrentIndex(index);
    }
    label_4->setText(lanStr("day"));
    label_5->setText(lanStr("Hour"));
    label_6->setText(lanStr("Min"));
    label_7->setText(lanStr("Sec"));
    label_8->setText(lanStr("DateStyle:"));
    label_9->setText(lanStr("FixedText:"));
    label_10->setText(lanStr("Display:"));
    checkBox_date->setText(lanStr("Date"));
    checkBox_calendar->setText(lanStr("Lunar"));
    checkBox_time->setText(lanStr("Time"));
    checkBox_week->setText(lanStr("Week"));
    checkBox_singleLineDisplay->setText(lanStr("SingleLineDisplay"));
    checkBox_localSystemClock->setText(lanStr("LocalSystemClock"));
    pushButton_ok->setText(lanStr("OK"));
    pushButton_cancel->setText(lanStr("Cancel"));
}

void ClockEditorWidget::updateStyle()
{
    const QString theme = currentStyleName();
    // Only the dialog's own name changes here, for the style sheet's selectors. The slots were
    // connected through the children's names, so they are unaffected.
    setObjectName(QStringLiteral("popWindow"));
    // The colour dialog is opened as a child of this one and inherits this sheet, which is why
    // rules for its spin boxes and line edits are included.
    setStyleSheet(styleSheetFor(theme, QStringLiteral("QCheckBox")) + styleSheetFor(theme, QStringLiteral("WindowBorder")) +
                  QStringLiteral("QColorDialog QSpinBox {min-height: 25px;max-height: 25px;}QColorDialog QLineEdit "
                                 "{min-height: 25px;max-height: 25px;}") +
                  styleSheetFor(theme, QStringLiteral("ScreenManagement")) +
                  // After the panel's rule, which gives spin boxes a background: the base
                  // style then draws their buttons without arrows.
                  spinBoxButtonStyle(theme));
    for (QPushButton *b : {pushButton_bold, pushButton_incline, pushButton_underline})
        b->setStyleSheet(styleSheetFor(theme, QStringLiteral("ToolQPushButton")));
}

// Attaches the dialog to a clock and loads the form from it. A null element, or one that is not a
// clock, leaves everything as it was. It can be called again for another clock, since the recorded
// edits are dropped and the lists are refilled.
void ClockEditorWidget::initData(const std::shared_ptr<ZvElement> &element)
{
    const auto clock = std::dynamic_pointer_cast<ZvTimeElement>(element);
    if (!clock) return;
    // Holding the shared pointer keeps the element alive while clockAttri, a raw pointer obtained
    // from it, is in use.
    clockElement = clock;
    // Must come before the first edit() below, or changes made to an earlier clock would be
    // replayed onto this one.
    m_edits.clear();
    clockAttri = &clock->pendingAttri();
    // Starts from the current attributes, overwriting whatever an earlier, cancelled session left
    // in the pending ones.
    clockAttri->copyFrom(clock->currentAttri());
    // A reference to the pending attributes and not a copy, so it is no snapshot of the values on
    // opening.
    const TimeElementAttri &a = *clockAttri;

    // Blocks every child until the function returns. Without this, filling the form would run the
    // slots and record each loaded value as a user's edit, which would then override later updates
    // to the clock.
    std::vector<std::unique_ptr<QSignalBlocker>> blockers;
    for (QWidget *w : findChildren<QWidget *>()) blockers.push_back(std::make_unique<QSignalBlocker>(w));

    // The form's sizes, widened where a language's text needs more; the first column of
    // labels stays one column.
    fitColumnWidth({label_2, label_12, label_3, label_8, label_9, label_10, label_11}, 95);
    for (const auto &[widget, width] : std::initializer_list<std::pair<QWidget *, int>>{
             {label_13, 79}, {label_background, 32}, {comboBox_fontSize, 75}, {comboBox_offsetTime, 100},
             {label_4, 30}, {label_5, 42}, {label_6, 30}, {label_7, 30}, {checkBox_date, 105},
             {checkBox_calendar, 105}, {checkBox_time, 105}, {checkBox_week, 105}, {checkBox_singleLineDisplay, 220},
             {checkBox_localSystemClock, 150}, {pushButton_ok, 60}, {pushButton_cancel, 60}})
        fitColumnWidth({widget}, width);
    lineEdit_clockName->setFixedWidth(420);
    fontComboBox->setFixedWidth(420);
    comboBox_dateStyle->setFixedWidth(420);
    lineEdit_fixText->setFixedWidth(420);
    for (QPushButton *b : {pushButton_bold, pushButton_incline, pushButton_underline, pushButton_fontColor,
                           pushButton_backgroundColor})
        b->setFixedSize(32, 32);
    for (QSpinBox *box : {spinBox_date, spinBox_hours, spinBox_minutes, spinBox_seconds}) box->setFixedSize(40, 32);
    for (QWidget *w : std::initializer_list<QWidget *>{
             label_2, lineEdit_clockName, label_12, fontComboBox, label_13, label_background, comboBox_fontSize,
             label_3, comboBox_offsetTime, label_4, label_5, label_6, label_7, label_8, comboBox_dateStyle, label_9,
             lineEdit_fixText, label_10, checkBox_date, checkBox_calendar, checkBox_time, checkBox_week, label_11,
             checkBox_singleLineDisplay, checkBox_localSystemClock, pushButton_ok, pushButton_cancel})
        w->setFixedHeight(32);

    lineEdit_clockName->setText(QString::fromStdWString(clock->getName()));
    fontComboBox->setCurrentFont(QFont(QString::fromStdWString(a.m_nFont)));
    comboBox_fontSize->clear();
    for (const char *size : kFontSizes) comboBox_fontSize->addItem(QString::fromLatin1(size));
    // A size that is not listed, such as 25, is not found, so the combo stays on its first entry.
    // With signals blocked the attribute still keeps 25 until the user picks another size.
    const int sizeIndex = comboBox_fontSize->findText(QString::number(a.m_nFontSize));
    if (sizeIndex >= 0) comboBox_fontSize->setCurrentIndex(sizeIndex);
    const QString tip = QStringLiteral("QToolTip {background-color:#FFFFE1 !important; color:white !important; }");
    pushButton_fontColor->setStyleSheet(QStringLiteral("background-color: %1;border: 1px solid #181d24;")
                                            .arg(opaqueName(a.m_nFontColor)) +
                                        QStringLiteral("padding: 10px;border-radius: 5px;") + tip);
    pushButton_backgroundColor->setStyleSheet(QStringLiteral("background-color: %1;border: 1px solid #181d24;")
                                                  .arg(opaqueName(a.m_nBackGroundColor)) +
                                              QStringLiteral("padding: 10px;border-radius: 5px;") + tip);
    // The matching slots listen to clicked, which setChecked does not emit; only the user's own
    // clicks record an edit.
    pushButton_bold->setChecked(a.m_bBold);
    pushButton_incline->setChecked(a.m_bItalic);
    pushButton_underline->setChecked(a.m_bUnderline);
    // The zero is recorded through edit() and not just shown, so it survives every rebuild and is
    // kept by OK even if nothing else is touched. A clock set back 3 days and 2 hours therefore
    // opens as 0 days and 2 hours.
    if (a.m_positiveTE == 0) {
        // A backward offset opens without its days.
        edit("m_date", [](TimeElementAttri &r) { r.m_date = 0; });
        comboBox_offsetTime->setCurrentIndex(1);
    } else if (a.m_positiveTE == 1) {
        comboBox_offsetTime->setCurrentIndex(0);
    }
    // Ranges come before values, because setValue clamps to the range in force: with QSpinBox's
    // default maximum of 99, an offset of 200 days would be cut to 99.
    spinBox_date->setRange(0, 365);
    spinBox_hours->setRange(0, 23);
    spinBox_minutes->setRange(0, 59);
    spinBox_seconds->setRange(0, 59);
    // Read through clockAttri, which edit() has just refreshed, so a backward clock shows 0 days.
    spinBox_date->setValue(clockAttri->m_date);
    spinBox_hours->setValue(a.m_hours);
    spinBox_minutes->setValue(a.m_minutes);
    spinBox_seconds->setValue(a.m_seconds);

    // Today's date serves as the sample text for each style. On 5 March 2024 the entries read
    // 2024-03-05, 2024/03/05, and 2024, 03 and 05 each followed by its translated unit.
    const QDate today = QDate::currentDate();
    comboBox_dateStyle->clear();
    comboBox_dateStyle->addItem(today.toString(QStringLiteral("yyyy-MM-dd")));
    comboBox_dateStyle->addItem(today.toString(QStringLiteral("yyyy/MM/dd")));
    comboBox_dateStyle->addItem(QString::number(today.year()) + lanStr("Year") +
                                QStringLiteral("%1").arg(today.month(), 2, 10, QLatin1Char('0')) + lanStr("Month") +
                                QStringLiteral("%1").arg(today.day(), 2, 10, QLatin1Char('0')) + lanStr("Day"));
    // Reverses the mapping in on_comboBox_dateStyle_currentIndexChanged: 7 is the first entry, 6
    // the second, and any other value shows as the third. Keep the two in step with the order of
    // the entries above.
    comboBox_dateStyle->setCurrentIndex(a.m_DayFmt == 7 ? 0 : a.m_DayFmt == 6 ? 1 : 2);
    checkBox_date->setChecked(a.m_IsDisplay_0);
    checkBox_calendar->setChecked(a.m_IsDisplay_1);
    checkBox_time->setChecked(a.m_IsDisplay_2);
    checkBox_week->setChecked(a.m_IsDisplay_3);
    checkBox_localSystemClock->setChecked(a.m_IsDisplay_4);
    checkBox_singleLineDisplay->setChecked(a.m_IsDisplay_5);
    lineEdit_fixText->clear();
    lineEdit_fixText->setText(QString::fromStdWString(a.m_FixText));
}

// Records one field's change under its name and applies it. A later change to the same field
// replaces the earlier one, so stepping the hours from 1 to 3 leaves a single entry that sets 3.
// Does nothing while no clock is attached.
void ClockEditorWidget::edit(const std::string &field, std::function<void(TimeElementAttri &)> change)
{
    if (!clockElement) return;
    m_edits[field] = std::move(change);
    rebuildPending();
}

// Starts again from the current attributes each time, so fields the user has not touched follow
// updates made to the clock while the dialog is open. If the user sets bold and the clock's size
// then changes from 20 to 40, the next rebuild gives bold at 40. Each recorded change sets a
// different field, so the order of replay does not matter.
void ClockEditorWidget::rebuildPending()
{
    if (!clockElement) return;
    clockAttri = &clockElement->pendingAttri();
    clockAttri->copyFrom(clockElement->currentAttri());
    for (const auto &[name, apply] : m_edits) apply(*clockAttri);
}

// ---- Slots: one field each ----

void ClockEditorWidget::on_pushButton_bold_clicked(bool checked)
{
    edit("m_bBold", [checked](TimeElementAttri &r) { r.m_bBold = checked; });
}

void ClockEditorWidget::on_pushButton_incline_clicked(bool checked)
{
    edit("m_bItalic", [checked](TimeElementAttri &r) { r.m_bItalic = checked; });
}

void ClockEditorWidget::on_pushButton_underline_clicked(bool checked)
{
    edit("m_bUnderline", [checked](TimeElementAttri &r) { r.m_bUnderline = checked; });
}

void ClockEditorWidget::on_comboBox_dateStyle_currentIndexChanged(int index)
{
    // A combo reports -1 when it has no selection; that is no choice of style.
    if (index < 0 || index > 2) return;
    const int format = index == 0 ? 7 : index == 1 ? 6 : 0;
    edit("m_DayFmt", [format](TimeElementAttri &r) { r.m_DayFmt = format; });
}

void ClockEditorWidget::on_lineEdit_fixText_textChanged(const QString &text)
{
    // Converted to an own string that the recorded change captures by value, since it is replayed
    // long after the slot's argument is gone.
    const std::wstring value = text.toStdWString();
    edit("m_FixText", [value](TimeElementAttri &r) { r.m_FixText = value; });
}

void ClockEditorWidget::on_checkBox_date_clicked(bool checked)
{
    // The display flags are told apart by number only: 0 date, 1 lunar calendar, 2 time, 3 week, 4
    // local system clock, 5 single line. initData reads them by the same numbers, so both places
    // must change together.
    edit("m_IsDisplay_0", [checked](TimeElementAttri &r) { r.m_IsDisplay_0 = checked; });
}

void ClockEditorWidget::on_checkBox_calendar_clicked(bool checked)
{
    edit("m_IsDisplay_1", [checked](TimeElementAttri &r) { r.m_IsDisplay_1 = checked; });
}

void ClockEditorWidget::on_checkBox_time_clicked(bool checked)
{
    edit("m_IsDisplay_2", [checked](TimeElementAttri &r) { r.m_IsDisplay_2 = checked; });
}

void ClockEditorWidget::on_checkBox_week_clicked(bool checked)
{
    edit("m_IsDisplay_3", [checked](TimeElementAttri &r) { r.m_IsDisplay_3 = checked; });
}

void ClockEditorWidget::on_checkBox_localSystemClock_clicked(bool checked)
{
    edit("m_IsDisplay_4", [checked](TimeElementAttri &r) { r.m_IsDisplay_4 = checked; });
}

void ClockEditorWidget::on_checkBox_singleLineDisplay_clicked(bool checked)
{
    edit("m_IsDisplay_5", [checked](TimeElementAttri &r) { r.m_IsDisplay_5 = checked; });
}

void ClockEditorWidget::on_fontComboBox_currentFontChanged(const QFont &font)
{
    // Only the family is taken from the font; size, bold, italic and underline have controls and
    // fields of their own.
    const std::wstring family = font.family().toStdWString();
    edit("m_nFont", [family](TimeElementAttri &r) { r.m_nFont = family; });
}

void ClockEditorWidget::on_spinBox_date_valueChanged(int value)
{
    // Uses the same key as the zero that initData records for a backward offset, so days entered
    // by the user replace that zero.
    edit("m_date", [value](TimeElementAttri &r) { r.m_date = value; });
}

void ClockEditorWidget::on_spinBox_hours_valueChanged(int value)
{
    edit("m_hours", [value](TimeElementAttri &r) { r.m_hours = value; });
}

void ClockEditorWidget::on_spinBox_minutes_valueChanged(int value)
{
    edit("m_minutes", [value](TimeElementAttri &r) { r.m_minutes = value; });
}

void ClockEditorWidget::on_spinBox_seconds_valueChanged(int value)
{
    edit("m_seconds", [value](TimeElementAttri &r) { r.m_seconds = value; });
}

void ClockEditorWidget::on_comboBox_fontSize_currentTextChanged(const QString &text)
{
    // Empty text converts to 0. Clearing the combo produces just that, another reason why initData
    // refills it with signals blocked.
    const int size = text.toInt();
    edit("m_nFontSize", [size](TimeElementAttri &r) { r.m_nFontSize = size; });
}

// Serves both colour buttons: the member pointer selects the attribute to read and change, and the
// name is its key among the recorded edits, so each field needs its own.
void ClockEditorWidget::chooseColour(QPushButton *button, uint32_t TimeElementAttri::*field, const std::string &name)
{
    if (!clockAttri) return;
    const QColor initial = QColor::fromRgb(QRgb((*clockAttri).*field | 0xFF000000u));
    const QColor colour = colourChooser ? colourChooser(initial) : QColorDialog::getColor(initial, this, QString());
    // Cancelling the colour dialog returns an invalid colour; the attribute and the swatch then
    // stay as they are.
    if (!colour.isValid()) return;
    // rgb() sets the alpha to 255, so picking pure red stores 0xFFFF0000.
    const uint32_t value = colour.rgb();
    edit(name, [field, value](TimeElementAttri &r) { r.*field = value; });
    button->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid #181d24;padding: 10px;border-radius: 5px;")
                              .arg(opaqueName(value)));
}

void ClockEditorWidget::on_pushButton_fontColor_clicked()
{
    chooseColour(pushButton_fontColor, &TimeElementAttri::m_nFontColor, "m_nFontColor");
}

void ClockEditorWidget::on_pushButton_backgroundColor_clicked()
{
    chooseColour(pushButton_backgroundColor, &TimeElementAttri::m_nBackGroundColor, "m_nBackGroundColor");
}

void ClockEditorWidget::on_comboBox_offsetTime_currentIndexChanged(int index)
{
    if (index != 0 && index != 1) return;
    // The combo lists forward first, while the attribute uses 1 for forward and 0 for backward, so
    // the index is inverted. initData does the reverse.
    const int direction = index == 0 ? 1 : 0;
    edit("m_positiveTE", [direction](TimeElementAttri &r) { r.m_positiveTE = direction; });
}

void ClockEditorWidget::on_lineEdit_clockName_editingFinished()
{
    // Goes straight to the element instead of through the recorded edits, so it takes effect when
    // editing finishes and does not wait for OK.
    if (clockElement) clockElement->setName(lineEdit_clockName->text().toStdWString());
}

void ClockEditorWidget::on_pushButton_ok_clicked()
{
    // Must precede accept(), so that whoever reacts to the accepted signal finds the pending
    // attributes up to date. Making them current is not done here.
    rebuildPending(); // an update since the last edit is kept too
    accept();
}

void ClockEditorWidget::on_pushButton_cancel_clicked()
{
    // Restores nothing itself: the recorded edits only ever reached the pending attributes, which
    // initData overwrites when the clock is next opened.
    close();
}
