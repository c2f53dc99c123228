#include "zvconnectionlistener.h"

#include "commandlog.h"

#include <QTimer>
#include <QtDebug>

namespace {

constexpr int kResumeAfterMs = 200;

} // namespace

ZvConnectionListener::ZvConnectionListener(Handler handler, QObject *parent)
    : QTcpServer(parent), m_handler(std::move(handler))
{
    // Qt stops accepting for good after an accept that failed for want of descriptors
    // or memory; the server must come back once some are free again.
    connect(this, &QTcpServer::acceptError, this, [this](QAbstractSocket::SocketError error) {
        qCWarning(commandChannelLog) << "Accepting a command connection failed:" << error << errorString() << "; trying again in"
                   << kResumeAfterMs << "ms";
        QTimer::singleShot(kResumeAfterMs, this, [this] {
            if (isListening()) resumeAccepting();
        });
    });
}
