#pragma once

#include "sidechannelrelay.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <atomic>

// The picture feedback relay (TCP 12345): the program's own feedback client and the
// remote controllers connect; every feedback frame one of them sends goes to all the
// others. The client count tells the feedback client whether anybody but itself listens.
// Lives on the GUI thread; clientCount() may be read from any thread.
class ZvPictureFeedbackServer : public QObject
{
    Q_OBJECT

public:
    static constexpr quint16 kPort = 12345;

    static ZvPictureFeedbackServer *getInstance();
    ~ZvPictureFeedbackServer() override;

    void start(quint16 port);
    void stop();
    bool isListening() const { return m_relay.isListening(); }
    quint16 port() const { return m_relay.port(); }
    int clientCount() const { return m_clientCount; }
    // Who may connect, and the relay's limits (tests narrow them).
    SideChannelRelay &relay() { return m_relay; }

signals:
    void started();
    void stopped();
    void errorOccurred(const QString &message);
    void clientConnected(const QString &peer);
    void clientDisconnected(const QString &peer);
    void dataReceived(const QString &peer, const QByteArray &data);
    void dataForwarded(const QString &fromPeer, const QString &toPeer, const QByteArray &data);

private:
    ZvPictureFeedbackServer();

    SideChannelRelay m_relay;
    std::atomic<int> m_clientCount{0};
};
