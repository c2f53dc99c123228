#pragma once

#include "elements/zvvideoelement.h"
#include "foundation/relaxedatomic.h"

#include <atomic>

// The number of live network-stream elements; new streams are named after it.
extern std::atomic<int> liveStreamCount;

// A network stream (type 25); the element's path holds the stream address. Plays on the
// real-time canvas only (one player opens a source), through the allowed stream schemes
// only, and opens the source again while it is missing or after it drops.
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
    void prepare(int index) override;
    void play(int index) override;
    void seek(int index, int positionMs) override;
    void makeThumbnail() override;
    void makePreview() override;

    // 1 TCP, any other value UDP. Not stored in the project.
    void setRtspTransport(int transport) { m_rtspTransport.store(transport); }
    int rtspTransport() const { return m_rtspTransport.load(); }

protected:
    std::string mediaUrl() const override;

private:
    RelaxedAtomic<int> m_rtspTransport{0};
};
