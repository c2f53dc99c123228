// NdiCastTool: publishes one screen as an NDI source of our NDI layer.
#include "mainwindow.h"
#include "screensender.h"

#include "platform/ndi/ndiruntime.h"
#include "zvrender/foundation/workspacefolders.h"

#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QIcon>
#include <QSettings>
#include <QStyleFactory>
#include <QTimer>
#include <QTranslator>

#include <cstdio>

namespace {

// Announcements and pictures stay on this computer unless Velamor's settings turn LAN
// discovery on.
bool lanDiscoveryConfigured()
{
    const QString path = QString::fromStdWString(defaultDataRoot()) + QStringLiteral("config/ZvShow.ini");
    return QSettings(path, QSettings::IniFormat).value(QStringLiteral("lanDiscovery"), false).toBool();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QApplication::setApplicationName("NDI Sender");
    QApplication::setOrganizationName("TAVIK");
    QApplication::setWindowIcon(QIcon(":/resource/icon/NDINetScreen.png"));
    ndi::Runtime::setLanDiscovery(lanDiscoveryConfigured());

    // "0" is English; anything else, or nothing, the Chinese catalogue.
    QTranslator translator;
    const QStringList arguments = QApplication::arguments();
    if (!(arguments.size() > 1 && arguments.at(1) == "0") && translator.load(":/chinese.qm"))
        QApplication::installTranslator(&translator);

    auto *window = new MainWindow;
    // Started from the main program's menu: on the screen the user is at, centred, not
    // over the corner of whatever window sits there.
    QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (screen) window->move(screen->availableGeometry().center() - window->rect().center());
    window->show();
    // Tests and the benchmark start sending the first screen without a click.
    if (qEnvironmentVariableIntValue("VELAMOR_NDICAST_START") == 1) {
        QObject::connect(window->sender(), &ScreenSender::fpsUpdated, [](double fps) {
            std::printf("NdiCastTool: fps %.2f\n", fps);
            std::fflush(stdout);
        });
        QTimer::singleShot(0, window, [window] {
            QMetaObject::invokeMethod(window, "onStartStopClicked");
            std::printf("NdiCastTool: %s\n", window->sender()->isSending() ? "sending" : "not sending");
            std::fflush(stdout);
        });
    }
    const int result = app.exec();
    delete window;
    return result;
}
