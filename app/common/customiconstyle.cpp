/*
 * Answers the small-icon size itself and takes other metrics from QCommonStyle, bypassing the
 * proxied base style.
 */
#include "app/common/customiconstyle.h"

#include <QCommonStyle>

int CustomIconStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    if (metric == PM_SmallIconSize) return m_iconSize;
    return QCommonStyle::pixelMetric(metric, option, widget);
}
