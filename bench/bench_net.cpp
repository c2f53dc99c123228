// The command channel under load, against the command server program over TLS on
// loopback. With a Qt WebSocket client in this process: the round trip of a relayed
// command between two clients, and commands per second relayed to ten clients for ten
// seconds. With the outside clients of velamor_burst_client, in a process of their own
// so that their processor time is seen apart from the server's (each case prints the
// server's, in all and for its busiest thread):
// - a burst of 100 clients sending 500 commands each at once (goals: nothing lost, p99
//   under 1 s, server peak memory under 300 MiB);
// - 20 clients moving zones of a 100-zone project, one move each every 10 ms (goals:
//   nothing lost, p99 from send to notice at another client under 5 ms);
// - the round trip to the slowest of 10, 50 and 200 receivers;
// - relay to 200 clients at 5,000 commands/s and unpaced (goals: nothing lost, p99 to
//   the slowest under 10 ms);
// - 200 simultaneous logins (goal: all within 2 s);
// - the same relay at 5,000 commands/s to 200 and 500 clients of the main program (the
//   sample project open, nothing playing) and of the command server alone, in pairs
//   whose order alternates, after an untimed warm-up of both (goals: the program within
//   1.1 x of the server alone, p99 under 10 ms to 200 and under 25 ms to 500, nothing
//   lost). It needs a display (run under xvfb-run); without one it is skipped.
// Every case repeats five times and prints min, median and max beside each run, and the
// machine's one-minute load average at the end of each run (load1) and the share of the
// processors' time that the hypervisor took during it (steal_pct): a figure taken on a
// saturated machine, or on a virtual one whose host is busy, measures the scheduler more
// than the server. Paced commands are
// timed from the moment they were due; client_lag_p99_ms is the share of the latency
// that the outside clients' own threads spent on other connections first.
//
//   bench_net [--server PATH] [--burst-client PATH] [--program PATH]
//       (default: the programs built beside the tests and the main program)
#include "net/zvcommandenvelope.h"
#include "net/zvservercertificate.h"
#include "processstatus.h"
#include "zvrender/foundation/installationconfig.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWebSocket>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <vector>

#include <unistd.h>

namespace {

const QString kUser = QStringLiteral("admin");
const QString kPassword = QStringLiteral("bench-password");

QString serverProgram;
QString burstProgram;
QString mainProgram;
QString certificatePath;
std::unique_ptr<QTemporaryDir> workDir;
std::unique_ptr<QProcess> server;
quint16 port = 0;

QString sha1Hex(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex());
}

// A memory field of another process's status ("VmRSS", "VmHWM"), in MiB.
double statusMiB(qint64 pid, const char *field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(prefix)) return line.mid(prefix.size()).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// Processor time the process has used so far (user and system), in seconds.
double processorSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return 0;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13) return 0;
    return (fields[11].toDouble() + fields[12].toDouble()) / double(sysconf(_SC_CLK_TCK));
}

// Starts a server program and returns its port, 0 when it did not come up.
quint16 launchServer(QProcess &process, const QStringList &project = {"--project-open"})
{
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(serverProgram, QStringList{"--cert", certificatePath, "--key", workDir->filePath(QStringLiteral("server.key")),
                                             "--data-root", workDir->filePath("data"), "--user", kUser, "--password",
                                             kPassword} + project);
    if (!process.waitForStarted(10000)) return 0;
    // The element model writes lines of its own before it.
    QByteArray out;
    int at = -1;
    while ((at = out.indexOf("LISTENING ")) < 0 || out.indexOf('\n', at) < 0) {
        if (!process.waitForReadyRead(30000)) return 0;
        out += process.readAllStandardOutput();
    }
    const QList<QByteArray> words = out.mid(at, out.indexOf('\n', at) - at).trimmed().split(' ');
    return words.size() == 2 && words[0] == "LISTENING" ? quint16(words[1].toUInt()) : 0;
}

bool startServer()
{
    workDir = std::make_unique<QTemporaryDir>();
    certificatePath = workDir->filePath(QStringLiteral("server.crt"));
    if (!ZvServerCertificate::generate(certificatePath, workDir->filePath(QStringLiteral("server.key")))) return false;
    server = std::make_unique<QProcess>();
    port = launchServer(*server);
    return port != 0;
}

// Five repetitions, with their minimum and maximum beside the median.
benchmark::internal::Benchmark *spread(benchmark::internal::Benchmark *b)
{
    return b->Repetitions(5)
        ->ComputeStatistics("min", [](const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); })
        ->ComputeStatistics("max", [](const std::vector<double> &v) { return *std::max_element(v.begin(), v.end()); });
}

// One logged-in client on the thread that makes it; waits by spinning that thread's
// event loop.
class BenchClient : public QObject
{
public:
    explicit BenchClient(const QString &id) : m_id(id), m_socket(QString(), QWebSocketProtocol::Version13)
    {
        QFile file(certificatePath);
        file.open(QIODevice::ReadOnly);
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setCaCertificates({QSslCertificate(&file, QSsl::Pem)});
        tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
        m_socket.setSslConfiguration(tls);
        connect(&m_socket, &QWebSocket::textMessageReceived, this, [this](const QString &text) { onText(text); });
    }

    std::function<void(const QString &)> onNotice;

    bool connectAndLogin()
    {
        bool connected = false;
        connect(&m_socket, &QWebSocket::connected, this, [&] { connected = true; });
        m_socket.open(QUrl(QStringLiteral("wss://127.0.0.1:%1").arg(port)));
        if (!spinUntil([&] { return connected; })) return false;
        for (QTcpSocket *s : m_socket.findChildren<QTcpSocket *>()) s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        m_socket.sendTextMessage(compactJsonText({{"clientId", m_id}, {"method", "handshake"}}));
        if (!spinUntil([&] { return m_handshaken; })) return false;
        send(QStringLiteral("Login"), {{"user", sha1Hex(kUser)}, {"password", sha1Hex(kPassword)}});
        return spinUntil([&] { return m_loggedIn; });
    }

    void send(const QString &method, const QJsonObject &params)
    {
        m_socket.sendTextMessage(compactJsonText({{"clientId", m_id}, {"method", method}, {"params", params}}));
        m_socket.flush();
    }

    static bool spinUntil(const std::function<bool()> &done, int timeoutMs = 20000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done()) {
            if (timer.elapsed() > timeoutMs) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
        return true;
    }

private:
    void onText(const QString &text)
    {
        if (!m_loggedIn) {
            const QJsonObject m = QJsonDocument::fromJson(text.toUtf8()).object();
            if (m.value(QStringLiteral("type")).toString() == QLatin1String("handshake_response"))
                m_handshaken = m.value(QStringLiteral("status")).toString() == QLatin1String("success");
            if (m.value(QStringLiteral("method")).toString() == QLatin1String("LoginResult") &&
                m.value(QStringLiteral("params")).toObject().value(QStringLiteral("result")).toString() == QLatin1String("0"))
                m_loggedIn = true;
            return;
        }
        if (onNotice) onNotice(text);
    }

    QString m_id;
    QWebSocket m_socket;
    bool m_handshaken = false;
    bool m_loggedIn = false;
};

// The sequence number in {"method":"outputactionnotify","params":{"action":"<n>"}}.
long sequenceOf(const QString &text)
{
    const int at = text.indexOf(QLatin1String("\"action\":\""));
    if (at < 0) return -1;
    const int start = at + 10;
    return text.mid(start, text.indexOf(QLatin1Char('"'), start) - start).toLong();
}

void BM_RelayRoundTrip(benchmark::State &state)
{
    BenchClient sender(QStringLiteral("rtt-sender")), receiver(QStringLiteral("rtt-receiver"));
    if (!sender.connectAndLogin() || !receiver.connectAndLogin()) {
        state.SkipWithError("cannot log in");
        return;
    }
    long last = -1;
    receiver.onNotice = [&](const QString &text) { last = sequenceOf(text); };
    std::vector<double> micros;
    long sequence = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        const long wanted = ++sequence;
        timer.start();
        sender.send(QStringLiteral("outputaction"), {{"action", QString::number(wanted)}});
        if (!BenchClient::spinUntil([&] { return last == wanted; }, 5000)) {
            state.SkipWithError("a relayed command did not arrive");
            return;
        }
        micros.push_back(timer.nsecsElapsed() / 1000.0);
    }
    std::sort(micros.begin(), micros.end());
    const auto at = [&](double q) { return micros[std::min(micros.size() - 1, size_t(q * micros.size()))]; };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
    state.counters["load1"] = machineLoadAverage();
}
BENCHMARK(BM_RelayRoundTrip)->Iterations(3000)->Unit(benchmark::kMicrosecond)->Apply([](auto *b) { spread(b); });

// A receiver with a thread of its own; checks that notices come complete and in order.
class ReceiverThread : public QThread
{
public:
    explicit ReceiverThread(int index) : m_index(index) {}
    std::atomic<bool> ready{false};
    std::atomic<bool> failed{false};
    std::atomic<long> received{0};
    std::atomic<long> outOfOrder{0};

protected:
    void run() override
    {
        BenchClient client(QStringLiteral("receiver-%1").arg(m_index));
        if (!client.connectAndLogin()) {
            failed = true;
            return;
        }
        long expected = 1;
        client.onNotice = [&](const QString &text) {
            if (sequenceOf(text) != expected) ++outOfOrder;
            expected = sequenceOf(text) + 1;
            ++received;
        };
        ready = true;
        exec();
    }

private:
    int m_index;
};

void BM_SustainedRelayToTenClients(benchmark::State &state)
{
    constexpr int kReceivers = 10;
    constexpr long kWindow = 256; // commands in flight at most, measured at the slowest receiver
    std::vector<std::unique_ptr<ReceiverThread>> receivers;
    for (int i = 0; i < kReceivers; ++i) {
        receivers.push_back(std::make_unique<ReceiverThread>(i));
        receivers.back()->start();
    }
    const auto slowest = [&] {
        long least = LONG_MAX;
        for (const auto &r : receivers) least = std::min(least, r->received.load());
        return least;
    };
    if (!BenchClient::spinUntil([&] {
            return std::all_of(receivers.begin(), receivers.end(), [](const auto &r) { return r->ready || r->failed; });
        })) {
        state.SkipWithError("receivers did not log in");
        return;
    }
    BenchClient sender(QStringLiteral("sustained-sender"));
    if (!sender.connectAndLogin()) {
        state.SkipWithError("cannot log in");
        return;
    }

    const qint64 pid = server->processId();
    double rssAfterWarmUp = 0;
    const double cpuBefore = processorSeconds(pid);
    long sent = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        while (timer.elapsed() < 10000) {
            if (rssAfterWarmUp == 0 && timer.elapsed() > 1000) rssAfterWarmUp = statusMiB(pid, "VmRSS");
            if (sent - slowest() < kWindow) {
                sender.send(QStringLiteral("outputaction"), {{"action", QString::number(++sent)}});
                continue;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
        BenchClient::spinUntil([&] { return slowest() == sent; }, 30000);
        const double seconds = timer.nsecsElapsed() / 1e9;
        long delivered = 0, disorder = 0;
        for (const auto &r : receivers) {
            delivered += r->received;
            disorder += r->outOfOrder;
        }
        state.counters["commands_per_s"] = sent / seconds;
        state.counters["notices_per_s"] = delivered / seconds;
        state.counters["lost"] = double(sent * kReceivers - delivered);
        state.counters["out_of_order"] = double(disorder);
        state.counters["server_rss_MiB_at_1s"] = rssAfterWarmUp;
        state.counters["server_rss_MiB_at_end"] = statusMiB(pid, "VmRSS");
        // Load-independent cost: server processor time per relayed command.
        state.counters["server_cpu_us_per_command"] = (processorSeconds(pid) - cpuBefore) * 1e6 / double(sent);
        state.counters["load1"] = machineLoadAverage();
    }
    for (auto &r : receivers) {
        r->quit();
        r->wait();
    }
}
BENCHMARK(BM_SustainedRelayToTenClients)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime()->Apply([](auto *b) { spread(b); });

// Processor time of each thread of a process so far, in seconds, by thread id, with
// the thread's name.
struct ThreadTime
{
    QByteArray name;
    double seconds = 0;
};
QMap<QByteArray, ThreadTime> threadTimes(qint64 pid)
{
    QMap<QByteArray, ThreadTime> times;
    const QString taskDir = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString &tid : QDir(taskDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(taskDir + QLatin1Char('/') + tid + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() < 13) continue;
        times.insert(tid.toLatin1(), {text.mid(text.indexOf('(') + 1, text.lastIndexOf(')') - text.indexOf('(') - 1),
                                      (fields[11].toDouble() + fields[12].toDouble()) / double(sysconf(_SC_CLK_TCK))});
    }
    return times;
}

// How often a thread of a process has waited for something and been woken since it
// started (its voluntary context switches), or 0 when that cannot be read.
double threadWakeUps(qint64 pid, qint64 tid)
{
    QFile status(QStringLiteral("/proc/%1/task/%2/status").arg(pid).arg(tid));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("voluntary_ctxt_switches:")) return line.mid(line.indexOf(':') + 1).trimmed().toDouble();
    return 0;
}

// A run of the outside clients, repeated: the spread of the repetitions beside their
// median.
void repeated(benchmark::internal::Benchmark *b)
{
    spread(b)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
}

// Runs the outside clients against a server program and returns the "name value" pairs
// they print; the server's processor time in the run goes beside them, in all and for
// its busiest thread, so that the server's share is seen apart from the clients'.
QMap<QByteArray, double> runClients(QProcess &serverProcess, quint16 serverPort, const QStringList &arguments,
                                    const QString &cert = certificatePath, const QString &user = kUser,
                                    const QString &password = kPassword)
{
    const qint64 pid = serverProcess.processId();
    const QMap<QByteArray, ThreadTime> before = threadTimes(pid);
    const double wakeUpsBefore = threadWakeUps(pid, pid);
    const auto stealBefore = processorStealSample();
    QProcess client;
    client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    client.start(burstProgram, QStringList{"--port", QString::number(serverPort), "--cert", cert, "--user", user,
                                           "--password", password} + arguments);
    QMap<QByteArray, double> values;
    if (!client.waitForFinished(300000) || client.exitCode() != 0) return values;
    values.insert("steal_pct", stolenPercent(stealBefore, processorStealSample()));
    const QList<QByteArray> words = client.readAllStandardOutput().trimmed().split(' ');
    for (int i = 0; i + 1 < words.size(); i += 2) values.insert(words[i], words[i + 1].toDouble());
    double total = 0;
    std::vector<std::pair<double, QByteArray>> used;
    const QMap<QByteArray, ThreadTime> after = threadTimes(pid);
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        used.emplace_back(it->seconds - before.value(it.key()).seconds, it->name);
        total += used.back().first;
    }
    std::sort(used.rbegin(), used.rend());
    values.insert("server_cpu_s", total);
    values.insert("server_busiest_thread_cpu_s", used.empty() ? 0 : used.front().first);
    // The thread that relays: the main thread, whose id is the process's.
    const QByteArray main = QByteArray::number(pid);
    values.insert("server_main_thread_cpu_s", after.value(main).seconds - before.value(main).seconds);
    values.insert("server_main_thread_wakeups", threadWakeUps(pid, pid) - wakeUpsBefore);
    QByteArray line;
    for (size_t i = 0; i < used.size() && used[i].first >= 0.01; ++i)
        line += QByteArray(" ") + used[i].second + '=' + QByteArray::number(used[i].first, 'f', 2);
    std::fprintf(stderr, "  [server processor seconds per thread:%s]\n", line.constData());
    return values;
}

// Copies the named values into the benchmark's counters; false with an error when the
// clients failed.
bool report(benchmark::State &state, const QMap<QByteArray, double> &values, const QList<QByteArray> &names)
{
    if (values.isEmpty()) {
        state.SkipWithError("the outside clients failed (a login failed, or they timed out)");
        return false;
    }
    for (const QByteArray &name : names) state.counters[name.constData()] = values.value(name, -1);
    state.counters["load1"] = machineLoadAverage();
    state.counters["steal_pct"] = values.value("steal_pct", -1);
    return true;
}

// A server of its own per case, so that its peak memory is the case's alone.
struct OwnServer
{
    explicit OwnServer(const QStringList &project = {"--project-open"}) { port = launchServer(process, project); }
    ~OwnServer()
    {
        process.kill();
        process.waitForFinished();
    }
    double peakMiB() { return statusMiB(process.processId(), "VmHWM"); }
    QProcess process;
    quint16 port = 0;
};

// 100 clients send 500 commands each at once; every command is relayed to the 99
// others. Goals: nothing lost, p99 under 1 s, server peak memory under 300 MiB.
void BM_Burst100Clients500Commands(benchmark::State &state)
{
    OwnServer burst;
    if (burst.port == 0) {
        state.SkipWithError("cannot start the burst server");
        return;
    }
    for (auto _ : state) {
        const auto values = runClients(burst.process, burst.port,
                                       {"--clients", "100", "--commands", "500", "--threads", "4", "--timeout", "120"});
        if (!report(state, values, {"delivered", "p50_ms", "p99_ms", "max_ms", "closed", "disorder", "malformed",
                                    "client_cpu_s", "server_cpu_s", "server_busiest_thread_cpu_s"}))
            break;
        state.counters["lost"] = values.value("expected") - values.value("delivered");
        state.counters["server_peak_rss_MiB"] = burst.peakMiB();
    }
}
BENCHMARK(BM_Burst100Clients500Commands)->Apply(repeated);

// 20 clients each move zones of a 100-zone project 1,000 times, one move every 10 ms;
// every move is relayed to the 19 others and applied to the project by the program's
// own client. Goal: nothing lost, p99 from send to notice under 5 ms.
void BM_Geometry20Clients1000Commands(benchmark::State &state)
{
    OwnServer show({"--show", "100", "--own-client"});
    if (show.port == 0) {
        state.SkipWithError("cannot start the show server");
        return;
    }
    for (auto _ : state) {
        const auto values =
            runClients(show.process, show.port,
                       {"--clients", "20", "--commands", "1000", "--threads", "4", "--timeout", "120",
                        "--geometry-zones", "100", "--interval-ms", "10"});
        if (!report(state, values, {"p50_ms", "p99_ms", "max_ms", "disorder", "malformed", "client_cpu_s",
                                    "server_cpu_s", "server_busiest_thread_cpu_s"}))
            break;
        const double seconds = values.value("seconds");
        state.counters["commands_per_s"] = seconds > 0 ? 20.0 * 1000 / seconds : 0;
        state.counters["notices_per_s"] = seconds > 0 ? values.value("delivered") / seconds : 0;
        state.counters["lost"] = values.value("expected") - values.value("delivered");
        state.counters["server_peak_rss_MiB"] = show.peakMiB();
    }
}
BENCHMARK(BM_Geometry20Clients1000Commands)->Apply(repeated);

// One command at a time from one client; timed until the slowest of N receivers has it.
void BM_RoundTripToSlowest(benchmark::State &state)
{
    const QString receivers = QString::number(state.range(0));
    for (auto _ : state) {
        const auto values = runClients(*server, port,
                                       {"--mode", "rtt", "--receivers", receivers, "--commands", "2000", "--threads", "4"});
        if (!report(state, values, {"rounds", "p50_ms", "p99_ms", "max_ms", "lost", "disorder", "malformed",
                                    "client_cpu_s", "client_lag_p99_ms", "server_cpu_s",
                                    "server_busiest_thread_cpu_s"}))
            break;
    }
}
BENCHMARK(BM_RoundTripToSlowest)->Arg(10)->Arg(50)->Arg(200)->Apply(repeated);

// One client sends to 200 logged-in others: at 5,000 commands/s for 5 s (goal: nothing
// lost, p99 to the slowest under 10 ms), and as fast as 256 commands in flight allow.
void BM_RelayThroughputTo200(benchmark::State &state)
{
    const bool paced = state.range(0) > 0;
    state.SetLabel(paced ? "at 5000/s" : "unpaced, 256 in flight");
    for (auto _ : state) {
        const auto values = runClients(*server, port,
                                       {"--mode", "rate", "--receivers", "200", "--commands", paced ? "25000" : "50000",
                                        "--rate", QString::number(state.range(0)), "--window", "256", "--threads", "4"});
        if (!report(state, values, {"commands_per_s", "p50_ms", "p99_ms", "max_ms", "lost", "disorder", "malformed",
                                    "client_cpu_s", "client_lag_p99_ms", "server_cpu_s",
                                    "server_busiest_thread_cpu_s"}))
            break;
    }
}
BENCHMARK(BM_RelayThroughputTo200)->Arg(5000)->Arg(0)->Apply(repeated);

// 200 clients connect and log in at once. Goal: all logged in within 2 s.
void BM_LoginStorm200(benchmark::State &state)
{
    OwnServer storm;
    if (storm.port == 0) {
        state.SkipWithError("cannot start the server");
        return;
    }
    for (auto _ : state) {
        const auto values = runClients(storm.process, storm.port, {"--mode", "logins", "--clients", "200", "--threads", "4"});
        if (!report(state, values, {"logged_in", "failed", "seconds", "p50_ms", "p99_ms", "max_ms", "client_cpu_s",
                                    "server_cpu_s", "server_busiest_thread_cpu_s"}))
            break;
    }
}
BENCHMARK(BM_LoginStorm200)->Apply(repeated);

// The main program on a home of its own with the sample project open, nothing playing
// and no output open: a show waiting for its controllers. It listens on loopback with
// the certificate it makes itself and the installation's login.
class MainProgram
{
public:
    ~MainProgram()
    {
        process.kill();
        process.waitForFinished();
    }

    // Starts it once; false when there is no program or no display, or it did not come up.
    bool start()
    {
        if (port != 0 && process.state() == QProcess::Running) return true;
        if (tried || mainProgram.isEmpty() || qEnvironmentVariableIsEmpty("DISPLAY")) return false;
        tried = true;
        const QString programDir = QFileInfo(mainProgram).absolutePath();
        const InstallationConfig install((programDir + "/../resource/config/installation.ini").toStdWString());
        user = QString::fromStdWString(install.defaultLoginUser);
        password = QString::fromStdWString(install.defaultLoginPassword);
        const QString home = workDir->filePath(QStringLiteral("program-home"));
        const QString root = home + "/.local/share/TAVIK/ZvRender/";
        if (!QDir().mkpath(root + "config") || !QDir().mkpath(home + "/runtime")) return false;
        QFile::setPermissions(home + "/runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const auto write = [](const QString &path, const QByteArray &text) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
        };
        if (!write(root + "config/ZvShow.ini", "[General]\nlanguage=0\n") ||
            !write(root + "config/settings.xml", "<settings canvasPlayDefault=\"0\" openOutputDefault=\"0\"/>\n"))
            return false;
        cert = root + "config/vlserver.crt";
        QProcessEnvironment vars = QProcessEnvironment::systemEnvironment();
        vars.insert("HOME", home);
        vars.insert("XDG_DATA_HOME", home + "/.local/share");
        vars.insert("XDG_CONFIG_HOME", home + "/.config");
        vars.insert("XDG_RUNTIME_DIR", home + "/runtime");
        vars.insert("VELAMOR_COMMAND_PORT", "0");
        vars.insert("VELAMOR_NO_DAEMON", "1");
        if (!vars.contains("LIBGL_ALWAYS_SOFTWARE")) vars.insert("LIBGL_ALWAYS_SOFTWARE", "1");
        process.setProcessEnvironment(vars);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(mainProgram, {programDir + "/../source/sample.vlprj"});
        if (!process.waitForStarted(30000)) return false;
        QByteArray out;
        const QByteArray portLine = "command server on port ";
        while (!out.contains("main window shown with the project")) {
            if (!process.waitForReadyRead(60000)) return false;
            out += process.readAllStandardOutput();
        }
        const int at = out.indexOf(portLine);
        if (at < 0) return false;
        const int start = at + portLine.size();
        int end = start;
        while (end < out.size() && out[end] >= '0' && out[end] <= '9') ++end;
        port = quint16(out.mid(start, end - start).toUInt());
        // What it prints later must not fill the pipe and hold it up.
        QObject::connect(&process, &QProcess::readyReadStandardOutput, &process, [this] { process.readAllStandardOutput(); });
        return port != 0 && QFile::exists(cert);
    }

    QProcess process;
    quint16 port = 0;
    QString cert, user, password;

private:
    bool tried = false;
};
std::unique_ptr<MainProgram> program;

// One client sends at 5,000 commands/s for 5 s to N logged-in others, of the main
// program and of the command server alone, one run after the other in an order that
// alternates from pair to pair, with the same clients and commands. Goals: the program's
// p99 to the slowest within 1.1 x of the server alone's, under 10 ms to 200 and under
// 25 ms to 500; nothing lost. Before the first pair of each N both take an untimed
// second of the same relay, so that neither pair pays for the other's first run (the
// program's first hundreds of sessions, its allocator growing). The receivers get a
// thread per 64 of them, at least 4 and at most 8: with 125 connections a thread, the
// clients' own turn around them was a third of the p99 to 500 (client_lag_p99_ms and
// alone_client_lag_p99_ms show what is left of it).
void BM_RelayProgramBesideServer(benchmark::State &state)
{
    static int pairs = 0;
    static QSet<int64_t> warmed;
    if (!program) program = std::make_unique<MainProgram>();
    if (!program->start()) {
        state.SkipWithError("cannot start the main program (it needs a display: run under xvfb-run)");
        return;
    }
    const int64_t receivers = state.range(0);
    const int64_t threads = std::clamp<int64_t>((receivers + 63) / 64, 4, 8);
    const auto relay = [&](const char *commands) {
        return QStringList{"--mode", "rate", "--receivers", QString::number(receivers), "--commands", commands,
                           "--rate", "5000", "--window", "256", "--threads", QString::number(threads)};
    };
    const QStringList arguments = relay("25000");
    const auto runOn = [&](bool onProgram, const QStringList &args) {
        return onProgram ? runClients(program->process, program->port, args, program->cert, program->user,
                                      program->password)
                         : runClients(*server, port, args);
    };
    if (!warmed.contains(receivers)) {
        warmed.insert(receivers);
        runOn(false, relay("5000"));
        runOn(true, relay("5000"));
    }
    state.counters["receiver_threads"] = double(threads);
    for (auto _ : state) {
        QMap<QByteArray, double> alone, main;
        state.counters["load1_before"] = machineLoadAverage();
        const auto runAlone = [&] { alone = runOn(false, arguments); };
        const auto runMain = [&] { main = runOn(true, arguments); };
        if (pairs++ % 2 == 0) {
            runAlone();
            runMain();
        } else {
            runMain();
            runAlone();
        }
        if (!report(state, main, {"p50_ms", "p99_ms", "max_ms", "lost", "disorder", "malformed", "client_lag_p99_ms",
                                  "server_cpu_s", "server_busiest_thread_cpu_s"}) ||
            !report(state, alone, {}))
            break;
        const double aloneP99 = alone.value("p99_ms");
        state.counters["alone_p50_ms"] = alone.value("p50_ms");
        state.counters["alone_p99_ms"] = aloneP99;
        state.counters["alone_lost"] = alone.value("lost", -1);
        state.counters["alone_client_lag_p99_ms"] = alone.value("client_lag_p99_ms", -1);
        state.counters["alone_cpu_s"] = alone.value("server_cpu_s");
        state.counters["main_thread_cpu_s"] = main.value("server_main_thread_cpu_s");
        state.counters["alone_main_thread_cpu_s"] = alone.value("server_main_thread_cpu_s");
        state.counters["main_thread_wakeups"] = main.value("server_main_thread_wakeups");
        state.counters["alone_main_thread_wakeups"] = alone.value("server_main_thread_wakeups");
        state.counters["p99_ratio"] = aloneP99 > 0 ? main.value("p99_ms") / aloneP99 : -1;
        state.counters["steal_pct"] = std::max(main.value("steal_pct", -1), alone.value("steal_pct", -1));
    }
}
BENCHMARK(BM_RelayProgramBesideServer)->Arg(200)->Arg(500)->Apply(repeated);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
#ifdef VELAMOR_COMMAND_SERVER_PROGRAM
    serverProgram = QStringLiteral(VELAMOR_COMMAND_SERVER_PROGRAM);
#endif
#ifdef VELAMOR_BURST_CLIENT_PROGRAM
    burstProgram = QStringLiteral(VELAMOR_BURST_CLIENT_PROGRAM);
#endif
#ifdef VELAMOR_MAIN_PROGRAM
    mainProgram = QStringLiteral(VELAMOR_MAIN_PROGRAM);
#endif
    for (int i = 1; i + 1 < argc; ++i) {
        if (QByteArray(argv[i]) == "--server") serverProgram = QString::fromLocal8Bit(argv[i + 1]);
        if (QByteArray(argv[i]) == "--burst-client") burstProgram = QString::fromLocal8Bit(argv[i + 1]);
        if (QByteArray(argv[i]) == "--program") mainProgram = QString::fromLocal8Bit(argv[i + 1]);
    }
    benchmark::Initialize(&argc, argv);
    if (serverProgram.isEmpty() || !startServer()) {
        std::fprintf(stderr, "cannot start the command server program (%s)\n", qPrintable(serverProgram));
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    program.reset();
    server->kill();
    server->waitForFinished();
    return 0;
}
