/*
 * Pins the contents of the shared tables and the rolling mode lookups, and checks that a counting
 * semaphore admits no more holders than its count. The semaphore test holds real threads inside
 * the gate with a flag, so that the peak number inside can be measured before they are let go.
 */
#include "zvrender/foundation/countingsemaphore.h"
#include "zvrender/foundation/statictables.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

TEST(StaticTables, Contents)
{
    ASSERT_EQ(resolutionPresets.size(), 22u);
    EXPECT_EQ(resolutionPresets.front().name, "3840x2160");
    EXPECT_EQ(resolutionPresets.back().name, "800x600");
    for (const ResolutionPreset &p : resolutionPresets)
        EXPECT_EQ(p.name, std::to_string(p.width) + "x" + std::to_string(p.height));
    ASSERT_EQ(webPageSizes.size(), 16u);
    EXPECT_EQ(webPageSizes.back().width, 16384);
    ASSERT_EQ(videoDecoderNames.size(), 7u);
    EXPECT_EQ(videoDecoderNames[3], "CUDA");
    EXPECT_EQ(appVersion, "V2.2");
    EXPECT_EQ(currentTheme, "Light");
}

TEST(StaticTables, RollingModes)
{
    int code = -1;
    ASSERT_TRUE(rollingModeCodeAt(3, code));
    EXPECT_EQ(code, 9);
    EXPECT_FALSE(rollingModeCodeAt(6, code));
    // An unknown code gives 0, which a caller cannot tell from a hit at the first position; an
    // unknown position is reported by false instead.
    EXPECT_EQ(rollingModePositionOf(2), 0); // not in the map: the first position
    EXPECT_EQ(rollingModePositionOf(4), 5);
}

TEST(CountingSemaphore, LetsThreeThroughAndTheFourthWaits)
{
    CountingSemaphore gate(3);
    std::atomic<int> inside{0}, most{0}, entered{0};
    std::atomic<bool> open{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] {
            SemaphorePermit permit(gate);
            ++entered;
            const int now = ++inside;
            int seen = most.load();
            // A failed exchange reloads seen, so the loop ends once this thread's count is stored
            // or another thread has stored one at least as high.
            while (now > seen && !most.compare_exchange_weak(seen, now)) {}
            while (!open) std::this_thread::yield();
            // Lowered while the permit is still held; otherwise the fourth thread could enter
            // first and push the peak to 4.
            --inside;
        });
    while (entered < 3) std::this_thread::yield();
    // Gives a fourth thread that was wrongly admitted time to show up in the count.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(entered.load(), 3); // the fourth is still waiting
    open = true;
    for (auto &t : threads) t.join();
    EXPECT_EQ(entered.load(), 4);
    EXPECT_EQ(most.load(), 3);
}
