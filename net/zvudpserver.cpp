#include "zvudpserver.h"

#include "loopbacklisteners.h"
#include "packetcodec.h"
#include "sidechannellog.h"

#include "zvrender/foundation/statictables.h"

#include <QCoreApplication>
#include <QHostInfo>
#include <QMetaObject>
#include <QNetworkInterface>
#include <QUdpSocket>

#include <chrono>

namespace {

void stopBeacon()
{
    ZvUdpServer::getInstance()->stop();
}

} // namespace

ZvUdpServer *ZvUdpServer::getInstance()
{
    static ZvUdpServer server;
    return &server;
}

ZvUdpServer::ZvUdpServer() : m_hostName(QHostInfo::localHostName())
{
    // The socket must close while the application object, and its event loop, exist.
    qAddPostRoutine(stopBeacon);
}

ZvUdpServer::~ZvUdpServer()
{
    m_loop.stop();
}

void ZvUdpServer::setLanDiscovery(bool on)
{
    m_lanDiscovery = on;
}

bool ZvUdpServer::start(quint16 port)
{
    if (m_running) stop();
    auto *socket = new QUdpSocket(this);
    if (!socket->bind(QHostAddress::AnyIPv4, port, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint)) {
        const QString error = socket->errorString();
        qCWarning(sideChannelLog) << "Beacon cannot bind port" << port << ":" << error;
        emit errorOccurred(error);
        delete socket;
        return false;
    }
    m_socket = socket;
    connect(socket, &QUdpSocket::readyRead, this, &ZvUdpServer::readPendingDatagrams);
    connect(socket, &QUdpSocket::errorOccurred, this, [this, socket] { emit errorOccurred(socket->errorString()); });
    m_port = socket->localPort();
    m_running = true;
    ++m_run;
    m_loop.start([this](WorkerState &state) { beaconLoop(state); });
    emit started();
    return true;
}

void ZvUdpServer::stop()
{
    m_running = false;
    m_loop.stop();
    if (m_socket) {
        m_socket->close();
        m_socket->deleteLater();
        m_socket = nullptr;
    }
    emit stopped();
}

QList<QHostAddress> ZvUdpServer::destinations(bool lanDiscovery, quint16 port)
{
    // The loopback broadcast reaches listeners bound to every address; one bound to
    // 127.0.0.1 alone only takes datagrams addressed to 127.0.0.1, which without it
    // would reach a listener bound to every address a second time.
    if (!lanDiscovery) {
        QList<QHostAddress> loopback{QHostAddress(QStringLiteral("127.255.255.255"))};
        if (LoopbackListeners::boundTo127(port)) loopback.append(QHostAddress(QHostAddress::LocalHost));
        return loopback;
    }
    QList<QHostAddress> found;
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &interface : interfaces) {
        const auto flags = interface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning)
            || flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry &entry : interface.addressEntries()) {
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol && !entry.broadcast().isNull())
                found.append(entry.broadcast());
        }
    }
    return found;
}

void ZvUdpServer::beaconLoop(WorkerState &state)
{
    using Clock = std::chrono::steady_clock;
    const quint64 run = m_run;
    QList<QHostAddress> targets;
    Clock::time_point lookedAt;
    bool lookedOnLoopback = false;
    do {
        // On the networks, the interfaces are listed every cycle: those that appear or
        // vanish are seen in the next one. On loopback alone, whether a listener is bound
        // to 127.0.0.1 is read from the system's socket table once a second: read every
        // cycle, that table was most of an idle program's processor time.
        const Clock::time_point now = Clock::now();
        if (m_lanDiscovery) {
            targets = destinations(true, m_port);
            lookedOnLoopback = false;
        } else if (!lookedOnLoopback || now - lookedAt >= std::chrono::milliseconds(kLoopbackLookMs)) {
            targets = destinations(false, m_port);
            lookedAt = now;
            lookedOnLoopback = true;
        }
        for (const QHostAddress &to : targets) {
            const QByteArray packet = PacketCodec::packSearch(m_hostName, installationId, kCommandPort);
            if (packet.isEmpty()) continue;
            QMetaObject::invokeMethod(this, [this, packet, to, run] { sendDatagram(packet, to, run); },
                                      Qt::QueuedConnection);
        }
    } while (state.sleepFor(std::chrono::milliseconds(kPeriodMs)));
}

void ZvUdpServer::sendDatagram(const QByteArray &packet, const QHostAddress &to, quint64 run)
{
    if (!m_running || run != m_run) return;
    if (!m_socket) {
        emit errorOccurred(QStringLiteral("Server is not running"));
        return;
    }
    if (m_socket->writeDatagram(packet, to, m_port) < 0) emit errorOccurred(m_socket->errorString());
}

void ZvUdpServer::readPendingDatagrams()
{
    while (m_socket && m_socket->hasPendingDatagrams()) {
        // A datagram is at most 64 KiB, so its own size bounds the buffer.
        QByteArray datagram(int(qMax<qint64>(m_socket->pendingDatagramSize(), 0)), '\0');
        QHostAddress sender;
        quint16 senderPort = 0;
        if (m_socket->readDatagram(datagram.data(), datagram.size(), &sender, &senderPort) < 0) {
            emit errorOccurred(m_socket->errorString());
            return;
        }
        emit dataReceived(datagram, sender, senderPort);
    }
}
