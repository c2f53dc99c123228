#pragma once

#include "element/zvelementbase.h"

// Planned play length in ms of a medium of totalMs looped by its play settings:
// totalMs without end, playDuration by duration, playTimes x totalMs by play count.
int mediaPlayLength(const ZvElementBase &record, int totalMs);

// Planned play length of a picture-producing element: playDuration by duration, else
// the length of the element's cycle.
int stillPlayLength(const ZvElementBase &record, int cycleMs);
