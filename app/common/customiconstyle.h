#pragma once

#include <QProxyStyle>

// Fixes the small-icon size of a menu, whatever the application style says.
class CustomIconStyle : public QProxyStyle
{
    Q_OBJECT

public:
    explicit CustomIconStyle(int iconSize) : QProxyStyle(nullptr), m_iconSize(iconSize) {}
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;

private:
    int m_iconSize;
};
