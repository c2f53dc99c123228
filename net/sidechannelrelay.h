#pragma once

#include "sidechannelaccess.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <deque>
#include <functional>

class QTcpServer;
class QTcpSocket;

// The relay under the picture feedback and progress servers: it accepts the peers that
// SideChannelAccess admits and forwards every whole frame one peer sends to all the
// others. A frame is forwarded only when its fields agree with its length; a length
// below the header or above the limit, a frame that does not check out, or half a frame
// left waiting too long drops the peer. A peer that does not read gets no new frames
// while too much waits for it, and at the peer limit the oldest peer that never sent
// anything makes room for a newcomer (never the program's own client).
//
// Memory: a peer's socket reads no more than the longest frame ahead, and what all peers
// hold together (unread input and unwritten output) stays within maxHeldBytes: past it
// the peer holding the most input is dropped, and a frame goes to a peer only while its
// own backlog and the sum stay within their bounds, else the peer that lags most is
// dropped as one that does not read.
//
// Threads: everything runs on the thread that made the relay (the GUI thread).
class SideChannelRelay : public QObject
{
    Q_OBJECT

public:
    using FrameCheck = std::function<bool(const QByteArray &)>;

    struct Limits
    {
        int maxPeers = 64;
        int partialFrameMs = 10000;          // half a frame may wait this long
        qint64 maxBacklogBytes = 8 << 20;    // unwritten bytes before a peer is dropped
        qint64 maxHeldBytes = 40 << 20;      // unread and unwritten bytes of all peers
        int checkIntervalMs = 1000;          // sessions and half frames looked at again
    };

    SideChannelRelay(const QString &name, quint32 minFrameLength, FrameCheck frameCheck, QObject *parent = nullptr);
    ~SideChannelRelay() override;

    // Replaces SideChannelAccess::admits, looked up for each new peer and again at each
    // check (a peer whose session ended is dropped).
    void setAccessCheck(SideChannelAccess::Check check);
    void setLimits(const Limits &limits);
    // The local port of the program's own client, which never makes room for others
    // (it may not have sent anything yet when a crowd arrives).
    void setOwnClientPort(quint16 port) { m_ownClientPort = port; }
    const Limits &limits() const { return m_limits; }

    // On every address, IPv4 and IPv6; port 0 for any free one.
    bool listen(quint16 port);
    bool isListening() const;
    quint16 port() const;
    QString errorString() const { return m_error; }
    // Stops listening and closes every peer, without a peerDisconnected for each.
    void close();

    int peerCount() const { return m_peers.size(); }
    QList<QTcpSocket *> peers() const;
    // "address:port" of a socket's peer.
    static QString peerText(const QTcpSocket *socket);

signals:
    void peerConnected(QTcpSocket *socket);
    // The socket is deleted later.
    void peerDisconnected(QTcpSocket *socket);
    void frameReceived(QTcpSocket *from, const QByteArray &frame);
    void frameForwarded(QTcpSocket *from, QTcpSocket *to, const QByteArray &frame);
    void peerDropped(const QString &peer, const QString &why);

private slots:
    void onNewConnection();
    void onReadyRead();
    void onDisconnected();
    void onBytesWritten(qint64 bytes);
    void checkPeers();

private:
    struct Peer
    {
        QTcpSocket *socket = nullptr;
        bool hasSent = false;
        qint64 partialSinceMs = -1; // when half a frame began to wait, -1 for none
        // The socket keeps a frame's whole buffer until its last byte is sent: the ends
        // of the frames not sent whole yet, in bytes since the connection began.
        std::deque<qint64> unsentEnds;
        qint64 sentStart = 0; // where the first of them begins
        qint64 sent = 0;
        qint64 heldOutput() const { return unsentEnds.empty() ? 0 : unsentEnds.back() - sentStart; }
    };

    static constexpr qint64 kBytesPerPass = 1 << 20;

    // Reads and forwards the frames waiting in the socket.
    void serve(QTcpSocket *socket);
    int indexOf(const QTcpSocket *socket) const;
    bool admits(const QHostAddress &address) const;
    void forward(QTcpSocket *from, const QByteArray &frame);
    // Unread input and unwritten output of every peer.
    qint64 heldBytes() const;
    // Drops peers until what they hold is within maxHeldBytes less room; false when no
    // peer holds anything to drop for.
    bool keepHeldWithin(qint64 room, bool output);
    // Removes the peer and closes its socket; false when it was not a peer.
    bool drop(QTcpSocket *socket, const QString &why, bool announce = true);
    bool makeRoom();

    const QString m_name;
    const quint32 m_minFrameLength;
    const FrameCheck m_frameCheck;
    SideChannelAccess::Check m_accessCheck;
    Limits m_limits;
    QTcpServer *m_server = nullptr;
    QList<Peer> m_peers; // in order of connection
    QString m_error;
    quint16 m_ownClientPort = 0;
    QElapsedTimer m_clock;
    QTimer m_checkTimer;
};
