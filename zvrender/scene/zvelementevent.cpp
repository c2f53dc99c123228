/*
 * Turns a queued request into a call on its element: apply() selects the operation by kind and
 * passes the canvas index along with the fields that kind uses. A missing element or an unknown
 * kind does nothing.
 */
#include "scene/zvelementevent.h"

#include "element/zvelement.h"

// The other fields keep their defaults, so a stop event posted without further settings both
// rewinds and releases.
ZvElementEvent::ZvElementEvent(int kind, std::shared_ptr<ZvElement> element, int canvasIndex)
    : ZvEvent(kElementCategory, kind), element(std::move(element)), canvasIndex(canvasIndex)
{
}

ZvElementEvent::~ZvElementEvent()
{
    // The zone reference is dropped before the element's, whatever order the members are declared
    // in.
    zone.reset();
    element.reset();
}

void ZvElementEvent::apply()
{
    ZvElement *e = element.get();
    if (!e) return;
    const int index = canvasIndex;
    switch (kind) {
    case EVENT_PREPARE:
        e->prepare(index);
        break;
    case EVENT_PLAY:
        // The child is switched first so that play() starts on the requested one; -1 plays
        // whatever is current.
        if (childIndex != -1) e->switchChild(index, childIndex);
        e->play(index);
        break;
    case EVENT_PAUSE:
        e->pause(index);
        break;
    case EVENT_STOP:
        e->stop(index, rewind, release);
        break;
    case EVENT_SEEK:
        // A position of -1 means none was set, so the event is ignored.
        if (position == -1) break;
        if (childIndex == -1) e->seek(index, position);
        else e->seekChild(index, childIndex, position);
        break;
    case EVENT_BEGIN_PLAY:
        e->beginPlay(index);
        break;
    case EVENT_CLOSE:
        e->close(index);
        break;
    case EVENT_SWITCH_CHILD:
        if (childIndex != -1) e->switchChild(index, childIndex);
        break;
    case EVENT_SET_VOLUME:
        e->setVolume(index, volume, 100);
        break;
    case EVENT_RESERVED_OPTION:
        e->reservedOption(index, option);
        break;
    case EVENT_SET_PLAY_DURATION:
        e->setPlayDuration(index, playDuration);
        break;
    case EVENT_SET_PLAY_TIMES:
        e->setPlayTimes(index, playTimes);
        break;
    case EVENT_CLEAR_BUFFERS:
        e->clearBuffers(index);
        break;
    case EVENT_APPLY_SOUND_MAP:
        e->applySoundMap(index);
        break;
    case EVENT_APPLY_SOUND_CHANNELS:
        e->applySoundChannels(index);
        break;
    case EVENT_SYNC_PLAY_SETTINGS:
        e->syncPlaySettings();
        break;
    default:
        break;
    }
}
