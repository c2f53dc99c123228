#include "zvcommandclient.h"

#include "commandlog.h"
#include "zvcommandenvelope.h"
#include "zvcredentials.h"
#include "zvservercertificate.h"
#include "zvwebsocketclient.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QtDebug>

#include <exception>

ZvCommandClient *ZvCommandClient::instance()
{
    static ZvCommandClient client;
    return &client;
}

namespace {

void shutdownCommandClient()
{
    ZvCommandClient::instance()->shutdown();
}

} // namespace

ZvCommandClient::ZvCommandClient()
{
    qAddPostRoutine(shutdownCommandClient);
}

ZvCommandClient::~ZvCommandClient()
{
    shutdown();
}

void ZvCommandClient::shutdown()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_initialized = false;
    WorkerThread *worker = m_worker.exchange(nullptr);
    if (!worker) return;
    worker->requestStop();
    worker->wait();
    delete worker;
}

bool ZvCommandClient::init(const QString &clientId, const QString &url)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_initialized) {
        qWarning() << "ZvCommandClient already initialized";
        return true;
    }
    auto *worker = new WorkerThread(this);
    m_worker = worker;
    auto *client = new ZvWebsocketClient(clientId);
    client->setCertificatePath(ZvServerCertificate::certificatePath());
    client->setHandshakeToken(localClientToken());
    worker->setClient(client);
    client->startThread();
    client->setMessageCallback([this](const QJsonObject &message) {
        QMetaObject::invokeMethod(this, [this, message] { onClientMessage(message); }, Qt::QueuedConnection);
    });
    client->setReadyCallback([worker] { worker->wake(); });
    client->setAutoReconnect(true, 5000);
    client->connectToServer(url);
    worker->start(QThread::InheritPriority);
    m_initialized = true;
    return true;
}

bool ZvCommandClient::isConnected() const
{
    WorkerThread *worker = m_worker;
    return m_initialized && worker && worker->client() && worker->client()->isConnected();
}

void ZvCommandClient::sendCommand(const QJsonObject &command)
{
    if (!m_initialized) {
        qWarning() << "ZvCommandClient not initialized";
        emit errorOccurred(QStringLiteral("Sender not initialized"));
        return;
    }
    // The server forgets a login with its connection; the transport repeats this one
    // at the start of every session, ahead of the queue.
    WorkerThread *worker = m_worker;
    if (!worker) return;
    if (command.value(QStringLiteral("method")).toString().compare(QLatin1String("login"), Qt::CaseInsensitive) == 0) {
        worker->client()->setSessionLogin(command);
        return;
    }
    worker->enqueue(command);
}

void ZvCommandClient::sendCommandText(const std::wstring &json)
{
    QJsonObject command;
    if (!parseWideJsonObject(json, command)) {
        qCDebug(commandChannelLog) << "Invalid JSON string or not an object";
        return;
    }
    sendCommand(command);
}

int ZvCommandClient::pendingCommands()
{
    WorkerThread *worker = m_worker;
    return worker ? worker->pendingCount() : 0;
}

void ZvCommandClient::onClientMessage(const QJsonObject &message)
{
    // The notice table that applies notices to the local model hooks in here.
    emit messageReceived(message);
}

// ---- send worker ----

ZvCommandClient::WorkerThread::WorkerThread(ZvCommandClient *owner) : m_owner(owner)
{
    setObjectName(QStringLiteral("ZvCommandClient worker"));
}

ZvCommandClient::WorkerThread::~WorkerThread()
{
    requestStop();
    wait();
    delete m_client;
    m_queue.clear();
}

void ZvCommandClient::WorkerThread::enqueue(const QJsonObject &command)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_queue.append(decorateCommand(command));
    m_condition.notify_all();
}

void ZvCommandClient::WorkerThread::requestStop()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_stopRequested = true;
    m_condition.notify_all();
}

void ZvCommandClient::WorkerThread::wake()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_condition.notify_all();
}

int ZvCommandClient::WorkerThread::pendingCount()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_queue.size();
}

void ZvCommandClient::WorkerThread::run()
{
    m_running = true;
    for (;;) {
        processQueue();
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_stopRequested) break;
        if (m_queue.isEmpty() || !m_client || !m_client->isSessionReady())
            m_condition.wait_for(lock, std::chrono::milliseconds(kWaitMs));
        if (m_stopRequested) break;
    }
    m_running = false;
}

void ZvCommandClient::WorkerThread::processQueue()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_queue.isEmpty() && m_client && m_client->isSessionReady() && !m_stopRequested) {
        // New commands are only appended meanwhile, so the head stays where it is.
        const QList<QJsonObject> batch = m_queue.mid(0, kBatch);
        lock.unlock();
        int written = 0;
        try {
            written = m_client->writeMessages(batch);
        } catch (const std::exception &e) {
            qWarning() << "Failed to send command:" << e.what();
        }
        for (int i = 0; i < written; ++i)
            qCDebug(commandChannelLog) << "Command sent:" << batch.at(i).value(QStringLiteral("commandId")).toString();
        lock.lock();
        for (int i = 0; i < written; ++i) m_queue.removeFirst();
        if (written < batch.size()) break; // the session ended; wait for the next one
    }
}
