#pragma once

#include "clientcommandtable.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <mutex>
#include <string>

class ZvWebsocketClient;

// The main program's own client of the command channel: every mirrored edit leaves
// through it and every notice for the user interface arrives through it. A send worker
// drains a queue into the WebSocket client whenever its session is ready; a command
// leaves the queue only once it was written. The "Login" command is kept as the
// session's login and goes out first after every handshake.
class ZvCommandClient : public QObject
{
    Q_OBJECT

public:
    static ZvCommandClient *instance();
    ~ZvCommandClient() override;
    // Stops the worker and closes the connection; runs by itself when the application
    // object goes. A later init starts afresh.
    void shutdown();

    bool init(const QString &clientId, const QString &url);
    bool isConnected() const;
    void sendCommand(const QJsonObject &command);
    void sendCommandText(const std::wstring &json);

    // The send worker (zvcommandclientworkerthread.h).
    class WorkerThread;

    // Commands not yet written (for the status display and tests).
    int pendingCommands();
    // The "commandId" of the last command written; empty before the first.
    QString lastWrittenCommandId() const;

    // Applies every notice from the server to the local project and panels.
    ClientCommandTable noticeTable;

signals:
    void commandSent(const QString &commandId, bool success);
    void connectionStatusChanged(bool connected);
    void errorOccurred(const QString &error);
    void messageReceived(const QJsonObject &message);
    void commandResponseReceived(const QString &commandId, const QJsonObject &response);
    void broadcastMessageReceived(const QJsonObject &message);

public slots:
    void onClientMessage(const QJsonObject &message);

private:
    ZvCommandClient();

    std::atomic<WorkerThread *> m_worker{nullptr};
    std::mutex m_mutex;
    std::atomic<bool> m_initialized{false};
};
