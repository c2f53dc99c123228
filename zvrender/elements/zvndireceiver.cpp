/*
 * Keeps one receiver instance between connect and disconnect, and judges from the time since the
 * last picture whether the source is still there. capture and freeVideo work on that instance,
 * touch notes that a picture arrived, and checkConnection compares the noted time with the data
 * time-out. The mutex guards the instance, while the state and the times are atomics.
 */
#include "elements/zvndireceiver.h"

#include "platform/ndi/ndireceiver.h"

#include <iostream>

ZvNDIReceiver::~ZvNDIReceiver()
{
    disconnect();
}

void ZvNDIReceiver::setClock(std::shared_ptr<const MonotonicClock> clock)
{
    m_clock = clock ? std::move(clock) : MonotonicClock::steady();
    // The last-data time is taken again because times from two clocks cannot be compared.
    m_lastDataNs.store(nowNs());
}

int64_t ZvNDIReceiver::nowNs() const
{
    return m_clock->nowUs() * 1000;
}

bool ZvNDIReceiver::connect(const std::string &name, const std::string &url, const NdiReceiveSettings &settings)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // An instance that exists keeps its source, so a change of source needs disconnect first.
    if (m_instance) return true;
    m_settings = settings;
    m_sourceName = name;
    m_sourceUrl = url;
    ndi::ReceiverSettings create;
    create.source.name = name;
    create.source.url = url;
    create.colorFormat = settings.colorFormat;
    create.bandwidth = settings.bandwidth;
    create.allowVideoFields = settings.allowVideoFields;
    create.name = settings.receiverName;
    m_instance = ndi::Receiver::create(create);
    if (!m_instance) {
        std::cerr << "无法创建NDI接收器实例" << std::endl;
        m_state.store(Failed);
        return false;
    }
    std::cout << "已连接到NDI源: " << (name.empty() ? std::string("未知") : name) << std::endl;
    m_state.store(Connected);
    // The time-out starts here, so a new connection has the full five seconds to bring its first
    // picture.
    m_lastDataNs.store(nowNs());
    return true;
}

void ZvNDIReceiver::disconnect()
{
    std::shared_ptr<ndi::Receiver> instance;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_instance) return;
        // Moved out under the mutex and released after it. A capture in progress holds its own
        // reference, so the receiver lives until that call returns.
        instance = std::move(m_instance);
        m_sourceName.clear();
        m_sourceUrl.clear();
        m_state.store(None);
    }
    instance.reset();
    std::cout << "已断开NDI源连接" << std::endl;
}

bool ZvNDIReceiver::hasInstance() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_instance != nullptr;
}

ndi::FrameType ZvNDIReceiver::capture(ndi::VideoFrame &video, int timeoutMs)
{
    std::shared_ptr<ndi::Receiver> instance;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        instance = m_instance;
    }
    if (!instance) return ndi::FrameError;
    return instance->capture(&video, timeoutMs);
}

void ZvNDIReceiver::freeVideo(ndi::VideoFrame &video)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_instance) m_instance->freeVideo(video);
    else video = ndi::VideoFrame();
}

bool ZvNDIReceiver::checkConnection()
{
    if (m_state.load() == None) return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_instance) {
        m_state.store(None);
        return false;
    }
    if (m_instance->capture(nullptr, 0) == ndi::FrameError) {
        std::cerr << "NDI接收错误" << std::endl;
        m_state.store(Failed);
        return false;
    }
    const int64_t now = nowNs();
    if (now - m_lastDataNs.load() > kDataTimeoutNs) {
        int expected = Connected;
        m_state.compare_exchange_strong(expected, Failed);
        const int64_t said = m_lossSaidNs.load();
        // With a line every 4.5 seconds, looks at 5 and 10 seconds both print, but one at 7 does
        // not. kNotSaid is tested first because subtracting INT64_MIN would overflow.
        if (said == kNotSaid || now - said >= kTimeoutLineEveryNs) {
            m_lossSaidNs.store(now);
            std::cout << "NDI连接超时，未收到数据超过 " << 5 << " 秒" << std::endl;
        }
        return false;
    }
    return m_state.load() == Connected;
}

void ZvNDIReceiver::touch()
{
    m_lastDataNs.store(nowNs());
    m_lossSaidNs.store(kNotSaid);
    // Only Failed turns back into Connected; after a disconnect the state stays None.
    int expected = Failed;
    m_state.compare_exchange_strong(expected, Connected);
}
