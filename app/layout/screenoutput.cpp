/*
 * Edits one screen in place through a column of fields: its name, its own rectangle, and its
 * output rectangle with an angle. setArea loads a screen into the fields with their signals
 * blocked; after that every change of a field runs a slot that writes this one value straight to
 * the same screen, with no separate apply step. The shared state is m_screen: while it is null,
 * the slots and reset buttons do nothing. The reset buttons copy position or size from the
 * screen's own rectangle to the output one, or set the angle to 0.
 */
#include "app/layout/screenoutput.h"

#include "app/common/lanstr.h"
#include "app/common/stylename.h"
#include "app/common/styletable.h"

#include "zvrender/scene/zvscreenstencil.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The range starts at 0, so no field can hold a negative number. The slots that cast to an
// unsigned size rely on this.
QSpinBox *spin(const char *name, int high)
{
    auto *box = new QSpinBox;
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(0, high);
    box->setFixedHeight(25);
    return box;
}

QLabel *label(const char *name, const QString &text = QString())
{
    auto *l = new QLabel(text);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QPushButton *resetButton(const char *name)
{
    auto *button = new QPushButton;
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedSize(16, 16);
    button->setIcon(QIcon(QStringLiteral(":/resource/zvicon/rotate.png")));
    button->setIconSize(QSize(16, 16));
    return button;
}

QFrame *separator(const char *name)
{
    auto *line = new QFrame;
    line->setObjectName(QString::fromLatin1(name));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// The factors 2 and 6 give the title a quarter of the row, as far as minimum sizes allow: of 400
// pixels about 100 go to the title and 300 to the fields. Using the same factors in each row keeps
// the titles and fields aligned.
void addRow(QVBoxLayout *column, QLabel *title, const QList<QWidget *> &fields)
{
    auto *row = new QHBoxLayout;
    row->addWidget(title, 2);
    auto *right = new QHBoxLayout;
    for (QWidget *field : fields) right->addWidget(field);
    row->addLayout(right, 6);
    column->addLayout(row);
}

// Takes long long so that signed positions and unsigned 32-bit sizes both arrive unchanged before
// they are cut to the spin box range: -5 gives 0 and 4000000000 gives 99999.
int clampField(long long v)
{
    return int(std::max<long long>(0, std::min<long long>(v, 99999)));
}

} // namespace

ScreenOutput::ScreenOutput(QWidget *parent)
    : QWidget(parent), m_name(new QLineEdit), m_x(spin("spinBox_x", 99999)), m_y(spin("spinBox_y", 99999)),
      m_w(spin("spinBox_w", 99999)), m_h(spin("spinBox_h", 99999)), m_realX(spin("spinBox_realX", 99999)),
      m_realY(spin("spinBox_realY", 99999)), m_realW(spin("spinBox_realW", 99999)),
      m_realH(spin("spinBox_realH", 99999)), m_angle(spin("spinBox_angleReset", 360)),
      m_posReset(resetButton("pushButton_posRest")), m_sizeReset(resetButton("pushButton_sizeReset")),
      m_angleReset(resetButton("pushButton_angleReset")), m_lines{separator("line"), separator("line_2")}
{
    setObjectName(QStringLiteral("ScreenOutput"));
    resize(623, 463);
    const char *names[8] = {"label_name",         "label_Positon",         "label_DisplaySize", "label_realPosition",
                            "label_realDisplaySize", "label_Rotate", "label", "label_Screenlayout"};
    // The index matters: retranslate fills labels 0 to 5 as row titles and 6 and 7 as the two
    // section headings, and the rows below pick their titles by the same numbers.
    for (int i = 0; i < 8; ++i) m_labels[i] = label(names[i]);
    m_name->setObjectName(QStringLiteral("lineEdit_name"));
    m_name->setFixedHeight(25);

    auto *column = new QVBoxLayout(this);
    addRow(column, m_labels[0], {m_name});
    column->addWidget(m_labels[6]);
    column->addWidget(m_lines[0]);
    addRow(column, m_labels[1], {label("label_x", QStringLiteral("X")), m_x, label("label_y", QStringLiteral("Y")), m_y});
    addRow(column, m_labels[2], {label("label_w", QStringLiteral("W")), m_w, label("label_h", QStringLiteral("H")), m_h});
    column->addWidget(m_labels[7]);
    column->addWidget(m_lines[1]);
    addRow(column, m_labels[3],
           {label("label_realX", QStringLiteral("X")), m_realX, label("label_realY", QStringLiteral("Y")), m_realY,
            m_posReset});
    addRow(column, m_labels[4],
           {label("label_realW", QStringLiteral("W")), m_realW, label("label_realH", QStringLiteral("H")), m_realH,
            m_sizeReset});
    addRow(column, m_labels[5], {m_angle, m_angleReset});
    column->addStretch();
    retranslate();

    connect(m_name, &QLineEdit::textChanged, this, &ScreenOutput::on_lineEdit_name_textChanged);
    // valueChanged can be overloaded, depending on the Qt version; QOverload picks the int form,
    // which matches the slots.
    const auto changed = QOverload<int>::of(&QSpinBox::valueChanged);
    connect(m_x, changed, this, &ScreenOutput::on_spinBox_x_valueChanged);
    connect(m_y, changed, this, &ScreenOutput::on_spinBox_y_valueChanged);
    connect(m_w, changed, this, &ScreenOutput::on_spinBox_w_valueChanged);
    connect(m_h, changed, this, &ScreenOutput::on_spinBox_h_valueChanged);
    connect(m_realX, changed, this, &ScreenOutput::on_spinBox_realX_valueChanged);
    connect(m_realY, changed, this, &ScreenOutput::on_spinBox_realY_valueChanged);
    connect(m_realW, changed, this, &ScreenOutput::on_spinBox_realW_valueChanged);
    connect(m_realH, changed, this, &ScreenOutput::on_spinBox_realH_valueChanged);
    connect(m_angle, changed, this, &ScreenOutput::on_spinBox_angleReset_valueChanged);
    connect(m_posReset, &QPushButton::clicked, this, &ScreenOutput::on_pushButton_posRest_clicked);
    connect(m_sizeReset, &QPushButton::clicked, this, &ScreenOutput::on_pushButton_sizeReset_clicked);
    connect(m_angleReset, &QPushButton::clicked, this, &ScreenOutput::on_pushButton_angleReset_clicked);
}

ScreenOutput::~ScreenOutput() = default;

void ScreenOutput::retranslate()
{
    // "Position" and "Size" occur twice on purpose: entries 1 and 2 belong to the mapping section,
    // 3 and 4 to the layout section. The order must match the names in the constructor.
    const char *texts[6] = {"Name", "Position", "Size", "Position", "Size", "Rotate"};
    for (int i = 0; i < 6; ++i) m_labels[i]->setText(lanStr(texts[i]) + QStringLiteral(":"));
    m_labels[6]->setText(lanStr("Screen mapping"));
    m_labels[7]->setText(lanStr("Screen layout"));
}

void ScreenOutput::updateStyle()
{
    for (QPushButton *button : {m_posReset, m_sizeReset, m_angleReset}) button->setStyleSheet(QStringLiteral("border:none;"));
    // Any style name other than "Light" gets the dark line colour.
    const QString line = currentStyleName() == QStringLiteral("Light") ? QStringLiteral("background-color: #ffffff")
                                                                       : QStringLiteral("background-color: #181D24");
    for (QFrame *frame : m_lines) frame->setStyleSheet(line);
    // The panel uses the sheet named after the dialog, not one of its own. The sheets set on the
    // buttons and lines above still win where they conflict, since in Qt a widget's own sheet goes
    // before its parent's.
    setStyleSheet(themeStyleSheet(QStringLiteral("ScreenManagement")));
}

void ScreenOutput::setArea(const std::shared_ptr<ZvAreaBase> &area)
{
    // A null area or one of another kind is ignored, and the panel goes on showing and editing the
    // screen it had. This check is also what the unchecked cast below rests on.
    if (!area || area->getKind() != ZvAreaBase::kScreen) return;
    m_screen = std::static_pointer_cast<ZvScreenStencil>(area);
    // m_screen is already the new screen, so without the blockers each setValue would run its slot
    // and write the clamped number back. A screen at x = -20 shows 0 in the field and would be
    // moved to 0 just by being selected.
    const QSignalBlocker b0(m_name), b1(m_x), b2(m_y), b3(m_w), b4(m_h), b5(m_realX), b6(m_realY), b7(m_realW),
        b8(m_realH), b9(m_angle);
    m_name->setText(QString::fromStdWString(m_screen->getName()));
    const ZvRectValues rect = m_screen->rectSnapshot().getRect();
    m_x->setValue(clampField(rect.x));
    m_y->setValue(clampField(rect.y));
    m_w->setValue(clampField(rect.width));
    m_h->setValue(clampField(rect.height));
    const ZvAreaRect output = m_screen->outputRectSnapshot();
    m_realX->setValue(clampField(output.x));
    m_realY->setValue(clampField(output.y));
    m_realW->setValue(clampField(output.width));
    m_realH->setValue(clampField(output.height));
    // In C++ the remainder keeps the sign, hence the second step: -90 gives -90, then 270, and
    // stays 270, while 450 gives 90. A full turn of 360 is shown as 0, although the field itself
    // accepts 360.
    m_angle->setValue(((output.angle % 360) + 360) % 360);
}

void ScreenOutput::on_lineEdit_name_textChanged(const QString &text)
{
    // Runs on each edit of the text, so partly typed and empty names reach the screen too.
    if (m_screen) m_screen->setName(text.toStdWString());
}

void ScreenOutput::on_spinBox_x_valueChanged(int value)
{
    if (m_screen) m_screen->setX(value);
}

void ScreenOutput::on_spinBox_y_valueChanged(int value)
{
    if (m_screen) m_screen->setY(value);
}

void ScreenOutput::on_spinBox_w_valueChanged(int value)
{
    if (m_screen) m_screen->setWidth(uint32_t(value));
}

void ScreenOutput::on_spinBox_h_valueChanged(int value)
{
    if (m_screen) m_screen->setHeight(uint32_t(value));
}

void ScreenOutput::on_spinBox_realX_valueChanged(int value)
{
    if (m_screen) m_screen->setOutputX(value);
}

void ScreenOutput::on_spinBox_realY_valueChanged(int value)
{
    if (m_screen) m_screen->setOutputY(value);
}

void ScreenOutput::on_spinBox_realW_valueChanged(int value)
{
    if (m_screen) m_screen->setOutputWidth(uint32_t(value));
}

void ScreenOutput::on_spinBox_realH_valueChanged(int value)
{
    if (m_screen) m_screen->setOutputHeight(uint32_t(value));
}

void ScreenOutput::on_spinBox_angleReset_valueChanged(int value)
{
    if (m_screen) m_screen->setOutputAngle(value);
}

void ScreenOutput::on_pushButton_posRest_clicked()
{
    if (!m_screen) return;
    const ZvAreaRect rect = m_screen->rectSnapshot();
    m_realX->setValue(clampField(rect.x));
    m_realY->setValue(clampField(rect.y));
    // setValue has already written the clamped position through the slots, so these calls must
    // come after it. With x and minX at -20 the field shows 0 and the slot passes 0, then this
    // passes -20. They also cover a field that already showed the right number, where setValue
    // emits no signal.
    m_screen->setOutputX(int(rect.minX()));
    m_screen->setOutputY(int(rect.minY()));
}

void ScreenOutput::on_pushButton_sizeReset_clicked()
{
    if (!m_screen) return;
    const ZvAreaRect rect = m_screen->rectSnapshot();
    m_realW->setValue(clampField(rect.width));
    m_realH->setValue(clampField(rect.height));
    // As with the position, the unclamped size goes last: for a width of 120000 the field and its
    // slot stop at 99999, and this call passes the full 120000.
    m_screen->setOutputWidth(rect.width);
    m_screen->setOutputHeight(rect.height);
}

void ScreenOutput::on_pushButton_angleReset_clicked()
{
    if (!m_screen) return;
    m_angle->setValue(0);
    // Needed when the field already shows 0 for a stored angle of 360 or 720: setValue(0) then
    // changes nothing and emits no signal, so only this call resets the screen.
    m_screen->setOutputAngle(0);
}
