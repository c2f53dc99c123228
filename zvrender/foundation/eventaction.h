#pragma once

#include <QMetaType>

// The action of a change event. The numbers travel in signals and commands: keep them.
enum EVENT_ACTION : int {
    EVENT_PREPARE = 0,
    EVENT_PLAY = 1,
    EVENT_PAUSE = 2,
    EVENT_STOP = 3,
    EVENT_SEEK = 4,
    EVENT_BEGIN_PLAY = 5,        // element: beginPlay; scene: store a canvas scene into a program
    EVENT_RESERVED_6 = 6,
    EVENT_CLOSE = 7,
    EVENT_SWITCH_CHILD = 8,
    EVENT_REMOVE_ZONE = 9,
    EVENT_RESERVED_10 = 10,
    EVENT_SET_VOLUME = 11,
    EVENT_RESERVED_OPTION = 12,
    EVENT_SET_PLAY_DURATION = 13,
    EVENT_SET_PLAY_TIMES = 14,
    EVENT_CLEAR_BUFFERS = 15,
    EVENT_TAKE_PROGRAM = 16,
    EVENT_RESERVED_17 = 17,
    EVENT_RESERVED_18 = 18,
    EVENT_RESERVED_19 = 19,
    EVENT_APPLY_SOUND_MAP = 20,
    EVENT_APPLY_SOUND_CHANNELS = 21,
    EVENT_SYNC_PLAY_SETTINGS = 22,
};

Q_DECLARE_METATYPE(EVENT_ACTION)
