/*
 * Sends the program's commands through one worker and its WebSocket client, and brings incoming
 * messages back to this object's thread. init builds and starts both; sendCommand hands a login to
 * the client and queues everything else; shutdown detaches the worker before deleting it. A
 * command sent while not initialized is dropped and reported through errorOccurred.
 */
#include "zvcommandclient.h"
#include "zvcommandclientworkerthread.h"

#include "commandlog.h"
#include "zvcommandenvelope.h"
#include "zvcredentials.h"
#include "zvservercertificate.h"
#include "zvwebsocketclient.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QtDebug>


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
    // The static instance outlives the application object, so its destructor alone would close the
    // connection too late. That later call then finds no worker and returns.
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
    // Taken out before the worker is stopped, so later calls find none; a second shutdown gets
    // null here.
    WorkerThread *worker = m_worker.exchange(nullptr);
    if (!worker) return;
    worker->stop();
    delete worker; // closes the connection
}

bool ZvCommandClient::init(const QString &clientId, const QString &url)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // A repeated init keeps the first client id and URL and still returns true.
    if (m_initialized) {
        qCWarning(commandChannelLog) << "ZvCommandClient already initialized";
        return true;
    }
    auto *worker = new WorkerThread;
    m_worker = worker;
    auto *client = new ZvWebsocketClient(clientId);
    client->setCertificatePath(ZvServerCertificate::certificatePath());
    client->setHandshakeToken(localClientToken());
    worker->setClient(client);
    client->startThread();
    client->setMessageCallback([this](const QJsonObject &message) {
        // Queued, so the notice is handled on this object's thread whichever thread the callback
        // runs on.
        QMetaObject::invokeMethod(this, [this, message] { onClientMessage(message); }, Qt::QueuedConnection);
    });
    client->setReadyCallback([worker] { worker->wake(); });
    client->setAutoReconnect(true, 5000);
    // Both callbacks are set before connecting, so the first session cannot become ready
    // unnoticed.
    client->connectToServer(url);
    worker->start();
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
        qCWarning(commandChannelLog) << "ZvCommandClient not initialized";
        emit errorOccurred(QStringLiteral("Sender not initialized"));
        return;
    }
    // The server forgets a login with its connection; the transport repeats this one
    // at the start of every session, ahead of the queue.
    WorkerThread *worker = m_worker;
    // A shutdown can come between the check above and this load; the command is then dropped
    // without a signal.
    if (!worker) return;
    // A login never enters the queue, so pendingCommands does not count it.
    if (command.value(QStringLiteral("method")).toString().compare(QLatin1String("login"), Qt::CaseInsensitive) == 0) {
        worker->client()->setSessionLogin(command);
        return;
    }
    worker->enqueue(command);
}

void ZvCommandClient::sendCommandText(const std::wstring &json)
{
    QJsonObject command;
    // Unlike a command sent before init, bad text is only logged: errorOccurred is not emitted.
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

QString ZvCommandClient::lastWrittenCommandId() const
{
    WorkerThread *worker = m_worker;
    return worker ? worker->lastWrittenId() : QString();
}

void ZvCommandClient::onClientMessage(const QJsonObject &message)
{
    // The table gets the notice before the listeners of messageReceived do.
    noticeTable.dispatch(QString(), message);
    emit messageReceived(message);
}
