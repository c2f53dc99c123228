#pragma once

#include "elements/attriowner.h"
#include "elements/timeelementattri.h"
#include "elements/zvworkerpairelement.h"
#include "foundation/relaxedatomic.h"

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
class ZvTimeElement : public ZvWorkerPairElement<ZvTimeThread>, public AttriOwner<TimeElementAttri>
{
public:
    explicit ZvTimeElement(const boost::property_tree::wptree &node);
    ZvTimeElement(int width, int height);
    explicit ZvTimeElement(const std::shared_ptr<ZvTimeElement> &other);
    ~ZvTimeElement() override;

    void save(boost::property_tree::wptree &node) const override;
    void init() override;
    // Starts the worker unless it runs and is not halted.
    void prepare(int index) override;
    int getWidth() const override;
    int getHeight() const override;
    void makeThumbnail() override;

    // Follows the rendered text; written by the clock workers and the GUI thread.
    RelaxedAtomic<int> width{0};
    RelaxedAtomic<int> height{0};

protected:
    void rewind(int index) override;
    // The clock text keeps its proportions in a zone of other ones.
    bool drawPicture(int index, const ZvElementBase &settings, const std::shared_ptr<ZvD3DBuffer> &vertexBuffer,
                     const std::shared_ptr<ZvD3DData> &renderData, const std::shared_ptr<ZvD3DTexture> &picture,
                     int transparency, int brightness, int saturation, int contrast) override;
};
