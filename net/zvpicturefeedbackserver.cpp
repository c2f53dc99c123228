/*
 * Turns the relay's socket-level signals into signals that name each peer by text. The constructor
 * wires the relay once, so the connections hold across repeated start and stop calls. start
 * answers through signals alone: started on success, errorOccurred when the port cannot be opened
 * or the relay is already listening.
 */
#include "zvpicturefeedbackserver.h"

#include "packetcodec.h"
#include "sidechannellog.h"

#include <QTcpSocket>

ZvPictureFeedbackServer *ZvPictureFeedbackServer::getInstance()
{
    static ZvPictureFeedbackServer server;
    return &server;
}

ZvPictureFeedbackServer::ZvPictureFeedbackServer()
    : m_relay(QStringLiteral("Picture feedback relay"), PacketCodec::kFeedbackHeaderBytes, &PacketCodec::isFeedbackFrame)
{
    connect(&m_relay, &SideChannelRelay::peerConnected, this, [this](QTcpSocket *socket) {
        // The count is copied into the atomic before the signal goes out, so a slot that reads
        // clientCount() already sees the new peer, and other threads need not touch the relay.
        m_clientCount = m_relay.peerCount();
        qCDebug(sideChannelLog) << "New connection from:" << SideChannelRelay::peerText(socket);
        emit clientConnected(SideChannelRelay::peerText(socket));
    });
    connect(&m_relay, &SideChannelRelay::peerDisconnected, this, [this](QTcpSocket *socket) {
        m_clientCount = m_relay.peerCount();
        qCDebug(sideChannelLog) << "Client disconnected:" << SideChannelRelay::peerText(socket);
        emit clientDisconnected(SideChannelRelay::peerText(socket));
    });
    connect(&m_relay, &SideChannelRelay::frameReceived, this, [this](QTcpSocket *from, const QByteArray &frame) {
        emit dataReceived(SideChannelRelay::peerText(from), frame);
    });
    connect(&m_relay, &SideChannelRelay::frameForwarded, this,
            [this](QTcpSocket *from, QTcpSocket *to, const QByteArray &frame) {
                emit dataForwarded(SideChannelRelay::peerText(from), SideChannelRelay::peerText(to), frame);
            });
}

ZvPictureFeedbackServer::~ZvPictureFeedbackServer()
{
    // Cut first, so that nothing the relay signals while closing reaches the lambdas of an object
    // being destroyed.
    m_relay.disconnect(this);
    m_relay.close();
}

void ZvPictureFeedbackServer::start(quint16 port)
{
    if (m_relay.isListening()) {
        emit errorOccurred(QStringLiteral("Server is already running"));
        return;
    }
    if (!m_relay.listen(port)) {
        const QString message = QStringLiteral("Failed to start server: %1").arg(m_relay.errorString());
        qCWarning(sideChannelLog).noquote() << message;
        emit errorOccurred(message);
        return;
    }
    qCDebug(sideChannelLog) << "Server started on port" << m_relay.port();
    emit started();
}

void ZvPictureFeedbackServer::stop()
{
    m_relay.close();
    // Set here directly, so the count is zero by the time stopped is emitted.
    m_clientCount = 0;
    emit stopped();
}
