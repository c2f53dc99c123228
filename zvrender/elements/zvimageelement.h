#pragma once

#include "element/zvelement.h"
#include "elements/canvasthreads.h"
#include "foundation/relaxedatomic.h"
#include "gpu/zvtextureringowner.h"

#include <atomic>
#include <memory>

class ZvImageThread;

// A still picture (type 2) or a picture with several frames (type 3). Each canvas index
// has a worker thread that reads the picture and hands its due frames to the texture
// thread; render draws the newest one.
class ZvImageElement : public ZvElement, public ZvTextureRingOwner
{
public:
    explicit ZvImageElement(const boost::property_tree::wptree &node);
    // Made from a file: type 2 whatever the frame count.
    ZvImageElement(const std::wstring &path, int width, int height, int frames);
    explicit ZvImageElement(const std::shared_ptr<ZvImageElement> &other);
    ~ZvImageElement() override;

    void save(boost::property_tree::wptree &node) const override;
    void init() override;
    ModeOptions getModeOptions() const override;
    int getWidth() const override;
    int getHeight() const override;
    int getDuration(int index) const override;
    void applyPlayModeRule(int mode, int &playMode, int &modeEnd) const override;
    void applyModeEndRule(int endMode, int &playMode, int &modeEnd) const override;
    bool supportsStopLastFrame() const override;
    bool canOpenFolder() const override;

    void prepare(int index) override;
    void play(int index) override;
    void pause(int index) override;
    void stop(int index, bool rewind, bool release) override;
    void close(int index) override;
    void seek(int index, int positionMs) override;
    bool beginPlay(int index) override;
    bool render(const std::shared_ptr<ZvD3DBuffer> &vertexBuffer, const std::shared_ptr<ZvD3DData> &renderData,
                int index, int transparency, int brightness, int saturation, int contrast) override;
    bool drawsIntoPictureBatch() const override;
    void syncPlaySettings() override;
    int getPosition(int index) const override;
    bool isPlaying(int index) const override;
    bool isFinished(int index) const override;
    bool hasFrame(int index) const override;
    void clearBuffers(int index) override;
    void makeThumbnail() override;
    void makePreview() override;

    ZvTextureRing *textureRing(int index) override;

    int frames() const { return m_frames.load(); }
    bool imageOpt() const { return m_imageOpt.load(); }
    // The worker of a canvas index; empty only once the element is being destroyed.
    std::shared_ptr<ZvImageThread> thread(int index) const;

    // Pictures of at least this many pixels get a reduced preview.
    static constexpr long long kPreviewPixels = 3840LL * 2160LL;

private:
    // Where to write a thumbnail or preview; empty when the current one exists or the guid
    // cannot name a file.
    std::wstring ownPicturePath(const std::wstring &current, const wchar_t *folder, const wchar_t *extension) const;

    RelaxedAtomic<int> m_width{0};
    RelaxedAtomic<int> m_height{0};
    RelaxedAtomic<int> m_frames{1};
    RelaxedAtomic<bool> m_imageOpt{false};
    CanvasThreads<ZvImageThread> m_threads;
    std::shared_ptr<std::atomic<bool>> m_previewQueued = std::make_shared<std::atomic<bool>>(false);
};
