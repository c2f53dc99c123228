/*
 * Accepts peers on one TCP port and passes each whole frame a peer sends to the others. New
 * connections are admitted or refused, then served frame by frame; forwarding keeps count of what
 * each peer has not yet taken, and a timer repeats the admission check. The peer list is the
 * shared state: a socket counts only while it is listed, and it is taken out before its departure
 * is signalled. Since a write or a slot can remove a peer, code must look it up again after
 * either.
 */
#include "sidechannelrelay.h"

#include "outsidelog.h"
#include "packetcodec.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

SideChannelRelay::SideChannelRelay(const QString &name, quint32 minFrameLength, FrameCheck frameCheck,
                                   QObject *parent)
    : QObject(parent), m_name(name), m_minFrameLength(minFrameLength), m_frameCheck(std::move(frameCheck))
{
    // The waiting times of half frames are measured on this clock, so it has to run before the
    // first peer is accepted.
    m_clock.start();
    connect(&m_checkTimer, &QTimer::timeout, this, &SideChannelRelay::checkPeers);
}

SideChannelRelay::~SideChannelRelay()
{
    // Closes without announcing, so no peer signals leave a relay that is being destroyed.
    close();
}

// Applies to new peers at once and to present ones at the next checkPeers. An empty check brings
// back the default rule.
void SideChannelRelay::setAccessCheck(SideChannelAccess::Check check)
{
    m_accessCheck = std::move(check);
}

void SideChannelRelay::setLimits(const Limits &limits)
{
    m_limits = limits;
    // Only the interval needs a restart to take effect; the other limits are read at each use.
    if (m_checkTimer.isActive()) m_checkTimer.start(m_limits.checkIntervalMs);
}

bool SideChannelRelay::admits(const QHostAddress &address) const
{
    return m_accessCheck ? m_accessCheck(address) : SideChannelAccess::admits(address);
}

bool SideChannelRelay::listen(quint16 port)
{
    // Made once and kept across close, so that a later listen does not connect newConnection
    // twice.
    if (!m_server) {
        m_server = new QTcpServer(this);
        connect(m_server, &QTcpServer::newConnection, this, &SideChannelRelay::onNewConnection);
    }
    if (!m_server->listen(QHostAddress::Any, port)) {
        m_error = m_server->errorString();
        return false;
    }
    m_error.clear();
    m_checkTimer.start(m_limits.checkIntervalMs);
    return true;
}

bool SideChannelRelay::isListening() const
{
    return m_server && m_server->isListening();
}

quint16 SideChannelRelay::port() const
{
    return isListening() ? m_server->serverPort() : 0;
}

// Listening ends first, so no new peer arrives. Each drop takes out the first entry, so the loop
// comes to an end. Nothing is signalled for these peers: the owner must clear its own records of
// them.
void SideChannelRelay::close()
{
    m_checkTimer.stop();
    if (m_server) m_server->close();
    while (!m_peers.isEmpty()) drop(m_peers.first().socket, QString(), false);
}

// The sockets stay the relay's own and may be deleted once control is back in the event loop, so a
// caller should not keep the pointers.
QList<QTcpSocket *> SideChannelRelay::peers() const
{
    QList<QTcpSocket *> sockets;
    for (const Peer &peer : m_peers) sockets.append(peer.socket);
    return sockets;
}

QString SideChannelRelay::peerText(const QTcpSocket *socket)
{
    return QStringLiteral("%1:%2").arg(socket->peerAddress().toString()).arg(socket->peerPort());
}

int SideChannelRelay::indexOf(const QTcpSocket *socket) const
{
    for (int i = 0; i < m_peers.size(); ++i)
        if (m_peers[i].socket == socket) return i;
    return -1;
}

// Gives up the earliest peer that has not yet sent an accepted frame, sparing the program's own
// client, known by its loopback address and port. False when there is no such peer; the newcomer
// is then refused.
bool SideChannelRelay::makeRoom()
{
    for (const Peer &peer : m_peers) {
        const bool own = m_ownClientPort != 0 && peer.socket->peerPort() == m_ownClientPort
                         && SideChannelAccess::isLoopback(peer.socket->peerAddress());
        if (!peer.hasSent && !own) {
            drop(peer.socket, QStringLiteral("making room for a newer peer"));
            // The loop has to end here: drop has changed m_peers, and peer no longer refers to a
            // valid entry.
            return true;
        }
    }
    return false;
}

void SideChannelRelay::onNewConnection()
{
    // One signal may stand for several waiting connections, so all are taken.
    while (m_server && m_server->hasPendingConnections()) {
        QTcpSocket *socket = m_server->nextPendingConnection();
        // Taken now because abort clears the address and port that peerDropped reports.
        const QString text = peerText(socket);
        QString refusal;
        // Admission is tested before room, so an address that may not connect never pushes out a
        // present peer.
        if (!admits(socket->peerAddress()))
            refusal = QStringLiteral("no logged-in command session from that address");
        else if (m_peers.size() >= m_limits.maxPeers && !makeRoom())
            refusal = QStringLiteral("too many peers");
        if (!refusal.isEmpty()) {
            OutsideLog::warning("side channel refused", QStringLiteral("%1 refused %2 : %3").arg(m_name, text, refusal));
            socket->abort();
            socket->deleteLater();
            emit peerDropped(text, refusal);
            continue;
        }
        // A peer that vanished without closing is found by the system's keep-alive.
        socket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
        // Whatever a peer sends beyond one frame waits in the system's buffers, not ours.
        socket->setReadBufferSize(PacketCodec::kMaxFrameBytes);
        Peer peer;
        peer.socket = socket;
        // Listed before peerConnected goes out, so a slot already finds the peer counted.
        m_peers.append(peer);
        connect(socket, &QTcpSocket::readyRead, this, &SideChannelRelay::onReadyRead);
        connect(socket, &QTcpSocket::disconnected, this, &SideChannelRelay::onDisconnected);
        connect(socket, &QTcpSocket::bytesWritten, this, &SideChannelRelay::onBytesWritten);
        emit peerConnected(socket);
    }
}

void SideChannelRelay::onReadyRead()
{
    serve(qobject_cast<QTcpSocket *>(sender()));
}

void SideChannelRelay::serve(QTcpSocket *socket)
{
    // The delayed call below may come after the socket was deleted (null) or dropped (not listed).
    if (!socket || indexOf(socket) < 0) return;
    // About a megabyte of frames per pass, then back to the event loop: the peers dropped
    // meanwhile are deleted there, and their buffers with them.
    qint64 served = 0;
    for (;;) {
        if (served >= kBytesPerPass) {
            // The QPointer turns null if the socket is deleted before the timer fires.
            QTimer::singleShot(0, this, [this, next = QPointer<QTcpSocket>(socket)] { serve(next); });
            return;
        }
        const QByteArray frame = PacketCodec::readFrame(socket, m_minFrameLength);
        // An empty result means either that no whole frame is there yet or that the connection has
        // ended; the state tells them apart. If onDisconnected has already run, drop finds no
        // entry and does nothing.
        if (frame.isEmpty() && socket->state() != QAbstractSocket::ConnectedState) {
            drop(socket, QStringLiteral("a frame length out of bounds"));
            return;
        }
        const int index = indexOf(socket);
        if (index < 0) return;
        if (frame.isEmpty()) {
            Peer &peer = m_peers[index];
            // The time is set when a half frame is first seen and is not renewed as more bytes
            // trickle in, so a slow sender can't put off the limit in checkPeers.
            if (socket->bytesAvailable() == 0) peer.partialSinceMs = -1;
            else if (peer.partialSinceMs < 0) peer.partialSinceMs = m_clock.elapsed();
            // May drop this very peer, so its entry must not be touched afterwards.
            keepHeldWithin(0, false);
            return;
        }
        if (m_frameCheck && !m_frameCheck(frame)) {
            drop(socket, QStringLiteral("a frame whose fields disagree with its length"));
            return;
        }
        // From now on makeRoom passes this peer over.
        m_peers[index].hasSent = true;
        m_peers[index].partialSinceMs = -1;
        served += frame.size();
        // If a slot or the forwarding drops the sender, the next turn of the loop ends at one of
        // the checks above.
        emit frameReceived(socket, frame);
        forward(socket, frame);
    }
}

void SideChannelRelay::forward(QTcpSocket *from, const QByteArray &frame)
{
    // A write, or a slot of frameForwarded, may end a peer's connection at once; its
    // disconnected signal then takes it out of m_peers. Walk a copy and pass over peers
    // that went meanwhile.
    QList<QPointer<QTcpSocket>> targets;
    targets.reserve(m_peers.size());
    for (const Peer &peer : m_peers) targets.append(peer.socket);
    for (const QPointer<QTcpSocket> &to : targets) {
        if (!to || to == from || indexOf(to) < 0 || to->state() != QAbstractSocket::ConnectedState) continue;
        // Whole frames only; a peer that lags is let go rather than growing us.
        const qint64 backlog = m_peers[indexOf(to)].heldOutput();
        // A peer with nothing waiting gets its frame whatever the size. With a limit of 1000, a
        // frame of 1500 passes at backlog 0, while a frame of 700 at backlog 400 makes 1100 and
        // drops the peer.
        if (backlog > 0 && backlog + frame.size() > m_limits.maxBacklogBytes) {
            drop(to, QStringLiteral("it does not read its frames"));
            continue;
        }
        // Making room may drop this target or others, hence the new lookup. When no room can be
        // made, this target misses the frame but stays connected.
        if (!keepHeldWithin(frame.size(), true) || !to || indexOf(to) < 0) continue;
        Peer &target = m_peers[indexOf(to)];
        // The peer's running byte count at which this frame ends. With 500 sent and nothing
        // waiting, a frame of 200 ends at 700 and a following one of 300 at 1000.
        const qint64 end = (target.unsentEnds.empty() ? target.sent : target.unsentEnds.back()) + frame.size();
        if (target.unsentEnds.empty()) target.sentStart = target.sent;
        // Recorded before the write, because flushing may report written bytes at once. The entry
        // is not used after the write, which may remove it.
        target.unsentEnds.push_back(end);
        if (to->write(frame) > 0) {
            to->flush();
            emit frameForwarded(from, to, frame);
        }
    }
}

void SideChannelRelay::onBytesWritten(qint64 bytes)
{
    const int index = indexOf(qobject_cast<QTcpSocket *>(sender()));
    if (index < 0) return;
    Peer &peer = m_peers[index];
    peer.sent += bytes;
    // Retires the frames that have gone out completely. With ends 700 and 1000, a count rising
    // from 500 to 800 removes 700 and makes it the start of the frame still under way; 1000 stays.
    while (!peer.unsentEnds.empty() && peer.unsentEnds.front() <= peer.sent) {
        peer.sentStart = peer.unsentEnds.front();
        peer.unsentEnds.pop_front();
    }
}

// Unread input and unsent output of all peers count together against one limit.
qint64 SideChannelRelay::heldBytes() const
{
    qint64 held = 0;
    for (const Peer &peer : m_peers) held += peer.socket->bytesAvailable() + peer.heldOutput();
    return held;
}

// Drops the peer that holds most, of output or of input as asked, until the total plus room fits.
// With a limit of 100, 90 held and room 30, dropping a peer that holds 50 leaves 40 + 30 = 70.
// Each round removes a peer, so it ends.
bool SideChannelRelay::keepHeldWithin(qint64 room, bool output)
{
    while (heldBytes() + room > m_limits.maxHeldBytes) {
        QTcpSocket *largest = nullptr;
        qint64 most = 0;
        for (const Peer &peer : m_peers) {
            const qint64 held = output ? peer.heldOutput() : peer.socket->bytesAvailable();
            if (held > most) {
                most = held;
                largest = peer.socket;
            }
        }
        // No peer holds anything of the asked kind, so more drops would not help.
        if (!largest) return false;
        drop(largest, output ? QStringLiteral("it does not read its frames")
                             : QStringLiteral("its half frame would take more memory than the relay holds"));
    }
    return true;
}

void SideChannelRelay::onDisconnected()
{
    auto *socket = qobject_cast<QTcpSocket *>(sender());
    const int index = indexOf(socket);
    // Peers let go by drop are no longer listed; only a connection that ended otherwise gets past
    // this.
    if (index < 0) return;
    m_peers.removeAt(index);
    socket->disconnect(this);
    emit peerDisconnected(socket);
    // Deleted later, not here: this runs inside the socket's own signal, and the slots above were
    // handed the pointer.
    socket->deleteLater();
}

// Returns false for a socket that is no longer listed, so a second drop does no harm.
bool SideChannelRelay::drop(QTcpSocket *socket, const QString &why, bool announce)
{
    const int index = indexOf(socket);
    if (index < 0) return false;
    m_peers.removeAt(index);
    // Must come before abort, whose disconnected signal would otherwise reach onDisconnected.
    socket->disconnect(this);
    if (announce) {
        OutsideLog::warning("side channel dropped", QStringLiteral("%1 dropped %2 : %3").arg(m_name, peerText(socket), why));
        // Sent before abort, while the socket still knows its peer's address.
        emit peerDropped(peerText(socket), why);
        emit peerDisconnected(socket);
    }
    socket->abort();
    socket->deleteLater();
    return true;
}

// Lets go of peers whose address is no longer admitted and of those whose half frame has waited
// too long: begun at 2000 ms with a limit of 5000, it is dropped at a check at 7500 but not at
// 7000.
void SideChannelRelay::checkPeers()
{
    OutsideLog::flush();
    const qint64 now = m_clock.elapsed();
    // A copy, because drop changes m_peers during the loop.
    const QList<Peer> peers = m_peers;
    for (const Peer &peer : peers) {
        if (!admits(peer.socket->peerAddress()))
            drop(peer.socket, QStringLiteral("its command session ended"));
        else if (peer.partialSinceMs >= 0 && now - peer.partialSinceMs > m_limits.partialFrameMs)
            drop(peer.socket, QStringLiteral("half a frame left waiting"));
    }
}
