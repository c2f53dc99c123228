/*
 * Runs one background loop that takes two processor readings sampleWait apart, then one memory
 * reading, and publishes each percentage in its atomic. A failed reading leaves the last published
 * value standing.
 */
#include "resourcemonitor.h"

#include "foundation/log.h"
#include "platform/systemload.h"

#include "foundation/workerthread.h"

#include <chrono>

std::atomic<int> cpuUsage{0};
std::atomic<int> memoryLoad{0};

namespace {

using namespace std::chrono_literals;

void sample(WorkerState &state, std::chrono::milliseconds sampleWait)
{
    for (;;) {
        CpuTimes before, after;
        const bool haveBefore = readCpuTimes(before);
        if (!haveBefore) logStderr("reading /proc/stat failed\n");
        // A false result ends the loop from either wait, so a stop need not sit out a whole cycle.
        if (!state.sleepFor(sampleWait)) return;
        int percent = 0;
        if (haveBefore && readCpuTimes(after) && cpuPercentBetween(before, after, percent))
            cpuUsage.store(percent);

        if (readMemoryLoad(percent))
            memoryLoad.store(percent);
        else
            logStderr("reading /proc/meminfo failed\n");

        if (!state.sleepFor(100ms)) return;
    }
}

WorkerThread<> &monitor()
{
    // Built on first use; start and stop both act on this one object.
    static WorkerThread<> instance("resource monitor");
    return instance;
}

} // namespace

void startResourceMonitor(std::chrono::milliseconds sampleWait)
{
    monitor().start([sampleWait](WorkerState &state) { sample(state, sampleWait); });
}

void stopResourceMonitor()
{
    monitor().stop();
}
