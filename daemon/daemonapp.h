#pragma once

#include "processsupervisor.h"

#include <QApplication>
#include <QByteArray>
#include <QSystemTrayIcon>
#include <QTranslator>

class QLocalServer;
class QMenu;

// The daemon: a tray icon, the per-user control socket that takes the words "start"
// and "close" from the main program, and the supervision on a timer. One thread.
class DaemonApp : public QApplication
{
    Q_OBJECT

public:
    DaemonApp(int &argc, char **argv);
    ~DaemonApp() override;

    ProcessSupervisor &supervisor() { return *supervision; }

signals:
    void receivedMessage(const QByteArray &message);

public slots:
    void onTrayIconActivated(QSystemTrayIcon::ActivationReason reason);
    void showAbout();
    void handleConnection();
    void handleMessage(const QByteArray &message);

private:
    void setupTrayIcon();
    void logSystemInfo();
    void installLanguage();

    QLocalServer *controlServer = nullptr;
    QSystemTrayIcon *trayIcon = nullptr;
    QMenu *trayMenu = nullptr;
    QTranslator translator;
    ProcessSupervisor *supervision = nullptr;
};
