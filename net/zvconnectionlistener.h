#pragma once

#include <QTcpServer>

#include <functional>

// The command server's listening socket: it hands every accepted descriptor on as it is,
// so that the network worker chosen for it makes its socket in its own thread.
class ZvConnectionListener : public QTcpServer
{
public:
    using Handler = std::function<void(qintptr)>;

    explicit ZvConnectionListener(Handler handler, QObject *parent = nullptr);

protected:
    void incomingConnection(qintptr descriptor) override { m_handler(descriptor); }

private:
    Handler m_handler;
};
