/*
 * Runs the one relay for progress frames and turns its peer and frame signals into log lines and
 * signals that name a peer by key. The constructor wires the relay once; start and stop only open
 * and close it, so the same object can be started again. The key map ties a socket's connection to
 * its later disconnection, and m_stopping decides whether a disconnection is announced.
 */
#include "progressserver.h"

#include "packetcodec.h"
#include "sidechannellog.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QTcpSocket>

ProgressServer *ProgressServer::getInstance()
{
    static ProgressServer server;
    return &server;
}

ProgressServer::ProgressServer()
    : m_relay(QStringLiteral("Progress relay"), PacketCodec::kProgressHeaderBytes, &PacketCodec::isProgressFrame)
{
    connect(&m_relay, &SideChannelRelay::peerConnected, this, [this](QTcpSocket *socket) {
        const QString key = clientKey(socket->peerAddress(), socket->peerPort());
        // Kept because the key contains the time of connection and could not be worked out again
        // when the peer leaves.
        m_keys.insert(socket, key);
        connect(socket, &QAbstractSocket::errorOccurred, this, [this, socket](QAbstractSocket::SocketError error) {
            emit logMessage(QStringLiteral("Socket错误: %1 - %2").arg(int(error)).arg(socket->errorString()));
        });
        emit logMessage(QStringLiteral("客户端已连接: %1 (%2:%3)")
                            .arg(key, socket->peerAddress().toString())
                            .arg(socket->peerPort()));
        emit clientConnected(key);
    });
    connect(&m_relay, &SideChannelRelay::peerDisconnected, this, [this](QTcpSocket *socket) {
        const QString key = m_keys.take(socket);
        socket->disconnect(this);
        if (m_stopping || key.isEmpty()) return;
        emit logMessage(QStringLiteral("客户端已断开: %1").arg(key));
        emit clientDisconnected(key);
    });
    connect(&m_relay, &SideChannelRelay::frameReceived, this, [this](QTcpSocket *, const QByteArray &frame) {
        // One less for the sender, which gets no copy. The relay emits this before it forwards, so
        // the number counts connected peers, not finished writes.
        emit logMessage(QStringLiteral("广播 %1 字节数据到 %2 个客户端").arg(frame.size()).arg(m_relay.peerCount() - 1));
    });
}

ProgressServer::~ProgressServer()
{
    // Cut first, so that no lambda above runs while this object is being torn down.
    m_relay.disconnect(this);
    m_relay.close();
}

QString ProgressServer::clientKey(const QHostAddress &address, quint16 port)
{
    // With the time in the text, a peer that reconnects later from the same address and port gets
    // a different key.
    const QString text = QStringLiteral("%1:%2:%3")
                             .arg(address.toString())
                             .arg(port)
                             .arg(QDateTime::currentMSecsSinceEpoch());
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex().left(8));
}

bool ProgressServer::start(quint16 port)
{
    // A call while listening changes nothing, even if it names another port.
    if (m_relay.isListening()) return true;
    m_stopping = false;
    if (!m_relay.listen(port)) {
        const QString message = QStringLiteral("无法启动服务器: %1").arg(m_relay.errorString());
        qCWarning(sideChannelLog).noquote() << message;
        emit errorOccurred(message);
        return false;
    }
    emit logMessage(QStringLiteral("进度服务器已启动，监听端口: %1").arg(m_relay.port()));
    return true;
}

void ProgressServer::stop()
{
    m_stopping = true; // the disconnections now are not reported one by one
    m_relay.close();
    // close() drops its peers without peerDisconnected, so their keys are still here. The sockets
    // are only marked for deletion, so they can still be used.
    for (QTcpSocket *socket : m_keys.keys()) socket->disconnect(this);
    m_keys.clear();
    m_stopping = false;
    emit logMessage(QStringLiteral("进度服务器已停止"));
}
