// A burst against the command server program: many logged-in clients send their
// commands all at once, and each counts the notices it receives from the others and
// how long they took. The clients speak WebSocket over a bare TLS socket, so that the
// measure is the server's and not the clients' own cost.
//
//   velamor_burst_client --port N --cert FILE --user NAME --password TEXT
//       [--clients 100] [--commands 500] [--threads 4] [--timeout 120]
//       [--geometry-zones N] [--interval-ms M]
//
// By default every client sends "outputaction" commands. With --geometry-zones it sends
// "changeZonePosAttr" moves of the zones a0000000-0000-4000-8000-<n> (n below N), which
// the server relays as "changezoneposattrnotify" and the program's own client applies.
// With --interval-ms each client sends one command per interval instead of all at once.
//
// Prints one line: "delivered D expected E p50_ms A p99_ms B max_ms C closed K seconds S".
// Exit status 0 when every client logged in and the run ended (complete or timed out).
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

namespace {

struct Settings
{
    quint16 port = 0;
    QString certificate;
    QString user;
    QString password;
    int clients = 100;
    int commands = 500;
    int threads = 4;
    int timeoutS = 120;
    int geometryZones = 0;
    int intervalMs = 0;
};

std::atomic<int> loggedIn{0};
std::atomic<int> failed{0};
std::atomic<long> delivered{0};
std::atomic<int> closedClients{0};
std::atomic<bool> go{false};
std::atomic<bool> finished{false}; // closings from here on are our own

qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

QString sha1Hex(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex());
}

QByteArray command(const QString &id, const QString &method, const QString &params)
{
    return QStringLiteral("{\"clientId\":\"%1\",\"method\":\"%2\",\"params\":%3}").arg(id, method, params).toUtf8();
}

// A masked text frame, as a client sends (the zero mask leaves the payload as it is).
QByteArray clientFrame(const QByteArray &payload)
{
    QByteArray frame;
    frame.append(char(0x81));
    if (payload.size() < 126) {
        frame.append(char(0x80 | payload.size()));
    } else {
        frame.append(char(0x80 | 126));
        frame.append(char(payload.size() >> 8));
        frame.append(char(payload.size() & 0xff));
    }
    frame.append(QByteArray(4, '\0'));
    return frame + payload;
}

// One client on a bare TLS socket: the frames it receives by the million are cut from
// the byte stream without a copy per message. Lives in its thread's event loop and
// records a latency per notice.
class BurstClient : public QObject
{
public:
    BurstClient(const Settings &settings, int index, std::vector<float> &latencies)
        : m_settings(settings), m_id(QStringLiteral("burst-%1").arg(index)), m_latencies(latencies)
    {
        QFile file(settings.certificate);
        file.open(QIODevice::ReadOnly);
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setCaCertificates({QSslCertificate(&file, QSsl::Pem)});
        tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
        m_socket.setSslConfiguration(tls);
        m_socket.setParent(this);
        connect(&m_socket, &QSslSocket::encrypted, this, [this] {
            m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
            m_upgraded = false;
            m_buffer.clear();
            m_socket.write(QStringLiteral("GET / HTTP/1.1\r\nHost: 127.0.0.1:%1\r\nUpgrade: websocket\r\n"
                                          "Connection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                                          "Sec-WebSocket-Version: 13\r\n\r\n")
                               .arg(m_settings.port)
                               .toLatin1());
        });
        connect(&m_socket, &QSslSocket::readyRead, this, [this] { onReadable(); });
        connect(&m_socket, &QSslSocket::disconnected, this, [this] {
            if (finished) return;
            if (m_loggedIn) {
                ++closedClients;
            } else if (++m_attempts < kAttempts) {
                // A busy server may let a connection time out before its login; again.
                QTimer::singleShot(500, this, [this] { open(); });
            } else {
                ++failed;
                if (onSettled) onSettled();
            }
        });
    }

    // Called once the client logged in or gave up.
    std::function<void()> onSettled;

    void open() { m_socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), m_settings.port); }
    ~BurstClient() override { m_socket.abort(); }

    void fire()
    {
        if (m_settings.intervalMs > 0) {
            m_pace = new QTimer(this);
            m_pace->setTimerType(Qt::PreciseTimer);
            connect(m_pace, &QTimer::timeout, this, [this] {
                m_socket.write(nextCommand());
                m_socket.flush();
                if (m_sent >= m_settings.commands) m_pace->stop();
            });
            m_pace->start(m_settings.intervalMs);
            return;
        }
        QByteArray all;
        while (m_sent < m_settings.commands) all += nextCommand();
        m_socket.write(all);
        m_socket.flush();
    }

private:
    QByteArray nextCommand()
    {
        const int n = m_sent++;
        if (m_settings.geometryZones <= 0)
            return clientFrame(command(m_id, QStringLiteral("outputaction"), QStringLiteral("{\"action\":\"%1\"}").arg(nowNs())));
        const int zone = n % m_settings.geometryZones;
        const int x = (n * 7) % 1000, y = (n * 3) % 500;
        const QString rect = QStringLiteral("[\"%1\",\"%2\",\"%3\",\"%2\",\"%3\",\"%4\",\"%1\",\"%4\"]")
                                 .arg(x).arg(y).arg(x + 180).arg(y + 120);
        return clientFrame(command(
            m_id, QStringLiteral("changeZonePosAttr"),
            QStringLiteral("{\"type\":\"0\",\"action\":\"2\",\"zones\":[{\"id\":\"a0000000-0000-4000-8000-%1\","
                           "\"angle\":\"0\",\"rect\":%2,\"stamp\":\"%3\"}]}")
                .arg(zone, 12, 10, QLatin1Char('0'))
                .arg(rect)
                .arg(nowNs())));
    }

    void onReadable()
    {
        m_buffer += m_socket.readAll();
        int at = 0;
        if (!m_upgraded) {
            const int end = m_buffer.indexOf("\r\n\r\n");
            if (end < 0) return;
            m_upgraded = true;
            at = end + 4;
            m_socket.write(clientFrame(QStringLiteral("{\"clientId\":\"%1\",\"method\":\"handshake\"}").arg(m_id).toUtf8()));
        }
        // Server frames are unmasked; the burst's are small.
        while (m_buffer.size() - at >= 2) {
            const auto *bytes = reinterpret_cast<const uchar *>(m_buffer.constData() + at);
            qint64 length = bytes[1] & 0x7f;
            int header = 2;
            if (length == 126) {
                if (m_buffer.size() - at < 4) break;
                length = (qint64(bytes[2]) << 8) | bytes[3];
                header = 4;
            } else if (length == 127) {
                if (m_buffer.size() - at < 10) break;
                length = 0;
                for (int i = 2; i < 10; ++i) length = (length << 8) | bytes[i];
                header = 10;
            }
            if (m_buffer.size() - at - header < length) break;
            onMessage(bytes[0] & 0x0f, m_buffer.constData() + at + header, int(length));
            at += header + int(length);
        }
        m_buffer.remove(0, at);
    }

    void onMessage(int opcode, const char *data, int size)
    {
        if (opcode != 0x1) return;
        const QByteArray text = QByteArray::fromRawData(data, size);
        if (!m_loggedIn) {
            if (text.contains("handshake_response")) {
                m_socket.write(clientFrame(command(m_id, QStringLiteral("Login"),
                                                   QStringLiteral("{\"user\":\"%1\",\"password\":\"%2\"}")
                                                       .arg(sha1Hex(m_settings.user), sha1Hex(m_settings.password)))));
            } else if (text.contains("LoginResult")) {
                if (text.contains("\"result\":\"0\"")) {
                    m_loggedIn = true;
                    ++loggedIn;
                    if (onSettled) onSettled();
                } else if (text.contains("\"result\":\"-1\"")) {
                    m_attempts = kAttempts;
                    m_socket.close();
                }
            }
            return;
        }
        static const QByteArray actionKey("\"action\":\"");
        static const QByteArray stampKey("\"stamp\":\"");
        const bool geometry = m_settings.geometryZones > 0;
        const QByteArray &key = geometry ? stampKey : actionKey;
        const int at = text.indexOf(key);
        if (at < 0 || !text.contains(geometry ? "changezoneposattrnotify" : "outputactionnotify")) return;
        qint64 sent = 0;
        for (int i = at + key.size(); i < size && data[i] >= '0' && data[i] <= '9'; ++i) sent = sent * 10 + (data[i] - '0');
        m_latencies.push_back(float((nowNs() - sent) / 1e6));
        ++delivered;
    }

    const Settings &m_settings;
    QString m_id;
    std::vector<float> &m_latencies;
    QSslSocket m_socket;
    QByteArray m_buffer;
    bool m_upgraded = false;
    bool m_loggedIn = false;
    int m_attempts = 0;
    int m_sent = 0;
    QTimer *m_pace = nullptr;
    static constexpr int kAttempts = 5;
};

class ClientThread : public QThread
{
public:
    ClientThread(const Settings &settings, int first, int count) : m_settings(settings), m_first(first), m_count(count) {}
    std::vector<float> latencies;

protected:
    void run() override
    {
        std::vector<std::unique_ptr<BurstClient>> clients;
        for (int i = 0; i < m_count; ++i)
            clients.push_back(std::make_unique<BurstClient>(m_settings, m_first + i, latencies));
        // One login at a time per thread: the burst is in the commands, not the logins.
        for (int i = 0; i + 1 < m_count; ++i) {
            BurstClient *next = clients[size_t(i) + 1].get();
            clients[size_t(i)]->onSettled = [next] { next->open(); };
        }
        if (!clients.empty()) clients.front()->open();
        QTimer poll;
        bool fired = false;
        connect(&poll, &QTimer::timeout, &poll, [&] {
            if (!fired && go) {
                fired = true;
                for (auto &c : clients) c->fire();
            }
        });
        poll.start(1);
        exec();
        clients.clear();
    }

private:
    const Settings &m_settings;
    int m_first;
    int m_count;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption port("port", "Server port.", "n");
    const QCommandLineOption cert("cert", "Server certificate to trust.", "file");
    const QCommandLineOption user("user", "Login user.", "name");
    const QCommandLineOption password("password", "Login password.", "text");
    const QCommandLineOption clients("clients", "Clients.", "n", "100");
    const QCommandLineOption commands("commands", "Commands per client.", "n", "500");
    const QCommandLineOption threads("threads", "Client threads.", "n", "4");
    const QCommandLineOption timeout("timeout", "Seconds to wait for delivery.", "s", "120");
    const QCommandLineOption geometry("geometry-zones", "Send zone moves over this many zones.", "n", "0");
    const QCommandLineOption interval("interval-ms", "One command per client per interval.", "ms", "0");
    parser.addOptions({port, cert, user, password, clients, commands, threads, timeout, geometry, interval});
    parser.process(app);

    Settings s;
    s.port = quint16(parser.value(port).toUInt());
    s.certificate = parser.value(cert);
    s.user = parser.value(user);
    s.password = parser.value(password);
    s.clients = std::max(2, parser.value(clients).toInt());
    s.commands = std::max(1, parser.value(commands).toInt());
    s.threads = std::clamp(parser.value(threads).toInt(), 1, s.clients);
    s.timeoutS = std::max(1, parser.value(timeout).toInt());
    s.geometryZones = std::max(0, parser.value(geometry).toInt());
    s.intervalMs = std::max(0, parser.value(interval).toInt());

    std::vector<std::unique_ptr<ClientThread>> workers;
    for (int t = 0, first = 0; t < s.threads; ++t) {
        const int count = s.clients / s.threads + (t < s.clients % s.threads ? 1 : 0);
        workers.push_back(std::make_unique<ClientThread>(s, first, count));
        first += count;
        workers.back()->start();
    }
    const auto waitFor = [](const std::function<bool()> &done, qint64 limitMs) {
        const qint64 end = nowNs() + limitMs * 1000000;
        while (!done() && nowNs() < end) QThread::msleep(5);
        return done();
    };
    int status = 0;
    const long expected = long(s.clients) * (s.clients - 1) * s.commands;
    double seconds = 0;
    if (!waitFor([&] { return loggedIn + failed >= s.clients; }, 180000) || failed > 0) {
        std::fprintf(stderr, "only %d of %d clients logged in\n", loggedIn.load(), s.clients);
        status = 1;
    } else {
        const qint64 start = nowNs();
        go = true;
        // Ends complete, at the time limit, or when nothing has come for a minute.
        long seen = -1;
        qint64 lastProgress = nowNs();
        waitFor([&] {
            if (delivered != seen) {
                seen = delivered;
                lastProgress = nowNs();
            }
            return delivered >= expected || nowNs() - lastProgress > 60000000000LL;
        }, qint64(s.timeoutS) * 1000);
        seconds = (nowNs() - start) / 1e9;
    }
    finished = true;
    const int closedDuringRun = closedClients;
    for (auto &w : workers) {
        w->quit();
        w->wait();
    }
    std::vector<float> all;
    for (auto &w : workers) all.insert(all.end(), w->latencies.begin(), w->latencies.end());
    std::sort(all.begin(), all.end());
    const auto at = [&](double q) { return all.empty() ? 0.0 : double(all[std::min(all.size() - 1, size_t(q * all.size()))]); };
    std::printf("delivered %ld expected %ld p50_ms %.1f p99_ms %.1f max_ms %.1f closed %d seconds %.2f\n",
                delivered.load(), expected, at(0.5), at(0.99), all.empty() ? 0.0 : double(all.back()),
                closedDuringRun, seconds);
    std::fflush(stdout);
    return status;
}
