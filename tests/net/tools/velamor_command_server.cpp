// The command server alone, for outside clients: tests and benchmarks start it on a
// chosen port with a given certificate and credentials and drive it over TLS.
//
//   velamor_command_server --cert FILE --key FILE --data-root DIR [--port N]
//       [--address 127.0.0.1] [--user NAME --password TEXT]
//       [--lock-user NAME --lock-password TEXT] [--local-id ID] [--project-open] [--verbose]
//       [--login-timeout-ms N] [--handshake-timeout-ms N] [--login-delay-ms N]
//       [--max-queued-mib N] [--max-pending-per-address N] [--max-connections N]
//       [--login-budget-burst N] [--login-budget-interval-ms N]
//       [--show N] [--own-client] [--progress-relay] [--side-channels] [--until-eof]
//       [--heap-peak]
//
// --project-open opens an empty project; --show N a project whose library holds a
// picture and whose real-time canvas shows it in N zones, with a program "Show" copied
// from it. --own-client also runs the program's own command client, which applies the
// notices to that project as the program does. --progress-relay also runs the progress
// relay, admitting only addresses with a logged-in session (loopback included), and
// prints "PROGRESS <port>". --side-channels instead runs both relays as the program does
// (loopback admitted) and prints "FEEDBACK <port>" and "PROGRESS <port>".
//
// --until-eof ends it, as the program ends, when its standard input closes: the
// sanitizer's leak check runs at a normal end only.
//
// --heap-peak samples the bytes the allocator has handed out; each line "heap" on
// standard input is answered on standard error by "HEAP <now> PEAK <highest since the
// last answer>", in bytes.
//
// Prints "LISTENING <port>" on standard output once it listens and every relay asked for
// runs; otherwise it says on standard error what did not start and ends with code 1.
#include "heappeak.h"

#include "net/zvcommandmodel.h"
#include "net/zvcommandclient.h"
#include "net/zvcommandserver.h"
#include "net/progressserver.h"
#include "net/zvpicturefeedbackserver.h"
#include "net/zvloginmessages.h"

#include "zvrender/element/installenginehooks.h"
#include "zvrender/element/zvelement.h"
#include "zvrender/element/zvelementmanager.h"
#include "zvrender/foundation/serialqueuepool.h"
#include "zvrender/foundation/settingsstore.h"
#include "zvrender/foundation/statictables.h"
#include "zvrender/foundation/threadhandle.h"
#include "zvrender/foundation/workspacefolders.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvscence.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <memory>

#include <unistd.h>

namespace {

bool openShow(const QString &root, int zones)
{
    const QString picture = root + "show-picture.png";
    QImage image(64, 48, QImage::Format_ARGB32);
    image.fill(0xff3366cc);
    if (!image.save(picture)) return false;
    std::shared_ptr<ZvElement> element;
    if (ZvElementManager::GetInstance().addLibraryMediaFile(picture.toStdWString(), element, nullptr) != 0) return false;
    // Its own thumbnail, as the program makes one: the project copy composes the library's.
    element->setThumb(picture.toStdWString());
    auto scheme = std::make_shared<ZvScheme>();
    setCurScheme(scheme);
    const auto real = scheme->getRealScence();
    for (int i = 0; i < zones; ++i) {
        const std::wstring guid = QStringLiteral("a0000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0')).toStdWString();
        if (!real->addZone(element, ZvAreaRect((i % 10) * 200, (i / 10) * 150, 180, 120, 1), 1, 0, false, false, guid))
            return false;
    }
    const auto program = scheme->copyScence(real, L"Show", L"b0000000-0000-4000-8000-000000000001");
    scheme->pasteProgram(L"", program, L"主kv", nullptr, L"");
    return scheme->findScence(L"b0000000-0000-4000-8000-000000000001") != nullptr;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption cert("cert", "Server certificate (PEM).", "file");
    const QCommandLineOption key("key", "Private key (PEM).", "file");
    const QCommandLineOption dataRootOption("data-root", "Data root for settings and logs.", "dir");
    const QCommandLineOption port("port", "Port; 0 picks a free one.", "n", "0");
    const QCommandLineOption address("address", "Address to listen on.", "ip", "127.0.0.1");
    const QCommandLineOption user("user", "Login user name.", "name", "admin");
    const QCommandLineOption password("password", "Login password.", "text");
    const QCommandLineOption lockUser("lock-user", "Lock-screen user name.", "name", "user");
    const QCommandLineOption lockPassword("lock-password", "Lock-screen password.", "text");
    const QCommandLineOption localId("local-id", "Client id of the program's own client.", "id", "velamor-local");
    const QCommandLineOption projectOpen("project-open", "Open an empty project.");
    const QCommandLineOption verbose("verbose", "Also print debug lines.");
    const QCommandLineOption loginTimeout("login-timeout-ms", "Time a connection has to log in.", "ms", "30000");
    const QCommandLineOption loginDelay("login-delay-ms", "First wait after repeated failed logins.", "ms", "1000");
    const QCommandLineOption handshakeTimeout("handshake-timeout-ms", "Time from accept to the handshake.", "ms",
                                              "10000");
    const QCommandLineOption maxQueued("max-queued-mib", "Output waiting for one client before it is dropped.", "n",
                                       "16");
    const QCommandLineOption maxPending("max-pending-per-address", "Connections not logged in, per address.", "n",
                                        "64");
    const QCommandLineOption maxConnections("max-connections", "Connections in all (0: by the descriptor limit).",
                                            "n", "0");
    const QCommandLineOption budgetBurst("login-budget-burst", "Failed logins the server-wide budget allows at once.",
                                         "n", "10");
    const QCommandLineOption budgetInterval("login-budget-interval-ms", "Time the budget takes to allow one more.", "ms",
                                            "60000");
    const QCommandLineOption progressRelay("progress-relay", "Run the progress relay for logged-in addresses.");
    const QCommandLineOption sideChannels("side-channels", "Run both side-channel relays, admitting loopback.");
    const QCommandLineOption untilEof("until-eof", "End when standard input closes.");
    const QCommandLineOption show("show", "Open a project with this many zones of one picture.", "n");
    const QCommandLineOption ownClient("own-client", "Run the program's own command client.");
    const QCommandLineOption heapPeak("heap-peak", "Answer \"heap\" on standard input with the allocated bytes.");
    parser.addOptions({cert, key, dataRootOption, port, address, user, password, lockUser, lockPassword, localId,
                       projectOpen, verbose, loginTimeout, handshakeTimeout, loginDelay, maxQueued, maxPending,
                       maxConnections, budgetBurst, budgetInterval, progressRelay, sideChannels, show, ownClient, untilEof,
                       heapPeak});
    parser.process(app);
    if (!parser.isSet(cert) || !parser.isSet(key) || !parser.isSet(dataRootOption)) {
        std::fprintf(stderr, "--cert, --key and --data-root are required\n");
        return 2;
    }
    if (!parser.isSet(verbose)) QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));

    const QString root = QDir(parser.value(dataRootOption)).absolutePath() + "/";
    try {
        InitWorkspaceFolders((QCoreApplication::applicationDirPath() + "/").toStdWString(), root.toStdWString());
    } catch (const std::filesystem::filesystem_error &e) {
        std::fprintf(stderr, "cannot create the data root: %s\n", e.what());
        return 1;
    }
    localClientId = parser.value(localId);
    SettingsStore &settings = settingsInstance();
    settings.setLoginUser(parser.value(user).toStdWString());
    settings.setLoginPass(parser.value(password).toStdWString());
    settings.setLockCredentials(parser.value(lockUser).toStdWString(), parser.value(lockPassword).toStdWString());

    ZvCommandServer *server = ZvCommandServer::instance();
    installEngineHooks();
    if (parser.isSet(projectOpen)) setCurScheme(std::make_shared<ZvScheme>());
    if (parser.isSet(show) && !openShow(root, parser.value(show).toInt())) {
        std::fprintf(stderr, "cannot make the show project\n");
        return 1;
    }
    server->setTlsFiles(parser.value(cert), parser.value(key));
    server->setListenAddress(QHostAddress(parser.value(address)));
    ZvServerLimits limits = server->limits();
    limits.loginTimeoutMs = parser.value(loginTimeout).toInt();
    limits.handshakeTimeoutMs = parser.value(handshakeTimeout).toInt();
    limits.maxQueuedBytes = parser.value(maxQueued).toLongLong() << 20;
    limits.maxPendingPerAddress = parser.value(maxPending).toInt();
    limits.maxConnections = parser.value(maxConnections).toInt();
    server->setLimits(limits);
    ZvLoginThrottle::Settings throttle = server->parseServer().loginThrottle().settings();
    throttle.firstDelayMs = parser.value(loginDelay).toLongLong();
    throttle.budgetBurst = parser.value(budgetBurst).toInt();
    throttle.budgetIntervalMs = parser.value(budgetInterval).toLongLong();
    server->parseServer().loginThrottle().setSettings(throttle);

    // Ends at once: a harness would otherwise wait for a port that never listens.
    if (!server->init(quint16(parser.value(port).toUInt()))) {
        std::fprintf(stderr, "the server did not start\n");
        server->shutdown();
        return 1;
    }

    std::unique_ptr<HeapPeak> heap;
    if (parser.isSet(heapPeak)) heap = std::make_unique<HeapPeak>();
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    input.setEnabled(parser.isSet(untilEof) || heap);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char bytes[256];
        const ssize_t got = ::read(STDIN_FILENO, bytes, sizeof bytes);
        if (got <= 0) {
            input.setEnabled(false);
            if (parser.isSet(untilEof)) app.quit();
            return;
        }
        if (heap && QByteArray(bytes, int(got)).contains("heap")) {
            const long long peak = heap->takePeak();
            std::fprintf(stderr, "HEAP %lld PEAK %lld\n", static_cast<long long>(HeapPeak::allocatedBytes()), peak);
        }
    });

    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (!server->isRunning()) return;
        poll.stop();
        if (parser.isSet(ownClient)) {
            ZvCommandClient *client = ZvCommandClient::instance();
            client->init(localClientId, QStringLiteral("wss://127.0.0.1:%1").arg(server->listeningPort()));
            client->sendCommandText(buildLoginMessage(parser.value(user).toStdWString(), parser.value(password).toStdWString()));
        }
        if (parser.isSet(progressRelay)) {
            ProgressServer *relay = ProgressServer::getInstance();
            relay->relay().setAccessCheck([server](const QHostAddress &address) {
                return server->hasLoggedInSessionFrom(address);
            });
            if (!relay->start(0)) {
                std::fprintf(stderr, "the progress relay did not start\n");
                app.exit(1);
                return;
            }
            std::printf("PROGRESS %u\n", unsigned(relay->port()));
        }
        if (parser.isSet(sideChannels)) {
            ZvPictureFeedbackServer *feedback = ZvPictureFeedbackServer::getInstance();
            ProgressServer *progress = ProgressServer::getInstance();
            feedback->start(0);
            if (!feedback->isListening() || !progress->start(0)) {
                std::fprintf(stderr, "the side channels did not start\n");
                app.exit(1);
                return;
            }
            std::printf("FEEDBACK %u\nPROGRESS %u\n", unsigned(feedback->relay().port()), unsigned(progress->port()));
        }
        std::printf("LISTENING %u\n", unsigned(server->listeningPort()));
        std::fflush(stdout);
    });
    poll.start(10);
    QTimer::singleShot(10000, &app, [&] {
        if (poll.isActive()) {
            std::fprintf(stderr, "the server did not start\n");
            app.exit(1);
        }
    });
    const int result = app.exec();
    // Every thread ends while the application object, and with it the TLS library, is
    // still there, as the program ends.
    ZvCommandClient::instance()->shutdown();
    server->shutdown();
    SerialQueuePool::drainAll();
    ThreadHandle::joinLetGoThreads();
    return result;
}
