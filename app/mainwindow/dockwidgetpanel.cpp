#include "app/mainwindow/dockwidgetpanel.h"

#include <qtadvanceddocking/DockAreaTitleBar.h>
#include <qtadvanceddocking/DockAreaWidget.h>

#include <QAbstractButton>
#include <QEvent>
#include <QTimer>

DockWidgetPanel::DockWidgetPanel(const QString &title, QWidget *parent) : ads::CDockWidget(title, parent)
{
    setPanelFeatures(m_features);
    // The area may rebuild its title bar when the panel is moved: apply again later.
    connect(this, &ads::CDockWidget::topLevelChanged, this, [this] { QTimer::singleShot(0, this, &DockWidgetPanel::applyCaption); });
    connect(this, &ads::CDockWidget::visibilityChanged, this, [this] { QTimer::singleShot(0, this, &DockWidgetPanel::applyCaption); });
}

void DockWidgetPanel::setPanelFeatures(DockPanelFeatures features)
{
    m_features = features;
    ads::CDockWidget::DockWidgetFeatures own = ads::CDockWidget::DockWidgetMovable | ads::CDockWidget::DockWidgetFocusable;
    if (features & DockPanelClosable) own |= ads::CDockWidget::DockWidgetClosable;
    if (features & DockPanelFloatable) own |= ads::CDockWidget::DockWidgetFloatable;
    setFeatures(own);
    applyCaption();
    emit panelFeaturesChanged(features);
}

bool DockWidgetPanel::eventFilter(QObject *watched, QEvent *event)
{
    // The docking library shows an area's title bar again whenever the area changes.
    if (event->type() == QEvent::Show && dockAreaWidget() && watched == dockAreaWidget()->titleBar()
        && (m_features & DockPanelNoCaption) && !isFloating())
        QMetaObject::invokeMethod(this, &DockWidgetPanel::applyCaption, Qt::QueuedConnection);
    return ads::CDockWidget::eventFilter(watched, event);
}

void DockWidgetPanel::applyCaption()
{
    ads::CDockAreaWidget *area = dockAreaWidget();
    if (!area || !area->titleBar()) return;
    area->titleBar()->removeEventFilter(this);
    area->titleBar()->installEventFilter(this);
    // A floating panel keeps its caption: it is the only handle to move it by.
    area->titleBar()->setVisible(!(m_features & DockPanelNoCaption) || isFloating());
    if (QAbstractButton *menu = area->titleBarButton(ads::TitleBarButtonTabsMenu))
        menu->setVisible(m_features & DockPanelMenuButton);
}
