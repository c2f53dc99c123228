#pragma once

#include "elements/zvvideoelement.h"
#include "foundation/relaxedatomic.h"

#include <atomic>

// The number of live network-stream elements; new streams are named after it.
extern std::atomic<int> liveStreamCount;

// A network stream (type 25); the element's path holds the stream address.
class ZvStreamingMediaElement : public ZvVideoElement
{
public:
    explicit ZvStreamingMediaElement(const boost::property_tree::wptree &node);
    ZvStreamingMediaElement(const std::wstring &name, int width, int height);
    explicit ZvStreamingMediaElement(const std::shared_ptr<ZvStreamingMediaElement> &other);
    ~ZvStreamingMediaElement() override;

    ModeOptions getModeOptions() const override;
    bool hasTimeline() const override;
    bool isFileMedia() const override;

    // 1 TCP, any other value UDP. Not stored in the project.
    void setRtspTransport(int transport) { m_rtspTransport.store(transport); }
    int rtspTransport() const { return m_rtspTransport.load(); }

private:
    RelaxedAtomic<int> m_rtspTransport{0};
};
