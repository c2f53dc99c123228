#pragma once

#include "elements/canvasthreads.h"
#include "elements/zvplayerelement.h"
#include "gpu/zvtextureringowner.h"

#include <memory>

class ZvAudioThread;

// An audio file (type 4); the audio capture element (type 23) derives from it. Plays
// its sound through one audio player per canvas index and shows a background picture in
// its zones, made by one ZvAudioThread per canvas index; the picture's frame clock is
// never advanced: it stays on its first frame.
class ZvAudioElement : public ZvPlayerElement<ZvAudioPlayer>, public ZvTextureRingOwner
{
public:
    static constexpr int kPictureWidth = 3840;  // the background picture shown in zones
    static constexpr int kPictureHeight = 2160;

    ZvAudioElement(const boost::property_tree::wptree &node, int type);
    ZvAudioElement(const std::wstring &path, int type);
    explicit ZvAudioElement(const std::shared_ptr<ZvAudioElement> &other);
    ~ZvAudioElement() override;

    void save(boost::property_tree::wptree &node) const override;
    void init() override;
    ModeOptions getModeOptions() const override;
    void prepare(int index) override;
    void play(int index) override;
    // The background worker pauses too. A stop leaves it running: the zone goes on showing
    // the picture while the scene lets it; a close stops it.
    void pause(int index) override;
    void close(int index) override;
    bool render(const std::shared_ptr<ZvD3DBuffer> &vertexBuffer, const std::shared_ptr<ZvD3DData> &renderData,
                int index, int transparency, int brightness, int saturation, int contrast) override;
    void syncPlaySettings() override;
    int getWidth() const override;
    int getHeight() const override;
    bool hasTimeline() const override;
    bool supportsStopLastFrame() const override;
    void makeThumbnail() override;
    ZvTextureRing *textureRing(int index) override;

    // What its player needs of it: a sound file, read as a local file, never drawn.
    bool opensLocalFileOnly() const override;
    bool usesCaptureFormat() const override { return false; }
    bool drawsInMediaSize() const override { return false; }
    bool drawnByPlayer() const override { return false; }
    void mediaSizeKnown(int, int) override {}

    std::shared_ptr<ZvAudioThread> thread(int index) const;

private:
    CanvasThreads<ZvAudioThread> m_threads;
};
