#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QTcpSocket>
#include <QTimer>
#include <QString>
#include <QStringList>

namespace nettest {

// What a Python tool of tests/net/tools printed: its exit code, its whole output, and
// the JSON object on its last line (empty when there is none).
struct ToolRun
{
    int exitCode = -1;
    QString output;
    QJsonObject result;
};

// Runs /usr/bin/python3 with side_channel_client.py and the arguments while the event
// loop of this thread keeps spinning (the servers under test live on it).
ToolRun runSideChannelClient(const QStringList &arguments, int timeoutMs = 120000);

// A well-behaved sender on the test's thread: connects to a relay on loopback and
// writes the same frame every intervalMs.
class FrameSender : public QObject
{
public:
    FrameSender(quint16 port, const QByteArray &frame, int intervalMs = 50);
    bool waitConnected(int timeoutMs = 30000);
    QTcpSocket socket;
    QTimer timer;
    QByteArray frame;
};

} // namespace nettest
