#pragma once

#include "elements/zvworkerpairelement.h"
#include "foundation/relaxedatomic.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

class ZvNDIThread;

// The number of live NDI elements.
extern std::atomic<int> liveNdiCount;

// The video of one NDI source (type 26). Each canvas index has a worker that receives
// the source's pictures and hands them to the texture thread; the zone draws the newest.
class ZvNDIElement : public ZvWorkerPairElement<ZvNDIThread>
{
public:
    explicit ZvNDIElement(const boost::property_tree::wptree &node);
    // The name becomes the element's path; the flag is the one its maker passes.
    ZvNDIElement(const std::wstring &sourceName, int width, int height, int flag);
    explicit ZvNDIElement(const std::shared_ptr<ZvNDIElement> &other);
    ~ZvNDIElement() override;

    void save(boost::property_tree::wptree &node) const override;
    void init() override;
    ModeOptions getModeOptions() const override;
    // Connects the worker to the element's source when it starts.
    void prepare(int index) override;
    // With unloading the textures go too.
    void stop(int index, bool rewind, bool release) override;
    // A live source has no position to move to.
    void seek(int index, int positionMs) override;
    int getWidth() const override;
    int getHeight() const override;
    int getFrameRate(int index) const override;
    void makeThumbnail() override;
    void makePreview() override;
    bool isFileMedia() const override;

    void setSize(int width, int height);
    // The source as the NDI layer names it, in UTF-8.
    void setSource(const std::string &name, const std::string &url);
    std::string sourceName() const;
    std::string sourceUrl() const;
    int flag() const { return m_flag; }

protected:
    int cycleMs() const override;
    std::shared_ptr<ElementThread> madeWorker(int index) override;
    void rewind(int index) override;
    void handOverTiming() override;
    // The newest picture, or the loading picture until the first arrives.
    std::shared_ptr<ZvD3DTexture> shownPicture(const ElementThread &worker,
                                               const std::shared_ptr<ZvD3DResource> &device) override;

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
};
