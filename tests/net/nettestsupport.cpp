/*
 * Gives the network tests a command server, clients to talk to it and ways to watch both. A
 * NetEnvironment comes first: it sets the credentials and writes the certificate and key that
 * startCommandServer, for the server inside this process, and ServerProcess, for the separate
 * program, take from it. TestClient then connects over a secure web socket, directly or through a
 * TcpRelay that can refuse connections, and collects the replies in one list. Nearly all waiting
 * goes through waitUntil, which runs the calling thread's events, so sockets, timers and servers
 * living there keep working while a test waits.
 */
#include "nettestsupport.h"

#include "net/outsidelog.h"

#include "net/zvcommandclient.h"
#include "net/zvcommandenvelope.h"
#include "net/zvcommandserver.h"
#include "net/zvservercertificate.h"

#include "zvrender/foundation/settingsstore.h"
#include "zvrender/foundation/statictables.h"
#include "zvrender/foundation/workspacefolders.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QWebSocket>

#include <gtest/gtest.h>

#include <cstdio>
#include <mutex>

namespace nettest {

// Hashes the UTF-8 bytes and gives 40 lower-case hex digits, the form in which connectAndLogin
// sends the user and the password.
QString sha1Hex(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex());
}

namespace {

// The process's command server and client are made once; each test starts them anew,
// with its own certificate and port, so that tests pass in one process in any order.
class SingletonReset : public ::testing::EmptyTestEventListener
{
    // Both ends are shut down before the certificate paths are emptied, and the events they leave
    // in the queue are run last, so that none of them reaches the next test.
    void OnTestEnd(const ::testing::TestInfo &) override
    {
        ZvCommandServer::instance()->shutdown();
        ZvCommandClient::instance()->shutdown();
        ZvServerCertificate::configure(QString(), QString());
        QCoreApplication::processEvents();
    }
};

// The constant exists for its initializer, which adds the listener before main() runs, so no test
// program has to do it. GoogleTest owns the listener from then on and deletes it.
const bool singletonResetInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new SingletonReset);
    return true;
}();

} // namespace

// The predicate is tried before the clock is read, so a condition that already holds succeeds even
// with a timeout of 0. It may run many times and should have no effect while it is false. The
// short sleep keeps the loop from taking a whole processor.
bool waitUntil(const std::function<bool()> &predicate, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!predicate()) {
        if (timer.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::usleep(200);
    }
    return true;
}

// Blocks without running this thread's events, so a tool that needs an answer from a server living
// in this thread would wait until the timeout. Only standard output is returned; errors go
// straight to the test's own error stream.
QString runTool(const QString &program, const QStringList &arguments, int timeoutMs, int *exitCode)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        // The second wait lets the killed process really end before the QProcess is destroyed.
        // What it had written until then is still returned.
        process.kill();
        process.waitForFinished();
    }
    if (exitCode) *exitCode = process.exitCode();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Reads names and values in turn, parted by single spaces: "sent 5 lost 0 end" gives sent=5 and
// lost=0, and the last word without a partner is dropped. A name that comes twice keeps its later
// value.
QMap<QString, QString> namedValues(const QString &output)
{
    QMap<QString, QString> values;
    const QStringList words = output.trimmed().split(QLatin1Char(' '));
    for (int i = 0; i + 1 < words.size(); i += 2) values.insert(words[i], words[i + 1]);
    return values;
}

// ---- LogCapture ----

namespace {

// Guards logLines, because Qt calls the message handler in whichever thread writes the message.
std::mutex logMutex;
QStringList logLines;
QtMessageHandler previousHandler = nullptr;

// Every message is kept, but only warnings and worse are printed as well. The lock covers just the
// append, so printing does not hold up other threads.
void captureMessage(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    {
        std::lock_guard<std::mutex> lock(logMutex);
        logLines << text;
    }
    if (type != QtDebugMsg && type != QtInfoMsg) std::fprintf(stderr, "%s\n", qPrintable(text));
}

} // namespace

// Use one at a time: the lines and the saved handler are shared by the whole process, so a second
// capture would clear the first one's lines and overwrite the handler to be restored.
LogCapture::LogCapture()
{
    // Lines a test expects must not count as repeats of an earlier test's.
    OutsideLog::reset();
    std::lock_guard<std::mutex> lock(logMutex);
    logLines.clear();
    previousHandler = qInstallMessageHandler(captureMessage);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(previousHandler);
}

bool LogCapture::contains(const QString &text) const
{
    return count(text) > 0;
}

// Counts lines, not occurrences: a line that holds the text twice adds 1. The comparison heeds
// upper and lower case.
int LogCapture::count(const QString &text) const
{
    std::lock_guard<std::mutex> lock(logMutex);
    int n = 0;
    for (const QString &line : logLines)
        if (line.contains(text)) ++n;
    return n;
}

bool LogCapture::waitFor(const QString &text, int timeoutMs) const
{
    return waitUntil([&] { return contains(text); }, timeoutMs);
}

QStringList LogCapture::lines() const
{
    // The list is copied under the lock, so the caller can walk through it while other threads go
    // on logging.
    std::lock_guard<std::mutex> lock(logMutex);
    return logLines;
}

// ---- environment and server ----

NetEnvironment::NetEnvironment()
{
    // Both folders lie under this environment's own directory, so tests do not share their
    // workspace files.
    InitWorkspaceFolders(dir.widePath(QStringLiteral("bin/")), dir.widePath(QStringLiteral("data/")));
    localClientId = QString::fromLatin1(kOwnId);
    settingsInstance().setLoginUser(kUser);
    settingsInstance().setLoginPass(kPassword);
    settingsInstance().setLockCredentials(kLockUser, kLockPassword);
    certificatePath = dir.filePath(QStringLiteral("tls/server.crt"));
    keyPath = dir.filePath(QStringLiteral("tls/server.key"));
    QString error;
    // A constructor cannot use the ASSERT macros, which return from the function. The failure is
    // recorded and the test goes on, to fail again where the certificate is needed.
    if (!ZvServerCertificate::generate(certificatePath, keyPath, &error))
        ADD_FAILURE() << "certificate: " << error.toStdString();
    ZvServerCertificate::configure(certificatePath, keyPath);
}

// Returns the port, or 0 if the server is not running within 10 seconds, so callers should check
// for 0. A null model leaves the server's present one in place.
quint16 startCommandServer(const NetEnvironment &env, std::unique_ptr<ZvCommandModel> model)
{
    ZvCommandServer *server = ZvCommandServer::instance();
    if (model) server->parseServer().setModel(std::move(model));
    server->setTlsFiles(env.certificatePath, env.keyPath);
    server->setListenAddress(QHostAddress::LocalHost);
    // The files and the address are set before this call starts the server. Port 0 lets the system
    // choose a free one, which is why the real number is read only once the server runs.
    server->init(0);
    if (!waitUntil([server] { return server->isRunning(); }, 10000)) return 0;
    return server->listeningPort();
}

// ---- ServerProcess ----

ServerProcess::ServerProcess(const NetEnvironment &env, QStringList extraArguments)
    : m_env(env), m_extraArguments(std::move(extraArguments))
{
}

ServerProcess::~ServerProcess()
{
    kill();
}

QString ServerProcess::programPath()
{
    // Another build of the program (an older one, to see a test fail) may stand in.
    const QString other = qEnvironmentVariable("VELAMOR_TEST_COMMAND_SERVER");
    return other.isEmpty() ? QStringLiteral(VELAMOR_COMMAND_SERVER_PROGRAM) : other;
}

// Can be called again to restart the server: the old process is ended first and the log starts
// empty, but the data root stays the same, so the new process finds what the old one stored.
bool ServerProcess::start()
{
    kill();
    m_log.clear();
    m_process = std::make_unique<QProcess>();
    m_process->setProcessEnvironment(environment);
    m_process->start(programPath(),
                     QStringList{"--cert", m_env.certificatePath, "--key", m_env.keyPath, "--data-root",
                                 m_env.dir.filePath(QStringLiteral("server-data")), "--port", "0", "--user",
                                 QString::fromWCharArray(kUser), "--password", QString::fromWCharArray(kPassword),
                                 "--lock-user", QString::fromWCharArray(kLockUser), "--lock-password",
                                 QString::fromWCharArray(kLockPassword), "--project-open"} +
                         m_extraArguments);
    if (!m_process->waitForStarted(10000)) return false;
    // The element model writes its own lines to standard output too.
    QByteArray out;
    // Gives the number after the word, or 0 if the word is absent, its line is not finished or the
    // line does not have exactly two words. With "LISTENING 401" read so far it gives 0; once the
    // rest arrives as "LISTENING 40123" and a newline, it gives 40123.
    const auto valueAfter = [&out](const char *word) -> quint16 {
        const int at = out.indexOf(word);
        const int end = at >= 0 ? out.indexOf('\n', at) : -1;
        if (end < 0) return 0;
        const QList<QByteArray> words = out.mid(at, end - at).trimmed().split(' ');
        return words.size() == 2 ? quint16(words[1].toUInt()) : 0;
    };
    for (;;) {
        port = valueAfter("LISTENING ");
        if (port != 0) break;
        // The 20 seconds apply to each wait for output, not to the whole start. The wait also
        // fails when the process ends early.
        if (!m_process->waitForReadyRead(20000)) return false;
        out += m_process->readAllStandardOutput();
    }
    // Taken from the output read so far, with no further wait. The program has to print these two
    // lines no later than LISTENING; a port whose line is not there is 0.
    progressPort = valueAfter("PROGRESS ");
    feedbackPort = valueAfter("FEEDBACK ");
    return true;
}

// Does nothing without a process. The log gathered so far stays readable until the next start(),
// but error output that log() has not yet fetched goes with the process, so call log() first if
// the last lines matter.
void ServerProcess::kill()
{
    if (!m_process) return;
    m_process->kill();
    m_process->waitForFinished(5000);
    m_process.reset();
}

qint64 ServerProcess::pid() const
{
    // With 0 the memory readings below find no status file and give 0 too.
    return m_process ? m_process->processId() : 0;
}

namespace {

// The kernel gives these fields in kB: "VmRSS: 20480 kB" becomes 20. The colon in the prefix keeps
// a field whose name merely begins the same from matching. An unreadable file or a missing field
// gives 0.
double statusMiB(qint64 pid, const char *field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(prefix)) return line.mid(prefix.size()).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

} // namespace

double ServerProcess::residentMiB() const
{
    return statusMiB(pid(), "VmRSS");
}

double ServerProcess::peakResidentMiB() const
{
    return statusMiB(pid(), "VmHWM");
}

// Writing 5 makes the kernel set the peak back to the present resident size. Call it just before
// the step to be measured; peakResidentMiB then leaves out anything higher from earlier.
bool ServerProcess::resetPeakResident() const
{
    QFile refs(QStringLiteral("/proc/%1/clear_refs").arg(pid()));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

// Asks over standard input and reads the answer from standard error. The second and fourth words
// are bytes: "HEAP 3145728 x 5242880" gives 3 and 5. On failure now and peak are left as they
// were.
bool ServerProcess::heapMiB(double &now, double &peak)
{
    if (!m_process) return false;
    // Earlier answers stay in the log, so their number is taken before asking; only a higher count
    // shows that this request was answered.
    const int answered = log().count(QStringLiteral("HEAP "));
    m_process->write("heap\n");
    if (!waitUntil([&] { return log().count(QStringLiteral("HEAP ")) > answered; }, 20000)) return false;
    const QString text = log();
    const int at = text.lastIndexOf(QStringLiteral("HEAP "));
    const QStringList words = text.mid(at, text.indexOf(QLatin1Char('\n'), at) - at).split(QLatin1Char(' '));
    if (words.size() != 4) return false;
    now = words[1].toDouble() / (1 << 20);
    peak = words[3].toDouble() / (1 << 20);
    return true;
}

QString ServerProcess::log()
{
    // Reading takes the bytes out of the process, so they are gathered in m_log. Decoding the
    // whole of it each time keeps a character that was split between two reads intact.
    if (m_process) m_log += m_process->readAllStandardError();
    return QString::fromUtf8(m_log);
}

// Looks at everything since start(), so a text logged before the call satisfies it at once.
bool ServerProcess::waitForLog(const QString &text, int timeoutMs)
{
    return waitUntil([&] { return log().contains(text); }, timeoutMs);
}

// ---- TcpRelay ----

TcpRelay::TcpRelay(quint16 upstreamPort) : upstream(upstreamPort), m_listener(new QTcpServer(this))
{
    m_listener->listen(QHostAddress::LocalHost, 0);
    connect(m_listener, &QTcpServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, so all of them are taken.
        while (QTcpSocket *in = m_listener->nextPendingConnection()) {
            connect(in, &QTcpSocket::disconnected, in, &QObject::deleteLater);
            // Checked only when a connection arrives: clearing open refuses new clients but leaves
            // those already relayed alone. The server is never contacted for a refused one.
            if (!open) {
                in->abort();
                continue;
            }
            // Owned by the incoming socket, which deletes itself on disconnecting, so the pair
            // goes together. Each lambda is tied to the socket it writes to or closes and is
            // dropped when that one is deleted.
            auto *out = new QTcpSocket(in);
            out->connectToHost(QHostAddress::LocalHost, upstream);
            connect(in, &QTcpSocket::readyRead, out, [in, out] { out->write(in->readAll()); });
            connect(out, &QTcpSocket::readyRead, in, [in, out] { in->write(out->readAll()); });
            connect(out, &QTcpSocket::disconnected, in, [in] { in->disconnectFromHost(); });
            // A server that cannot be reached gives an error without ever having connected, so
            // disconnected alone would leave the client hanging.
            connect(out, &QAbstractSocket::errorOccurred, in,
                    [in] { in->disconnectFromHost(); });
        }
    });
}

quint16 TcpRelay::port() const
{
    return m_listener->serverPort();
}

// ---- TestClient ----

TestClient::TestClient(const QString &certificatePath, QObject *parent)
    : QObject(parent), m_socket(new QWebSocket(QString(), QWebSocketProtocol::Version13, this))
{
    QFile file(certificatePath);
    file.open(QIODevice::ReadOnly);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // Replaces the system's list of authorities with the test certificate, so the client accepts
    // the server that holds it and fails the handshake with one that uses another.
    tls.setCaCertificates({QSslCertificate(&file, QSsl::Pem)});
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    m_socket->setSslConfiguration(tls);
    // 256 MiB, or 268435456 bytes, for a single message.
    m_socket->setMaxAllowedIncomingMessageSize(256ull * 1024 * 1024);
    // open() does not set m_connected or closed back, so take a new client for each connection.
    connect(m_socket, &QWebSocket::connected, this, [this] { m_connected = true; });
    connect(m_socket, &QWebSocket::disconnected, this, [this] {
        closed = true;
        closeCode = m_socket->closeCode();
        closeReason = m_socket->closeReason();
    });
    // Text that is not a JSON object is stored as an empty object, so it still takes a place in
    // the list.
    connect(m_socket, &QWebSocket::textMessageReceived, this,
            [this](const QString &text) { received << QJsonDocument::fromJson(text.toUtf8()).object(); });
}

TestClient::~TestClient()
{
    m_socket->abort();
}

bool TestClient::open(quint16 port, int timeoutMs)
{
    m_socket->open(QUrl(QStringLiteral("wss://127.0.0.1:%1").arg(port)));
    // A refused connection ends the wait early through closed; the second test tells that case
    // from success.
    return waitUntil([this] { return m_connected || closed; }, timeoutMs) && m_connected;
}

QJsonObject TestClient::handshake(const QString &id, const QString &token)
{
    // Kept before sending, because send() puts this id into every later message.
    clientId = id;
    QJsonObject message{{QStringLiteral("clientId"), id}, {QStringLiteral("method"), QStringLiteral("handshake")}};
    if (!token.isEmpty()) message.insert(QStringLiteral("handshake"), QJsonObject{{QStringLiteral("token"), token}});
    sendJson(message);
    bool found = false;
    QJsonObject reply;
    // Messages that came before the reply are dropped from received along with it. If the time
    // runs out or the connection closes, the returned object is empty.
    until([&](const QJsonObject &m) {
        if (m.value(QStringLiteral("type")).toString() != QLatin1String("handshake_response")) return false;
        reply = m;
        return true;
    }, &found);
    return reply;
}

bool TestClient::connectAndLogin(quint16 port, const QString &id, const QString &token)
{
    if (!open(port)) return false;
    if (handshake(id, token).value(QStringLiteral("status")).toString() != QLatin1String("success")) return false;
    send(QStringLiteral("Login"),
         QJsonObject{{QStringLiteral("user"), sha1Hex(QString::fromWCharArray(kUser))},
                     {QStringLiteral("password"), sha1Hex(QString::fromWCharArray(kPassword))}});
    // "0" means logged in and "-1" refused. Any other code is not final, so the next result is
    // awaited, each with the full timeout of next(). An empty object means that none came.
    for (;;) {
        const QJsonObject result = next(QStringLiteral("LoginResult"));
        if (result.isEmpty()) return false;
        const QString code = result.value(QStringLiteral("params")).toObject().value(QStringLiteral("result")).toString();
        if (code == QLatin1String("0")) return true;
        if (code == QLatin1String("-1")) return false;
    }
}

void TestClient::sendText(const QString &text)
{
    m_socket->sendTextMessage(text);
    // Hands the data to the system at once, so it leaves even if the test does not run its events
    // next.
    m_socket->flush();
}

void TestClient::sendBinary(const QByteArray &bytes)
{
    m_socket->sendBinaryMessage(bytes);
    m_socket->flush();
}

void TestClient::sendJson(const QJsonObject &message)
{
    sendText(compactJsonText(message));
}

void TestClient::send(const QString &method, const QJsonObject &params)
{
    sendJson(QJsonObject{{QStringLiteral("clientId"), clientId},
                         {QStringLiteral("method"), method},
                         {QStringLiteral("params"), params}});
}

// Takes the oldest message with this method and leaves the others in received for later calls.
// Unlike until(), it does not stop early when the connection closes, and it returns an empty
// object when the time runs out.
QJsonObject TestClient::next(const QString &method, int timeoutMs)
{
    QJsonObject found;
    waitUntil([&] {
        for (int i = 0; i < received.size(); ++i) {
            if (received.at(i).value(QStringLiteral("method")).toString() == method) {
                found = received.takeAt(i);
                return true;
            }
        }
        return false;
    }, timeoutMs);
    return found;
}

// Returns the messages before the first match and removes them and the match: from a, b, m, c with
// a match on m it returns a, b and leaves c. Without a match received stays as it was, the result
// is empty and *found is false. match sees the same messages again in each round, so it should
// store something only when it returns true. found must not be null.
QList<QJsonObject> TestClient::until(const std::function<bool(const QJsonObject &)> &match, bool *found, int timeoutMs)
{
    QList<QJsonObject> before;
    bool matched = false;
    // A closed connection brings nothing more: no use waiting.
    waitUntil([&] {
        for (int i = 0; i < received.size(); ++i) {
            if (match(received.at(i))) {
                before = received.mid(0, i);
                received = received.mid(i + 1);
                matched = true;
                return true;
            }
        }
        // Checked after the list, so a message that arrived just before the closing is still
        // found.
        return closed;
    }, timeoutMs);
    *found = matched;
    return before;
}

bool TestClient::waitClosed(int timeoutMs)
{
    return waitUntil([this] { return closed; }, timeoutMs);
}

// ---- FakeModel ----

QJsonObject FakeModel::projectDataMessage()
{
    return makeNotice(QStringLiteral("projectData"),
                      QJsonObject{{QStringLiteral("project"), QStringLiteral("<project/>")},
                                  {QStringLiteral("output"), QStringLiteral("0")},
                                  {QStringLiteral("thumbnails"), QString()}});
}

QJsonArray FakeModel::programZones(const QString &programGuid)
{
    // Lets a test see how the server copes with a model that throws. Otherwise one program is
    // known, with one zone; another id gives an empty list.
    if (throwOnProgramZones) throw std::runtime_error("program list broken");
    if (programGuid != QLatin1String("program-1")) return QJsonArray();
    return QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("zone-1")},
                                  {QStringLiteral("sourceid"), QStringLiteral("element-1")}}};
}

bool FakeModel::applyZoneAction(const QJsonObject &params)
{
    return params.value(QStringLiteral("id")).toString() == QLatin1String("zone-1");
}

std::optional<QJsonObject> FakeModel::applyZoneBaseAttrPad(const QJsonObject &params)
{
    // Only the one known zone is accepted. Its type and angle are echoed from the request, while
    // the rect is fixed: the corners of a 10 by 10 square, as strings.
    if (params.value(QStringLiteral("id")).toString() != QLatin1String("zone-1")) return std::nullopt;
    return QJsonObject{{QStringLiteral("id"), QStringLiteral("zone-1")},
                       {QStringLiteral("type"), params.value(QStringLiteral("type"))},
                       {QStringLiteral("angle"), params.value(QStringLiteral("angle"))},
                       {QStringLiteral("rect"), QJsonArray{"0", "0", "10", "0", "10", "10", "0", "10"}}};
}

std::map<QString, QStringList> FakeModel::deleteLibraryItems(const QList<QPair<QString, QStringList>> &requests)
{
    // "in-use" elements stay.
    std::map<QString, QStringList> removed;
    // The bare removed[request.first] creates an empty entry, so a group whose items are all in
    // use is still reported: "a" and "in-use" give just "a", and "in-use" alone gives an empty
    // list. A request with no ids leaves no entry.
    for (const auto &request : requests)
        for (const QString &guid : request.second)
            if (guid != QLatin1String("in-use")) removed[request.first] << guid;
            else removed[request.first];
    return removed;
}

void FakeModel::sendProgramPicture(const QString &programGuid, const QString &programName)
{
    // Only notes the call, as "guid|name", for the test to compare.
    picturesSent << programGuid + QLatin1Char('|') + programName;
}

QJsonObject FakeModel::announcedElementsNotify(const QString &targetId, const QStringList &ids)
{
    QJsonArray elements;
    for (const QString &id : ids) elements.append(QJsonObject{{QStringLiteral("id"), id}});
    return makeNotice(QStringLiteral("addelementnotify"),
                      QJsonObject{{QStringLiteral("targetid"), targetId}, {QStringLiteral("elements"), elements}});
}

// Transfers nothing: it keeps the port and the entries of the latest call, replacing those of an
// earlier one, and ignores the address and the text argument.
void FakeModel::receiveAnnouncedFiles(const QHostAddress &, quint16 port, const QString &,
                                      const QList<ReceiveFileEntry> &entries)
{
    receivedPort = port;
    received = entries;
}

} // namespace nettest
