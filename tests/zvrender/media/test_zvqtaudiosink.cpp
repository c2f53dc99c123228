// The sound card's output on a real sound server of the test's own (a PulseAudio daemon
// with a null sink), with threads that keep every core busy: the card's pull then falls
// behind now and then and the server reports underruns, some of them while the output
// pauses.
#include "support/testenvironment.h"
#include "zvrender/media/zvqtaudiosink.h"

#include <QAudioDeviceInfo>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// The start-up script and the device lookup must agree on this name.
const QString kSinkName = QStringLiteral("velamor_test_sink");

// Started before the first use of Qt's sound devices, whose PulseAudio backend connects
// once per process.
class SoundServer
{
public:
    // Empty when it runs; otherwise why not.
    QString start()
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        if (program.isEmpty()) return QStringLiteral("pulseaudio is not installed");
        QFile script(m_dir.filePath(QStringLiteral("default.pa")));
        if (!script.open(QIODevice::WriteOnly)) return QStringLiteral("cannot write its start-up script");
        // The null sink stands in for a card, and the native protocol module opens the socket that
        // clients connect to.
        script.write("load-module module-null-sink sink_name=" + kSinkName.toUtf8() +
                     "\nload-module module-native-protocol-unix\nset-default-sink " + kSinkName.toUtf8() + "\n");
        script.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Runtime, home and configuration folders all point into the temporary directory, which
        // keeps this daemon apart from one the user already runs.
        for (const char *name : {"XDG_RUNTIME_DIR", "HOME", "XDG_CONFIG_HOME"}) env.insert(name, m_dir.path());
        env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), m_dir.filePath(QStringLiteral("pulse")));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Staying in the foreground keeps the daemon a child of m_process, so its state can be
        // watched and it can be stopped; the idle time of -1 keeps it alive while no client is
        // connected.
        m_process.start(program, {"--daemonize=no", "-n", "-F", script.fileName(), "--exit-idle-time=-1",
                                  "--disallow-exit", "--disallow-module-loading", "--log-target=stderr", "--log-level=error"});
        const QString socket = m_dir.filePath(QStringLiteral("pulse/native"));
        // The wait also ends when the daemon exits, so a failed start doesn't cost the full 30 s;
        // the second look at the socket tells the two endings apart.
        if (!QTest::qWaitFor([&] { return QFile::exists(socket) || m_process.state() == QProcess::NotRunning; },
                             30000) ||
            !QFile::exists(socket))
            return QStringLiteral("pulseaudio did not start");
        // This changes the test process's own environment, which Qt's backend reads when it
        // connects, so it must come before the first device query.
        qputenv("PULSE_SERVER", ("unix:" + socket).toUtf8());
        return {};
    }
    // Asks the daemon to end and kills it only after 20 s; the last wait collects the process
    // before m_process is destroyed.
    ~SoundServer()
    {
        if (m_process.state() == QProcess::NotRunning) return;
        m_process.terminate();
        if (!m_process.waitForFinished(20000)) m_process.kill();
        m_process.waitForFinished(20000);
    }

private:
    // Declared before m_process and so destroyed after it: the folder outlives the daemon that
    // uses it.
    testenv::TempDir m_dir;
    QProcess m_process;
};

// Gives a null device when the server's sink is not listed, which the caller checks.
QAudioDeviceInfo serverSink()
{
    for (const QAudioDeviceInfo &device : QAudioDeviceInfo::availableDevices(QAudio::AudioOutput))
        if (device.deviceName() == kSinkName) return device;
    return {};
}

} // namespace

// One thread keeps writing while this one resumes and pauses the output 1000 times, and each
// resume must move the played position on.
TEST(QtAudioSink, PlaysOnAfterEveryPauseWhileTheCardUnderruns)
{
    SoundServer server;
    const QString why = server.start();
    if (!why.isEmpty()) GTEST_SKIP() << "no sound server: " << why.toStdString();
    const QAudioDeviceInfo card = serverSink();
    ASSERT_FALSE(card.isNull()) << "Qt's PulseAudio backend does not list the server's sink";
    std::unique_ptr<ZvQtAudioSink> sink = ZvQtAudioSink::open(card, 48000, 2);
    ASSERT_TRUE(sink);

    // Shared stop flag of the writer and the load threads.
    std::atomic<bool> done{false};
    std::thread writer([&] {
        // 480 frames of two channels, 10 ms of sound at 48000 Hz.
        std::vector<int16_t> block(2 * 480, 1000);
        while (!done)
            if (!sink->write(block.data(), 480)) break;
    });
    std::vector<std::thread> load;
    // Two threads per core; hardware_concurrency() may return 0, and max() then still gives two
    // threads.
    for (unsigned i = 0; i < 2 * std::max(1u, std::thread::hardware_concurrency()); ++i)
        load.emplace_back([&] {
            // volatile keeps the compiler from dropping the busy work.
            volatile unsigned x = 0;
            while (!done) x = x + 1;
        });
    bool stuck = false;
    for (int i = 0; i < 1000 && !stuck; ++i) {
        sink->setPaused(false);
        const int64_t from = sink->playedFrames();
        // More than 480 frames past the position at resume, over 10 ms of sound, must play within
        // 10 s; qWaitFor keeps Qt's events running meanwhile.
        stuck = !QTest::qWaitFor([&] { return sink->playedFrames() > from + 480; }, 10000);
        // Not an ASSERT: returning here would destroy joinable threads, which ends the program.
        EXPECT_FALSE(stuck) << "no sound played after resume " << i;
        sink->setPaused(true);
        // Pauses of 0, 5 and 10 ms in turn, so resumes meet the card at different moments.
        QTest::qWait(i % 3 * 5);
    }
    // The flag is set before the interrupt, so a writer that comes back from write() finds it;
    // both come before the join, which would otherwise wait for a loop with no reason to end.
    done = true;
    sink->interrupt();
    writer.join();
    for (std::thread &t : load) t.join();
    // Only after the writer, which uses the sink, has been joined, and while the server still
    // runs.
    sink.reset();
}
