/*
 * Passes an element's playback calls on to one player per canvas slot, with one template for audio
 * and video. The methods fetch the player afresh through player(), whose strong reference keeps it
 * alive for the call even if storePlayer replaces it meanwhile. Settings go to the base element
 * first and then to the player, if there is one. Position and finish are worked out from the play
 * settings, the total time and the player's completed loops.
 */
#include "elements/zvplayerelement.h"

#include "element/elementxml.h"
#include "element/playmoderules.h"
#include "elements/mediatiming.h"
#include "foundation/soundchannelmap.h"
#include "foundation/stringconversion.h"
#include "playback/zvaudioplayer.h"
#include "playback/zvvideoplayer.h"

namespace {

// The few steps that the two players name differently.
void setPlayingFlag(ZvAudioPlayer &p, bool playing) { p.setPlaying(playing); }
// The argument type picks the overload, so the template can use one name for both players.
void setPlayingFlag(ZvVideoPlayer &p, bool playing) { p.setPlayingFlag(playing); }
void loopForever(ZvAudioPlayer &p) { p.setLoopForever(); }
void loopForever(ZvVideoPlayer &p) { p.loopForever(); }
void routeChannels(ZvAudioPlayer &p) { p.applyChannelMatrix(); }
void routeChannels(ZvVideoPlayer &p) { p.setChannelMatrix(); }

} // namespace

template <class Player>
std::shared_ptr<Player> ZvPlayerElement<Player>::player(int index) const
{
    // Pairs with the atomic store below: one thread may replace a slot's player while another
    // reads it, which plain access to the shared_ptr would not allow.
    return std::atomic_load(&m_players[slot(index)]);
}

template <class Player>
void ZvPlayerElement<Player>::storePlayer(int index, std::shared_ptr<Player> player)
{
    std::atomic_store(&m_players[slot(index)], std::move(player));
}

template <class Player>
std::string ZvPlayerElement<Player>::mediaUrl() const
{
    return Unicode2Utf8(getPath());
}

template <class Player>
void ZvPlayerElement<Player>::pause(int index)
{
    const std::shared_ptr<Player> p = player(index);
    if (!p) return;
    setPlayingFlag(*p, false);
    p->pause();
}

template <class Player>
void ZvPlayerElement<Player>::stop(int index, bool rewind, bool release)
{
    const std::shared_ptr<Player> p = player(index);
    if (!p) return;
    setPlayingFlag(*p, false);
    p->stop(rewind, release);
}

template <class Player>
void ZvPlayerElement<Player>::close(int index)
{
    stop(index, true, true);
}

template <class Player>
void ZvPlayerElement<Player>::seek(int index, int positionMs)
{
    if (const std::shared_ptr<Player> p = player(index)) p->seek(positionMs);
}

template <class Player>
bool ZvPlayerElement<Player>::beginPlay(int index)
{
    setStarted(true, index);
    // Without a player isFinished is false, so this returns true.
    return !isFinished(index);
}

template <class Player>
void ZvPlayerElement<Player>::setVolume(int index, int volume, int scale)
{
    ZvElement::setVolume(index, volume, scale);
    // The volume is read back from the settings after the base call. The scale is a percentage: a
    // stored 80 at scale 50 gives the player 40, and fractions are cut off.
    const int stored = playSettings(index)->volume.load();
    if (const std::shared_ptr<Player> p = player(index)) p->setVolume(scale * stored / 100);
}

template <class Player>
int ZvPlayerElement<Player>::getDuration(int index) const
{
    if (const std::shared_ptr<Player> p = player(index)) return clampToInt(p->totalPlayTime());
    // Before a player exists the length comes from the settings and the total time.
    return mediaPlayLength(*playSettings(index), totalTime());
}

template <class Player>
int ZvPlayerElement<Player>::getPosition(int index) const
{
    const std::shared_ptr<Player> p = player(index);
    if (!p) return 0;
    return clampToInt(mediaPosition(*playSettings(index), p->completedLoops(), totalTime(), p->position()));
}

template <class Player>
bool ZvPlayerElement<Player>::isPlaying(int index) const
{
    const std::shared_ptr<Player> p = player(index);
    return p && p->isPlaying();
}

template <class Player>
bool ZvPlayerElement<Player>::isFinished(int index) const
{
    const std::shared_ptr<Player> p = player(index);
    // An element without a player does not count as finished, which beginPlay relies on.
    if (!p) return false;
    const ZvElementBasePtr base = playSettings(index);
    return mediaFinished(*base, p->completedLoops(),
                         mediaPosition(*base, p->completedLoops(), totalTime(), p->position()));
}

template <class Player>
void ZvPlayerElement<Player>::setPlayDuration(int index, int ms)
{
    ZvElement::setPlayDuration(index, ms);
    // The player loops without end, so media shorter than the play time does not stop at its own
    // end; isFinished works out the finish from the settings.
    if (const std::shared_ptr<Player> p = player(index)) loopForever(*p);
}

template <class Player>
void ZvPlayerElement<Player>::setPlayMode(int mode, int index)
{
    ZvElement::setPlayMode(mode, index);
    // Loops completed under the old mode would otherwise count towards the finish under the new
    // one.
    if (const std::shared_ptr<Player> p = player(index)) p->clearPlayCounter();
}

template <class Player>
void ZvPlayerElement<Player>::setModeEnd(int endMode, int index)
{
    ZvElement::setModeEnd(endMode, index);
    if (const std::shared_ptr<Player> p = player(index)) p->clearPlayCounter();
}

template <class Player>
bool ZvPlayerElement<Player>::hasAudio() const
{
    return true;
}

template <class Player>
void ZvPlayerElement<Player>::applyPlayModeRule(int mode, int &playMode, int &modeEnd) const
{
    applyMediaPlayModeRule(mode, playMode, modeEnd);
}

template <class Player>
void ZvPlayerElement<Player>::applyModeEndRule(int endMode, int &playMode, int &modeEnd) const
{
    applyMediaModeEndRule(endMode, playMode, modeEnd);
}

template <class Player>
std::wstring ZvPlayerElement<Player>::getDurationText() const
{
    return durationText(totalTime());
}

template <class Player>
bool ZvPlayerElement<Player>::canOpenFolder() const
{
    return true;
}

template <class Player>
int ZvPlayerElement<Player>::getChannelCount() const
{
    return m_channelCount.load();
}

template <class Player>
void ZvPlayerElement<Player>::applySoundMap(int index)
{
    const std::shared_ptr<Player> p = player(index);
    const SoundChannelMapPtr map = playSettings(index)->soundMap();
    // Without a sound map the player keeps its present device and routing.
    if (!p || !map) return;
    p->setAudioDevice(map->soundCardName());
    routeChannels(*p);
}

template <class Player>
void ZvPlayerElement<Player>::applySoundChannels(int index)
{
    if (const std::shared_ptr<Player> p = player(index)) routeChannels(*p);
}

// The member definitions are visible only here, so these two lines provide them to other sources.
// A further player type needs its own line and its own overloads of the three helpers above.
template class ZvPlayerElement<ZvAudioPlayer>;
template class ZvPlayerElement<ZvVideoPlayer>;
