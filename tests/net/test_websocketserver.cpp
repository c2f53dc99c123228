// The TLS WebSocket server: handshake registry, form checks, frames it refuses and the
// safety limits, through real TLS connections on loopback.
#include "nettestsupport.h"

#include "net/zvboundedtlssocket.h"
#include "net/zvcommandserver.h"
#include "net/zvcredentials.h"
#include "net/zvservercertificate.h"
#include "net/zvwebsocketserver.h"

#include <QAbstractEventDispatcher>
#include <QJsonArray>
#include <QProcess>
#include <QThread>
#include <QWebSocket>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

using namespace nettest;

namespace {

// env is declared before log, so the capture is destroyed first and the environment stays in place
// until last.
class WebsocketServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to
        // connect to port 0.
        port = startCommandServer(env);
        ASSERT_NE(port, 0);
    }

    NetEnvironment env;
    LogCapture log;
    quint16 port = 0;
};

// A missing or non-string status, or an empty reply, gives an empty string, so a comparison with
// "success" fails cleanly.
QString status(const QJsonObject &reply)
{
    return reply.value(QStringLiteral("status")).toString();
}

} // namespace

TEST_F(WebsocketServerTest, HandshakeRegistersOnceAndRefusesASecondConnectionUnderTheSameId)
{
    TestClient first(env.certificatePath), second(env.certificatePath);
    ASSERT_TRUE(first.open(port));
    const QJsonObject reply = first.handshake(QStringLiteral("a"));
    EXPECT_EQ(reply.value(QStringLiteral("type")).toString(), QStringLiteral("handshake_response"));
    EXPECT_EQ(status(reply), QStringLiteral("success"));
    EXPECT_TRUE(QDateTime::fromString(reply.value(QStringLiteral("timestamp")).toString(), Qt::ISODate).isValid());
    // Exactly type, status and timestamp: a field added to the reply fails here.
    EXPECT_EQ(reply.keys().size(), 3);

    ASSERT_TRUE(second.open(port));
    // The refusal is an answer, not a close, so the client learns that the id is taken.
    EXPECT_EQ(status(second.handshake(QStringLiteral("a"))), QStringLiteral("already_connected"));
    EXPECT_FALSE(second.closed);
    // Still unregistered: its next message closes it.
    second.send(QStringLiteral("Login"), QJsonObject());
    EXPECT_TRUE(second.waitClosed());
    // Checked after the second connection is gone: its end must not take the registration of the
    // first, which holds the same id, with it.
    EXPECT_FALSE(first.closed);
}

TEST_F(WebsocketServerTest, AnIdIsFreeAgainAfterItsConnectionClosedAndItsLoginIsGone)
{
    {
        TestClient first(env.certificatePath);
        ASSERT_TRUE(first.connectAndLogin(port, QStringLiteral("a")));
        EXPECT_TRUE(ZvCommandServer::instance()->isLoggedIn(QStringLiteral("a")));
        first.socket()->close();
        ASSERT_TRUE(first.waitClosed());
    }
    // The client can see its close before the server has dropped the login, so the state is polled
    // and not read once.
    ASSERT_TRUE(waitUntil([] { return !ZvCommandServer::instance()->isLoggedIn(QStringLiteral("a")); }, 10000));
    TestClient again(env.certificatePath);
    ASSERT_TRUE(again.open(port));
    EXPECT_EQ(status(again.handshake(QStringLiteral("a"))), QStringLiteral("success"));
    // A command before logging in again is dropped without an answer.
    again.send(QStringLiteral("updateprogress"), QJsonObject{{QStringLiteral("apply"), QStringLiteral("1")}});
    // Silence can only be shown by waiting: the limit gives a wrong answer time to come.
    EXPECT_TRUE(again.next(QStringLiteral("updateprogressnotify"), 500).isEmpty());
}

TEST_F(WebsocketServerTest, ReHandshakeMovesTheConnectionToTheNewIdAndDropsTheOldLogin)
{
    TestClient client(env.certificatePath);
    ASSERT_TRUE(client.connectAndLogin(port, QStringLiteral("old")));
    // The handshake under the new id goes over the connection that is already logged in as "old".
    EXPECT_EQ(status(client.handshake(QStringLiteral("new"))), QStringLiteral("success"));
    // Read without polling: the old login must be gone by the time the reply arrives. The new id
    // does not inherit it, so the client has to log in again.
    EXPECT_FALSE(ZvCommandServer::instance()->isLoggedIn(QStringLiteral("old")));
    EXPECT_FALSE(ZvCommandServer::instance()->isLoggedIn(QStringLiteral("new")));
    // The old id now belongs to nobody: a message under it closes the connection.
    client.sendJson(QJsonObject{{QStringLiteral("clientId"), QStringLiteral("old")},
                                {QStringLiteral("method"), QStringLiteral("login")},
                                {QStringLiteral("params"), QJsonObject()}});
    EXPECT_TRUE(client.waitClosed());
}

TEST_F(WebsocketServerTest, MalformedMessagesCloseTheConnection)
{
    struct Case
    {
        const char *name;
        QString text;
        const char *warning;
    };
    // The cases go from the outermost check inward. The first text ends after a colon and does not
    // parse, [1,2] parses but is no object, the next two are objects without a string clientId,
    // and the last is well formed but its id "x" was never registered by a handshake.
    const QList<Case> cases = {
        {"not JSON", QStringLiteral("{\"clientId\":"), "JSON parse error:"},
        {"array", QStringLiteral("[1,2]"), "Message is not a JSON object"},
        {"no clientId", QStringLiteral("{\"method\":\"handshake\"}"), "Missing or invalid clientId"},
        {"numeric clientId", QStringLiteral("{\"clientId\":7,\"method\":\"handshake\"}"), "Missing or invalid clientId"},
        {"before handshake", QStringLiteral("{\"clientId\":\"x\",\"method\":\"login\",\"params\":{}}"),
         "Invalid message format from"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case ends with a closed connection, so each needs a client of its own.
        TestClient client(env.certificatePath);
        ASSERT_TRUE(client.open(port));
        client.sendText(c.text);
        EXPECT_TRUE(client.waitClosed());
        // The peer sees an ordinary close; what was wrong with the message is told in the log
        // only.
        EXPECT_EQ(client.closeCode, QWebSocketProtocol::CloseCodeNormal);
        EXPECT_TRUE(log.contains(QString::fromLatin1(c.warning)));
    }
}

TEST_F(WebsocketServerTest, MessageUnderAnotherClientsIdClosesTheConnectionAndIsNotDispatched)
{
    TestClient victim(env.certificatePath), intruder(env.certificatePath);
    ASSERT_TRUE(victim.connectAndLogin(port, QStringLiteral("victim")));
    ASSERT_TRUE(intruder.open(port));
    // The intruder is registered under its own id, so the close below comes from the id that does
    // not match and not from a missing handshake.
    ASSERT_EQ(status(intruder.handshake(QStringLiteral("intruder"))), QStringLiteral("success"));
    intruder.sendJson(QJsonObject{{QStringLiteral("clientId"), QStringLiteral("victim")},
                                  {QStringLiteral("method"), QStringLiteral("updateelement")},
                                  {QStringLiteral("params"), QJsonObject{{"id", "e"}, {"width", "1"}, {"height", "1"}}}});
    EXPECT_TRUE(intruder.waitClosed());
    // The command names the victim's id, so a notice reaching the victim would show that it was
    // carried out in its name.
    EXPECT_TRUE(victim.next(QStringLiteral("updateelementnotify"), 500).isEmpty());
    EXPECT_FALSE(victim.closed);
}

TEST_F(WebsocketServerTest, BinaryFrameClosesWithNormalCodeAndNoReason)
{
    TestClient client(env.certificatePath);
    ASSERT_TRUE(client.connectAndLogin(port, QStringLiteral("b")));
    client.sendBinary(QByteArray("\x01\x02\x03", 3));
    ASSERT_TRUE(client.waitClosed());
    EXPECT_EQ(client.closeCode, QWebSocketProtocol::CloseCodeNormal);
    EXPECT_TRUE(client.closeReason.isEmpty());
    EXPECT_TRUE(log.contains(QStringLiteral("Binary message not supported, closing connection")));
    // A close that the server starts has to end the login too, as one started by the client does.
    EXPECT_TRUE(waitUntil([] { return !ZvCommandServer::instance()->isLoggedIn(QStringLiteral("b")); }, 10000));
}

TEST_F(WebsocketServerTest, TheOwnClientIdNeedsThisProcesssToken)
{
    TestClient impostor(env.certificatePath);
    ASSERT_TRUE(impostor.open(port));
    // Built by hand, since the message has to carry a token that is wrong.
    impostor.sendJson(QJsonObject{{QStringLiteral("clientId"), QString::fromLatin1(kOwnId)},
                                  {QStringLiteral("method"), QStringLiteral("handshake")},
                                  {QStringLiteral("handshake"), QJsonObject{{QStringLiteral("token"), QStringLiteral("guess")}}}});
    EXPECT_TRUE(impostor.waitClosed());
    // Unlike an id in use, which is answered with already_connected, a wrong token gets no reply
    // before the close.
    EXPECT_TRUE(impostor.received.isEmpty());

    TestClient own(env.certificatePath);
    ASSERT_TRUE(own.open(port));
    // The same id is let in with the right token, which also shows that the failed attempt did not
    // occupy it.
    EXPECT_EQ(status(own.handshake(QString::fromLatin1(kOwnId), localClientToken())), QStringLiteral("success"));
}

TEST_F(WebsocketServerTest, WhatWasSentBeforeTheServerClosesASessionArrivesWholeAndBeforeTheClose)
{
    ZvCommandServer *server = ZvCommandServer::instance();
    TestClient client(env.certificatePath);
    ASSERT_TRUE(client.connectAndLogin(port, QStringLiteral("leaving")));
    // Its session: the only one logged in here, numbered from 1.
    quint64 session = 0;
    // The loop stops at the first session found; 0 stands for none, so a login that is not among 1
    // to 999 fails the check that follows.
    for (quint64 s = 1; s < 1000 && session == 0; ++s)
        if (server->isSessionLoggedIn(s)) session = s;
    ASSERT_NE(session, 0u);
    client.received.clear();

    // Sent in one go and closed at once: most of it still waits to be written when the
    // close comes.
    const int count = 50;
    // Each message carries its place in n, so that the list gathered below shows what was lost,
    // doubled or out of order.
    for (int i = 0; i < count; ++i)
        server->sendResponse(QStringLiteral("leaving"),
                             QJsonObject{{QStringLiteral("method"), QStringLiteral("note")},
                                         {QStringLiteral("params"), QJsonObject{{QStringLiteral("n"), i}}}});
    server->closeSession(session, QStringLiteral("Leaving"));
    // Nothing is waited for after the close: what has not been received by then counts as lost.
    ASSERT_TRUE(client.waitClosed(20000));

    QList<int> notes;
    for (const QJsonObject &m : qAsConst(client.received))
        if (m.value(QStringLiteral("method")).toString() == QLatin1String("note"))
            notes << m.value(QStringLiteral("params")).toObject().value(QStringLiteral("n")).toInt();
    QList<int> expected;
    for (int i = 0; i < count; ++i) expected << i;
    // One comparison with 0 to 49 covers number, order and duplicates.
    EXPECT_EQ(notes, expected);
}

TEST(WebsocketServerAlone, MessageOverTheSizeCapClosesTheConnection)
{
    NetEnvironment env;
    std::atomic<int> accepted{0}; // outlives the server that counts into it
    ZvWebsocketServer server(0);
    server.setTlsFiles(env.certificatePath, env.keyPath);
    server.setListenAddress(QHostAddress::LocalHost);
    const int cap = 1 << 20;
    ZvServerLimits limits;
    limits.maxMessageSize = cap;
    server.setLimits(limits);
    std::atomic<quint64> session{0};
    // The session is stored before the count goes up, so once the test reads a count of 1, the
    // session of that message is there to be used.
    server.setMessageHandler([&](const QString &, const QJsonObject &, const ZvPeer &peer) {
        session = peer.session;
        ++accepted;
    });
    server.startThread();
    server.start();
    // start() does not wait for the server to listen, so port() is asked only once it runs.
    ASSERT_TRUE(waitUntil([&] { return server.isRunning(); }, 10000));
    // The default is checked apart from the cap used here, which is 1 MiB so that the messages
    // stay small.
    EXPECT_EQ(ZvServerLimits().maxMessageSize, 16ull * 1024 * 1024);

    TestClient client(env.certificatePath);
    ASSERT_TRUE(client.open(server.port()));
    client.handshake(QStringLiteral("big"));
    // The cap holds once the session logged in; before, only a login's size passes.
    client.send(QStringLiteral("Login"), QJsonObject());
    ASSERT_TRUE(waitUntil([&] { return accepted.load() == 1; }, 10000));
    // No command server stands behind this one to judge the login, so the test itself marks the
    // session as logged in.
    server.addAuthenticated(QStringLiteral("big"), session);
    ASSERT_TRUE(waitUntil([&] { return server.isAuthenticated(QStringLiteral("big")); }, 10000));
    // Fills the value so that the whole text has exactly the wanted size. Head and tail take 46
    // and 3 characters, so for 1048576 the filling is 1048527 letters. All of it is ASCII, so
    // characters and UTF-8 bytes are the same number.
    const auto message = [](int size) {
        const QString head = QStringLiteral("{\"clientId\":\"big\",\"method\":\"m\",\"params\":{\"v\":\"");
        const QString tail = QStringLiteral("\"}}");
        return head + QString(size - head.size() - tail.size(), QLatin1Char('a')) + tail;
    };
    // A message of exactly the cap passes; the one below, a single byte longer, does not.
    client.sendText(message(cap));
    ASSERT_TRUE(waitUntil([&] { return accepted.load() == 2; }, 10000));
    EXPECT_FALSE(client.closed);
    client.sendText(message(cap + 1));
    EXPECT_TRUE(client.waitClosed(10000));
    // Still 2: the message that was too long closed the connection without reaching the handler.
    EXPECT_EQ(accepted.load(), 2);
}

// Input is read in passes that grow while a long message comes in; the bytes the TLS
// layer already holds are decrypted on growing only through a private slot of Qt's TLS
// socket. A Qt without it would leave such a message waiting for the peer's next bytes.
TEST(WebsocketServerAlone, TheTlsSocketsOfThisQtDecryptWhatTheyHoldWhenTheirPassesGrow)
{
    EXPECT_TRUE(ZvBoundedTlsSocket::canFlushReadBuffer());
}

// The workers run Qt's plain poll loop, whose cost per write does not grow with the
// sockets a worker holds, and leave the environment as it was: a thread started after
// them, and the programs the process starts, get the loop they would have had.
TEST(WebsocketServerAlone, WorkersRunThePlainLoopAndLeaveOtherThreadsTheirs)
{
    NetEnvironment env;
    const QStringList environment = QProcess::systemEnvironment();
    // QThread emits started in the new thread and the lambda has no receiver object, so it runs
    // there and instance() gives that thread's dispatcher. The quit may come before the event loop
    // begins without harm, and wait() makes sure that the name is written before it is returned.
    const auto loopOfANewThread = [] {
        QThread thread;
        QString loop;
        QObject::connect(&thread, &QThread::started, [&] {
            loop = QString::fromLatin1(QAbstractEventDispatcher::instance()->metaObject()->className());
        });
        thread.start();
        thread.quit();
        EXPECT_TRUE(thread.wait(10000));
        return loop;
    };
    // Taken before the server exists, as the measure for the thread started while its workers run.
    const QString usualLoop = loopOfANewThread();
    std::mutex mutex;
    QString workerLoop; // outlives the server that writes it
    ZvWebsocketServer server(0);
    server.setTlsFiles(env.certificatePath, env.keyPath);
    server.setListenAddress(QHostAddress::LocalHost);
    // The handler runs on a worker, so instance() names the loop of that worker. A QString is not
    // atomic, hence the mutex on both sides.
    server.setMessageHandler([&](const QString &, const QJsonObject &, const ZvPeer &) {
        std::lock_guard<std::mutex> lock(mutex);
        workerLoop = QString::fromLatin1(QAbstractEventDispatcher::instance()->metaObject()->className());
    });
    server.startThread();
    server.start();
    ASSERT_TRUE(waitUntil([&] { return server.isRunning(); }, 10000));
    // Compared while the server runs, so a variable set for the workers and left behind would
    // show.
    EXPECT_EQ(QProcess::systemEnvironment(), environment);

    EXPECT_EQ(loopOfANewThread(), usualLoop);

    TestClient client(env.certificatePath);
    ASSERT_TRUE(client.open(server.port()));
    client.handshake(QStringLiteral("loop"));
    // The handshake alone would not call the handler; this message does.
    client.send(QStringLiteral("Login"), QJsonObject());
    ASSERT_TRUE(waitUntil([&] {
        std::lock_guard<std::mutex> lock(mutex);
        return !workerLoop.isEmpty();
    }, 10000));
    std::lock_guard<std::mutex> lock(mutex);
    // The class name of Qt's poll-based dispatcher on Unix; a Qt built with GLib would by default
    // use another one.
    EXPECT_EQ(workerLoop, QStringLiteral("QEventDispatcherUNIX"));
}

TEST(WebsocketServerAlone, ConnectionWithoutHandshakeIsClosedAfterTheTimeLimit)
{
    NetEnvironment env;
    ZvWebsocketServer server(0);
    server.setTlsFiles(env.certificatePath, env.keyPath);
    server.setListenAddress(QHostAddress::LocalHost);
    // Counted from accept: the polite client must open and hand-shake within it.
    ZvServerLimits limits;
    limits.handshakeTimeoutMs = 3000;
    server.setLimits(limits);
    server.startThread();
    server.start();
    ASSERT_TRUE(waitUntil([&] { return server.isRunning(); }, 10000));

    TestClient silent(env.certificatePath), polite(env.certificatePath);
    // Opening completes TLS and the WebSocket upgrade, so what this client leaves out is the
    // handshake message alone.
    ASSERT_TRUE(silent.open(server.port()));
    ASSERT_TRUE(polite.open(server.port()));
    EXPECT_EQ(polite.handshake(QStringLiteral("p")).value(QStringLiteral("status")).toString(), QStringLiteral("success"));
    EXPECT_TRUE(silent.waitClosed(10000));
    // The polite client connected a little after the silent one, so its limit would also run out a
    // little later. The further wait gives a wrong close time to show.
    EXPECT_FALSE(polite.waitClosed(600));
}

TEST(WebsocketServerAlone, ATlsPairThatCannotServeLeavesTheServerDownWithoutAStartSignal)
{
    NetEnvironment env;
    const QString otherCert = env.dir.filePath(QStringLiteral("other.crt"));
    const QString otherKey = env.dir.filePath(QStringLiteral("other.key"));
    // A second pair that is valid in itself, to be mixed with the first one and used whole at the
    // end.
    ASSERT_TRUE(ZvServerCertificate::generate(otherCert, otherKey));
    const QString shortKey = env.dir.filePath(QStringLiteral("short.key"));
    // The file exists and begins like a key, but ends after 120 bytes.
    ASSERT_TRUE(testenv::writeFile(shortKey, testenv::readFile(env.keyPath).left(120)));
    // The critical log texts tell which half failed, the certificate file or the private key file.
    // They are compared as they stand.
    const QString cert = QStringLiteral("无法从资源加载证书文件");
    const QString key = QStringLiteral("无法从资源加载私钥文件");
    // A pair that does not match is reported as a key failure, whichever of the two files was
    // swapped.
    const struct
    {
        const char *what;
        QString certificatePath, keyPath, critical;
    } cases[] = {
        {"no certificate file", env.dir.filePath(QStringLiteral("missing.crt")), env.keyPath, cert},
        {"no key file", env.certificatePath, env.dir.filePath(QStringLiteral("missing.key")), key},
        {"a key cut short", env.certificatePath, shortKey, key},
        {"the key of another pair", env.certificatePath, otherKey, key},
        {"a certificate of another pair", otherCert, env.keyPath, key},
        // Read to its bound only, where a read to the end would never end.
        {"a key that never ends", env.certificatePath, QStringLiteral("/dev/zero"), key},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A capture for each case, so that the message of an earlier case cannot pass for this
        // one's.
        LogCapture log;
        std::atomic<int> started{0};
        ZvWebsocketServer server(0);
        server.setTlsFiles(c.certificatePath, c.keyPath);
        server.setListenAddress(QHostAddress::LocalHost);
        // Connected before the start, and directly, so that the count goes up in the emitting
        // thread at once and not when some event loop gets to it.
        QObject::connect(&server, &ZvWebsocketServer::serverStarted, &server, [&] { ++started; }, Qt::DirectConnection);
        server.startThread();
        server.start();
        // The message comes first: without waiting for it, the two checks below would also hold
        // for a server that had not yet tried to start.
        EXPECT_TRUE(log.waitFor(c.critical));
        EXPECT_FALSE(server.isRunning());
        EXPECT_EQ(started, 0);
    }

    // The pair that goes together listens, and a client that pins its certificate is let in.
    ZvWebsocketServer server(0);
    // Both files failed above when mixed with the other pair, so their success here shows that it
    // was the mixing that was refused.
    server.setTlsFiles(otherCert, otherKey);
    server.setListenAddress(QHostAddress::LocalHost);
    server.startThread();
    server.start();
    ASSERT_TRUE(waitUntil([&] { return server.isRunning(); }, 10000));
    TestClient client(otherCert);
    ASSERT_TRUE(client.open(server.port()));
    EXPECT_EQ(status(client.handshake(QStringLiteral("a"))), QStringLiteral("success"));
}
