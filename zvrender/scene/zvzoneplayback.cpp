// How a zone plays its element: play settings, volume, sound and the element events.
#include "scene/zvzone.h"

#include "foundation/zvelementtype.h"
#include "scene/scenenotify.h"
#include "scene/zvelementevent.h"

// ---- Play settings ----

ZvElementBasePtr ZvZone::playRecord() const
{
    // Canvas types 0 and 1 use the record the element keeps for that type, so a change made there
    // is seen by whoever asks the element for the same type. From 2 up the zone has its own record
    // and needs no element to read it. Either way the result can be null, so callers test it.
    if (canvasType >= 2)
        return getOwnPlaySettings();
    const auto e = getElement();
    return e ? e->playSettings(canvasType) : nullptr;
}

ZvElementBasePtr ZvZone::getOwnPlaySettings() const
{
    // The pointer can be replaced while another thread reads it. Access it only through this
    // atomic load and the matching store; a plain read or assignment beside them would be a data
    // race.
    return std::atomic_load(&m_ownPlaySettings);
}

void ZvZone::setOwnPlaySettings(const ZvElementBasePtr &record)
{
    std::atomic_store(&m_ownPlaySettings, record);
}

int ZvZone::getPlayMode() const
{
    const auto r = playRecord();
    return r ? r->playMode.load() : 0;
}

void ZvZone::setPlayMode(int mode)
{
    // The element is needed even when the zone has its own record, because the rule applied below
    // belongs to the element. Without one the call changes nothing.
    const auto e = getElement();
    if (!e)
        return;
    if (canvasType < 2) {
        e->setPlayMode(mode, canvasType);
        return;
    }
    if (const auto own = getOwnPlaySettings()) {
        // The fields are atomics, so the rule works on plain local copies. Both are written back
        // because choosing a play mode may also alter the end mode.
        int playMode = own->playMode.load();
        int modeEnd = own->modeEnd.load();
        e->applyPlayModeRule(mode, playMode, modeEnd);
        own->playMode.store(playMode);
        own->modeEnd.store(modeEnd);
    }
}

int ZvZone::getModeEnd() const
{
    const auto r = playRecord();
    // With no record the end mode falls back to 4, not to 0 as the play mode does.
    return r ? r->modeEnd.load() : 4;
}

void ZvZone::setModeEnd(int endMode)
{
    const auto e = getElement();
    if (!e)
        return;
    if (canvasType < 2) {
        e->setModeEnd(endMode, canvasType);
        return;
    }
    // Mirror of setPlayMode: the requested end mode may also change the play mode, so both values
    // go through the rule and back.
    if (const auto own = getOwnPlaySettings()) {
        int playMode = own->playMode.load();
        int modeEnd = own->modeEnd.load();
        e->applyModeEndRule(endMode, playMode, modeEnd);
        own->playMode.store(playMode);
        own->modeEnd.store(modeEnd);
    }
}

int ZvZone::getPlayTimes() const
{
    const auto r = playRecord();
    return r ? r->playTimes.load() : 0;
}

void ZvZone::setPlayTimes(int count)
{
    const auto r = playRecord();
    if (!r)
        return;
    // The count is stored before the event is posted, so getPlayTimes returns it at once. An own
    // record gets only the store; no event follows for canvas types from 2 up.
    r->playTimes.store(count);
    if (canvasType < 2) {
        const auto e = getElement();
        if (!e)
            return;
        auto event = std::make_shared<ZvElementEvent>(EVENT_SET_PLAY_TIMES, e, canvasType);
        event->playTimes = count;
        e->postEvent(event);
    }
}

void ZvZone::setPlayDuration(int ms)
{
    if (!mediaAvailable)
        return;
    const auto r = playRecord();
    if (!r)
        return;
    r->playDuration.store(ms);
    if (canvasType < 2) {
        const auto e = getElement();
        if (!e)
            return;
        auto event = std::make_shared<ZvElementEvent>(EVENT_SET_PLAY_DURATION, e, canvasType);
        event->playDuration = ms;
        e->postEvent(event);
    }
}

int ZvZone::getVolume() const
{
    const auto r = playRecord();
    return r ? r->volume.load() : 0;
}

void ZvZone::setVolume(int v)
{
    const auto e = getElement();
    if (!mediaAvailable || !e || !e->hasAudio())
        return;
    // Here the volume travels only in the event and the record is left alone, so getVolume need
    // not return the new value right after this call.
    if (canvasType < 2) {
        auto event = std::make_shared<ZvElementEvent>(EVENT_SET_VOLUME, e, canvasType);
        event->volume = v;
        e->postEvent(event);
        return;
    }
    // For an own record -1 means no change: it is dropped and the old volume stays. The event
    // branch above passes -1 on as it is.
    if (v != -1) {
        if (const auto own = getOwnPlaySettings())
            own->volume.store(v);
    }
}

bool ZvZone::isSoundOff() const
{
    const auto r = playRecord();
    return r && r->soundOff.load();
}

void ZvZone::setSoundOff(bool off)
{
    if (canvasType < 2) {
        if (const auto e = getElement())
            e->setSoundOff(canvasType, off);
        return;
    }
    if (const auto own = getOwnPlaySettings())
        own->soundOff.store(off);
}

bool ZvZone::isLocked() const
{
    const auto r = playRecord();
    return r && r->lock.load();
}

void ZvZone::setLock(bool locked)
{
    if (const auto r = playRecord())
        r->lock.store(locked);
}

bool ZvZone::getKeepProportion() const
{
    // The temporary pointer returned by getElement lives until the whole return expression is
    // done, so the raw pointer stays valid during the call.
    return keepsProportion(canvasType < 2 ? getElement().get() : nullptr);
}

// Takes a raw pointer so that a caller already holding the element need not fetch it again; the
// caller must keep it alive. From canvas type 2 up the argument is ignored and null is fine.
bool ZvZone::keepsProportion(const ZvElement *e) const
{
    if (canvasType < 2)
        return e && e->getKeepProportion(canvasType);
    const auto own = getOwnPlaySettings();
    return own && own->keepProportion.load();
}

void ZvZone::setKeepProportion(bool keep)
{
    if (canvasType < 2) {
        if (const auto e = getElement())
            e->setKeepProportion(keep, canvasType);
        return;
    }
    if (const auto own = getOwnPlaySettings())
        own->keepProportion.store(keep);
}

bool ZvZone::getSwitchingFromTheBegining() const
{
    const auto r = playRecord();
    return r && r->switchingFromTheBegining.load();
}

void ZvZone::setSwitchingFromTheBegining(bool value)
{
    if (const auto r = playRecord())
        r->switchingFromTheBegining.store(value);
}

SoundChannelMapPtr ZvZone::getSoundMap() const
{
    const auto r = playRecord();
    return r ? r->soundMap() : nullptr;
}

void ZvZone::setSoundMap(const SoundChannelMapPtr &map)
{
    const auto e = getElement();
    if (!e || !e->hasAudio())
        return;
    // An own record just takes the map: no comparison, no matrix reset and no event.
    if (canvasType >= 2) {
        if (const auto own = getOwnPlaySettings())
            own->setSoundMap(map);
        return;
    }
    const auto record = e->playSettings(canvasType);
    // This compares pointers, not contents: a different map object with the same channels still
    // counts as a change and resets the matrix.
    if (!record || record->soundMap() == map)
        return;
    auto event = std::make_shared<ZvElementEvent>(EVENT_APPLY_SOUND_MAP, e, canvasType);
    // Map and matrix are both updated before the event goes out, so its receiver finds them
    // already matching.
    record->setSoundMap(map);
    record->resetChannelMatrix();
    e->postEvent(event);
}

void ZvZone::getChannelCounts(int &inputs, int &outputs) const
{
    // Zeroed first so that every early exit leaves defined counts. Inputs can be above 0 while
    // outputs stay 0, when there is no record or no map.
    inputs = 0;
    outputs = 0;
    const auto e = getElement();
    if (!e || !e->hasAudio())
        return;
    // The matrix holds 8 x 8 entries, whatever the file or the map claims.
    inputs = ZvElementBase::clampChannelCount(e->getChannelCount());
    if (const auto r = playRecord()) {
        if (const auto map = r->soundMap())
            outputs = ZvElementBase::clampChannelCount(map->channelCount());
    }
}

std::vector<std::vector<int>> ZvZone::getSoundChannels() const
{
    int inputs = 0;
    int outputs = 0;
    getChannelCounts(inputs, outputs);
    std::vector<std::vector<int>> rows;
    const auto r = playRecord();
    if (!r || inputs == 0 || outputs == 0)
        return rows;
    // One row per input, one column per output: 2 input channels and a map with 6 give 2 rows of 6
    // values. The clamped counts keep each index inside the matrix.
    rows.assign(inputs, std::vector<int>(outputs, 0));
    for (int i = 0; i < inputs; ++i)
        for (int j = 0; j < outputs; ++j)
            rows[i][j] = r->channel(i, j);
    return rows;
}

void ZvZone::postApplySoundChannelsEvent(int row, int column, int value)
{
    // A cell outside the 8 x 8 matrix does not exist: nothing to change or tell.
    if (row < 0 || column < 0 || row >= ZvElementBase::kChannels || column >= ZvElementBase::kChannels)
        return;
    if (canvasType >= 2) {
        if (const auto own = getOwnPlaySettings())
            own->setChannel(row, column, value);
        return;
    }
    const auto e = getElement();
    if (!e)
        return;
    auto event = std::make_shared<ZvElementEvent>(EVENT_APPLY_SOUND_CHANNELS, e, canvasType);
    // The event is not given the cell or its value, so the record must be changed before posting.
    // The event is sent even when there is no record.
    if (const auto record = e->playSettings(canvasType))
        record->setChannel(row, column, value);
    e->postEvent(event);
}

// ---- Element events ----

void ZvZone::postElementEvent(int kind, bool withZone, int childIndex)
{
    const auto e = getElement();
    if (!e)
        return;
    auto event = std::make_shared<ZvElementEvent>(kind, e, canvasType);
    event->childIndex = childIndex;
    if (withZone)
        event->zone = shared_from_this();
    // shared_from_this above requires the zone to be owned by a shared_ptr already, so do not post
    // with withZone from a constructor.
    e->postEvent(event);
}

void ZvZone::postPrepareEvent()
{
    if (!mediaAvailable)
        return;
    postElementEvent(EVENT_PREPARE, false);
    // A picture prepared for the pre-compilation canvas is ready on the outputs too;
    // videos open their own player per canvas.
    const auto e = getElement();
    // A non-video element on canvas type 1 thus gets two prepare events, first for 1 and then for
    // 0.
    if (e && canvasType == 1 && e->getType() != ZV_ELEMENT_VIDEO)
        e->postEvent(std::make_shared<ZvElementEvent>(EVENT_PREPARE, e, 0));
}

void ZvZone::postPlayEvent(int childIndex)
{
    if (mediaAvailable)
        postElementEvent(EVENT_PLAY, true, childIndex);
}

void ZvZone::postPauseEvent()
{
    if (mediaAvailable)
        postElementEvent(EVENT_PAUSE, true);
}

void ZvZone::postStopEvent(bool rewind, bool release)
{
    const auto e = getElement();
    if (!mediaAvailable || !e)
        return;
    // Built by hand because postElementEvent has no way to pass the rewind and release flags.
    auto event = std::make_shared<ZvElementEvent>(EVENT_STOP, e, canvasType);
    event->rewind = rewind;
    event->release = release;
    event->zone = shared_from_this();
    e->postEvent(event);
}

void ZvZone::postSeekEvent(int positionMs, int childIndex)
{
    const auto e = getElement();
    if (!mediaAvailable || !e)
        return;
    // Unlike play, pause and stop, a seek does not fill in the event's zone.
    auto event = std::make_shared<ZvElementEvent>(EVENT_SEEK, e, canvasType);
    event->position = positionMs;
    event->childIndex = childIndex;
    e->postEvent(event);
}

void ZvZone::postCloseEvent()
{
    if (mediaAvailable)
        postElementEvent(EVENT_CLOSE, false);
}

void ZvZone::postSwitchChildEvent(int childIndex)
{
    if (mediaAvailable)
        postElementEvent(EVENT_SWITCH_CHILD, true, childIndex);
}

void ZvZone::postEvent19()
{
    if (mediaAvailable)
        postElementEvent(EVENT_RESERVED_19, true);
}
