#pragma once

#include "support/testenvironment.h"

#include "net/zvcommandmodel.h"

#include <QAbstractSocket>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QWebSocket>
#include <QWebSocketProtocol>

#include <functional>
#include <memory>

class QProcess;
class QTcpServer;


namespace nettest {

// Credentials every test server uses.
inline const wchar_t *kUser = L"admin";
inline const wchar_t *kPassword = L"Pa55-wörd";
inline const wchar_t *kLockUser = L"user";
inline const wchar_t *kLockPassword = L"lock-42";
inline const char *kOwnId = "velamor-local";

QString sha1Hex(const QString &text);

// Spins the event loop until the predicate holds or the time is up.
bool waitUntil(const std::function<bool()> &predicate, int timeoutMs);

// Runs a tool of the tests' and gives its standard output.
QString runTool(const QString &program, const QStringList &arguments, int timeoutMs, int *exitCode = nullptr);

// The "name value" pairs of a tool's output line.
QMap<QString, QString> namedValues(const QString &output);

// Keeps every Qt message of the process (any thread) for inspection.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    bool contains(const QString &text) const;
    int count(const QString &text) const;
    bool waitFor(const QString &text, int timeoutMs = 10000) const;
    QStringList lines() const;
};

// A data root, credentials and a fresh certificate for one test process.
class NetEnvironment
{
public:
    NetEnvironment();
    QString certificatePath;
    QString keyPath;
    testenv::TempDir dir;
};

// Starts the process's command server on an ephemeral loopback port.
quint16 startCommandServer(const NetEnvironment &env, std::unique_ptr<ZvCommandModel> model = nullptr);

// The command server program in a process of its own, with the test credentials, on a
// port the system picks. Its log (standard error) is kept.
class ServerProcess
{
public:
    explicit ServerProcess(const NetEnvironment &env, QStringList extraArguments = {});
    ~ServerProcess();
    static QString programPath();
    // Starts it and waits until it listens.
    bool start();
    void kill();
    qint64 pid() const;
    // Resident and peak resident memory, in MiB.
    double residentMiB() const;
    double peakResidentMiB() const;
    // The peak starts again from the resident memory now.
    bool resetPeakResident() const;
    // With --heap-peak: the bytes its allocator has handed out now, and their highest
    // value since the last call, in MiB; false when it does not answer.
    bool heapMiB(double &now, double &peak);
    // Everything it logged so far.
    QString log();
    bool waitForLog(const QString &text, int timeoutMs = 20000);
    quint16 port = 0;
    quint16 progressPort = 0; // with --progress-relay or --side-channels
    quint16 feedbackPort = 0; // with --side-channels
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();

private:
    const NetEnvironment &m_env;
    QStringList m_extraArguments;
    std::unique_ptr<QProcess> m_process;
    QByteArray m_log;
};

// A TCP relay on the test's thread in front of a server that may come back on another
// port: clients keep one address. Connections pass only while it is open.
class TcpRelay : public QObject
{
public:
    explicit TcpRelay(quint16 upstream);
    quint16 port() const;
    quint16 upstream;
    bool open = true;

private:
    QTcpServer *m_listener;
};

// A raw outside client on the test's thread; everything it receives is kept in order.
class TestClient : public QObject
{
    Q_OBJECT
public:
    explicit TestClient(const QString &certificatePath, QObject *parent = nullptr);
    ~TestClient() override;

    bool open(quint16 port, int timeoutMs = 10000);
    QJsonObject handshake(const QString &clientId, const QString &token = QString());
    // Handshake and login with the test credentials; true once "LoginResult" "0" came.
    bool connectAndLogin(quint16 port, const QString &clientId, const QString &token = QString());

    void sendText(const QString &text);
    void sendBinary(const QByteArray &bytes);
    void sendJson(const QJsonObject &message);
    // A command stamped with this client's id.
    void send(const QString &method, const QJsonObject &params);

    // The first kept message with that method (removed from the kept list).
    QJsonObject next(const QString &method, int timeoutMs = 10000);
    // Everything kept before the first message matching the predicate; that message is
    // consumed. Empty and *found false when it did not come.
    QList<QJsonObject> until(const std::function<bool(const QJsonObject &)> &match, bool *found, int timeoutMs = 10000);
    bool waitClosed(int timeoutMs = 10000);

    QString clientId;
    QList<QJsonObject> received;
    bool closed = false;
    QWebSocketProtocol::CloseCode closeCode = QWebSocketProtocol::CloseCodeNormal;
    QString closeReason;
    QWebSocket *socket() const { return m_socket; }

private:
    QWebSocket *m_socket;
    bool m_connected = false;
};

// A model that stands in for the project: one known zone, one program, one library.
class FakeModel : public ZvCommandModel
{
public:
    bool projectOpen = true;
    int lockScreenShown = 0;
    QStringList picturesSent;
    QList<ReceiveFileEntry> received;
    quint16 receivedPort = 0;
    bool throwOnProgramZones = false;

    bool hasOpenProject() const override { return projectOpen; }
    void showLockScreen() override { ++lockScreenShown; }
    QJsonObject projectDataMessage() override;
    QJsonArray programZones(const QString &programGuid) override;
    bool applyZoneAction(const QJsonObject &params) override;
    std::optional<QJsonObject> applyZoneBaseAttrPad(const QJsonObject &params) override;
    std::map<QString, QStringList> deleteLibraryItems(const QList<QPair<QString, QStringList>> &requests) override;
    void sendProgramPicture(const QString &programGuid, const QString &programName) override;
    QJsonObject announcedElementsNotify(const QString &targetId, const QStringList &ids) override;
    void receiveAnnouncedFiles(const QHostAddress &peer, quint16 port, const QString &targetId,
                               const QList<ReceiveFileEntry> &entries) override;
};

} // namespace nettest
