/*
 * Plays 16-bit sound through Qt from a ring shared by two threads: write() fills it and blocks
 * while it is full, and the output drains it through readData() on a thread of its own. Position,
 * pause, flush and interruption work on the ring under its mutex, without a call into the output's
 * thread. Only start() and the destructor run code there, and both wait for it to finish.
 */
#include "media/zvqtaudiosink.h"

#include <QAudioFormat>
#include <QAudioOutput>
#include <QIODevice>
#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <vector>

// The ring between write() and the card's pull. Paused, it hands the card silence and
// keeps what is queued: the output itself is never suspended, since an underrun that
// Qt's PulseAudio output reports while it suspends leaves it idle, and its resume() then
// does nothing, so that it never pulls again.
class ZvAudioRingDevice : public QIODevice
{
public:
    ZvAudioRingDevice(int frameBytes, int capacityFrames)
        : m_frameBytes(frameBytes), m_buffer(size_t(frameBytes) * capacityFrames)
    {
    }

    // Returns once all bytes are queued, in pieces if they exceed the free room. False means an
    // interruption; pieces queued before it stay in the ring.
    bool write(const char *data, int64_t bytes)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (bytes > 0) {
            m_changed.wait(lock, [this] { return m_interrupted || m_fill < int64_t(m_buffer.size()); });
            if (m_interrupted) return false;
            const int64_t n = std::min<int64_t>(bytes, int64_t(m_buffer.size()) - m_fill);
            // The write position follows from read position and fill: in a ring of 100 bytes, 80
            // and 30 give 10. A copy that meets the buffer's end goes on from 0 in a second round.
            size_t pos = (m_readPos + size_t(m_fill)) % m_buffer.size();
            int64_t left = n;
            while (left > 0) {
                const size_t part = std::min<size_t>(size_t(left), m_buffer.size() - pos);
                std::memcpy(m_buffer.data() + pos, data, part);
                data += part;
                left -= int64_t(part);
                pos = (pos + part) % m_buffer.size();
            }
            m_fill += n;
            m_writtenFrames += n / m_frameBytes;
            bytes -= n;
        }
        return true;
    }

    int64_t consumedFrames() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_consumedFrames;
    }
    int64_t writtenFrames() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_writtenFrames;
    }
    // The counts restart at 0 along with the content. A writer waiting for room wakes and queues
    // the rest of its samples after the clear.
    void clear()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_fill = 0;
            m_readPos = 0;
            m_consumedFrames = 0;
            m_writtenFrames = 0;
        }
        m_changed.notify_all();
    }
    void setPaused(bool paused)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_paused = paused;
    }
    void setInterrupted(bool interrupted)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_interrupted = interrupted;
        }
        m_changed.notify_all();
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // Whole frames only, so that the channels stay aligned: with 4-byte frames a request for
        // 1023 bytes yields 1020.
        maxSize -= maxSize % m_frameBytes;
        int64_t taken = 0;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            taken = m_paused ? 0 : std::min<int64_t>(maxSize, m_fill);
            int64_t left = taken;
            char *out = data;
            while (left > 0) {
                const size_t n = std::min<size_t>(size_t(left), m_buffer.size() - m_readPos);
                std::memcpy(out, m_buffer.data() + m_readPos, n);
                out += n;
                left -= int64_t(n);
                m_readPos = (m_readPos + n) % m_buffer.size();
            }
            m_fill -= taken;
            m_consumedFrames += taken / m_frameBytes;
        }
        m_changed.notify_all();
        std::memset(data + taken, 0, size_t(maxSize - taken)); // silence while dry or paused
        return maxSize;
    }
    qint64 writeData(const char *, qint64) override { return -1; }
    bool isSequential() const override { return true; }
    // A fixed amount instead of the fill, since readData() can meet a request even from an empty
    // ring by adding silence.
    qint64 bytesAvailable() const override { return 1 << 20; }

private:
    const int m_frameBytes;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<char> m_buffer;
    size_t m_readPos = 0;
    int64_t m_fill = 0;
    int64_t m_consumedFrames = 0;
    int64_t m_writtenFrames = 0;
    bool m_interrupted = false;
    bool m_paused = true;
};

ZvQtAudioSink::ZvQtAudioSink(int sampleRate, int channels) : m_rate(sampleRate), m_channels(channels) {}

std::unique_ptr<ZvQtAudioSink> ZvQtAudioSink::open(const QAudioDeviceInfo &device, int sampleRate, int channels)
{
    if (device.isNull() || sampleRate <= 0 || channels <= 0) return nullptr;
    std::unique_ptr<ZvQtAudioSink> sink(new ZvQtAudioSink(sampleRate, channels));
    if (!sink->start(device)) return nullptr;
    return sink;
}

bool ZvQtAudioSink::start(const QAudioDeviceInfo &device)
{
    QAudioFormat format;
    format.setSampleRate(m_rate);
    format.setChannelCount(m_channels);
    format.setSampleSize(16);
    format.setCodec(QStringLiteral("audio/pcm"));
    format.setByteOrder(QAudioFormat::LittleEndian);
    format.setSampleType(QAudioFormat::SignedInt);
    if (!device.isFormatSupported(format)) return false;

    const int frameBytes = 2 * m_channels;
    // Room for 200 ms, 9600 frames at 48000 Hz, which bounds how far write() can run ahead of the
    // card's pull.
    m_ring = std::make_shared<ZvAudioRingDevice>(frameBytes, m_rate / 5);
    // Unbuffered: what the card has not pulled stays in the ring, where a pause holds it.
    m_ring->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    m_thread.reset(new QThread);
    m_thread->setObjectName(QStringLiteral("audio output"));
    m_thread->start();
    m_context = new QObject;
    m_context->moveToThread(m_thread.get());

    bool started = false;
    // The output is created on the thread that serves its events. Blocking keeps the locals
    // captured by reference alive until the lambda is done; called from m_thread itself, this
    // would deadlock.
    QMetaObject::invokeMethod(
        m_context,
        [&] {
            m_output = new QAudioOutput(device, format);
            m_output->setBufferSize(frameBytes * m_rate / 20); // 50 ms at the card
            m_output->start(m_ring.get());
            started = m_output->error() == QAudio::NoError && m_output->state() != QAudio::StoppedState;
            // Read back after the start, since the output may settle on another size than the one
            // asked for.
            m_latencyFrames = m_output->bufferSize() / frameBytes;
        },
        Qt::BlockingQueuedConnection);
    return started;
}

ZvQtAudioSink::~ZvQtAudioSink()
{
    // Releases a blocked writer first. The output must then be stopped and deleted while its
    // thread still runs an event loop: after quit() the blocking call would not return.
    if (m_ring) m_ring->setInterrupted(true);
    if (m_context) {
        QMetaObject::invokeMethod(
            m_context,
            [this] {
                if (m_output) {
                    m_output->stop();
                    delete m_output;
                    m_output = nullptr;
                }
            },
            Qt::BlockingQueuedConnection);
        m_context->deleteLater();
    }
    if (m_thread) {
        m_thread->quit();
        m_thread->wait();
    }
}

bool ZvQtAudioSink::write(const int16_t *samples, int frames)
{
    if (frames <= 0) return true;
    return m_ring->write(reinterpret_cast<const char *>(samples), int64_t(frames) * 2 * m_channels);
}

int64_t ZvQtAudioSink::playedFrames() const
{
    // Frames taken from the ring may still wait in the card's buffer, so its full size is
    // subtracted: 12000 taken with a latency of 2400 count as 9600. Soon after a start or flush
    // the difference can be negative, hence the floor of 0.
    return std::max<int64_t>(0, m_ring->consumedFrames() - m_latencyFrames);
}

int64_t ZvQtAudioSink::writtenFrames() const
{
    return m_ring->writtenFrames();
}

void ZvQtAudioSink::setPaused(bool paused)
{
    m_ring->setPaused(paused);
}

void ZvQtAudioSink::flush()
{
    m_ring->clear();
}

void ZvQtAudioSink::interrupt()
{
    // Holds until resume(): later writes of samples also return false.
    m_ring->setInterrupted(true);
}

void ZvQtAudioSink::resume()
{
    m_ring->setInterrupted(false);
}
