/*
 * Maps dB levels to pixels and draws a whole meter in one paint() call: background first, then
 * both bars, and the labels and border on top. fraction() is the shared scale for bars, gradient
 * stops, peak lines and labels, so a change to it moves them all together. Geometry, limits and
 * drawing colours come from the config passed to each call, whereas the bar style is the painter's
 * own and must be set beforehand.
 */
#include "app/programeditor/vumeterpainter.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

namespace {

double fraction(double db, const VUMeterConfig &c)
{
    const double range = c.maxLevel - c.minLevel;
    // An empty or reversed scale yields 0 instead of a division by zero. On -60 to 0, a level of
    // -20 lies at 0.67; levels outside the scale stick to its ends.
    return range > 0.0 ? std::clamp((db - c.minLevel) / range, 0.0, 1.0) : 0.0;
}

} // namespace

void VUMeterPainter::setColors(const QColor &low, const QColor &mid, const QColor &high, const QColor &background,
                               const QColor &border, const QColor &peakHold, const QColor &label)
{
    const QColor colors[7] = {low, mid, high, background, border, peakHold, label};
    std::copy(std::begin(colors), std::end(colors), std::begin(m_colors));
}

QColor VUMeterPainter::colourOf(double db, const VUMeterConfig &c)
{
    // The higher limit is tested first, since a level above it normally passes the warning test
    // too. Both limits are inclusive: with the defaults, -6 is already high.
    if (db >= c.dangerLevel) return c.highColor;
    if (db >= c.warningLevel) return c.midColor;
    return c.lowColor;
}

void VUMeterPainter::paint(QPainter &painter, const QRect &r, const VULevel &left, const VULevel &right,
                           const VUMeterConfig &c) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(r, c.backgroundColor);
    // Centres the pair of bars between the side margins. At the default sizes a 30 pixel width
    // leaves nothing to share out, so the bars start at 3 and 17.
    const int x0 = r.left() + (r.width() - c.marginRight - c.marginLeft - c.barSpacing - 2 * c.barWidth) / 2 +
                   c.marginLeft;
    const int y0 = r.top() + c.marginTop;
    const int h = r.height() - c.marginBottom - c.marginTop;
    paintBar(painter, QRect(x0, y0, c.barWidth, h), left, c);
    paintBar(painter, QRect(x0 + c.barWidth + c.barSpacing, y0, c.barWidth, h), right, c);
    if (c.showLabels) paintLabels(painter, r, c);
    if (c.showBorder) {
        painter.setPen(QPen(c.borderColor, 1, Qt::SolidLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r);
    }
    painter.restore();
}

void VUMeterPainter::paintBar(QPainter &painter, const QRect &b, const VULevel &level, const VUMeterConfig &c) const
{
    const double f = fraction(level.rms, c);
    const double range = c.maxLevel - c.minLevel;
    const int lit = int(b.height() * f);
    // QRect's bottom is the last row; the lit part grows up from the row under it.
    const int base = b.top() + b.height();
    switch (m_barStyle) {
    case 0:
    case 2: {
        const QRect litRect(b.left(), base - lit, b.width(), lit);
        if (m_barStyle == 0) {
            painter.fillRect(litRect, colourOf(c.minLevel + range * f, c));
        } else {
            // The gradient spans the full bar, not just the lit part, so each height keeps its
            // colour while the level moves.
            QLinearGradient gradient(b.left(), base, b.left(), b.top());
            gradient.setColorAt(0.0, c.lowColor);
            const double w = fraction(c.warningLevel, c);
            const double d = fraction(c.dangerLevel, c);
            // A stop at 0 would replace the low colour set above, and the high colour is added
            // only if its limit lies above the warning one.
            if (w > 0.0) gradient.setColorAt(w, c.midColor);
            if (w < d) gradient.setColorAt(d, c.highColor);
            painter.fillRect(litRect, gradient);
        }
        if (lit < b.height()) painter.fillRect(QRect(b.left(), b.top(), b.width(), b.height() - lit), c.backgroundColor.darker(120));
        break;
    }
    case 1: {
        // About one segment per 10 pixels, but 10 to 50 of them: a height of 394 gives 39
        // segments, 10 pixels apart, with a one pixel gap in each step.
        const int n = std::clamp(b.height() / 10, 10, 50);
        const int s = b.height() / n;
        for (int i = 1; i <= n; ++i) {
            const double at = double(i) / n;
            const QRect segment(b.left(), base - i * s + 1, b.width(), s - 1);
            // A segment lights only when the level reaches its upper edge, and that edge also
            // picks its colour.
            painter.fillRect(segment, f >= at ? colourOf(c.minLevel + at * range, c) : c.backgroundColor.darker(150));
        }
        break;
    }
    // An unknown style draws no bar and no peak line either.
    default: return;
    }
    if (c.showPeakHold && level.peakHold > level.rms) {
        const int y = base - int(b.height() * fraction(level.peakHold, c));
        painter.setPen(QPen(c.peakHoldColor, 2, Qt::SolidLine));
        painter.drawLine(b.left(), y, b.right(), y);
    }
}

void VUMeterPainter::paintLabels(QPainter &painter, const QRect &r, const VUMeterConfig &c) const
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    painter.setFont(font);
    painter.setPen(c.labelColor);
    for (const int v : {0, -6, -12, -20, -40, -60}) {
        // Marks beyond the configured scale are skipped, as fraction() would pile them up at its
        // ends.
        if (v < c.minLevel || v > c.maxLevel) continue;
        const int y = r.bottom() - int(fraction(v, c) * r.height());
        painter.drawText(QRect(r.right() + 5, y - 10, 30, 20), Qt::AlignLeft | Qt::AlignVCenter, QString::number(v));
        painter.drawLine(r.right(), y, r.right() + 3, y);
    }
}
