#pragma once

#include "app/attributes/zoneattributewidgetbase.h"

#include <array>

class QSlider;

// The colour table: brightness, contrast, saturation and transparency of the zone, each
// a slider with its spin box over 0 to 100. Every change goes to the zone at once and
// leaves as one "setColorAttri" carrying all four values; Reset sends nothing.
class ColorAdjustWidget : public ZoneAttributeWidgetBase
{
    Q_OBJECT

public:
    explicit ColorAdjustWidget(QWidget *parent = nullptr);

    void initUi() override;
    void updateUi() override;
    void updateHeight() override;
    void toggleEnabled() override;

    void resetColors();
    void toggleCollapsed();

    // Rows 1 to 4: brightness, contrast, saturation, transparency.
    enum Value { Brightness, Contrast, Saturation, Transparency, ValueCount };
    QPushButton *collapseButton = nullptr;
    QPushButton *resetButton = nullptr;
    std::array<QSlider *, ValueCount> sliders{};
    std::array<QSpinBox *, ValueCount> boxes{};

private:
    void edit(int value, int which, QWidget *source);
    void showValue(int which, int value);

    std::array<int, ValueCount> shown{};
};
