// Outside clients that load the command server program and time what it relays. The
// clients share a few threads, each serving many connections through epoll, and speak
// TLS and WebSocket with OpenSSL directly, so that their own cost stays well under the
// server's: a notice is recognised by a scan for its method and for the one field the
// client put in it, not by parsing the whole of it.
//
//   velamor_burst_client --port N --cert FILE --user NAME --password TEXT
//       [--mode burst|rtt|rate|logins] [--clients 100] [--commands 500] [--threads 4]
//       [--timeout 120] [--geometry-zones N] [--interval-ms M] [--spread]
//       [--receivers N] [--rate R] [--window W]
//
// burst (the default): every client sends its commands at once, or one per --interval-ms
// (all at the same moments, or with --spread spread over the interval), and receives
// the others'. Every command is "outputaction", or with --geometry-zones a
// "changeZonePosAttr" move of the zones a0000000-0000-4000-8000-<n> (n below N). Prints
//   "delivered D expected E p50_ms A p99_ms B max_ms C closed K seconds S disorder X
//    malformed Y client_cpu_s Z".
// rtt: one sender and --receivers clients; the next command leaves when the slowest
// receiver has the last one; --commands round trips. Prints "rounds R receivers N
// p50_ms p99_ms max_ms lost disorder malformed closed seconds client_cpu_s".
// rate: one sender sends --commands commands to --receivers clients at --rate per
// second (0: as fast as --window commands in flight at the slowest allow); the latency
// is to the slowest receiver. Prints "sent delivered expected commands_per_s p50_ms
// p99_ms max_ms lost disorder malformed closed seconds client_cpu_s".
// In rtt and rate the sender has a thread of its own and the receivers share --threads
// others, so that reading notices never holds a command back. rtt and rate also print
// client_lag_p99_ms: how long the slowest receiver's thread, once woken, was busy with
// other connections before it handled the notice; that part of the latency is this
// program's, not the server's.
//
// A paced command (--rate, --interval-ms) is timed from the moment it was due, not from
// when its thread got round to sending it: a sender that falls behind adds its delay to
// the latency instead of hiding it.
// logins: --clients clients connect and log in all at once. Prints "logged_in failed
// clients p50_ms p99_ms max_ms seconds client_cpu_s".
//
// A notice counts when it is a whole text frame whose text names the notice and holds
// the field "<send time>.<sender>.<sequence>" that its sender wrote (in "action", or in
// the zone's "stamp"); from each sender the sequence must come complete and in order,
// else it counts as disorder. The rest of the notice is not checked.
// Every client's login must succeed: when one fails for good, every thread stops and the
// exit status is 1.
#include "benchconnection.h"
#include "clientloop.h"
#include "runstatistics.h"

#include <openssl/evp.h>
#include <openssl/ssl.h>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

enum class Mode { Burst, RoundTrip, Rate, Logins };

struct Settings
{
    Mode mode = Mode::Burst;
    uint16_t port = 0;
    std::string certificate, user, password;
    int clients = 100;
    int commands = 500;
    int threads = 4;
    int timeoutS = 120;
    int geometryZones = 0;
    int intervalMs = 0;
    bool spread = false;
    int receivers = 10;
    int rate = 0;
    int window = 256;
};

int64_t nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

std::string sha1Hex(const std::string &text)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha1(), nullptr);
    std::string hex;
    static const char digits[] = "0123456789abcdef";
    for (unsigned int i = 0; i < size; ++i) {
        hex += digits[digest[i] >> 4];
        hex += digits[digest[i] & 15];
    }
    return hex;
}

// What the threads share. Counters that every notice touches are per loop, never here.
struct Shared
{
    Settings s;
    std::atomic<int> loggedIn{0};
    std::atomic<int> failed{0};
    std::atomic<int> closedAfterLogin{0};
    std::atomic<bool> go{false};
    std::atomic<bool> finished{false}; // closings from here on are our own
    int64_t startNs = 0;
    // rtt and rate: arrivals per command, and how many reached every receiver.
    std::vector<std::atomic<int>> arrivals;
    std::atomic<long> completed{0};
    ClientLoop *senderLoop = nullptr;
};

// A client's own bookkeeping, beside its connection.
struct Client
{
    BenchConnection *connection = nullptr;
    int index = 0;
    bool sends = false;
    bool receives = false;
    int attempts = 0;
    int64_t retryAtNs = 0;
    bool settled = false;
    int64_t openedNs = 0;
    int sent = 0;
    int64_t nextDueNs = 0;
    std::vector<int> nextSequence; // per sender
};

// Per loop; written by its thread only, read by the main thread (atomics) or after join.
struct LoopWork
{
    std::unique_ptr<ClientLoop> loop;
    std::vector<Client> clients;
    std::vector<float> latenciesMs;
    // rtt and rate: at the completing receiver, from the end of its thread's wait for
    // events to the notice.
    std::vector<float> lagsMs;
    alignas(64) std::atomic<long> delivered{0};
    std::atomic<long> disorder{0};
    size_t nextToOpen = 0;
};

class BurstRun
{
public:
    explicit BurstRun(const Settings &settings) { m_shared.s = settings; }
    int exec();

private:
    const Settings &s() const { return m_shared.s; }
    void build();
    int64_t loopTick(LoopWork &work);
    void openNext(LoopWork &work);
    void onStateChange(LoopWork &work, Client &client);
    void onNotice(LoopWork &work, Client &client, const char *text, size_t size);
    std::string nextCommand(Client &client, std::string &method, int64_t stampNs);
    int64_t sendDue(Client &client);
    bool waitUntil(const std::function<bool()> &done, int64_t limitNs, int64_t quietNs);
    long delivered() const;
    void report(double seconds, double cpu);

    Shared m_shared;
    SSL_CTX *m_tls = nullptr;
    BenchConnection::Target m_target;
    std::vector<std::unique_ptr<LoopWork>> m_work;
    int m_total = 0;
};

void BurstRun::build()
{
    const bool oneSender = s().mode == Mode::RoundTrip || s().mode == Mode::Rate;
    m_total = oneSender ? s().receivers + 1 : s().clients;
    if (oneSender) m_shared.arrivals = std::vector<std::atomic<int>>(size_t(s().commands) + 1);
    // The lone sender's loop comes last.
    const int loops = s().threads + (oneSender ? 1 : 0);
    for (int t = 0; t < loops; ++t) {
        m_work.push_back(std::make_unique<LoopWork>());
        m_work.back()->loop = std::make_unique<ClientLoop>();
    }
    for (int i = 0; i < m_total; ++i) {
        const int loop = !oneSender ? i % s().threads : i == 0 ? s().threads : (i - 1) % s().threads;
        LoopWork &work = *m_work[size_t(loop)];
        Client client;
        client.index = i;
        client.sends = !oneSender || i == 0;
        client.receives = !oneSender || i > 0;
        client.nextSequence.assign(oneSender ? 1 : size_t(m_total), 1);
        client.connection =
            &work.loop->add(std::make_unique<BenchConnection>(m_target, "bench-" + std::to_string(i)));
        work.clients.push_back(std::move(client));
        if (oneSender && i == 0) m_shared.senderLoop = work.loop.get();
    }
    for (auto &workPtr : m_work) {
        LoopWork &work = *workPtr;
        for (Client &client : work.clients) {
            Client *c = &client;
            c->connection->onStateChange = [this, &work, c](BenchConnection &) { onStateChange(work, *c); };
            c->connection->onMessage = [this, &work, c](BenchConnection &, const char *text, size_t size) {
                onNotice(work, *c, text, size);
            };
        }
        work.loop->tick = [this, &work] {
            // The first connection opens in the loop's own thread; the storm opens all
            // of them before the threads start.
            if (s().mode != Mode::Logins && work.nextToOpen == 0) openNext(work);
            return loopTick(work);
        };
    }
}

void BurstRun::openNext(LoopWork &work)
{
    // One login at a time per thread, but for the storm: the load is in the commands.
    while (work.nextToOpen < work.clients.size()) {
        Client &client = work.clients[work.nextToOpen++];
        client.openedNs = nowNs();
        client.connection->open(work.loop->epollFd());
        if (s().mode != Mode::Logins) return;
    }
}

void BurstRun::onStateChange(LoopWork &work, Client &client)
{
    const BenchConnection::State state = client.connection->state();
    if (state == BenchConnection::State::LoggedIn && !client.settled) {
        client.settled = true;
        if (s().mode == Mode::Logins) work.latenciesMs.push_back(float((nowNs() - client.openedNs) / 1e6));
        ++m_shared.loggedIn;
        if (s().mode != Mode::Logins) openNext(work);
        return;
    }
    if (state != BenchConnection::State::Closed || m_shared.finished) return;
    if (client.settled) {
        ++m_shared.closedAfterLogin;
        return;
    }
    // A busy server may let a connection time out before its login; again, but a storm
    // of logins is measured as it comes.
    if (s().mode != Mode::Logins && !client.connection->refused() && ++client.attempts < 5) {
        client.retryAtNs = nowNs() + 500000000LL;
        return;
    }
    client.settled = true;
    std::fprintf(stderr, "client %s could not log in: %s\n", client.connection->clientId().c_str(),
                 client.connection->failure().c_str());
    ++m_shared.failed;
}

std::string BurstRun::nextCommand(Client &client, std::string &method, int64_t stampNs)
{
    const int n = client.sent++;
    const std::string mark = std::to_string(stampNs) + "." + std::to_string(client.index) + "." + std::to_string(n + 1);
    if (s().geometryZones <= 0) {
        method = "outputaction";
        return "{\"action\":\"" + mark + "\"}";
    }
    method = "changeZonePosAttr";
    const int zone = n % s().geometryZones;
    const int x = (n * 7) % 1000, y = (n * 3) % 500;
    char zoneId[40];
    std::snprintf(zoneId, sizeof zoneId, "a0000000-0000-4000-8000-%012d", zone);
    const std::string xs = std::to_string(x), ys = std::to_string(y), rs = std::to_string(x + 180),
                      bs = std::to_string(y + 120);
    return "{\"type\":\"0\",\"action\":\"2\",\"zones\":[{\"id\":\"" + std::string(zoneId) +
           "\",\"angle\":\"0\",\"rect\":[\"" + xs + "\",\"" + ys + "\",\"" + rs + "\",\"" + ys + "\",\"" + rs + "\",\"" +
           bs + "\",\"" + xs + "\",\"" + bs + "\"],\"stamp\":\"" + mark + "\"}]}";
}

// Sends what is due now; returns microseconds until the next command is due (-1: none).
int64_t BurstRun::sendDue(Client &client)
{
    std::string method;
    if (s().mode == Mode::Burst && s().intervalMs <= 0) {
        while (client.sent < s().commands) {
            const std::string params = nextCommand(client, method, nowNs());
            client.connection->sendCommand(method.c_str(), params);
        }
        return -1;
    }
    if (s().mode == Mode::RoundTrip) {
        if (client.sent >= s().commands || m_shared.completed < client.sent) return -1;
        const std::string params = nextCommand(client, method, nowNs());
        client.connection->sendCommand(method.c_str(), params);
        return -1;
    }
    if (s().mode == Mode::Rate && s().rate <= 0) {
        while (client.sent < s().commands && client.sent - m_shared.completed < s().window) {
            const std::string params = nextCommand(client, method, nowNs());
            client.connection->sendCommand(method.c_str(), params);
        }
        return client.sent < s().commands ? 1000 : -1;
    }
    const int64_t step = s().mode == Mode::Rate ? 1000000000LL / s().rate : int64_t(s().intervalMs) * 1000000;
    const int64_t now = nowNs();
    while (client.sent < s().commands && client.nextDueNs <= now) {
        const std::string params = nextCommand(client, method, client.nextDueNs);
        client.connection->sendCommand(method.c_str(), params);
        client.nextDueNs += step;
    }
    if (client.sent >= s().commands) return -1;
    return std::max<int64_t>(0, (client.nextDueNs - now + 999) / 1000);
}

int64_t BurstRun::loopTick(LoopWork &work)
{
    int64_t wait = -1;
    const auto soonest = [&wait](int64_t us) {
        if (us >= 0) wait = wait < 0 ? us : std::min(wait, us);
    };
    const int64_t now = nowNs();
    for (Client &client : work.clients) {
        if (client.retryAtNs != 0) {
            if (client.retryAtNs <= now) {
                client.retryAtNs = 0;
                client.openedNs = now;
                client.connection->open(work.loop->epollFd());
            } else {
                soonest((client.retryAtNs - now) / 1000 + 1);
            }
        }
    }
    if (!m_shared.go || s().mode == Mode::Logins) return wait;
    for (Client &client : work.clients) {
        if (!client.sends || client.connection->state() != BenchConnection::State::LoggedIn) continue;
        if (client.sent == 0 && client.nextDueNs == 0) {
            // Paced clients send together, or spread over one interval as independent
            // people would (which costs both ends a wake-up per notice).
            const int64_t step = int64_t(s().intervalMs) * 1000000;
            client.nextDueNs = m_shared.startNs + (s().spread ? step * client.index / std::max(1, s().clients) : 0);
        }
        soonest(sendDue(client));
    }
    return wait;
}

// "<send time>.<sender>.<sequence>" after the key in a notice of the expected method.
void BurstRun::onNotice(LoopWork &work, Client &client, const char *text, size_t size)
{
    const int64_t now = nowNs();
    const bool geometry = s().geometryZones > 0;
    static const std::string actionKey = "\"action\":\"", stampKey = "\"stamp\":\"";
    const std::string &key = geometry ? stampKey : actionKey;
    const char *method = geometry ? "\"changezoneposattrnotify\"" : "\"outputactionnotify\"";
    if (!client.receives || !memmem(text, size, method, strlen(method))) return;
    const auto *found = static_cast<const char *>(memmem(text, size, key.data(), key.size()));
    if (!found) return;
    const char *at = found + key.size();
    const char *end = text + size;
    int64_t fields[3] = {0, 0, 0};
    int field = 0;
    for (; at < end && *at != '"'; ++at) {
        if (*at == '.' && field < 2) ++field;
        else if (*at >= '0' && *at <= '9') fields[field] = fields[field] * 10 + (*at - '0');
        else break;
    }
    if (at >= end || *at != '"' || field != 2) {
        ++client.connection->malformedFrames;
        return;
    }
    const int64_t sender = fields[1], sequence = fields[2];
    const bool oneSender = s().mode == Mode::RoundTrip || s().mode == Mode::Rate;
    const size_t slot = oneSender ? 0 : size_t(sender);
    if (sender < 0 || sender >= m_total || sender == client.index || (oneSender && sender != 0) ||
        sequence < 1 || sequence > s().commands) {
        ++client.connection->malformedFrames;
        return;
    }
    if (sequence != client.nextSequence[slot]) ++work.disorder;
    client.nextSequence[slot] = int(sequence) + 1;
    work.delivered.store(work.delivered.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    const float latency = float((now - fields[0]) / 1e6);
    if (!oneSender) {
        work.latenciesMs.push_back(latency);
        return;
    }
    // Timed at the slowest receiver: the one that completes the command.
    if (m_shared.arrivals[size_t(sequence)].fetch_add(1) + 1 == s().receivers) {
        work.latenciesMs.push_back(latency);
        work.lagsMs.push_back(float((now - work.loop->turnStartNs()) / 1e6));
        ++m_shared.completed;
        if (m_shared.senderLoop != work.loop.get()) m_shared.senderLoop->wake();
    }
}

long BurstRun::delivered() const
{
    long sum = 0;
    for (const auto &work : m_work) sum += work->delivered;
    return sum;
}

// Waits for done, at most limitNs, or until nothing moved (delivered, logins) for
// quietNs, or until a login failed for good.
bool BurstRun::waitUntil(const std::function<bool()> &done, int64_t limitNs, int64_t quietNs)
{
    const int64_t end = nowNs() + limitNs;
    long seen = -1;
    int64_t lastProgress = nowNs();
    while (!done() && m_shared.failed == 0 && nowNs() < end && nowNs() - lastProgress < quietNs) {
        const long progress = delivered() + m_shared.loggedIn;
        if (progress != seen) {
            seen = progress;
            lastProgress = nowNs();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

int BurstRun::exec()
{
    m_tls = SSL_CTX_new(TLS_client_method());
    SSL_CTX_set_min_proto_version(m_tls, TLS1_2_VERSION);
    SSL_CTX_set_verify(m_tls, SSL_VERIFY_PEER, nullptr);
    if (SSL_CTX_load_verify_locations(m_tls, s().certificate.c_str(), nullptr) != 1) {
        std::fprintf(stderr, "cannot read the certificate %s\n", s().certificate.c_str());
        return 1;
    }
    SSL_CTX_set_mode(m_tls, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    // Records read ahead in large reads: one system call for many small notices.
    SSL_CTX_set_read_ahead(m_tls, 1);
    SSL_CTX_set_default_read_buffer_len(m_tls, 64 * 1024);
    m_target.port = s().port;
    m_target.tls = m_tls;
    m_target.userDigest = sha1Hex(s().user);
    m_target.passwordDigest = sha1Hex(s().password);
    build();

    const int64_t loginStart = nowNs();
    for (auto &work : m_work) {
        if (s().mode == Mode::Logins) openNext(*work); // before the threads: all at once
        work->loop->start();
    }
    int status = 0;
    const bool allIn = waitUntil([&] { return m_shared.loggedIn + m_shared.failed >= m_total; }, 180000000000LL,
                                 60000000000LL);
    const double loginSeconds = (nowNs() - loginStart) / 1e9;
    double seconds = 0, cpu = 0;
    if (!allIn || m_shared.failed > 0) {
        std::fprintf(stderr, "only %d of %d clients logged in\n", m_shared.loggedIn.load(), m_total);
        status = 1;
    }
    if (s().mode == Mode::Logins) {
        seconds = loginSeconds;
        cpu = cpuSeconds();
    } else if (status == 0) {
        const double cpuBefore = cpuSeconds();
        m_shared.startNs = nowNs();
        m_shared.go = true;
        for (auto &work : m_work) work->loop->wake();
        const long expected = s().mode == Mode::Burst ? long(m_total) * (m_total - 1) * s().commands
                                                      : long(s().receivers) * s().commands;
        waitUntil([&] { return delivered() >= expected; }, int64_t(s().timeoutS) * 1000000000LL, 60000000000LL);
        seconds = (nowNs() - m_shared.startNs) / 1e9;
        cpu = cpuSeconds() - cpuBefore;
    }
    m_shared.finished = true;
    for (auto &work : m_work) work->loop->stop();
    for (auto &work : m_work) work->loop->join();
    report(seconds, cpu);
    SSL_CTX_free(m_tls);
    return status;
}

void BurstRun::report(double seconds, double cpu)
{
    std::vector<float> all, lags;
    long disorder = 0, malformed = 0;
    for (const auto &work : m_work) {
        all.insert(all.end(), work->latenciesMs.begin(), work->latenciesMs.end());
        lags.insert(lags.end(), work->lagsMs.begin(), work->lagsMs.end());
        disorder += work->disorder;
        for (const Client &client : work->clients) malformed += client.connection->malformedFrames;
    }
    const RunStatistics latency(std::move(all));
    const RunStatistics lag(std::move(lags));
    const long got = delivered();
    const int closed = m_shared.closedAfterLogin;
    switch (s().mode) {
    case Mode::Burst:
        std::printf("delivered %ld expected %ld p50_ms %.2f p99_ms %.2f max_ms %.2f closed %d seconds %.3f disorder %ld "
                    "malformed %ld client_cpu_s %.2f\n",
                    got, long(m_total) * (m_total - 1) * s().commands, latency.at(0.5), latency.at(0.99), latency.max(),
                    closed, seconds, disorder, malformed, cpu);
        break;
    case Mode::RoundTrip:
        std::printf("rounds %ld receivers %d p50_ms %.3f p99_ms %.3f max_ms %.3f lost %ld disorder %ld malformed %ld "
                    "closed %d seconds %.3f client_cpu_s %.2f client_lag_p99_ms %.3f\n",
                    m_shared.completed.load(), s().receivers, latency.at(0.5), latency.at(0.99), latency.max(),
                    long(s().receivers) * s().commands - got, disorder, malformed, closed, seconds, cpu, lag.at(0.99));
        break;
    case Mode::Rate:
        std::printf("sent %d delivered %ld expected %ld commands_per_s %.0f p50_ms %.3f p99_ms %.3f max_ms %.3f lost %ld "
                    "disorder %ld malformed %ld closed %d seconds %.3f client_cpu_s %.2f client_lag_p99_ms %.3f\n",
                    s().commands, got, long(s().receivers) * s().commands, seconds > 0 ? s().commands / seconds : 0.0,
                    latency.at(0.5), latency.at(0.99), latency.max(), long(s().receivers) * s().commands - got,
                    disorder, malformed, closed, seconds, cpu, lag.at(0.99));
        break;
    case Mode::Logins:
        std::printf("logged_in %d failed %d clients %d p50_ms %.1f p99_ms %.1f max_ms %.1f seconds %.3f client_cpu_s %.2f\n",
                    m_shared.loggedIn.load(), m_shared.failed.load(), m_total, latency.at(0.5), latency.at(0.99),
                    latency.max(), seconds, cpu);
        break;
    }
    std::fflush(stdout);
}

bool parseArguments(int argc, char **argv, Settings &s)
{
    std::map<std::string, std::string> values;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name.rfind("--", 0) != 0) return false;
        if (name == "--spread") {
            s.spread = true;
        } else if (i + 1 < argc) {
            values[name.substr(2)] = argv[++i];
        } else {
            return false;
        }
    }
    const auto number = [&](const char *name, int fallback, int least, int most) {
        const auto it = values.find(name);
        return it == values.end() ? fallback : std::clamp(std::atoi(it->second.c_str()), least, most);
    };
    const std::string mode = values.count("mode") ? values["mode"] : "burst";
    if (mode == "rtt") s.mode = Mode::RoundTrip;
    else if (mode == "rate") s.mode = Mode::Rate;
    else if (mode == "logins") s.mode = Mode::Logins;
    else if (mode != "burst") return false;
    s.port = uint16_t(number("port", 0, 0, 65535));
    s.certificate = values["cert"];
    s.user = values["user"];
    s.password = values["password"];
    s.clients = number("clients", 100, 2, 10000);
    s.commands = number("commands", 500, 1, 10000000);
    s.timeoutS = number("timeout", 120, 1, 3600);
    s.geometryZones = number("geometry-zones", 0, 0, 1000000);
    s.intervalMs = number("interval-ms", 0, 0, 60000);
    s.receivers = number("receivers", 10, 1, 10000);
    s.rate = number("rate", 0, 0, 10000000);
    s.window = number("window", 256, 1, 1000000);
    const int total = s.mode == Mode::RoundTrip || s.mode == Mode::Rate ? s.receivers + 1 : s.clients;
    s.threads = std::clamp(number("threads", 4, 1, 256), 1, total);
    return s.port != 0 && !s.certificate.empty();
}

} // namespace

int main(int argc, char **argv)
{
    Settings settings;
    if (!parseArguments(argc, argv, settings)) {
        std::fprintf(stderr, "usage: velamor_burst_client --port N --cert FILE --user NAME --password TEXT "
                             "[--mode burst|rtt|rate|logins] [--clients N] [--commands N] [--threads N] "
                             "[--timeout S] [--geometry-zones N] [--interval-ms M] [--spread] [--receivers N] "
                             "[--rate R] [--window W]\n");
        return 2;
    }
    BurstRun run(settings);
    return run.exec();
}
