/*
 * Edits the position, size, name and monitor binding of a display, and cuts it into screens with
 * eight preset buttons. setArea() loads a display into the fields, and the slots of the fields
 * write edits straight back, so loading blocks signals where a write-back is unwanted. The name
 * and the upper geometry go to the display last given to setArea(), while the port, the physical
 * rectangle and the presets act on the project's current display. Choosing a port stores the
 * monitor's identity and then runs setArea() again to refresh the rest.
 */
#include "app/layout/displayvirtualwidget.h"

#include "app/canvas/splitrules.h"
#include "app/common/lanstr.h"
#include "app/common/styletable.h"
#include "app/layout/layoutresources.h"
#include "app/layout/monitoridentity.h"

#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvdisplay.h"
#include "zvrender/scene/zvscreenstencil.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

// The fourth button shows four stacked bands, the twin of the four side by side.
const DisplayVirtualWidget::LayoutButton DisplayVirtualWidget::kLayoutButtons[8] = {
    {"pushButton_1b", 1, 1},          {"pushButton_1b1gup", 2, 1},         {"pushButton_1b1gleft", 1, 2},
    {"pushButton_1b1g1yup", 3, 1},    {"pushButton_1b1g1yleft", 1, 3},     {"pushButton_1b1g1rleft", 4, 1},
    {"pushButton_1r1y1g1bleft", 1, 4}, {"pushButton_2bg2yr", 2, 2},
};

namespace {

// The range also limits values set from code: a box from 0 to 99999 given 120000 holds 99999.
QSpinBox *spin(const char *name, int low, int high)
{
    auto *box = new QSpinBox;
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(low, high);
    box->setFixedHeight(25);
    return box;
}

// Row titles are made empty and get their text in retranslate(). The X, Y, W and H captions pass
// their text here and are not translated.
QLabel *label(const char *name, const QString &text = QString())
{
    auto *l = new QLabel(text);
    l->setObjectName(QString::fromLatin1(name));
    l->setMaximumHeight(24);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

// A row of a label and its fields, label to fields 2 to 6.
void addRow(QVBoxLayout *column, QLabel *title, const QList<QWidget *> &fields)
{
    auto *row = new QHBoxLayout;
    row->addWidget(title, 2);
    auto *right = new QHBoxLayout;
    for (QWidget *field : fields) right->addWidget(field);
    row->addLayout(right, 6);
    column->addLayout(row);
}

} // namespace

// The slots are connected last, so nothing done while building the form can reach a display. The
// physical position accepts negative values because the desktop's origin is the primary monitor's
// corner: a monitor 1920 wide to its left starts at x = -1920.
DisplayVirtualWidget::DisplayVirtualWidget(const std::shared_ptr<ZvScheme> &scheme, QWidget *parent)
    : QWidget(parent), m_scheme(scheme), m_name(new QLineEdit), m_x(spin("spinBox_x", 0, 99999)), m_y(spin("spinBox_y", 0, 99999)),
      m_w(spin("spinBox_w", 0, 99999)), m_h(spin("spinBox_h", 0, 99999)), m_port(new QComboBox),
      m_physical(new QWidget), m_px(spin("spinBox_x_Physical", -96000, 96000)),
      m_py(spin("spinBox_y_Physical", -96000, 96000)), m_pw(spin("spinBox_w_Physical", 0, 16384)),
      m_ph(spin("spinBox_h_Physical", 0, 16384)), m_local(new QRadioButton), m_remote(new QRadioButton),
      m_stack(new QStackedWidget), m_physicalLabel(label("label"))
{
    initLayoutResources();
    setObjectName(QStringLiteral("DisplayVirtualWidget"));
    resize(580, 580);
    const char *labelNames[7] = {"label_name", "labelType", "label_displayPort", "label_position",
                                 "label_size", "label_position_2", "label_size_2"};
    // The index in this array ties a label to its row and to its text in retranslate(); 3 and 4
    // are the upper position and size, 5 and 6 the physical ones.
    for (int i = 0; i < 7; ++i) m_labels[i] = label(labelNames[i]);
    m_name->setObjectName(QStringLiteral("lineEdit_name"));
    m_name->setFixedHeight(25);
    m_port->setObjectName(QStringLiteral("comboBox_displayport"));
    m_port->setFixedHeight(25);
    m_local->setObjectName(QStringLiteral("radioButton"));
    m_remote->setObjectName(QStringLiteral("radioButton_2"));
    m_local->setChecked(true);
    // Nothing chooses between the two yet.
    m_local->setEnabled(false);
    m_remote->setEnabled(false);

    auto *column = new QVBoxLayout(this);
    addRow(column, m_labels[0], {m_name});
    addRow(column, m_labels[1], {m_local, m_remote});

    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("page"));
    auto *pageColumn = new QVBoxLayout(page);
    pageColumn->setContentsMargins(0, 0, 0, 0);
    addRow(pageColumn, m_labels[2], {m_port});
    addRow(pageColumn, m_labels[3], {label("label_x", QStringLiteral("X")), m_x, label("label_y", QStringLiteral("Y")), m_y});
    addRow(pageColumn, m_labels[4], {label("label_w", QStringLiteral("W")), m_w, label("label_h", QStringLiteral("H")), m_h});
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(3);
    for (int i = 0; i < 8; ++i) {
        m_buttons[i] = new QPushButton;
        m_buttons[i]->setObjectName(QString::fromLatin1(kLayoutButtons[i].name));
        m_buttons[i]->setMaximumSize(40, 40);
        m_buttons[i]->setMinimumSize(40, 40);
        // The images are numbered from 1 in the order of kLayoutButtons, so entry 0 shows 1.png
        // and entry 7 shows 8.png. Reordering the table means renumbering the images.
        m_buttons[i]->setStyleSheet(QStringLiteral("border-image: url(:/resource/Output/%1.png);").arg(i + 1));
        buttons->addWidget(m_buttons[i]);
        // The index is captured by value, which gives each button its own row of the table after
        // the loop variable is gone.
        connect(m_buttons[i], &QPushButton::clicked, this, [this, i] { onLayoutButton(i); });
    }
    buttons->addStretch();
    pageColumn->addLayout(buttons);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    m_stack->addWidget(page);
    auto *page2 = new QWidget;
    page2->setObjectName(QStringLiteral("page_2"));
    m_stack->addWidget(page2);
    m_stack->setCurrentIndex(0);
    column->addWidget(m_stack);

    m_physical->setObjectName(QStringLiteral("widget_Physicaldisplay"));
    auto *physicalColumn = new QVBoxLayout(m_physical);
    physicalColumn->setContentsMargins(0, 0, 0, 0);
    physicalColumn->addWidget(m_physicalLabel);
    m_py->setValue(0);
    addRow(physicalColumn, m_labels[5],
           {label("label_x_2", QStringLiteral("X")), m_px, label("label_y_2", QStringLiteral("Y")), m_py});
    addRow(physicalColumn, m_labels[6],
           {label("label_w_2", QStringLiteral("W")), m_pw, label("label_h_2", QStringLiteral("H")), m_ph});
    column->addWidget(m_physical);
    column->addStretch();

    retranslate();
    updateStyle();

    connect(m_name, &QLineEdit::textChanged, this, &DisplayVirtualWidget::on_lineEdit_name_textChanged);
    connect(m_x, QOverload<int>::of(&QSpinBox::valueChanged), this, &DisplayVirtualWidget::on_spinBox_x_valueChanged);
    connect(m_y, QOverload<int>::of(&QSpinBox::valueChanged), this, &DisplayVirtualWidget::on_spinBox_y_valueChanged);
    connect(m_w, QOverload<int>::of(&QSpinBox::valueChanged), this, &DisplayVirtualWidget::on_spinBox_w_valueChanged);
    connect(m_h, QOverload<int>::of(&QSpinBox::valueChanged), this, &DisplayVirtualWidget::on_spinBox_h_valueChanged);
    connect(m_port, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &DisplayVirtualWidget::on_comboBox_displayport_currentIndexChanged);
    connect(m_px, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &DisplayVirtualWidget::on_spinBox_x_Physical_valueChanged);
    connect(m_py, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &DisplayVirtualWidget::on_spinBox_y_Physical_valueChanged);
    connect(m_pw, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &DisplayVirtualWidget::on_spinBox_w_Physical_valueChanged);
    connect(m_ph, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &DisplayVirtualWidget::on_spinBox_h_Physical_valueChanged);
}

DisplayVirtualWidget::~DisplayVirtualWidget() = default;

void DisplayVirtualWidget::retranslate()
{
    const char *texts[7] = {"Name", "Type", "Display port", "Position", "Size", "Position", "Size"};
    for (int i = 0; i < 7; ++i) m_labels[i]->setText(lanStr(texts[i]) + QStringLiteral(":"));
    m_physicalLabel->setText(lanStr("Physical display"));
    m_local->setText(lanStr("Local dialect"));
    m_remote->setText(lanStr("Remote port"));
}

void DisplayVirtualWidget::updateStyle()
{
    setStyleSheet(QStringLiteral("border:none") + themeStyleSheet(QStringLiteral("ScreenManagement")));
}

// Asks the project anew on each call, so the result follows the selection there and may differ
// from m_display. Null means that the project is gone, nothing is selected, or the selected area
// is not a display.
std::shared_ptr<ZvDisplay> DisplayVirtualWidget::selectedDisplay() const
{
    const std::shared_ptr<ZvScheme> scheme = m_scheme.lock();
    const std::shared_ptr<ZvAreaBase> area = scheme ? scheme->getCurrentDisplay() : nullptr;
    if (!area || area->getKind() != ZvAreaBase::kDisplay) return nullptr;
    return std::static_pointer_cast<ZvDisplay>(area);
}

// Loads a display into all the fields and rebuilds the port list from the monitors connected now.
// For null or another kind of area it returns early, and the display shown before stays the one
// being edited.
void DisplayVirtualWidget::setArea(const std::shared_ptr<ZvAreaBase> &area)
{
    if (!area || area->getKind() != ZvAreaBase::kDisplay) return;
    m_display = std::static_pointer_cast<ZvDisplay>(area);
    {
        // Without the blockers each setValue() would run its slot and write to the display while
        // its values are still being loaded. They end with this block, so later edits by the
        // operator get through.
        const QSignalBlocker b0(m_name), b1(m_x), b2(m_y), b3(m_w), b4(m_h);
        m_name->setText(QString::fromStdWString(m_display->getName()));
        const ZvRectValues rect = m_display->rectSnapshot().getRect();
        m_x->setValue(rect.x);
        m_y->setValue(rect.y);
        // The limit is applied while the value is still unsigned. A width of 4294967295 becomes
        // 99999; converted to int first, it would turn negative and show as 0.
        m_w->setValue(int(std::min<uint32_t>(rect.width, 99999)));
        m_h->setValue(int(std::min<uint32_t>(rect.height, 99999)));
    }
    const QString deviceId = QString::fromStdWString(m_display->getDeviceId());
    // Stays 0, the custom entry, when the display has no device id or its monitor isn't among
    // those found.
    int index = 0;
    // Points into the monitors list below, so that list has to live until the physical fields are
    // filled.
    const MonitorInfo *bound = nullptr;
    const std::list<MonitorInfo> monitors = EnumerateMonitors();
    {
        // Adding the first item to an empty box makes it current. Unblocked, that would run the
        // port slot, which would overwrite the device id with the custom entry's and call this
        // method again.
        const QSignalBlocker blocker(m_port);
        m_port->clear();
        // Carries no item data, so choosing it gives the port slot an empty device id, which is
        // how a display is unbound.
        m_port->addItem(lanStr("Custom"));
        // Counts from 1 because the custom entry holds index 0; n is therefore both the number
        // shown and the monitor's index in the box. The first monitor, at 1920 by 1080, reads
        // "1,1920*1080/" and then its kind.
        int n = 1;
        for (const MonitorInfo &monitor : monitors) {
            const QString id = monitorIdentity(monitor);
            m_port->addItem(QStringLiteral("%1,%2*%3/").arg(n).arg(monitor.width).arg(monitor.height) +
                                lanStr(monitor.primary ? "Primary screen" : "Auxiliary screen"),
                            id);
            // The first match wins if two monitors report the same identity. The test for an empty
            // id keeps an unbound display from matching a monitor without one.
            if (!deviceId.isEmpty() && id == deviceId && !bound) {
                index = n;
                bound = &monitor;
            }
            ++n;
        }
        m_port->setCurrentIndex(index);
    }
    m_physical->show();
    if (bound) {
        // Binding copies the monitor's desktop rectangle into the display.
        m_physical->setEnabled(false);
        // Signals are left on here: a value that changes runs its slot, and this is how the
        // monitor's rectangle reaches the project's current display.
        m_px->setValue(bound->x);
        m_py->setValue(bound->y);
        m_pw->setValue(bound->width);
        m_ph->setValue(bound->height);
    } else if (!deviceId.isEmpty()) {
        // Bound to a monitor that is not connected: its rectangle stays as it is.
        m_physical->setEnabled(false);
        // Blocked because the boxes limit what they hold: a stored value outside their range must
        // not be written back in its shortened form.
        const QSignalBlocker b0(m_px), b1(m_py), b2(m_pw), b3(m_ph);
        m_px->setValue(m_display->getRealX());
        m_py->setValue(m_display->getRealY());
        m_pw->setValue(m_display->getRealW());
        m_ph->setValue(m_display->getRealH());
    } else {
        // Without a device id the rectangle belongs to the operator, so the fields open for typing
        // and start from the stored values.
        m_physical->setEnabled(true);
        m_px->setValue(m_display->getRealX());
        m_py->setValue(m_display->getRealY());
        m_pw->setValue(m_display->getRealW());
        m_ph->setValue(m_display->getRealH());
    }
}

// Shows a geometry that is already set elsewhere. The blockers keep it from being written to the
// display again, and the boxes still limit it to 0 to 99999.
void DisplayVirtualWidget::setGeometryValues(int x, int y, int w, int h)
{
    const QSignalBlocker b1(m_x), b2(m_y), b3(m_w), b4(m_h);
    m_x->setValue(x);
    m_y->setValue(y);
    m_w->setValue(w);
    m_h->setValue(h);
}

// Each change of the text renames the display at once. Before the first setArea() there is no
// display and the text goes nowhere.
void DisplayVirtualWidget::on_lineEdit_name_textChanged(const QString &text)
{
    if (m_display) m_display->setName(text.toStdWString());
}

void DisplayVirtualWidget::on_spinBox_x_valueChanged(int value)
{
    if (m_display) m_display->setX(value);
}

void DisplayVirtualWidget::on_spinBox_y_valueChanged(int value)
{
    if (m_display) m_display->setY(value);
}

void DisplayVirtualWidget::on_spinBox_w_valueChanged(int value)
{
    // The box can't go below 0, so the conversion to unsigned never wraps; the height relies on
    // the same.
    if (m_display) m_display->setWidth(uint32_t(value));
}

void DisplayVirtualWidget::on_spinBox_h_valueChanged(int value)
{
    if (m_display) m_display->setHeight(uint32_t(value));
}

// Binds the current display to the chosen monitor, or unbinds it for the custom entry. An index of
// -1, which a box without a selection reports, is ignored.
void DisplayVirtualWidget::on_comboBox_displayport_currentIndexChanged(int index)
{
    const std::shared_ptr<ZvDisplay> display = selectedDisplay();
    if (!display || index < 0) return;
    display->setDeviceId(m_port->itemData(index).toString().toStdWString());
    // Reloading finds the new id among the monitors, copies that monitor's rectangle and locks the
    // physical fields, or unlocks them for the custom entry. It refills the very box whose signal
    // is being handled, which works because setArea() blocks that box meanwhile.
    setArea(display);
}

// Runs for typing and also for the values setArea() sets unblocked, so the four physical slots
// serve both editing and binding.
void DisplayVirtualWidget::on_spinBox_x_Physical_valueChanged(int value)
{
    if (const auto display = selectedDisplay()) display->setRealX(value);
}

void DisplayVirtualWidget::on_spinBox_y_Physical_valueChanged(int value)
{
    if (const auto display = selectedDisplay()) display->setRealY(value);
}

void DisplayVirtualWidget::on_spinBox_w_Physical_valueChanged(int value)
{
    if (const auto display = selectedDisplay()) display->setRealW(value);
}

void DisplayVirtualWidget::on_spinBox_h_Physical_valueChanged(int value)
{
    if (const auto display = selectedDisplay()) display->setRealH(value);
}

// Cuts the current display by the preset's rows and columns. Index 3 asks for 3 rows and 1 column,
// index 6 for 1 row and 4 columns.
void DisplayVirtualWidget::onLayoutButton(int index)
{
    const std::shared_ptr<ZvScheme> scheme = m_scheme.lock();
    const std::shared_ptr<ZvDisplay> display = selectedDisplay();
    if (!scheme || !display || index < 0 || index >= 8) return;
    const LayoutButton &button = kLayoutButtons[index];
    // Tested before the project is changed; on a refusal the operator sees the reason and the
    // display stays uncut.
    const QString refusal = splitrules::gridRefusal(*display, button.rows, button.columns);
    if (!refusal.isEmpty()) {
        splitrules::showRefusal(this, refusal);
        return;
    }
    // The split is finished before the first signal goes out, so a receiver finds the whole layout
    // in place. Each screen is announced on its own, in the order the project returned them.
    for (const auto &screen : scheme->splitDisplayIntoScreens(display, button.rows, button.columns)) emit AddScreen(screen);
}
