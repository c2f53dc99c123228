/*
 * Edits four colour values of the current zone through paired sliders and spin boxes, matched by
 * index. A user's change runs from either control into edit, which writes the zone, mirrors the
 * value into the twin control and sends a message. In the other direction updateUi compares the
 * zone with the values last shown and redraws those that differ, with signals blocked so that
 * showing a value does not count as editing it. initUi has to run first, since it creates the
 * controls the other methods use.
 */
#include "app/attributes/coloradjustwidget.h"

#include "app/canvas/editing/zonecommandsink.h"
#include "app/common/lanstr.h"
#include "net/zonemessages.h"
#include "zvrender/scene/zvzone.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

namespace {

const char *const kRowLabels[] = {"Brightness", "ContrastRatio", "Saturation", "Transparency"};
// Indexed by Value, so the 100 in place 3 belongs to Transparency; the order must follow the enum.
const int kResetValues[] = {50, 50, 50, 100};

// Returns a reference into the zone, so one mapping serves both reading and writing. Anything but
// the first three values lands on transparency.
RelaxedAtomic<int16_t> &field(ZvZone &zone, int which)
{
    switch (which) {
    case ColorAdjustWidget::Brightness: return zone.brightness;
    case ColorAdjustWidget::Contrast: return zone.contrast;
    case ColorAdjustWidget::Saturation: return zone.saturability;
    default: return zone.transparencyValue;
    }
}

} // namespace

ColorAdjustWidget::ColorAdjustWidget(QWidget *parent) : ZoneAttributeWidgetBase(parent) {}

void ColorAdjustWidget::initUi()
{
    QWidget *header = collapsibleHeader("ChromaAdjust", &collapseButton, nullptr);
    resetButton = new QPushButton(lanStr("Reset"), header);
    resetButton->setObjectName(QStringLiteral("resetButton"));
    header->layout()->addWidget(resetButton);
    appendSpanRow(header);

    for (int i = 0; i < ValueCount; ++i) {
        QHBoxLayout *layout = nullptr;
        QWidget *cell = valueContainer(250, &layout, 5);
        auto *slider = new QSlider(Qt::Horizontal, cell);
        slider->setObjectName(QStringLiteral("slider%1").arg(i));
        slider->setRange(0, 100);
        auto *box = new QSpinBox(cell);
        box->setObjectName(QStringLiteral("box%1").arg(i));
        box->setFixedWidth(50);
        box->setRange(0, 100);
        for (QWidget *w : {static_cast<QWidget *>(slider), static_cast<QWidget *>(box)}) filterWheel(w);
        layout->addWidget(slider);
        layout->addWidget(box);
        appendRow(kRowLabels[i], cell);
        sliders[size_t(i)] = slider;
        boxes[size_t(i)] = box;
        // Each lambda carries its row index and its own control, so edit can tell which value
        // changed and which twin still shows the old one.
        connect(slider, &QSlider::valueChanged, this, [this, i, slider](int v) { edit(v, i, slider); });
        connect(box, qOverload<int>(&QSpinBox::valueChanged), this, [this, i, box](int v) { edit(v, i, box); });
    }
    // The call is qualified because the member rowHeight hides the table's method.
    rowHeight = QTableWidget::rowHeight(0);
    fitHeight(5);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &ZoneAttributeWidgetBase::translateUi, this, [this] { resetButton->setText(lanStr("Reset")); });
    connect(collapseButton, &QPushButton::clicked, this, &ColorAdjustWidget::toggleCollapsed);
    connect(resetButton, &QPushButton::clicked, this, &ColorAdjustWidget::resetColors);
}

// Both controls are blocked, or setValue would reach edit and send a message. shown keeps the raw
// value even where the controls clamp it to 0 to 100, so updateUi does not show it again at every
// pass.
void ColorAdjustWidget::showValue(int which, int value)
{
    shown[size_t(which)] = value;
    const QSignalBlocker a(sliders[size_t(which)]), b(boxes[size_t(which)]);
    sliders[size_t(which)]->setValue(value);
    boxes[size_t(which)]->setValue(value);
}

void ColorAdjustWidget::edit(int value, int which, QWidget *source)
{
    if (!currentZone) return;
    field(*currentZone, which) = int16_t(value);
    shown[size_t(which)] = value;
    if (source == sliders[size_t(which)]) {
        // Unblocked, the box would call edit in turn and the same change would go out twice.
        const QSignalBlocker blocker(boxes[size_t(which)]);
        boxes[size_t(which)]->setValue(value);
    } else {
        const QSignalBlocker blocker(sliders[size_t(which)]);
        sliders[size_t(which)]->setValue(value);
    }
    commandSink().sendCommandText(buildSetColorAttriMessage(currentZone, commandType()));
}

void ColorAdjustWidget::resetColors()
{
    if (!currentZone) return;
    for (int i = 0; i < ValueCount; ++i) {
        field(*currentZone, i) = int16_t(kResetValues[i]);
        // Going through showValue instead of edit is what keeps this from sending.
        showValue(i, kResetValues[i]);
    }
}

void ColorAdjustWidget::updateUi()
{
    if (!currentZone) return;
    if (currentZone->isLocked() != lastLocked) toggleEnabled();
    for (int i = 0; i < ValueCount; ++i) {
        const int value = field(*currentZone, i).load();
        if (value != shown[size_t(i)]) showValue(i, value);
    }
}

// Starts at row 1 so that the collapse button in the header stays usable on a locked zone; Reset
// sits in that header too and is switched separately.
void ColorAdjustWidget::toggleEnabled()
{
    lastLocked = zoneLocked();
    resetButton->setEnabled(!lastLocked);
    for (int row = 1; row < rowCount(); ++row)
        for (int column = 0; column < 2; ++column)
            if (QWidget *w = cellWidget(row, column)) w->setEnabled(!lastLocked);
}

void ColorAdjustWidget::toggleCollapsed()
{
    QWidget *frame = parentWidget();
    if (frame) frame->hide();
    collapsed = !collapsed;
    setCollapseIcon(collapseButton, collapsed);
    // Five rows are the header plus the four values.
    fitHeight(collapsed ? 1 : 5);
    for (int row = 1; row < rowCount(); ++row) setRowHidden(row, collapsed);
    if (frame) frame->show();
}

void ColorAdjustWidget::updateHeight()
{
    if (rowCount() == 0 || QTableWidget::rowHeight(0) == rowHeight) return;
    rowHeight = QTableWidget::rowHeight(0);
    fitHeight(collapsed ? 1 : rowCount());
}
