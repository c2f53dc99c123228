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
