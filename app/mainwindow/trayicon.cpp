/*
 * Lets the user minimise or bring back the main window from the tray. The menu entry and the
 * double click both decide by isMinimized() at that moment, so no state of their own can get out
 * of step with the window.
 */
#include "app/mainwindow/trayicon.h"

#include "app/common/lanstr.h"
#include "app/lock/lockscreen.h"
#include "app/mainwindow/mainwindow.h"

#include <QEvent>
#include <QMenu>

TrayIcon::TrayIcon(MainWindow *window) : m_window(window), m_menu(new QMenu)
{
    m_restore = m_menu->addAction(lanStr("Restore"), this, &TrayIcon::onTrayRestore);
    m_menu->installEventFilter(this);
    setContextMenu(m_menu);
    connect(this, &QSystemTrayIcon::activated, this, &TrayIcon::onTrayActivated);
    setToolTip(QStringLiteral("Velamor"));
    setIcon(QIcon(QStringLiteral(":/resource/zvicon/zv_128.ico")));
}

TrayIcon::~TrayIcon()
{
    // The icon does not own its context menu: it is detached first so that the icon never refers
    // to a deleted menu.
    setContextMenu(nullptr);
    delete m_menu;
}

bool TrayIcon::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_menu && event->type() == QEvent::LanguageChange) retranslate();
    return QSystemTrayIcon::eventFilter(watched, event);
}

void TrayIcon::retranslate()
{
    m_restore->setText(lanStr("Restore"));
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
    // Single clicks and context menu requests arrive here too and are dropped.
    if (reason != QSystemTrayIcon::DoubleClick) return;
    if (m_window->isMinimized())
        m_window->showNormal();
    else
        m_window->minimizeWindow();
    m_window->activateWindow();
    // Cover and prompt follow the restored window.
    if (isScreenLocked()) {
        hideLockScreen();
        showLockScreen();
    }
}
