#pragma once

#include "element/zvelementbase.h"

// Planned play length in ms of a medium of totalMs looped by its play settings:
// totalMs without end, playDuration by duration, playTimes x totalMs by play count.
int mediaPlayLength(const ZvElementBase &record, int totalMs);

// Planned play length of a picture-producing element: playDuration by duration, else
// the length of the element's cycle.
int stillPlayLength(const ZvElementBase &record, int cycleMs);

// Position in ms on a medium's timeline: with play modes 1 and 2 the completed loops
// count (loops x totalMs + position in the loop), otherwise the position in the loop.
// 64 bits: long plans outgrow an int.
long long mediaPosition(const ZvElementBase &record, int completedLoops, int totalMs, int positionMs);

// Whether the play settings' end has come: play count reached (mode 2) or play duration
// reached (mode 1); a medium that plays without end (mode 0) never finishes.
bool mediaFinished(const ZvElementBase &record, int completedLoops, long long positionMs);

// Where to seek to carry loops and position over to another player: the same timeline
// point, so that its loop count survives the seek. A medium without length takes the
// position alone.
int mediaHandOverPosition(int completedLoops, int totalMs, int positionMs);

// ms clamped into an int.
int clampToInt(long long ms);
