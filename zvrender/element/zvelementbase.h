#pragma once

#include "foundation/relaxedatomic.h"
#include "foundation/soundchannelmap.h"

#include <boost/property_tree/ptree_fwd.hpp>

#include <atomic>
#include <cstdint>
#include <memory>

// The run-time play states of ZvElementBase::playState.
enum ZvPlayState : int {
    ZV_PLAY_STOPPED = 10,
    ZV_PLAY_PREPARED = 11,
    ZV_PLAY_PLAYING = 12,
    ZV_PLAY_PAUSED = 13,
};

// How one element plays on one canvas: when and how it ends, how loud it is, its
// transitions, its sound routing and its run-time play state. The GUI thread and the
// element's dispatcher write it while render loops, players and workers read it, so
// every plain value is atomic (relaxed use is enough: no value guards another).
class ZvElementBase
{
public:
    static constexpr int kChannels = 8; // the sound-channel matrix is kChannels x kChannels

    ZvElementBase();                                              // defaults, first sound map
    explicit ZvElementBase(const boost::property_tree::wptree &node); // a "base" node
    explicit ZvElementBase(const std::shared_ptr<ZvElementBase> &other); // field copy
    ZvElementBase(const ZvElementBase &) = delete;
    ZvElementBase &operator=(const ZvElementBase &) = delete;

    // Field copy onto this record; transparency, playState and openState stay.
    void copyFrom(const std::shared_ptr<ZvElementBase> &other);
    void copyFrom(const ZvElementBase &other);

    // A missing or malformed attribute takes its default; never throws.
    void load(const boost::property_tree::wptree &node);
    void save(boost::property_tree::wptree &node) const;

    // 0 while muted, else volume.
    int effectiveVolume() const;
    void resetChannelMatrix();

    // Matrix cells outside 0..kChannels-1 read as 0 and ignore writes: element channel
    // counts and sound-map channel counts can exceed the matrix.
    int channel(int row, int column) const;
    void setChannel(int row, int column, int value);
    static int clampChannelCount(int count);

    SoundChannelMapPtr soundMap() const;
    void setSoundMap(SoundChannelMapPtr map);

    RelaxedAtomic<bool> switchingFromTheBegining{true};
    RelaxedAtomic<int> playMode{0};      // 0 without end, 1 by duration, 2 by play count
    RelaxedAtomic<int> modeEnd{4};       // 0 stop, 1 last frame, 2 next program, 3 a program, 4 loop, 5 remove
    RelaxedAtomic<int> playTimes{1};
    RelaxedAtomic<int> playDuration{60000}; // ms
    RelaxedAtomic<int16_t> transparency{100};
    RelaxedAtomic<bool> keepProportion{false};
    RelaxedAtomic<bool> started{false};  // run-time only
    RelaxedAtomic<int> volume{100};
    RelaxedAtomic<bool> soundOff{false};
    RelaxedAtomic<int> entryDurtion{0};
    RelaxedAtomic<int> exitDuration{0};
    RelaxedAtomic<bool> endHandled{false}; // run-time only
    RelaxedAtomic<int> playState{ZV_PLAY_STOPPED}; // run-time only
    RelaxedAtomic<int> openState{20};    // run-time only: 20 closed, 22 stopped but open
    RelaxedAtomic<bool> lock{false};
    RelaxedAtomic<int> soundChannels[kChannels][kChannels];

private:
    SoundChannelMapPtr m_soundMap; // read and written with std::atomic_load/store
};

using ZvElementBasePtr = std::shared_ptr<ZvElementBase>;
