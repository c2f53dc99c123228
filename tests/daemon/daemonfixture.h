#pragma once

#include "support/testenvironment.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <functional>

#include <csignal>
#include <cstdio>
#include <sys/types.h>

namespace daemontest {

// Waits for a condition with a generous limit, keeping the event loop going.
inline bool waitFor(const std::function<bool()> &condition, int limitMs = 60000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > limitMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
    return true;
}

// A user of its own for each test: data root, runtime folder (guards and the control
// socket) and config folder (the autostart entry), given to the daemon through the
// XDG variables; the stand-in main program gets its folder through VELAMOR_STANDIN_DIR.
class DaemonFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(dataRoot() + "/config");
        QDir().mkpath(m_home.filePath("runtime"));
        QFile(m_home.filePath("runtime")).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir().mkpath(standinDir());
        m_savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        // The test process tests the same guards as the daemon.
        qputenv("XDG_RUNTIME_DIR", runtimeDir().toLocal8Bit());
    }

    void TearDown() override
    {
        for (QProcess *daemon : m_daemons) {
            daemon->kill();
            daemon->waitForFinished(10000);
            delete daemon;
        }
        // Every launch still running, not only those that took the guard; a process id
        // is only trusted while it is still a stand-in (ids are reused). Launches later
        // than this end by themselves when the test's folder goes.
        for (qint64 pid : pidsIn("launched.txt")) {
            const QString program = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
            if (program.endsWith(QLatin1String("/velamor_standin"))) ::kill(static_cast<pid_t>(pid), SIGKILL);
        }
        qputenv("XDG_RUNTIME_DIR", m_savedRuntime);
    }

    QString dataRoot() const { return m_home.filePath("data/TAVIK/ZvRender"); }
    QString runtimeDir() const { return m_home.filePath("runtime"); }
    QString configDir() const { return m_home.filePath("config"); }
    QString standinDir() const { return m_home.filePath("standin"); }
    QString logPath() const { return dataRoot() + "/log/daemon.log"; }
    QString log() const { return QString::fromUtf8(testenv::readFile(logPath())); }
    int logCount(const QString &text) const { return log().count(text); }

    QProcessEnvironment environment(const QString &timings = "300,300,100,600") const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", m_home.filePath("data"));
        env.insert("XDG_RUNTIME_DIR", runtimeDir());
        env.insert("XDG_CONFIG_HOME", configDir());
        env.insert("VELAMOR_STANDIN_DIR", standinDir());
        env.insert("VELAMOR_DAEMON_TIMINGS", timings);
        return env;
    }

    // The main program's path as the main program leaves it for the daemon.
    void configureTarget(const QString &path = VELAMOR_STANDIN_PROGRAM)
    {
        testenv::writeFile(dataRoot() + "/config/exepath.txt", path.toUtf8() + "\n");
    }

    QProcess *startDaemon(const QStringList &arguments = {}, const QString &timings = "300,300,100,600")
    {
        auto *daemon = new QProcess;
        daemon->setProcessEnvironment(environment(timings));
        daemon->setProcessChannelMode(QProcess::ForwardedChannels);
        daemon->start(VELAMOR_DAEMON_PROGRAM, arguments);
        m_daemons << daemon;
        EXPECT_TRUE(daemon->waitForStarted(30000));
        return daemon;
    }

    // Started as the user starts the main program: by hand, not by the daemon.
    void startStandin(bool silent = false)
    {
        QProcessEnvironment env = environment();
        if (silent) env.insert("VELAMOR_STANDIN_SILENT", "1");
        QProcess process;
        process.setProcessEnvironment(env);
        qint64 pid = 0;
        process.setProgram(VELAMOR_STANDIN_PROGRAM);
        ASSERT_TRUE(process.startDetached(&pid));
    }

    QList<qint64> pidsIn(const QString &name) const
    {
        QList<qint64> pids;
        for (const QByteArray &line : testenv::readFile(standinDir() + "/" + name).split('\n'))
            if (!line.trimmed().isEmpty()) pids << line.trimmed().toLongLong();
        return pids;
    }
    // The stand-ins that got the main program's guard, in order.
    QList<qint64> standinPids() const { return pidsIn("starts.txt"); }
    // Every stand-in launched so far, by the test (manual) or by the daemon, has
    // either taken the guard or given up, and a check that began after the daemon's
    // last attempt found the program running: a check already past its running test
    // can start one more. An attempt is logged before its launch, so a launch that
    // has not yet written its line is never taken for settled.
    bool launchesSettled(int manual) const
    {
        const QString text = log();
        const QString attempt = "Attempting to start process (";
        const int launched = pidsIn("launched.txt").size();
        return launched == manual + text.count(attempt)
               && launched == pidsIn("starts.txt").size() + pidsIn("refused.txt").size()
               && text.lastIndexOf("Target process is running and responsive: ") > text.lastIndexOf(attempt);
    }

    // Written aside and renamed into place: the stand-in takes and removes the file as
    // soon as it sees it, and would otherwise read it empty between its making and its
    // writing, and the command would be lost.
    void tellStandin(const QByteArray &command)
    {
        const QString aside = standinDir() + "/command.part";
        ASSERT_TRUE(testenv::writeFile(aside, command));
        ASSERT_EQ(::rename(QFile::encodeName(aside).constData(), QFile::encodeName(standinDir() + "/command").constData()), 0);
    }

    static void sendWord(const QString &socketPath, const QByteArray &word)
    {
        QLocalSocket socket;
        socket.connectToServer(socketPath);
        ASSERT_TRUE(socket.waitForConnected(10000)) << socket.errorString().toStdString();
        socket.write(word);
        ASSERT_TRUE(socket.waitForBytesWritten(10000));
        socket.disconnectFromServer();
    }

    testenv::TempDir m_home;
    QList<QProcess *> m_daemons;
    QByteArray m_savedRuntime;
};

} // namespace daemontest
