/*
 * Drives a command server from outside over a TLS web socket, as a second controller would.
 * Incoming messages are parsed and queued in arrival order, and waiting for one takes messages off
 * the front of that queue. Connecting goes through a fixed sequence: the socket opens, the
 * handshake is answered, then the login is answered. The client id chosen at that point goes out
 * with each later message, so connectAndLogin has to come before send.
 */
#include "peerclient.h"

#include "shelltestsupport.h"

#include "net/zvcommandserver.h"
#include "net/zvservercertificate.h"
#include "zvrender/foundation/settingsstore.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QWebSocket>

namespace shelltest {

namespace {

// Login sends user and password as SHA-1 hex digests, not as plain text.
QString digest(const std::wstring &text)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(QString::fromStdWString(text).toUtf8(), QCryptographicHash::Sha1).toHex());
}

} // namespace

PeerClient::PeerClient() : PeerClient(ZvServerCertificate::certificatePath()) {}

// The given certificate replaces the default authorities and verification is on, so a server with
// an unrelated certificate is refused. The socket is a child of this object, which frees it.
PeerClient::PeerClient(const QString &certificatePath)
    : m_socket(new QWebSocket(QString(), QWebSocketProtocol::Version13, this))
{
    QFile file(certificatePath);
    file.open(QIODevice::ReadOnly);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates({QSslCertificate(&file, QSsl::Pem)});
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    m_socket->setSslConfiguration(tls);
    connect(m_socket, &QWebSocket::connected, this, [this] { m_connected = true; });
    connect(m_socket, &QWebSocket::textMessageReceived, this,
            [this](const QString &text) { received << QJsonDocument::fromJson(text.toUtf8()).object(); });
}

// Drops the connection at once, without waiting for a closing handshake.
PeerClient::~PeerClient()
{
    m_socket->abort();
}

bool PeerClient::connectAndLogin(const QString &id, quint16 port)
{
    clientId = id;
    // Port 0 means the port on which this process's own server is listening at the moment.
    if (port == 0) port = ZvCommandServer::instance()->listeningPort();
    m_socket->open(QUrl(QStringLiteral("wss://127.0.0.1:%1").arg(port)));
    if (!waitFor([this] { return m_connected; })) return false;
    m_socket->sendTextMessage(QString::fromUtf8(
        QJsonDocument(QJsonObject{{"clientId", clientId}, {"method", "handshake"}}).toJson(QJsonDocument::Compact)));
    bool found = false;
    QJsonObject reply;
    // Each message looked at is copied to reply, so after a match it holds the matching one and
    // its status can be read.
    until([&](const QJsonObject &m) {
        reply = m;
        return m.value("type").toString() == "handshake_response";
    }, &found);
    if (!found || reply.value("status").toString() != "success") return false;
    std::wstring user, password;
    settingsInstance().loginCredentials(user, password);
    send("Login", QJsonObject{{"user", digest(user)}, {"password", digest(password)}, {"version", "4"}});
    // Several LoginResult messages may come. With "-3" followed by "0" the first pass goes round
    // again and the second returns true; "-1" or a timeout ends in false.
    for (;;) {
        QJsonObject result;
        until([&](const QJsonObject &m) {
            result = m;
            return m.value("method").toString() == "LoginResult";
        }, &found);
        if (!found) return false;
        const QString code = result.value("params").toObject().value("result").toString();
        if (code == "0") return true;
        if (code == "-1") return false; // "-3" (no project open) comes before the "0"
    }
}

void PeerClient::send(const QString &method, const QJsonObject &params)
{
    const QJsonObject message{{"clientId", clientId}, {"method", method}, {"params", params}};
    m_socket->sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
    m_socket->flush();
}

// Takes messages off the queue until one matches. With A, B and C queued and a match on B, it
// returns A and leaves C for the next call. On a timeout the queue has been emptied, and what it
// held is found only in the returned list.
QList<QJsonObject> PeerClient::until(const std::function<bool(const QJsonObject &)> &match, bool *found,
                                     int timeoutMs)
{
    QList<QJsonObject> before;
    *found = false;
    waitFor([&] {
        while (!received.isEmpty()) {
            const QJsonObject next = received.takeFirst();
            if (match(next)) {
                *found = true;
                return true;
            }
            before << next;
        }
        return false;
    }, timeoutMs);
    return before;
}

// A missing key reads as an empty string, so a message without params or action does not match a
// non-empty action.
bool PeerClient::isAction(const QJsonObject &message, const QString &method, const QString &action)
{
    return message.value("method").toString() == method
           && message.value("params").toObject().value("action").toString() == action;
}

} // namespace shelltest
