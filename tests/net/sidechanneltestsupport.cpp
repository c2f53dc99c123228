/*
 * Drives the Python side-channel client and a periodic TCP sender from the test's thread, waiting
 * through waitUntil so that servers on the same thread can answer meanwhile.
 */
#include "sidechanneltestsupport.h"

#include "nettestsupport.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QProcess>

namespace nettest {

ToolRun runSideChannelClient(const QStringList &arguments, int timeoutMs)
{
    ToolRun run;
    QProcess python;
    python.setProcessChannelMode(QProcess::MergedChannels);
    python.start(QStringLiteral("/usr/bin/python3"),
                 QStringList{QStringLiteral(VELAMOR_NET_TOOLS_DIR "/side_channel_client.py")} + arguments);
    if (!python.waitForStarted(30000)) return run;
    if (!waitUntil([&] { return python.state() == QProcess::NotRunning; }, timeoutMs)) {
        python.kill();
        python.waitForFinished(10000);
    }
    run.output = QString::fromUtf8(python.readAll());
    // A tool killed at the time limit did not exit normally, so its exit code stays -1, just as
    // when it never started.
    if (python.exitStatus() == QProcess::NormalExit) run.exitCode = python.exitCode();
    const QStringList lines = run.output.trimmed().split('\n');
    // Standard error is merged in, so a message printed after the JSON line would leave the result
    // empty.
    if (!lines.isEmpty()) run.result = QJsonDocument::fromJson(lines.last().toUtf8()).object();
    return run;
}

FrameSender::FrameSender(quint16 port, const QByteArray &frameBytes, int intervalMs) : frame(frameBytes)
{
    QObject::connect(&timer, &QTimer::timeout, this, [this] {
        // Ticks before the connection stands are skipped, not queued.
        if (socket.state() == QAbstractSocket::ConnectedState) socket.write(frame);
    });
    socket.connectToHost(QHostAddress::LocalHost, port);
    timer.start(intervalMs);
}

bool FrameSender::waitConnected(int timeoutMs)
{
    return waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }, timeoutMs);
}

} // namespace nettest
