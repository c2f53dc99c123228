#pragma once

#include "element/zvelement.h"
#include "elements/timeelementattri.h"
#include "foundation/relaxedatomic.h"

#include <atomic>

// The number of live clock elements; new clocks are named after it.
extern std::atomic<int> liveClockCount;

// A clock (type 11): the local time, optionally shifted, drawn as text.
class ZvTimeElement : public ZvElement
{
public:
    explicit ZvTimeElement(const boost::property_tree::wptree &node);
    ZvTimeElement(int width, int height);
    explicit ZvTimeElement(const std::shared_ptr<ZvTimeElement> &other);
    ~ZvTimeElement() override;

    void save(boost::property_tree::wptree &node) const override;
    void init() override;
    ModeOptions getModeOptions() const override;
    int getWidth() const override;
    int getHeight() const override;
    int getDuration(int index) const override;
    void applyPlayModeRule(int mode, int &playMode, int &modeEnd) const override;
    void applyModeEndRule(int endMode, int &playMode, int &modeEnd) const override;
    bool supportsStopLastFrame() const override;

    TimeElementAttri &currentAttri();
    const TimeElementAttri &currentAttri() const;
    TimeElementAttri &pendingAttri();
    void swapAttri();

    // Follows the rendered text; written by the clock workers and the GUI thread.
    RelaxedAtomic<int> width{0};
    RelaxedAtomic<int> height{0};

private:
    TimeElementAttri m_attri[2];
    RelaxedAtomic<int> m_attriIndex{0};
};
