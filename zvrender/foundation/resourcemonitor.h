#pragma once

#include <atomic>
#include <chrono>

// Processor and memory load for the status bar, whole percent, 0 until the first
// sample. Written by the monitor thread only; any thread may read them.
extern std::atomic<int> cpuUsage;
extern std::atomic<int> memoryLoad;

// Starts the monitor thread (about one sample cycle per 1.1 s: a processor sample over
// sampleWait, then a pause). A second call while it runs does nothing.
void startResourceMonitor(std::chrono::milliseconds sampleWait = std::chrono::milliseconds(1000));

// Ends the monitor thread and waits for it; it wakes at once from its waits. Safe to
// call twice or without a start. Program exit stops it too.
void stopResourceMonitor();
