#pragma once

#include <QSystemTrayIcon>

class MainWindow;
class QAction;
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
    QMenu *menu() const { return m_menu; }

protected:
    // The menu is a window of its own: a language switch reaches it, not the icon.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void retranslate();

    MainWindow *m_window;
    QMenu *m_menu;
    QAction *m_restore;
};
