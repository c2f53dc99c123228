#pragma once

#include "element/zvelement.h"
#include "foundation/relaxedatomic.h"

#include <atomic>
#include <vector>

// A play list (type 1): plays its children one after another, separately on each canvas
// index, and starts again with the first after the last until its own end rule says it
// is finished. Its duration is the sum of its children's, its position the time within
// that sum. Control reaches it through its dispatcher, which drives the children
// directly.
class ZvCollectionElement : public ZvElement
{
public:
    using Children = std::vector<std::shared_ptr<ZvElement>>;

    // Children are linked to the list by init, which must follow.
    explicit ZvCollectionElement(const boost::property_tree::wptree &node);
    explicit ZvCollectionElement(const std::wstring &path);
    // Copies of the children with new guids; the name gets the language's copy suffix.
    explicit ZvCollectionElement(const std::shared_ptr<ZvCollectionElement> &other);
    ~ZvCollectionElement() override;

    // Throws std::bad_weak_ptr when no shared pointer holds the list.
    void appendChild(const std::shared_ptr<ZvElement> &element);
    bool setElements(Children elements);
    Children elements() const;
    // The child current on the canvas index; empty for a list without children.
    std::shared_ptr<ZvElement> currentElement(int index) const;
    int currentElementIndex(int index) const;
    int playCount(int index) const;
    int indexOf(const std::shared_ptr<ZvElement> &element) const;
    void rebuildTimeline(const Children &elements);
    // Running sums of the children's durations on the canvas index.
    std::vector<int> childEnds(int index) const;
    void switchToChild(int index, int n);

    void save(boost::property_tree::wptree &node) const override;
    void init() override;
    ModeOptions getModeOptions() const override;
    void prepare(int index) override;
    void close(int index) override;
    bool render(const std::shared_ptr<ZvD3DBuffer> &vertexBuffer, const std::shared_ptr<ZvD3DData> &renderData,
                int index, int transparency, int brightness, int saturation, int contrast) override;
    void play(int index) override;
    void pause(int index) override;
    void stop(int index, bool rewind, bool release) override;
    void seekChild(int index, int childIndex, int positionMs) override;
    void seek(int index, int positionMs) override;
    void switchChild(int index, int childIndex) override;
    bool beginPlay(int index) override;
    int getWidth() const override;
    int getHeight() const override;
    void syncPlaySettings() override;
    void setVolume(int index, int volume, int scale) override;
    void setSoundOff(int index, bool off) override;
    void setStarted(bool started, int index) override;
    int getDuration(int index) const override;
    int getPosition(int index) const override;
    bool isPlaying(int index) const override;
    void makeThumbnail() override;
    bool hasAudio() const override;
    bool isFinished(int index) const override;
    void applyPlayModeRule(int mode, int &playMode, int &modeEnd) const override;
    void applyModeEndRule(int endMode, int &playMode, int &modeEnd) const override;
    void clearBuffers(int index) override;
    bool supportsStopLastFrame() const override;
    std::wstring getDurationText() const override;
    bool getKeepProportion(int index) const override;
    void setKeepProportion(bool value, int index) override;
    int getFrameRate(int index) const override;
    bool containsVideo() const override;
    int getPixelFormat() const override;

private:
    // The thumbnail file the list names itself; empty when its guid cannot name a file.
    std::wstring ownThumbnailPath() const;

    Children m_children;
    RelaxedAtomic<int> m_currentElement[2] = {{0}, {0}};
    RelaxedAtomic<int> m_playCount[2] = {{0}, {0}};
    RelaxedAtomic<bool> m_playing[2] = {{false}, {false}};
    std::vector<int> m_childEnds[2];
};
