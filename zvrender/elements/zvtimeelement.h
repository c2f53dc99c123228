#pragma once

#include "element/zvelement.h"
#include "elements/attripair.h"
#include "elements/canvasthreads.h"
#include "elements/timeelementattri.h"
#include "foundation/relaxedatomic.h"
#include "gpu/zvtextureringowner.h"

#include <atomic>
#include <memory>
#include <mutex>

class ZvTimeThread;

// The number of live clock elements; new clocks are named after it.
extern std::atomic<int> liveClockCount;

// A clock (type 11): the local time, optionally shifted, drawn as text at rest. Each
// canvas index has a worker that draws a new picture at every local second.
//
// The two attribute records: the editor fills the pending one (GUI thread) and makes it
// current with swapAttri or pushAttri; the workers copy the record in force under the
// attribute mutex, so a flip never hands them a record being written. The attribute
// mutex is innermost.
class ZvTimeElement : public ZvElement, public ZvTextureRingOwner
{
public:
    explicit ZvTimeElement(const boost::property_tree::wptree &node);
    ZvTimeElement(int width, int height);
    explicit ZvTimeElement(const std::shared_ptr<ZvTimeElement> &other);
    ~ZvTimeElement() override;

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
    void seek(int index, int positionMs) override;
    bool beginPlay(int index) override;
    int getWidth() const override;
    int getHeight() const override;
    void syncPlaySettings() override;
    int getDuration(int index) const override;
    int getPosition(int index) const override;
    bool isPlaying(int index) const override;
    void makeThumbnail() override;
    // Whether the play length is reached (play mode 1); a query only: the elapsed time
    // starts again when the end rule stops the clock or play restarts it.
    bool isFinished(int index) const override;
    void applyPlayModeRule(int mode, int &playMode, int &modeEnd) const override;
    void applyModeEndRule(int endMode, int &playMode, int &modeEnd) const override;
    void clearBuffers(int index) override;
    bool supportsStopLastFrame() const override;

    ZvTextureRing *textureRing(int index) override;

    // The editor's side (GUI thread).
    TimeElementAttri &currentAttri();
    const TimeElementAttri &currentAttri() const;
    TimeElementAttri &pendingAttri();
    void swapAttri();
    void pushAttri(const TimeElementAttri &record);
    // Any thread: a copy of the record in force.
    void copyCurrentAttri(TimeElementAttri &out) const;

    std::shared_ptr<ZvTimeThread> thread(int index) const;

    // Follows the rendered text; written by the clock workers and the GUI thread.
    RelaxedAtomic<int> width{0};
    RelaxedAtomic<int> height{0};

private:

    AttriPair<TimeElementAttri> m_attri;
    CanvasThreads<ZvTimeThread> m_threads;
};
