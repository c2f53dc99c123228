#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QWebSocket;

namespace shelltest {

// A controller beside the main window: an outside client of the window's command
// server (loopback, its certificate pinned), logged in with the stored credentials.
// Everything it receives is kept in order.
class PeerClient : public QObject
{
public:
    // A client of this process's command server.
    PeerClient();
    // A client of another program's server, which pins that certificate.
    explicit PeerClient(const QString &certificatePath);
    ~PeerClient() override;

    // Connects to the running command server (this process's unless a port is given) and
    // logs in; false when that failed.
    bool connectAndLogin(const QString &clientId = QStringLiteral("peer-controller"), quint16 port = 0);
    void send(const QString &method, const QJsonObject &params);
    // Waits for the first kept message that matches and returns the ones before it
    // (that one is consumed); found says whether it came.
    QList<QJsonObject> until(const std::function<bool(const QJsonObject &)> &match, bool *found,
                             int timeoutMs = 30000);
    // The kept messages with that method and "params"."action".
    static bool isAction(const QJsonObject &message, const QString &method, const QString &action);

    QString clientId;
    QList<QJsonObject> received;

private:
    QWebSocket *m_socket;
    bool m_connected = false;
};

} // namespace shelltest
