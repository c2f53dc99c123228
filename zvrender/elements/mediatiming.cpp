/*
 * Works out how long a medium plays, where it stands and when it ends, from the play mode in its
 * element's record. Nothing is stored here: callers pass in loops and positions, and mediaPosition
 * supplies the timeline position that mediaFinished expects.
 */
#include "elements/mediatiming.h"

#include <climits>

int mediaPlayLength(const ZvElementBase &record, int totalMs)
{
    long long ms = totalMs;
    switch (record.playMode.load()) {
    case 1:
        ms = record.playDuration.load();
        break;
    case 2:
        // Multiplied in 64 bits: 1000 plays of an hour are 3,600,000,000 ms, which the return
        // below caps at INT_MAX.
        ms = static_cast<long long>(record.playTimes.load()) * totalMs;
        break;
    default:
        break;
    }
    return static_cast<int>(ms > INT_MAX ? INT_MAX : (ms < INT_MIN ? INT_MIN : ms));
}

int stillPlayLength(const ZvElementBase &record, int cycleMs)
{
    return record.playMode.load() == 1 ? record.playDuration.load() : cycleMs;
}

int clampToInt(long long ms)
{
    return static_cast<int>(ms > INT_MAX ? INT_MAX : (ms < INT_MIN ? INT_MIN : ms));
}

long long mediaPosition(const ZvElementBase &record, int completedLoops, int totalMs, int positionMs)
{
    const int mode = record.playMode.load();
    if (mode == 1 || mode == 2) return static_cast<long long>(completedLoops) * totalMs + positionMs;
    return positionMs;
}

bool mediaFinished(const ZvElementBase &record, int completedLoops, long long positionMs)
{
    switch (record.playMode.load()) {
    case 2: return completedLoops >= record.playTimes.load();
    // Needs the position with loops included: 2 loops of 4000 ms plus 2000 reach a duration of
    // 10000, which the position within a loop never would.
    case 1: return positionMs >= record.playDuration.load();
    default: return false;
    }
}

int mediaHandOverPosition(int completedLoops, int totalMs, int positionMs)
{
    if (totalMs <= 0) return positionMs;
    return clampToInt(static_cast<long long>(completedLoops) * totalMs + positionMs);
}
