#pragma once

#include "element/zvelement.h"
#include "foundation/relaxedatomic.h"
#include "playback/zvplayerowner.h"

#include <memory>
#include <string>

class ZvAudioPlayer;
class ZvVideoPlayer;

// The element kinds whose medium a player plays, one player per canvas index: sound
// files and devices through ZvAudioPlayer, video files, capture devices and network
// streams through ZvVideoPlayer. What they share lives here: the players' slots, the
// medium's length and channels, the media play rules, and the answers the scene takes
// from a canvas's player (play length, position, the end of play, its volume, its seek,
// loops counted afresh when the mode changes, pausing, stopping, sound routing). The
// kinds make, open, start and draw their players their own way.
//
// Made for the two players only (zvplayerelement.cpp instantiates both).
template <class Player>
class ZvPlayerElement : public ZvElement, public ZvPlayerOwner
{
public:
    using ZvElement::ZvElement;

    // The player stops playing; a kind's worker, if any, goes on as the kind says.
    void pause(int index) override;
    void stop(int index, bool rewind, bool release) override;
    // Stops, rewinds and unloads the player.
    void close(int index) override;
    void seek(int index, int positionMs) override;
    bool beginPlay(int index) override;
    void setVolume(int index, int volume, int scale) override;
    int getDuration(int index) const override;
    int getPosition(int index) const override;
    bool isPlaying(int index) const override;
    bool isFinished(int index) const override;
    // The element's play mode ends the play: the player loops on.
    void setPlayDuration(int index, int ms) override;
    void setPlayMode(int mode, int index) override;
    void setModeEnd(int endMode, int index) override;
    bool hasAudio() const override;
    void applyPlayModeRule(int mode, int &playMode, int &modeEnd) const override;
    void applyModeEndRule(int endMode, int &playMode, int &modeEnd) const override;
    std::wstring getDurationText() const override;
    bool canOpenFolder() const override;
    int getChannelCount() const override;
    // The canvas's sound card and channel matrix, from its sound map.
    void applySoundMap(int index) override;
    void applySoundChannels(int index) override;

    int mediaLength() const override { return totalTime(); }

    int totalTime() const { return m_totalTime.load(); }
    void setTotalTime(int ms) { m_totalTime.store(ms); }
    // Sound channels route through the 8 x 8 matrix: more cannot be played.
    void setChannelCount(int count) { m_channelCount.store(ZvElementBase::clampChannelCount(count)); }

    // The player of a canvas index; empty until the kind made it.
    std::shared_ptr<Player> player(int index) const;

protected:
    // What the player opens (UTF-8), by default the element's path; empty when the
    // element's path must not be opened.
    virtual std::string mediaUrl() const;
    void storePlayer(int index, std::shared_ptr<Player> player);

private:
    std::shared_ptr<Player> m_players[2]; // std::atomic_load/store
    RelaxedAtomic<int> m_totalTime{60000};
    RelaxedAtomic<int> m_channelCount{2};
};

extern template class ZvPlayerElement<ZvAudioPlayer>;
extern template class ZvPlayerElement<ZvVideoPlayer>;
