#pragma once

#include "sidechannelrelay.h"

#include <QHostAddress>
#include <QMap>
#include <QObject>
#include <QString>

class QTcpSocket;

// The progress relay (TCP 34567): the program's own progress client sends a progress
// frame every 100 ms and the remote controllers connected here receive it. Peers are
// known by a short key. Lives on the GUI thread.
class ProgressServer : public QObject
{
    Q_OBJECT

public:
    static constexpr quint16 kPort = 34567;

    static ProgressServer *getInstance();
    ~ProgressServer() override;

    // True when listening (already, or now).
    bool start(quint16 port);
    void stop();
    bool isListening() const { return m_relay.isListening(); }
    quint16 port() const { return m_relay.port(); }
    int clientCount() const { return m_keys.size(); }
    SideChannelRelay &relay() { return m_relay; }

    // The first 8 hex digits of the MD5 of "address:port:now-in-ms".
    static QString clientKey(const QHostAddress &address, quint16 port);

signals:
    void clientConnected(const QString &key);
    void clientDisconnected(const QString &key);
    void errorOccurred(const QString &message);
    void logMessage(const QString &message);

private:
    ProgressServer();

    SideChannelRelay m_relay;
    QMap<QTcpSocket *, QString> m_keys;
    bool m_stopping = false;
};
