#pragma once

#include "boundedframequeue.h"
#include "feedbackframes.h"

#include "zvrender/foundation/workerthread.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class QTcpSocket;
class ZvScheme;

// Live thumbnails of every zone of both canvases for the remote controllers: a render
// loop draws the zones into strips of one 160-pixel-wide picture about 30 times a
// second, but only while the relay counts a peer besides this client; an encode loop
// makes WebP files of them; a send loop packs them into feedback frames, which the GUI
// thread writes to the relay. A lost connection is not made again.
//
// Threads: the socket and every slot belong to the GUI thread; the three loops run on
// threads of their own and meet only through the two frame queues (each with its own
// mutex, never two held at once) and the packets handed to the GUI thread. Pixel
// buffers come from a pool that never hands out one a frame still holds.
// disconnectFromServer joins the loops before anything they use is touched.
class ZvPictureFeedbackClient : public QObject
{
    Q_OBJECT

public:
    static constexpr int kCycleMs = 33;
    // The longest sleep of the encode and send loops with nothing to do: a frame handed
    // to them wakes them at once.
    static constexpr int kIdleWaitMs = 1000;
    static constexpr std::size_t kQueueCapacity = 5;

    static ZvPictureFeedbackClient *getInstance();
    ~ZvPictureFeedbackClient() override;

    void connectToServer(const QString &host, quint16 port);
    // Ends the loops (waiting for them), closes the connection (waiting up to 1000 ms)
    // and empties the queues. Nothing when not running.
    void disconnectFromServer();
    bool isRunning() const { return m_running; }
    bool isConnected() const;

    // Where the render loop takes the project from (the current one by default), and
    // how many relay connections there are (the relay's count by default). Before
    // connectToServer.
    void setProjectSource(std::function<std::shared_ptr<ZvScheme>()> source);
    void setPeerCountSource(std::function<int()> source);

    // Pictures rendered, encoded and sent since the start (for measuring).
    quint64 renderedCount() const { return m_rendered; }
    quint64 encodedCount() const { return m_encoded; }
    quint64 sentCount() const { return m_sent; }

signals:
    void connected();
    void disconnected();
    void errorOccurred(const QString &message);
    void dataSent(const QByteArray &packet);
    void dataReceived(const QByteArray &frame);

private slots:
    void onConnected();
    void onDisconnected();
    void onError();
    void onReadyRead();

private:
    ZvPictureFeedbackClient();
    void renderLoop(WorkerState &state);
    void encodeLoop(WorkerState &state);
    void sendLoop(WorkerState &state);
    void writePacket(const QByteArray &packet);

    QTcpSocket *m_socket;
    QString m_host;
    quint16 m_port = 0;
    std::atomic<bool> m_running{false};
    std::atomic<int> m_waitingPackets{0};
    std::atomic<quint64> m_rendered{0};
    std::atomic<quint64> m_encoded{0};
    std::atomic<quint64> m_sent{0};
    std::function<std::shared_ptr<ZvScheme>()> m_projectSource;
    std::function<int()> m_peerCountSource;
    BoundedFrameQueue<RawFeedbackFrame> m_rawQueue{kQueueCapacity};
    BoundedFrameQueue<EncodedFeedbackFrame> m_encodedQueue{kQueueCapacity};
    WorkerThread<> m_renderThread{"Picture feedback render"};
    WorkerThread<> m_encodeThread{"Picture feedback encode"};
    WorkerThread<> m_sendThread{"Picture feedback send"};
};
