// The main program: start-up in a fixed order, the event loop, and a shutdown that stops
// every service before the application object goes.
#include "app/common/lanstr.h"
#include "app/common/shellresources.h"
#include "app/common/shellvalues.h"
#include "app/common/styletable.h"
#include "app/mainwindow/crashhandler.h"
#include "app/mainwindow/daemonarming.h"
#include "app/mainwindow/firstpaintwatch.h"
#include "app/mainwindow/installationids.h"
#include "app/mainwindow/mainwindow.h"
#include "app/mainwindow/shellstartup.h"
#include "app/mainwindow/trayicon.h"
#include "app/project/projectcommands.h"
#include "app/common/appsettings.h"
#include "app/library/ndifinder.h"
#include "app/library/ndilayerfinder.h"
#include "net/progressclient.h"
#include "net/progressserver.h"
#include "net/zvcommandclient.h"
#include "net/zvcommandserver.h"
#include "net/zvpicturefeedbackclient.h"
#include "net/zvpicturefeedbackserver.h"
#include "net/zvudpserver.h"
#include "platform/ndi/ndiruntime.h"
#include "zvrender/element/collectionregistry.h"
#include "zvrender/element/installenginehooks.h"
#include "zvrender/element/zvelementmanager.h"
#include "zvrender/foundation/canvasselectors.h"
#include "zvrender/foundation/displayloss.h"
#include "zvrender/foundation/graphicsdriverpin.h"
#include "zvrender/foundation/log.h"
#include "zvrender/foundation/recentprojects.h"
#include "zvrender/foundation/resourcemonitor.h"
#include "zvrender/foundation/serialqueuepool.h"
#include "zvrender/foundation/settingsstore.h"
#include "zvrender/foundation/singleinstancelock.h"
#include "zvrender/foundation/statictables.h"
#include "zvrender/foundation/terminationsignals.h"
#include "zvrender/foundation/threadhandle.h"
#include "zvrender/foundation/workspacefolders.h"
#include "zvrender/gpu/configureengine.h"
#include "zvrender/gpu/zvtexturemanager.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvscence.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QHostAddress>
#include <QScreen>
#include <QThreadPool>
#include <QTimer>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

namespace {

// Tests and benchmarks run the program beside others: VELAMOR_COMMAND_PORT names the
// port (0: any free one) and keeps the server on loopback.
void startCommandServer()
{
    ZvCommandServer *server = ZvCommandServer::instance();
    quint16 port = 9999;
    bool ok = false;
    const int requested = qEnvironmentVariableIntValue("VELAMOR_COMMAND_PORT", &ok);
    if (ok && requested >= 0 && requested <= 65535) {
        port = quint16(requested);
        server->setListenAddress(QHostAddress::LocalHost);
    }
    server->init(port);
}

// The picture feedback relay and its client, the beacon, then the progress relay and its
// client. Run beside others (VELAMOR_COMMAND_PORT set), each takes a free port.
void startSideChannels()
{
    const bool fixedPorts = !qEnvironmentVariableIsSet("VELAMOR_COMMAND_PORT");
    ZvPictureFeedbackServer *feedbackRelay = ZvPictureFeedbackServer::getInstance();
    feedbackRelay->start(fixedPorts ? ZvPictureFeedbackServer::kPort : 0);
    if (feedbackRelay->isListening())
        ZvPictureFeedbackClient::getInstance()->connectToServer(QStringLiteral("127.0.0.1"), feedbackRelay->port());
    ZvUdpServer *beacon = ZvUdpServer::getInstance();
    const bool lanDiscovery = createAppSettings()->value(QStringLiteral("lanDiscovery"), false).toBool();
    beacon->setLanDiscovery(lanDiscovery);
    ndi::Runtime::setLanDiscovery(lanDiscovery);
    beacon->start(fixedPorts ? ZvUdpServer::kBeaconPort : 0);
    ProgressServer *progressRelay = ProgressServer::getInstance();
    if (progressRelay->start(fixedPorts ? ProgressServer::kPort : 0))
        ProgressClient::getInstance()->connectToServer(QStringLiteral("127.0.0.1"), progressRelay->port());
}

// Their threads read the project and hold GL devices: they end before the window and
// the application object do.
void stopSideChannels()
{
    ZvUdpServer::getInstance()->stop();
    ZvPictureFeedbackClient::getInstance()->disconnectFromServer();
    ZvPictureFeedbackServer::getInstance()->stop();
    ProgressClient::getInstance()->stop();
    ProgressServer::getInstance()->stop();
}

// The window's last acts ("outputaction" "0" of its destructor) leave through the
// program's own client after the event loop has ended, and the server hands what it
// reads to this thread: both need the loop once more before they end, or the peers
// never hear of them. Bounded, for a channel that is down.
void deliverLastCommands()
{
    constexpr int kLimitMs = 5000;
    ZvCommandClient *client = ZvCommandClient::instance();
    const ZvCommandServer *server = ZvCommandServer::instance();
    const auto delivered = [client, server] {
        return !client->isConnected() ||
               (client->pendingCommands() == 0 && server->lastOwnCommandId() == client->lastWrittenCommandId());
    };
    if (delivered()) return;
    QEventLoop loop;
    QTimer poll;
    const QDeadlineTimer deadline(kLimitMs);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (delivered() || deadline.hasExpired()) loop.quit();
    });
    poll.start(10);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// The path of the project opened at start, empty when none was opened.
QString openProjectAtStart(MainWindow &window, const QStringList &arguments)
{
    QString path;
    if (arguments.size() > 1) {
        path = QDir::fromNativeSeparators(arguments.at(1));
    } else if (settingsInstance().autoOpenRecentPro()) {
        std::vector<RecentProjectRecord> records;
        loadRecentProjects(records);
        if (!records.empty()) path = QString::fromStdWString(records.front().path);
    }
    return !path.isEmpty() && window.openProject(path) ? path : QString();
}

// Once the window has painted its first frame with the project open: the line start-up
// measurements and install checks wait for. VELAMOR_QUIT_WHEN_SHOWN=1 then ends the
// program the ordinary way.
void reportShown(QWidget &window, const QString &project)
{
    FirstPaintWatch::whenPainted(window, [project] {
        // Run beside a test on a free port, the outside controllers read where to connect.
        if (qEnvironmentVariableIsSet("VELAMOR_COMMAND_PORT"))
            logStdout("Velamor: command server on port %u\n", unsigned(ZvCommandServer::instance()->listeningPort()));
        if (project.isEmpty())
            logStdout("Velamor: main window shown with the start page\n");
        else
            logStdout("Velamor: main window shown with the project %s\n", project.toUtf8().constData());
        // Nothing on the first frame needs the default sound map's card: looked up now,
        // before anything plays, rather than before the window.
        QTimer::singleShot(0, [] { settingsInstance().resolveSoundCards(); });
        if (qEnvironmentVariableIntValue("VELAMOR_QUIT_WHEN_SHOWN") == 1) QCoreApplication::quit();
    });
}

// The project's elements own worker threads and GL textures: they go here, while the
// application object and the texture thread are still there. Left to the statics after
// main, freeing a caption's texture met Qt's thread storage already gone and crashed
// every close that kept a project open.
void releaseProject()
{
    if (const std::shared_ptr<ZvScheme> scheme = getCurScheme()) {
        if (const auto real = scheme->getRealScence()) real->stop(true, true);
        if (const auto pre = scheme->getPreScence()) pre->stop(true, true);
    }
    setCurScheme(nullptr);
    ZvElementManager::GetInstance().m_Collections.clear();
    CollectionRegistry::instance().clear();
}

// A log-out, a shutdown or a closed terminal ends the program as its close button does,
// without the question; while a project command runs, once it is done.
void endWhenIdle(MainWindow *window)
{
    if (!window->closeWithoutAsking()) QTimer::singleShot(100, window, [window] { endWhenIdle(window); });
}

void endOnSignal(TerminationSignals &caught, MainWindow &window)
{
    QObject::connect(&caught, &TerminationSignals::received, &window, [&window](int number) {
        logStdout("Velamor: ending on signal %d\n", number);
        endWhenIdle(&window);
    });
    caught.listen();
}

// The display went away: the project is written as the auto-save writes it and the
// daemon hears "close"; nothing here may use the display.
void endOnDisplayLoss()
{
    DisplayLoss::install([] {
        logStdout("Velamor: the display was lost\n");
        auto *window = qobject_cast<MainWindow *>(mainWindowInstance);
        if (window && !window->projectCommands()->saveBeforeExit())
            logStdout("Velamor: the project could not be saved\n");
        notifyDaemon("close", 1000);
    }, 1);
}

// The NDI layer starts before anything else; without it the program runs on, and NDI
// use fails where it is needed.
void startNdiRuntime()
{
    if (!ndi::Runtime::initialize()) std::cerr << "无法初始化NDI库" << std::endl;
    std::atexit([] { ndi::Runtime::destroy(); });
    setNdiFinderProvider(NdiLayerFinder::provider());
}

} // namespace

int main(int argc, char *argv[])
{
    startNdiRuntime();
    qputenv("QT_DEBUG_PLUGINS", "1");
    qputenv("QT_DEBUG_QMEDIADEVICES", "1");
    qputenv("QT_AUTO_SCREEN_SCALE_FACTOR", "1");
    logSslDiagnosis();
    setVideoPlayerType(2);
    QApplication::setAttribute(Qt::AA_DisableHighDpiScaling);
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // A canvas needs a native window, and with it its ancestors; by default every sibling
    // along the way was made native too, some forty X windows (the title row's buttons,
    // the panels' contents) each made, mapped and painted on its own before the window
    // showed, about a seventh of the start.
    QApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    initShellResources();
    loadStyleTable(styleFilePath, styleTable);

    QApplication app(argc, argv);
    // Caught from here on; handled once the event loop runs.
    TerminationSignals terminationSignals({SIGTERM, SIGHUP, SIGINT});
    keepGraphicsDriversLoaded();
    app.setApplicationVersion(programVersion());
    installCrashHandler(QString::fromStdWString(defaultDataRoot()) + QStringLiteral("crashes"));
    app.setWindowIcon(QIcon(QStringLiteral(":/resource/zvicon/zv_128.ico")));

    try {
        InitWorkspaceFolders((QApplication::applicationDirPath() + "/").toStdWString(), defaultDataRoot());
    } catch (const std::filesystem::filesystem_error &e) {
        std::cerr << "Velamor cannot create its data folders: " << e.what() << std::endl;
        return 1;
    }
    // The language comes before the engine: the settings store, made there, names the
    // default sound map and its nameless sound card in the language the user reads.
    loadPathSettings();
    installInterfaceLanguage();
    configureEngine();
    installEngineHooks();
    QThreadPool::globalInstance()->setMaxThreadCount(20);

    const InstallationIds ids = loadInstallationIds(installationIdsPath());
    localClientId = ids.localClientId;
    installationId = ids.installationId;

    // Before any service starts: a second instance leaves nothing running behind it.
    SingleInstanceLock guard(QStringLiteral("MyUniqueAppKey"));
    if (!confirmSingleInstance(guard)) return 0;

    startResourceMonitor();
    ZvTextureManager::instance().start();
    startCommandServer();

    int result = 0;
    {
        auto window = std::make_unique<MainWindow>();
        mainWindowInstance = window.get();
        window->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        window->setMinimumSize(1200, 700);
        // A window manager maximises the window; without one (a bare X server, a kiosk
        // session) the state alone leaves it at its first size, so it takes the free
        // area of the screen itself.
        if (const QScreen *screen = QGuiApplication::primaryScreen()) window->setGeometry(screen->availableGeometry());
        window->showMinimized();
        window->showMaximized();
        window->updateStyle();
        startSideChannels();
        auto tray = std::make_unique<TrayIcon>(window.get());
        tray->setVisible(true);

        const QString project = openProjectAtStart(*window, app.arguments());
        // Tests and benchmarks start the program without its watchdog (VELAMOR_NO_DAEMON=1).
        // The daemon finds the program by the path it is given before it starts.
        if (qEnvironmentVariableIntValue("VELAMOR_NO_DAEMON") != 1) {
            writeExePath();
            if (launchDaemon()) new DaemonArming(window.get());
        }
        reportShown(*window, project);
        endOnSignal(terminationSignals, *window);
        endOnDisplayLoss();
        result = app.exec();
        stopSideChannels();
        tray.reset();
        window.reset();
        deliverLastCommands();
        releaseProject();
    }
    // Every thread ends while the application object, and with it the TLS library and
    // the X connection, is still there.
    ZvCommandClient::instance()->shutdown();
    ZvCommandServer::instance()->shutdown();
    ZvTextureManager::instance().stop();
    stopResourceMonitor();
    // Element events still queued may let elements go, and element workers that ended
    // with their element are still on their way out.
    SerialQueuePool::drainAll();
    ThreadHandle::joinLetGoThreads();
    keepGraphicsDriversLoaded();
    guard.unlock();
    return result;
}
