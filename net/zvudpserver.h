#pragma once

#include "zvrender/foundation/workerthread.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>

#include <atomic>

class QUdpSocket;

// The discovery beacon: every 32 ms a discovery packet (host name, installation id,
// command-channel port) goes out as one UDP datagram from the bound port to the same
// port. By default only this computer hears it, once a cycle: it goes to the loopback
// broadcast address, for listeners bound to every address, and while a socket is bound
// to 127.0.0.1 at the port (which a broadcast does not reach) to 127.0.0.1 as well; with
// LAN discovery on it goes to the broadcast address of every IPv4 network the computer
// is attached to.
//
// Threads: the socket and every slot belong to the GUI thread; the sending loop runs on
// a worker thread of its own and hands each datagram to the GUI thread, which sends it.
// stop() ends the loop before the socket closes. Lock order: the worker's state mutex
// only.
class ZvUdpServer : public QObject
{
    Q_OBJECT

public:
    static constexpr quint16 kBeaconPort = 8888;
    static constexpr quint16 kCommandPort = 9999;
    static constexpr int kPeriodMs = 32;
    // How often the loop looks again for a listener bound to 127.0.0.1 (without LAN
    // discovery).
    static constexpr int kLoopbackLookMs = 1000;

    static ZvUdpServer *getInstance();
    ~ZvUdpServer() override;

    // Off by default: then the beacon stays on this computer. Read at each start.
    void setLanDiscovery(bool on);
    bool lanDiscovery() const { return m_lanDiscovery; }

    // Stops a running beacon first; then binds (shared) to the port, 0 for any free one.
    bool start(quint16 port);
    void stop();
    bool isRunning() const { return m_running; }
    quint16 port() const { return m_port; }

    // Where each cycle sends to: the loopback broadcast address, and 127.0.0.1 while a
    // socket is bound there at the port, or with LAN discovery the IPv4 broadcast
    // addresses of the interfaces that are up now.
    static QList<QHostAddress> destinations(bool lanDiscovery, quint16 port);

signals:
    void started();
    void stopped();
    void errorOccurred(const QString &message);
    void dataReceived(const QByteArray &datagram, const QHostAddress &sender, quint16 senderPort);

public slots:
    void readPendingDatagrams();

private:
    ZvUdpServer();
    void beaconLoop(WorkerState &state);
    void sendDatagram(const QByteArray &packet, const QHostAddress &to, quint64 run);

    QUdpSocket *m_socket = nullptr;
    std::atomic<quint16> m_port{0};
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_lanDiscovery{false};
    // Datagrams handed over by an earlier run are not sent by a later one.
    std::atomic<quint64> m_run{0};
    const QString m_hostName;
    WorkerThread<> m_loop{"ZvUdpServer beacon"};
};
