// The command server alone, for outside clients: tests and benchmarks start it on a
// chosen port with a given certificate and credentials and drive it over TLS.
//
//   velamor_command_server --cert FILE --key FILE --data-root DIR [--port N]
//       [--address 127.0.0.1] [--user NAME --password TEXT]
//       [--lock-user NAME --lock-password TEXT] [--local-id ID] [--project-open] [--verbose]
//       [--login-timeout-ms N] [--login-delay-ms N] [--max-queued-mib N]
//
// Prints "LISTENING <port>" on standard output once it listens.
#include "net/zvcommandmodel.h"
#include "net/zvcommandserver.h"

#include "zvrender/element/installenginehooks.h"
#include "zvrender/foundation/settingsstore.h"
#include "zvrender/foundation/statictables.h"
#include "zvrender/foundation/workspacefolders.h"
#include "zvrender/project/zvscheme.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <memory>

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
    const QCommandLineOption maxQueued("max-queued-mib", "Output waiting for one client before it is dropped.", "n",
                                       "16");
    parser.addOptions({cert, key, dataRootOption, port, address, user, password, lockUser, lockPassword, localId,
                       projectOpen, verbose, loginTimeout, loginDelay, maxQueued});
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
    server->setTlsFiles(parser.value(cert), parser.value(key));
    server->setListenAddress(QHostAddress(parser.value(address)));
    server->setLoginTimeout(parser.value(loginTimeout).toInt());
    server->setMaxQueuedBytes(parser.value(maxQueued).toLongLong() << 20);
    ZvLoginThrottle::Settings throttle = server->parseServer().loginThrottle().settings();
    throttle.firstDelayMs = parser.value(loginDelay).toLongLong();
    server->parseServer().loginThrottle().setSettings(throttle);
    server->init(quint16(parser.value(port).toUInt()));

    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (!server->isRunning()) return;
        poll.stop();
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
    return app.exec();
}
