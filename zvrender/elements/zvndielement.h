#pragma once

#include "element/zvelement.h"
#include "elements/canvasthreads.h"
#include "foundation/relaxedatomic.h"
#include "gpu/zvtextureringowner.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

class ZvNDIThread;

// The number of live NDI elements.
extern std::atomic<int> liveNdiCount;

// The video of one NDI source (type 26). Each canvas index has a worker that receives
// the source's pictures and hands them to the texture thread; the zone draws the newest.
class ZvNDIElement : public ZvElement, public ZvTextureRingOwner
{
public:
    explicit ZvNDIElement(const boost::property_tree::wptree &node);
    // The name becomes the element's path; the flag is the one its maker passes.
    ZvNDIElement(const std::wstring &sourceName, int width, int height, int flag);
    explicit ZvNDIElement(const std::shared_ptr<ZvNDIElement> &other);
    ~ZvNDIElement() override;

    void save(boost::property_tree::wptree &node) const override;
    void init() override;
    void prepare(int index) override;
    void close(int index) override;
    bool render(const std::shared_ptr<ZvD3DBuffer> &vertexBuffer, const std::shared_ptr<ZvD3DData> &renderData,
                int index, int transparency, int brightness, int saturation, int contrast) override;
    void play(int index) override;
    void pause(int index) override;
    void stop(int index, bool rewind, bool release) override;
    bool beginPlay(int index) override;
    int getWidth() const override;
    int getHeight() const override;
    void syncPlaySettings() override;
    int getDuration(int index) const override;
    int getPosition(int index) const override;
    bool isPlaying(int index) const override;
    bool isFinished(int index) const override;
    void clearBuffers(int index) override;
    int getFrameRate(int index) const override;
    void makeThumbnail() override;
    void makePreview() override;
    void applyPlayModeRule(int mode, int &playMode, int &modeEnd) const override;
    void applyModeEndRule(int endMode, int &playMode, int &modeEnd) const override;
    bool supportsStopLastFrame() const override;
    bool isFileMedia() const override;

    ZvTextureRing *textureRing(int index) override;
    std::shared_ptr<ZvNDIThread> thread(int index) const;

    void setSize(int width, int height);
    // The source as the NDI layer names it, in UTF-8.
    void setSource(const std::string &name, const std::string &url);
    std::string sourceName() const;
    std::string sourceUrl() const;
    int flag() const { return m_flag; }

private:
    std::shared_ptr<ZvNDIThread> madeThread(int index);

    RelaxedAtomic<int> m_width{0};
    RelaxedAtomic<int> m_height{0};
    mutable std::mutex m_sourceMutex;
    std::string m_sourceName;
    std::string m_sourceUrl;
    RelaxedAtomic<int> m_frames{1};
    RelaxedAtomic<bool> m_imageOpt{false};
    int m_flag = 0;
    CanvasThreads<ZvNDIThread> m_threads;
};
