#include "elements/mediatiming.h"

#include <climits>

int mediaPlayLength(const ZvElementBase &record, int totalMs)
{
    const auto relaxed = std::memory_order_relaxed;
    long long ms = totalMs;
    switch (record.playMode.load(relaxed)) {
    case 1:
        ms = record.playDuration.load(relaxed);
        break;
    case 2:
        ms = static_cast<long long>(record.playTimes.load(relaxed)) * totalMs;
        break;
    default:
        break;
    }
    return static_cast<int>(ms > INT_MAX ? INT_MAX : (ms < INT_MIN ? INT_MIN : ms));
}

int stillPlayLength(const ZvElementBase &record, int cycleMs)
{
    const auto relaxed = std::memory_order_relaxed;
    return record.playMode.load(relaxed) == 1 ? record.playDuration.load(relaxed) : cycleMs;
}
