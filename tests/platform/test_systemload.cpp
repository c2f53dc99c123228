#include "platform/systemload.h"

#include <gtest/gtest.h>

TEST(SystemLoad, ProcessorTimeLeavesIdleAndIowaitOutOfBusy)
{
    // user nice system idle iowait irq softirq steal guest guest_nice
    const std::string first = "cpu  100 10 50 800 40 5 5 0 30 0\ncpu0 1 2 3 4 5 6 7 8 9 10\nintr 1 2\n";
    const std::string second = "cpu  160 10 70 1080 80 10 10 0 90 0\ncpu0 1 2 3 4 5 6 7 8 9 10\n";
    CpuTimes a, b;
    ASSERT_TRUE(parseCpuTimes(first, a));
    ASSERT_TRUE(parseCpuTimes(second, b));
    EXPECT_EQ(a.total, 1010u);   // guest time is already inside user time
    EXPECT_EQ(a.busy, 170u);
    int percent = -1;
    ASSERT_TRUE(cpuPercentBetween(a, b, percent));
    // busy 90 of 410 ticks: 21.95 %, truncated
    EXPECT_EQ(percent, 21);

    // No time between the samples, or a text without a cpu line, gives nothing.
    EXPECT_FALSE(cpuPercentBetween(a, a, percent));
    CpuTimes none;
    EXPECT_FALSE(parseCpuTimes("cpu0 1 2 3 4\nintr 5\n", none));
    EXPECT_FALSE(parseCpuTimes("cpu  1 2\n", none));
    // An old kernel's four fields still count (no iowait).
    ASSERT_TRUE(parseCpuTimes("cpu 10 0 10 80\n", none));
    EXPECT_EQ(none.busy, 20u);
    EXPECT_EQ(none.total, 100u);
}

TEST(SystemLoad, MemoryLoadUsesAvailableMemory)
{
    int percent = -1;
    ASSERT_TRUE(parseMemoryLoad("MemTotal:       16000000 kB\nMemFree:         1000000 kB\n"
                                "MemAvailable:    4000000 kB\nBuffers:  100 kB\nCached: 2000000 kB\n",
                                percent));
    EXPECT_EQ(percent, 75);
    // Without MemAvailable: free memory plus buffers and page cache.
    ASSERT_TRUE(parseMemoryLoad("MemTotal: 1000 kB\nMemFree: 200 kB\nBuffers: 50 kB\nCached: 250 kB\n", percent));
    EXPECT_EQ(percent, 50);
    EXPECT_FALSE(parseMemoryLoad("MemFree: 200 kB\n", percent));
    EXPECT_FALSE(parseMemoryLoad("MemTotal: 0 kB\n", percent));
}

TEST(SystemLoad, ReadsThisMachine)
{
    CpuTimes a;
    ASSERT_TRUE(readCpuTimes(a));
    EXPECT_GT(a.total, 0u);
    EXPECT_LE(a.busy, a.total);
    int percent = -1;
    ASSERT_TRUE(readMemoryLoad(percent));
    EXPECT_GE(percent, 0);
    EXPECT_LE(percent, 100);
}
