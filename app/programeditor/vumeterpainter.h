#pragma once

#include "app/programeditor/vumeterconfig.h"

#include <QObject>
#include <QRect>

class QPainter;

// Draws the two bars, the peak-hold lines, the dB labels and the border of a VU meter.
class VUMeterPainter : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    void setBarStyle(int style) { m_barStyle = style; }
    int barStyle() const { return m_barStyle; }
    void setColors(const QColor &low, const QColor &mid, const QColor &high, const QColor &background,
                   const QColor &border, const QColor &peakHold, const QColor &label);
    void paint(QPainter &painter, const QRect &rect, const VULevel &left, const VULevel &right,
               const VUMeterConfig &config) const;

    // The colour of a level on the meter's scale.
    static QColor colourOf(double db, const VUMeterConfig &config);

private:
    void paintBar(QPainter &painter, const QRect &bar, const VULevel &level, const VUMeterConfig &config) const;
    void paintLabels(QPainter &painter, const QRect &rect, const VUMeterConfig &config) const;

    QColor m_colors[7] = {{0, 255, 0}, {255, 255, 0}, {255, 0, 0}, {0, 0, 0}, {0, 0, 0}, {255, 255, 255},
                          {200, 200, 200}};
    int m_barStyle = 2;
};
