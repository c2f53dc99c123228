#include "app/mainwindow/trayicon.h"

#include "app/common/lanstr.h"
#include "app/mainwindow/mainwindow.h"

#include <QMenu>

TrayIcon::TrayIcon(MainWindow *window) : m_window(window), m_menu(new QMenu)
{
    m_menu->addAction(lanStr("Restore"), this, &TrayIcon::onTrayRestore);
    setContextMenu(m_menu);
    connect(this, &QSystemTrayIcon::activated, this, &TrayIcon::onTrayActivated);
    setToolTip(QStringLiteral("Velamor"));
    setIcon(QIcon(QStringLiteral(":/resource/zvicon/zv_128.ico")));
}

TrayIcon::~TrayIcon()
{
    setContextMenu(nullptr);
    delete m_menu;
}

void TrayIcon::onTrayRestore()
{
    if (m_window->isMinimized())
        m_window->showNormal();
    else
        m_window->minimizeWindow();
}

void TrayIcon::onTrayActivated(QSystemTrayIcon::ActivationReason reason)
{
    if (reason != QSystemTrayIcon::DoubleClick) return;
    if (m_window->isMinimized())
        m_window->showNormal();
    else
        m_window->minimizeWindow();
    m_window->activateWindow();
}
