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
    PeerClient();
    ~PeerClient() override;

    // Connects to the running command server and logs in; false when that failed.
    bool connectAndLogin(const QString &clientId = QStringLiteral("peer-controller"));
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
