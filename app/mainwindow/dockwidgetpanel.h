#pragma once

#include <qtadvanceddocking/DockWidget.h>

// One dock panel of the main window. Its panel features are the main window's switches
// over the docking library's own: closable, floatable, a menu button on its area, and
// no caption (the area's title bar hidden). "Hideable" (auto hide) is kept as a switch
// but the docking library has no auto-hide side bars, so it changes nothing.
class DockWidgetPanel : public ads::CDockWidget
{
    Q_OBJECT

public:
    enum DockPanelFeature {
        DockPanelClosable = 0x01,
        DockPanelHideable = 0x02,
        DockPanelFloatable = 0x04,
        DockPanelNoCaption = 0x08,
        DockPanelMenuButton = 0x10,
    };
    Q_DECLARE_FLAGS(DockPanelFeatures, DockPanelFeature)

    explicit DockWidgetPanel(const QString &title, QWidget *parent = nullptr);

    DockPanelFeatures panelFeatures() const { return m_features; }
    void setPanelFeatures(DockPanelFeatures features);

    bool isFloat() const { return isFloating(); }
    // Always false: see the class comment.
    bool isAutoHide() const { return false; }

    // Shows or hides the area's caption and menu button as the features say; again
    // whenever the panel moves to another area.
    void applyCaption();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void panelFeaturesChanged(DockWidgetPanel::DockPanelFeatures features);

private:
    DockPanelFeatures m_features = DockPanelFeatures(DockPanelClosable | DockPanelHideable | DockPanelFloatable
                                                     | DockPanelMenuButton);
};

Q_DECLARE_OPERATORS_FOR_FLAGS(DockWidgetPanel::DockPanelFeatures)
