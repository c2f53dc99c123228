#include "zvcommandserverhost.h"

#include "zvcredentials.h"
#include "zvservercertificate.h"
#include "zvwebsocketserver.h"

#include "zvrender/foundation/statictables.h"

#include <QMetaObject>
#include <QtDebug>

ZvCommandServer::ServerHost::~ServerHost()
{
    if (m_server) m_server->stop();
    delete m_server;
}

bool ZvCommandServer::ServerHost::setupServer(quint16 port, const QHostAddress &listenAddress,
                                                const ZvServerLimits &limits)
{
    delete m_server;

    m_certificateError.clear();
    QString error;
    if (!ZvServerCertificate::ensureInstallationPair(&error)) {
        qCritical() << "Cannot make the command server's certificate:" << error;
        m_certificateError = error.isEmpty() ? QStringLiteral("unknown") : error;
    }

    m_server = new ZvWebsocketServer(port);
    m_server->setTlsFiles(ZvServerCertificate::certificatePath(), ZvServerCertificate::keyPath());
    m_server->setListenAddress(listenAddress);
    m_server->setOwnClient(localClientId, localClientToken());
    m_server->setLimits(limits);
    ZvCommandServer *owner = m_owner;
    // Every setting and connection before the threads start: the workers read the
    // settings unlocked, and nothing of the server changes under a running thread.
    m_server->setMessageHandler([owner](const QString &clientId, const QJsonObject &message, const ZvPeer &peer) {
        QMetaObject::invokeMethod(
            owner, [owner, clientId, message, peer] { owner->onServerMessage(clientId, message, peer); },
            Qt::QueuedConnection);
    });
    QObject::connect(m_server, &ZvWebsocketServer::clientConnected, m_owner, &ZvCommandServer::clientConnected);
    QObject::connect(m_server, &ZvWebsocketServer::clientDisconnected, m_owner, &ZvCommandServer::clientDisconnected);
    // Queued behind every message of the session, so a login still being handled is
    // forgotten after it.
    QObject::connect(m_server, &ZvWebsocketServer::sessionEnded, m_owner,
                     [owner](quint64 session) { owner->endSession(session); });
    ZvWebsocketServer *server = m_server;
    QObject::connect(m_server, &ZvWebsocketServer::serverStarted, m_server, [server, port](bool ok) {
        if (ok)
            qInfo() << "Command server started on port" << server->port();
        else
            qCritical() << "Failed to start command server on port" << port;
    }, Qt::DirectConnection);
    m_server->startThread();
    // Waited for: the window's own client is made next and connects to the port this
    // gives, which with port 0 is known only once the server listens.
    return m_server->startAndWait();
}
