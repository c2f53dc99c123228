#pragma once

#include <string>

// Processor and memory load read from /proc, the stand-in for the performance
// counters and the memory status of the Windows build.

// Cumulative processor time of all CPUs, in clock ticks, from the "cpu" line of /proc/stat.
struct CpuTimes
{
    unsigned long long busy = 0;    // total - idle - iowait
    unsigned long long total = 0;
};

// Parses the text of /proc/stat; false when it has no usable "cpu" line.
bool parseCpuTimes(const std::string &procStat, CpuTimes &times);
bool readCpuTimes(CpuTimes &times);

// Whole percent of processor time spent busy between two samples, truncated and kept
// in 0..100; false when no time passed between them.
bool cpuPercentBetween(const CpuTimes &earlier, const CpuTimes &later, int &percent);

// Percent of physical memory in use, (MemTotal - MemAvailable) / MemTotal, truncated.
// Parses the text of /proc/meminfo; false when MemTotal is missing or 0.
bool parseMemoryLoad(const std::string &procMeminfo, int &percent);
bool readMemoryLoad(int &percent);
