// The program's own command client and its WebSocket transport: handshake first, the
// session login after every handshake, a queue that loses nothing over a restart of the
// server, and a pinned server certificate.
#include "nettestsupport.h"

#include "net/zvcommandclient.h"
#include "net/zvcredentials.h"
#include "net/zvloginmessages.h"
#include "net/zvwebsocketclient.h"
#include "net/zvwebsocketserver.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

using namespace nettest;

namespace {

// A bare WebSocket server that keeps every message it accepts and lets every login in.
class CaptureServer
{
public:
    // Everything is configured, and both the message handler and the registration slot are
    // attached, before start(), so no client can get in unobserved. With the default port 0 the
    // system picks a free one, which the tests read back through server.port() once the
    // constructor has returned.
    CaptureServer(const QString &certificate, const QString &key, quint16 port = 0) : server(port)
    {
        server.setTlsFiles(certificate, key);
        server.setListenAddress(QHostAddress::LocalHost);
        server.setOwnClient(QString::fromLatin1(kOwnId), localClientToken());
        ZvServerLimits limits;
        // 600000 ms is ten minutes, far beyond the 10 to 30 s the tests wait, so the login limit
        // does not run out on a client that never sends a Login.
        limits.loginTimeoutMs = 600000;
        server.setLimits(limits);
        server.startThread();
        server.setMessageHandler([this](const QString &id, const QJsonObject &message, const ZvPeer &peer) {
            // The messages are filled here and read from the test's thread, so each access takes
            // the lock. A Login is stored like any other message and therefore counts: a Login and
            // two commands make count() 3.
            std::lock_guard<std::mutex> lock(mutex);
            messages << message;
            if (message.value(QStringLiteral("method")).toString() == QLatin1String("Login")) {
                // The session is marked as logged in before the answer goes out. Both calls carry
                // the peer's session, which ties them to this connection and not merely to the id.
                server.addAuthenticated(id, peer.session);
                server.sendToClient(id, buildLoginResultMessage(0), peer.session);
            }
        });
        // The direct connection runs the slot inside the emit, on the emitting thread. A queued
        // one could run later, and registered() might then lag behind messages that have already
        // been accepted.
        QObject::connect(&server, &ZvWebsocketServer::clientConnected, &server, [this](const QString &id, quint64 session) {
            std::lock_guard<std::mutex> lock(mutex);
            registrations << id;
            // An id that registers again overwrites its session here but adds another entry to
            // registrations, so registered() counts handshakes and not distinct ids.
            sessions[id] = session;
        }, Qt::DirectConnection);
        server.start();
        // A fatal ASSERT cannot be used in a constructor, since it returns from the function. If
        // the server does not come up, the test is marked as failed but runs on.
        EXPECT_TRUE(waitUntil([this] { return server.isRunning(); }, 10000));
    }

    // Copies and clears under one lock, so a message arriving meanwhile lands either in this list
    // or in the next one. Afterwards count() starts from 0 again, while registered() keeps its
    // total.
    QList<QJsonObject> take()
    {
        std::lock_guard<std::mutex> lock(mutex);
        QList<QJsonObject> all = messages;
        messages.clear();
        return all;
    }
    int count()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return messages.size();
    }
    int registered()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return registrations.size();
    }

    // The server goes first, so that its thread never meets a member that is gone.
    std::mutex mutex;
    QList<QJsonObject> messages;
    QStringList registrations;
    QMap<QString, quint64> sessions;
    ZvWebsocketServer server;
};

QString method(const QJsonObject &message)
{
    return message.value(QStringLiteral("method")).toString();
}

// The number travels as a string: command(7) carries the action "7", which is why the tests
// compare with QString::number. It has no commandId, timestamp or clientId, so any of these found
// on arrival were added on the way.
QJsonObject command(int n)
{
    return QJsonObject{{"method", "outputaction"}, {"params", QJsonObject{{"action", QString::number(n)}}}};
}

class CommandClientTest : public ::testing::Test
{
protected:
    // The numeric loopback address matches the one CaptureServer listens on. It is also the host
    // name a certificate would be checked against, which matters to the certificate tests below.
    QString url(quint16 port) const { return QStringLiteral("wss://127.0.0.1:%1").arg(port); }

    NetEnvironment env;
    LogCapture log;
};

} // namespace

TEST_F(CommandClientTest, CommandsBeforeInitAreRefused)
{
    QString error;
    QObject guard; // ends the connection with the test
    QObject::connect(ZvCommandClient::instance(), &ZvCommandClient::errorOccurred, &guard,
                     [&](const QString &e) { error = e; });
    ZvCommandClient::instance()->sendCommand(command(1));
    // Nothing is waited for between the call and this check, so the error has to be emitted during
    // sendCommand itself.
    EXPECT_EQ(error, QStringLiteral("Sender not initialized"));
    EXPECT_TRUE(log.contains(QStringLiteral("ZvCommandClient not initialized")));
    EXPECT_FALSE(ZvCommandClient::instance()->isConnected());
}

TEST_F(CommandClientTest, HandshakeFirstThenLoginThenCommandsStampedAndDecorated)
{
    CaptureServer capture(env.certificatePath, env.keyPath);
    ZvCommandClient *client = ZvCommandClient::instance();
    // Valid JSON that is not an object is refused just like text that does not parse. Neither may
    // reach the server later, or the count of 3 below would not hold.
    client->sendCommandText(L"[1,2]");
    client->sendCommandText(L"not json");
    EXPECT_EQ(log.count(QStringLiteral("Invalid JSON string or not an object")), 2);

    ASSERT_TRUE(client->init(QString::fromLatin1(kOwnId), url(capture.server.port())));
    // A second init reports success but changes nothing: the messages below still arrive at the
    // first address under kOwnId.
    EXPECT_TRUE(client->init(QStringLiteral("other"), QStringLiteral("wss://127.0.0.1:1")));
    EXPECT_TRUE(log.contains(QStringLiteral("ZvCommandClient already initialized")));

    client->sendCommandText(buildLoginMessage(kUser, kPassword));
    client->sendCommand(command(1));
    // The client fills in only what is absent, so this commandId and timestamp must survive. The
    // clientId is the exception: "spoofed" has to arrive as kOwnId.
    QJsonObject kept = command(2);
    kept.insert(QStringLiteral("commandId"), QStringLiteral("my-id"));
    kept.insert(QStringLiteral("timestamp"), QStringLiteral("2020-01-01T00:00:00"));
    kept.insert(QStringLiteral("clientId"), QStringLiteral("spoofed"));
    client->sendCommand(kept);

    ASSERT_TRUE(waitUntil([&] { return capture.count() == 3; }, 10000));
    // The server registered the client (the handshake was its first frame, with the
    // token) before accepting anything.
    EXPECT_EQ(capture.registered(), 1);
    EXPECT_TRUE(client->isConnected());
    const QList<QJsonObject> got = capture.take();
    EXPECT_EQ(method(got[0]), QStringLiteral("Login"));
    // command(1) was sent with neither an id nor a time, so the values checked here come from the
    // client's own stamping.
    EXPECT_EQ(got[1].value(QStringLiteral("params")).toObject().value(QStringLiteral("action")).toString(), QStringLiteral("1"));
    EXPECT_EQ(got[1].value(QStringLiteral("commandId")).toString().size(), 36);
    EXPECT_TRUE(QDateTime::fromString(got[1].value(QStringLiteral("timestamp")).toString(), Qt::ISODate).isValid());
    EXPECT_EQ(got[2].value(QStringLiteral("commandId")).toString(), QStringLiteral("my-id"));
    EXPECT_EQ(got[2].value(QStringLiteral("timestamp")).toString(), QStringLiteral("2020-01-01T00:00:00"));
    for (const QJsonObject &m : got) EXPECT_EQ(m.value(QStringLiteral("clientId")).toString(), QString::fromLatin1(kOwnId));
}

TEST_F(CommandClientTest, AfterAServerRestartItLogsInAgainAndDeliversEveryQueuedCommandInOrder)
{
    // Held by pointer so that the server can be destroyed in the middle of the test. The relay's
    // port is the address the client knows throughout, whichever server stands behind it.
    auto first = std::make_unique<CaptureServer>(env.certificatePath, env.keyPath);
    CaptureServer &capture = *first;
    TcpRelay relay(capture.server.port());
    ZvCommandClient *client = ZvCommandClient::instance();
    ASSERT_TRUE(client->init(QString::fromLatin1(kOwnId), url(relay.port())));
    client->sendCommandText(buildLoginMessage(kUser, kPassword));
    client->sendCommand(command(0));
    ASSERT_TRUE(waitUntil([&] { return capture.count() == 2; }, 30000));
    // The worker takes a written command off the queue once the write call returns to it,
    // which a slow build may do well after the server has read the frame.
    ASSERT_TRUE(waitUntil([&] { return client->pendingCommands() == 0; }, 30000));
    // Drops the Login and command 0, so that a count of 0 further down means nothing has arrived
    // since the stop.
    capture.take();

    capture.server.stop();
    // The commands must be queued only after the client has noticed the loss. One sent earlier
    // could still be written to the dying connection and would then be missing from the 30.
    ASSERT_TRUE(waitUntil([&] { return !client->isConnected(); }, 30000));
    for (int i = 1; i <= 30; ++i) client->sendCommand(command(i));
    // That nothing is sent cannot be waited for as a condition, so the worker gets a fixed time in
    // which it could wrongly take commands off the queue.
    QThread::msleep(300);
    // Exactly 30: the Login that will be repeated after the reconnect is not counted among the
    // pending commands.
    EXPECT_EQ(client->pendingCommands(), 30);
    EXPECT_EQ(capture.count(), 0);
    EXPECT_EQ(capture.registered(), 1);

    // The server comes back on a port of the system's choosing, behind the same address.
    first.reset();
    CaptureServer again(env.certificatePath, env.keyPath);
    // The new server has another port, and only the relay learns of it. The client keeps retrying
    // the address it got in init.
    relay.upstream = again.server.port();
    // The transport retries every 5 s; a slow build needs more for the TLS handshake.
    ASSERT_TRUE(waitUntil([&] { return again.count() == 31; }, 30000)) << again.count();
    // The 31 messages are the repeated Login at index 0 and the 30 queued commands, so command i
    // sits at index i.
    const QList<QJsonObject> got = again.take();
    EXPECT_EQ(method(got[0]), QStringLiteral("Login"));
    for (int i = 1; i <= 30; ++i)
        EXPECT_EQ(got[i].value(QStringLiteral("params")).toObject().value(QStringLiteral("action")).toString(),
                  QString::number(i));
    // Written commands leave the queue right after the write.
    EXPECT_TRUE(waitUntil([&] { return client->pendingCommands() == 0; }, 10000));
    EXPECT_EQ(again.registered(), 1);
    // The announcement is logged once per loss of the connection, while the attempts that follow
    // may be several, hence the lower bound for those.
    EXPECT_EQ(log.count(QStringLiteral("Will attempt to reconnect in 5000 ms")), 1);
    EXPECT_GE(log.count(QStringLiteral("Attempting to reconnect...")), 1);
}

TEST_F(CommandClientTest, NoticesReachTheGuiThreadInArrivalOrder)
{
    CaptureServer capture(env.certificatePath, env.keyPath);
    ZvCommandClient *client = ZvCommandClient::instance();
    QList<QJsonObject> notices;
    bool onGuiThread = true;
    QObject guard;
    QObject::connect(client, &ZvCommandClient::messageReceived, &guard, [&](const QJsonObject &m) {
        // Once false, the flag stays false, so a single delivery on another thread would fail the
        // test even if later ones were right.
        onGuiThread = onGuiThread && QThread::currentThread() == QCoreApplication::instance()->thread();
        notices << m;
    });
    ASSERT_TRUE(client->init(QString::fromLatin1(kOwnId), url(capture.server.port())));
    // The slot writes the registration and its session under one lock, so once the count is 1 the
    // session is there to be looked up below. Before that, the lookup would give 0.
    ASSERT_TRUE(waitUntil([&] { return capture.registered() == 1; }, 10000));
    {
        std::lock_guard<std::mutex> lock(capture.mutex);
        // No Login is sent in this test, so the server's handler never marks the session as logged
        // in, and the test does it by hand before broadcasting.
        capture.server.addAuthenticated(QString::fromLatin1(kOwnId), capture.sessions.value(QString::fromLatin1(kOwnId)));
    }
    for (int i = 0; i < 5; ++i) capture.server.broadcast(QJsonObject{{"method", "outputactionnotify"}, {"params", QJsonObject{{"action", QString::number(i)}}}});
    // Six notices: the answer to the handshake comes first and the five broadcasts follow, so
    // broadcast i is found at index i + 1.
    ASSERT_TRUE(waitUntil([&] { return notices.size() == 6; }, 10000));
    EXPECT_TRUE(onGuiThread);
    EXPECT_EQ(notices[0].value(QStringLiteral("type")).toString(), QStringLiteral("handshake_response"));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(notices[i + 1].value(QStringLiteral("params")).toObject().value(QStringLiteral("action")).toString(),
                  QString::number(i));
}

TEST_F(CommandClientTest, AnAlreadyConnectedAnswerMakesTheTransportRetryLater)
{
    CaptureServer capture(env.certificatePath, env.keyPath);
    auto holder = std::make_unique<TestClient>(env.certificatePath);
    ASSERT_TRUE(holder->open(capture.server.port()));
    // The holder occupies the id "dup" before the transport asks for it. Without this success the
    // refusal expected below would not come about.
    ASSERT_EQ(holder->handshake(QStringLiteral("dup")).value(QStringLiteral("status")).toString(), QStringLiteral("success"));

    std::atomic<int> ready{0}; // outlives the transport that counts into it
    ZvWebsocketClient transport(QStringLiteral("dup"));
    transport.setCertificatePath(env.certificatePath);
    transport.startThread();
    transport.setReadyCallback([&] { ++ready; });
    transport.setAutoReconnect(true, 300);
    transport.connectToServer(url(capture.server.port()));
    EXPECT_TRUE(log.waitFor(QStringLiteral("Server refused the handshake: \"already_connected\"")));
    EXPECT_EQ(ready.load(), 0);

    // Destroying the holder ends its connection and gives up the id. Nothing calls connectToServer
    // again, so the one ready call must come from the 300 ms retry.
    holder.reset();
    ASSERT_TRUE(waitUntil([&] { return ready.load() == 1; }, 10000));
    EXPECT_EQ(transport.writeMessages({command(7)}), 1);
    ASSERT_TRUE(waitUntil([&] { return capture.count() == 1; }, 10000));
    EXPECT_EQ(capture.take().first().value(QStringLiteral("clientId")).toString(), QStringLiteral("dup"));
}

namespace {

// A certificate of openssl's own making, for names the client does not connect by.
bool foreignCertificate(const QString &folder, const QString &name)
{
    // Creates a self-signed certificate valid for two days. "-nodes" leaves the key unencrypted,
    // so the server can load it without a passphrase. Its only names are "elsewhere" and
    // "elsewhere.example", neither of which matches 127.0.0.1.
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "rsa:2048", "-sha256", "-nodes", "-days", "2", "-subj", "/CN=elsewhere",
                   "-addext", "subjectAltName=DNS:elsewhere.example", "-keyout", folder + "/" + name + ".key", "-out",
                   folder + "/" + name + ".crt"});
    // If openssl cannot be started or takes longer than a minute, waitForFinished gives false and
    // the exit code is not looked at.
    return openssl.waitForFinished(60000) && openssl.exitCode() == 0;
}

} // namespace

// The server presents the foreign certificate in all three cases, and only what the client has
// pinned changes. The first case must connect although the name does not match, so the decision
// rests on the certificate itself.
TEST_F(CommandClientTest, OnlyThePinnedCertificateIsTrustedEvenUnderAnotherName)
{
    const QString folder = env.dir.path();
    ASSERT_TRUE(foreignCertificate(folder, QStringLiteral("foreign")));
    CaptureServer capture(folder + "/foreign.crt", folder + "/foreign.key");

    struct Case
    {
        const char *name;
        QString pinned;
        bool connects;
    };
    const QList<Case> cases = {
        {"pinned certificate, other host name", folder + "/foreign.crt", true},
        {"another certificate", env.certificatePath, false},
        {"no certificate", folder + "/missing.crt", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the transport and so destroyed after it, because the callback may still
        // count into it until the transport is gone.
        std::atomic<int> ready{0};
        // Each case has its own client id, so a registration left from the case before cannot lead
        // to an "already_connected" refusal.
        ZvWebsocketClient transport(QStringLiteral("pin-%1").arg(c.name));
        transport.setCertificatePath(c.pinned);
        transport.startThread();
        transport.setReadyCallback([&] { ++ready; });
        transport.connectToServer(url(capture.server.port()));
        // The accepted case returns as soon as the transport is ready. The refused ones use up
        // their full 1500 ms, since only elapsed time can show that nothing happened.
        EXPECT_EQ(waitUntil([&] { return ready.load() == 1; }, c.connects ? 10000 : 1500), c.connects);
    }
    EXPECT_TRUE(log.contains(QStringLiteral("TLS error, connection refused:")));
}

TEST_F(CommandClientTest, ACertificateSignedWithThePinnedOnesKeyIsRefused)
{
    // An older pinned certificate that is an authority, and a leaf signed with its key
    // for the address the client connects to.
    const QString folder = env.dir.path();
    ASSERT_TRUE(foreignCertificate(folder, QStringLiteral("pinned")));
    QProcess request, sign;
    request.start(QStringLiteral("openssl"),
                  {"req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                   "-keyout", folder + "/leaf.key", "-out", folder + "/leaf.csr"});
    ASSERT_TRUE(request.waitForFinished(60000) && request.exitCode() == 0);
    // "-copy_extensions copy" carries the address from the request into the leaf. Without it the
    // leaf would lack that name, and the test could pass for the wrong reason.
    sign.start(QStringLiteral("openssl"),
               {"x509", "-req", "-in", folder + "/leaf.csr", "-CA", folder + "/pinned.crt", "-CAkey", folder + "/pinned.key",
                "-CAcreateserial", "-days", "2", "-copy_extensions", "copy", "-out", folder + "/leaf.crt"});
    ASSERT_TRUE(sign.waitForFinished(60000) && sign.exitCode() == 0);
    CaptureServer capture(folder + "/leaf.crt", folder + "/leaf.key");

    std::atomic<int> ready{0};
    ZvWebsocketClient transport(QStringLiteral("pinning"));
    transport.setCertificatePath(folder + "/pinned.crt");
    transport.startThread();
    transport.setReadyCallback([&] { ++ready; });
    transport.connectToServer(url(capture.server.port()));
    // Waits for this particular reason and not just any TLS error: the leaf has a valid signature
    // and a fitting name, so only a comparison with the pinned certificate itself turns it away.
    EXPECT_TRUE(log.waitFor(QStringLiteral("the server's certificate is not the pinned one")));
    EXPECT_EQ(capture.registered(), 0);
    EXPECT_EQ(ready.load(), 0);
}

TEST_F(CommandClientTest, WithoutAServerTheTransportRetriesOnItsInterval)
{
    // Starting a server and stopping it again yields a port that was free a moment ago and on
    // which nobody listens now.
    CaptureServer probe(env.certificatePath, env.keyPath);
    const quint16 port = probe.server.port();
    probe.server.stop();
    ASSERT_TRUE(waitUntil([&] { return !probe.server.isRunning(); }, 10000));

    ZvWebsocketClient transport(QStringLiteral("retry"));
    transport.setCertificatePath(env.certificatePath);
    transport.startThread();
    transport.setAutoReconnect(true, 200);
    EXPECT_FALSE(transport.isConnected());
    transport.connectToServer(url(port));
    EXPECT_TRUE(waitUntil([&] { return log.count(QStringLiteral("Attempting to reconnect...")) >= 3; }, 10000));
    // Three or more attempts, but one announcement: the message marks the start of retrying and is
    // not repeated for each try.
    EXPECT_EQ(log.count(QStringLiteral("Will attempt to reconnect in 200 ms")), 1);
    EXPECT_FALSE(transport.isSessionReady());
    // Without a session the write reports 0 messages written, which tells the caller that the
    // command is still its own to keep.
    EXPECT_EQ(transport.writeMessages({command(1)}), 0);
}
