#pragma once

#include <QSystemTrayIcon>

class MainWindow;
class QMenu;

// The tray icon with its "Restore" entry: restores a minimised main window, or
// minimises a shown one; a double click on the icon does the same and activates it.
class TrayIcon : public QSystemTrayIcon
{
    Q_OBJECT

public:
    explicit TrayIcon(MainWindow *window);
    ~TrayIcon() override;

    void onTrayRestore();
    void onTrayActivated(QSystemTrayIcon::ActivationReason reason);

private:
    MainWindow *m_window;
    QMenu *m_menu;
};
