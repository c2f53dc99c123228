/*
 * Draws the current project off screen, encodes the pictures and sends them to a server over TCP,
 * and emits the frames that come back. Three worker threads form a chain: the render loop fills
 * the raw queue, the encode loop turns that into the encoded queue, and the send loop packs each
 * frame. The packet then goes by queued call to the thread of the client object, where the socket
 * is written. Connecting starts the loops; disconnecting stops them before the queues are cleared.
 */
#include "zvpicturefeedbackclient.h"

#include "feedbackbufferpool.h"
#include "feedbackencoder.h"
#include "feedbackstriprenderer.h"
#include "packetcodec.h"
#include "sidechannellog.h"
#include "zvpicturefeedbackserver.h"

#include "zvrender/project/zvscheme.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTcpSocket>

#include <chrono>

namespace {

// Packets handed to the GUI thread and not yet written; while this many wait, newer
// ones are dropped rather than piling up behind a busy GUI thread.
constexpr int kMaxWaitingPackets = 3;
constexpr int kDeviceRetryMs = 1000;

// A free function because qAddPostRoutine() takes a plain function pointer; it runs while the
// application object is being destroyed.
void stopFeedbackClient()
{
    ZvPictureFeedbackClient::getInstance()->disconnectFromServer();
}

} // namespace

ZvPictureFeedbackClient *ZvPictureFeedbackClient::getInstance()
{
    // Built on the first call, so the thread making that call becomes the one the socket and the
    // queued writes belong to.
    static ZvPictureFeedbackClient client;
    return &client;
}

ZvPictureFeedbackClient::ZvPictureFeedbackClient()
    : m_socket(new QTcpSocket(this)), m_projectSource(&getCurScheme),
      m_peerCountSource([] { return ZvPictureFeedbackServer::getInstance()->clientCount(); })
{
    connect(m_socket, &QTcpSocket::connected, this, &ZvPictureFeedbackClient::onConnected);
    connect(m_socket, &QTcpSocket::disconnected, this, &ZvPictureFeedbackClient::onDisconnected);
    connect(m_socket, &QTcpSocket::readyRead, this, &ZvPictureFeedbackClient::onReadyRead);
    connect(m_socket, &QAbstractSocket::errorOccurred, this, &ZvPictureFeedbackClient::onError);
    // The loops hold a GL device and read the project: they end with the application.
    qAddPostRoutine(stopFeedbackClient);
}

ZvPictureFeedbackClient::~ZvPictureFeedbackClient()
{
    // The loops use this object's members, so they have to end before those are destroyed.
    m_running = false;
    m_renderThread.stop();
    m_encodeThread.stop();
    m_sendThread.stop();
}

// An empty function restores the default. The render thread calls the source without a lock, so
// set it before connectToServer().
void ZvPictureFeedbackClient::setProjectSource(std::function<std::shared_ptr<ZvScheme>()> source)
{
    m_projectSource = source ? std::move(source) : std::function<std::shared_ptr<ZvScheme>()>(&getCurScheme);
}

// The count includes this client's own connection, which is why the render loop draws only from 2
// upwards.
void ZvPictureFeedbackClient::setPeerCountSource(std::function<int()> source)
{
    m_peerCountSource = source ? std::move(source)
                               : std::function<int()>([] { return ZvPictureFeedbackServer::getInstance()->clientCount(); });
}

bool ZvPictureFeedbackClient::isConnected() const
{
    return m_socket->state() == QAbstractSocket::ConnectedState;
}

void ZvPictureFeedbackClient::connectToServer(const QString &host, quint16 port)
{
    if (m_running) return;
    if (isConnected()) {
        emit errorOccurred(QStringLiteral("Client is already connected"));
        return;
    }
    // connectToHost() returns before the connection stands, so the loops may already produce
    // frames; writePacket() drops those. m_running stays set when the socket closes by itself, so
    // connecting again takes a disconnectFromServer() first.
    m_host = host;
    m_port = port;
    qCDebug(sideChannelLog) << "Connecting to server:" << host << ":" << port;
    m_socket->connectToHost(host, port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
    m_running = true;
    m_renderThread.start([this](WorkerState &state) { renderLoop(state); });
    m_encodeThread.start([this](WorkerState &state) { encodeLoop(state); });
    m_sendThread.start([this](WorkerState &state) { sendLoop(state); });
}

void ZvPictureFeedbackClient::disconnectFromServer()
{
    if (!m_running) return;
    // Cleared first, so that packets still waiting in the event loop are dropped by writePacket().
    // Those calls still run and count m_waitingPackets down, so the counter is not reset here.
    m_running = false;
    m_renderThread.stop();
    m_encodeThread.stop();
    m_sendThread.stop();
    if (m_socket->state() != QAbstractSocket::UnconnectedState) {
        // Bytes not yet written keep the socket in its closing state; they get up to a second,
        // then abort() discards the rest.
        m_socket->disconnectFromHost();
        if (m_socket->state() != QAbstractSocket::UnconnectedState) m_socket->waitForDisconnected(1000);
        m_socket->abort();
    }
    // Only now, with the loops stopped, can nothing refill the queues.
    m_rawQueue.clear();
    m_encodedQueue.clear();
}

void ZvPictureFeedbackClient::renderLoop(WorkerState &state)
{
    using Clock = std::chrono::steady_clock;
    // Every queued frame, the one being encoded and the one being drawn hold a buffer.
    FeedbackBufferPool pool(kQueueCapacity + 2,
                            size_t(FeedbackStripRenderer::kWidth) * FeedbackStripRenderer::kHeight * 4);
    FeedbackStripRenderer renderer;
    // Keeps a device that stays unavailable from logging a warning at every retry.
    bool reported = false;
    for (;;) {
        const Clock::time_point start = Clock::now();
        // Nobody but this client listens: nothing to draw.
        const std::shared_ptr<ZvScheme> project = m_peerCountSource() > 1 ? m_projectSource() : nullptr;
        // The off-screen device is made for the first listener, not at start, where making
        // it (a GL context and its targets) competed with the main window for the processor.
        if (project && !renderer.ensureDevice()) {
            if (!reported) qCWarning(sideChannelLog) << "Picture feedback: no off-screen device yet";
            reported = true;
            if (!state.sleepFor(std::chrono::milliseconds(kDeviceRetryMs))) return;
            continue;
        }
        if (project) {
            // Without a free buffer this cycle's picture is skipped.
            std::shared_ptr<FeedbackPixels> pixels = pool.acquire();
            RawFeedbackFrame frame;
            if (pixels && renderer.render(project, *pixels, frame)) {
                frame.pixels = std::move(pixels);
                m_rawQueue.push(std::move(frame));
                if (const std::shared_ptr<WorkerState> encoder = m_encodeThread.state()) encoder->notify();
                ++m_rendered;
            }
        }
        const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
        // Drawing time counts as part of the cycle: were kCycleMs 40, a picture taking 15 ms would
        // leave a rest of 25. After an overrun the rest is 0, but sleepFor() is still called,
        // since its result is what ends the loop.
        const auto rest = std::chrono::milliseconds(kCycleMs) - spent;
        if (!state.sleepFor(rest.count() > 0 ? rest : std::chrono::milliseconds(0))) return;
    }
}

void ZvPictureFeedbackClient::encodeLoop(WorkerState &state)
{
    FeedbackEncoder encoder;
    for (;;) {
        RawFeedbackFrame raw;
        if (!m_rawQueue.pop(raw)) {
            // Woken by the renderer's next frame: polling every few milliseconds cost the
            // processor time of a program that shows nothing new.
            if (!state.sleepUntilNotified(std::chrono::milliseconds(kIdleWaitMs))) return;
            continue;
        }
        // Only the rows in use are encoded: 3 zones with strips of 100 rows give a height of 300.
        const int height = raw.stripHeight * raw.zoneCount;
        EncodedFeedbackFrame encoded;
        encoded.webp = encoder.encode(*raw.pixels, height);
        raw.pixels.reset(); // the buffer is free again for the renderer
        if (encoded.webp.isEmpty()) continue;
        encoded.realTimeIds = std::move(raw.realTimeIds);
        encoded.preCompilationIds = std::move(raw.preCompilationIds);
        encoded.stripHeight = raw.stripHeight;
        encoded.zoneCount = raw.zoneCount;
        m_encodedQueue.push(std::move(encoded));
        if (const std::shared_ptr<WorkerState> sender = m_sendThread.state()) sender->notify();
        ++m_encoded;
        // While frames keep coming the wait above is never reached, so a stop has to be noticed
        // here too.
        std::lock_guard<std::mutex> lock(state.mutex);
        if (state.stopping()) return;
    }
}

void ZvPictureFeedbackClient::sendLoop(WorkerState &state)
{
    for (;;) {
        EncodedFeedbackFrame frame;
        if (!m_encodedQueue.pop(frame)) {
            if (!state.sleepUntilNotified(std::chrono::milliseconds(kIdleWaitMs))) return;
            continue;
        }
        try {
            const QByteArray packet = PacketCodec::packFeedbackFrame(frame.realTimeIds, frame.preCompilationIds,
                                                                     frame.webp, frame.stripHeight);
            // With 3 packets waiting, this frame, already taken from the queue, is lost. The count
            // goes up before the call is posted, so writePacket() cannot lower it first.
            if (!packet.isEmpty() && m_waitingPackets < kMaxWaitingPackets) {
                ++m_waitingPackets;
                QMetaObject::invokeMethod(this, [this, packet] { writePacket(packet); }, Qt::QueuedConnection);
            }
        } catch (const std::exception &e) {
            qCWarning(sideChannelLog) << "SendWorker exception:" << e.what();
        }
        std::lock_guard<std::mutex> lock(state.mutex);
        if (state.stopping()) return;
    }
}

void ZvPictureFeedbackClient::writePacket(const QByteArray &packet)
{
    // Comes before the checks, so that a dropped packet also frees its place for the send loop.
    --m_waitingPackets;
    // A frame that finds the socket closed is dropped.
    if (!m_running || !isConnected()) return;
    // A positive result means the socket took the bytes, not that the server received them; m_sent
    // counts in that sense.
    if (m_socket->write(packet) > 0) {
        m_socket->flush();
        ++m_sent;
        emit dataSent(packet);
    }
}

void ZvPictureFeedbackClient::onConnected()
{
    qCDebug(sideChannelLog) << "Connected to server:" << m_host << ":" << m_port;
    // The local port is known only once the connection stands, and may differ with each one.
    ZvPictureFeedbackServer::getInstance()->relay().setOwnClientPort(m_socket->localPort());
    emit connected();
}

void ZvPictureFeedbackClient::onDisconnected()
{
    qCDebug(sideChannelLog) << "Disconnected from server";
    emit disconnected();
}

void ZvPictureFeedbackClient::onError()
{
    // The number is the QAbstractSocket::SocketError value: a close by the remote host gives
    // "Socket error: 1".
    const QString message = QStringLiteral("Socket error: %1").arg(int(m_socket->error()));
    qCDebug(sideChannelLog) << "Socket error:" << message;
    emit errorOccurred(message);
}

void ZvPictureFeedbackClient::onReadyRead()
{
    // One readyRead may cover several frames, so reading goes on until no frame is returned.
    for (;;) {
        const QByteArray frame = PacketCodec::readFrame(m_socket, PacketCodec::kFeedbackHeaderBytes);
        if (frame.isEmpty()) return;
        emit dataReceived(frame);
    }
}
