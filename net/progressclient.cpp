/*
 * Streams play progress to a relay server from a worker that builds frames and a GUI-thread socket
 * that writes them. connectToServer makes the connection first and starts the worker after it; the
 * worker then queues sendFrame calls to the GUI thread, with an atomic count limiting how many
 * wait. Losing the connection does not stop the worker, only stop() does. A later connectToServer
 * therefore finds it running and just gives it a new connection.
 */
#include "progressclient.h"

#include "progressframebuilder.h"
#include "progressserver.h"
#include "sidechannellog.h"

#include "zvrender/project/zvscheme.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTcpSocket>

#include <chrono>

namespace {

// Frames handed to the GUI thread and not yet written; beyond this the newest waits out.
constexpr int kMaxWaitingFrames = 3;

// A plain function, since qAddPostRoutine takes no object or captures.
void stopProgressClient()
{
    ProgressClient::getInstance()->stop();
}

} // namespace

ProgressClient *ProgressClient::getInstance()
{
    static ProgressClient client;
    return &client;
}

ProgressClient::ProgressClient() : m_socket(new QTcpSocket(this)), m_projectSource(&getCurScheme)
{
    connect(m_socket, &QTcpSocket::connected, this, &ProgressClient::onConnected);
    connect(m_socket, &QTcpSocket::disconnected, this, &ProgressClient::onDisconnected);
    connect(m_socket, &QTcpSocket::readyRead, this, &ProgressClient::onReadyRead);
    connect(m_socket, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        emit logMessage(QStringLiteral("Socket错误: %1 - %2").arg(int(error)).arg(m_socket->errorString()));
        emit connectionError(m_socket->errorString());
    });
    connect(m_socket, &QAbstractSocket::stateChanged, this, [this](QAbstractSocket::SocketState state) {
        emit logMessage(QStringLiteral("Socket状态改变: %1").arg(int(state)));
    });
    // The worker reads the project: it must end before the application object does.
    qAddPostRoutine(stopProgressClient);
}

ProgressClient::~ProgressClient()
{
    // The loop uses this object's members, so it has to end before they are destroyed.
    m_worker.stop();
}

void ProgressClient::setProjectSource(std::function<std::shared_ptr<ZvScheme>()> source)
{
    // An empty source brings back the current project. The worker calls the source without a lock,
    // so set it before the worker starts.
    m_projectSource = source ? std::move(source) : std::function<std::shared_ptr<ZvScheme>()>(&getCurScheme);
}

bool ProgressClient::isConnected() const
{
    return m_socket->state() == QAbstractSocket::ConnectedState;
}

bool ProgressClient::connectToServer(const QString &host, quint16 port)
{
    if (isConnected()) {
        emit logMessage(QStringLiteral("已经连接到服务器"));
        return true;
    }
    m_host = host;
    m_port = port;
    emit logMessage(QStringLiteral("正在连接到服务器 %1:%2...").arg(host).arg(port));
    m_socket->connectToHost(host, port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
    if (!m_socket->waitForConnected(5000)) {
        const QString message = QStringLiteral("连接失败: %1").arg(m_socket->errorString());
        qCWarning(sideChannelLog).noquote() << message;
        emit connectionError(message);
        m_socket->abort();
        return false;
    }
    // The local port is known only once connected, and a new connection may get another, so the
    // relay is told after each one.
    ProgressServer::getInstance()->relay().setOwnClientPort(m_socket->localPort());
    // The exchange starts the worker only when none is running, as after a lost connection.
    if (!m_running.exchange(true)) m_worker.start([this](WorkerState &state) { workerLoop(state); });
    return true;
}

void ProgressClient::stop()
{
    // Cleared first: a frame still queued when stop() returns is then dropped by sendFrame instead
    // of written.
    m_running = false;
    m_worker.stop();
    if (m_socket->state() != QAbstractSocket::UnconnectedState) {
        m_socket->disconnectFromHost();
        // disconnectFromHost may finish at once when nothing is left to write; otherwise the wait
        // gives pending bytes up to a second, and the abort below drops the rest.
        if (m_socket->state() != QAbstractSocket::UnconnectedState) m_socket->waitForDisconnected(1000);
        m_socket->abort();
    }
}

void ProgressClient::workerLoop(WorkerState &state)
{
    for (;;) {
        // Held for the whole round, the sleep included, so the project cannot be freed while its
        // frame is built.
        const std::shared_ptr<ZvScheme> project = m_projectSource();
        if (!project) {
            // sleepFor returns false when the worker is to end, which is the way out of this loop.
            if (!state.sleepFor(std::chrono::milliseconds(kNoProjectPollMs))) return;
            continue;
        }
        const QByteArray frame = ProgressFrameBuilder::buildProgressFrame(project);
        // Test and increment need not be one step: the worker alone adds and the GUI thread only
        // takes away, so the count cannot pass 3. If the GUI thread stalls, three frames wait and
        // the fourth is thrown away.
        if (m_waitingFrames < kMaxWaitingFrames) {
            ++m_waitingFrames;
            QMetaObject::invokeMethod(this, [this, frame] { sendFrame(frame); }, Qt::QueuedConnection);
        }
        if (!state.sleepFor(std::chrono::milliseconds(kPeriodMs))) return;
    }
}

void ProgressClient::sendFrame(const QByteArray &frame)
{
    // Comes before every return; a frame skipped without it would hold its place, and after three
    // of them nothing would be queued again.
    --m_waitingFrames;
    if (!m_running) return;
    if (!isConnected()) {
        emit logMessage(QStringLiteral("未连接到服务器，无法发送数据"));
        return;
    }
    const qint64 written = m_socket->write(frame);
    if (written < 0) {
        emit logMessage(QStringLiteral("发送数据失败: %1").arg(m_socket->errorString()));
        return;
    }
    m_socket->flush();
    emit logMessage(QStringLiteral("已发送 %1 字节数据到服务器").arg(written));
}

void ProgressClient::onConnected()
{
    emit logMessage(QStringLiteral("已成功连接到服务器"));
    emit connected();
}

void ProgressClient::onDisconnected()
{
    emit logMessage(QStringLiteral("与服务器的连接已断开"));
    emit disconnected();
}

void ProgressClient::onReadyRead()
{
    // Read all the same, or the bytes would pile up in the socket's buffer.
    m_socket->readAll(); // nothing relayed to the program is used
}
