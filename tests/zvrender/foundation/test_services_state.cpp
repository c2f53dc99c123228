#include "zvrender/foundation/canvasselectors.h"
#include "zvrender/foundation/messagequeue.h"
#include "zvrender/foundation/resourcemonitor.h"
#include "zvrender/foundation/stencilpalette.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <map>
#include <thread>
#include <vector>

TEST(StencilPalette, GoesRoundElevenColours)
{
    const std::vector<int> expected = {0xCC0066, 0xFF0000, 0xCC6600, 0x669900, 0x33CC00, 0xFF3300,
                                       0x66FF00, 0x990033, 0xFF0099, 0x9900CC, 0x6600FF, 0xCC0066};
    std::vector<int> got;
    for (int i = 0; i < 12; ++i) got.push_back(nextStencilColor());
    EXPECT_EQ(got, expected);
}

TEST(StencilPalette, ThreadsTakeEveryTurnOnce)
{
    // 4 threads x 11 calls: each colour exactly four times, no turn taken twice.
    std::vector<std::vector<int>> seen(4);
    std::vector<std::thread> threads;
    for (auto &colours : seen)
        threads.emplace_back([&colours] {
            for (int i = 0; i < 11; ++i) colours.push_back(nextStencilColor());
        });
    for (auto &t : threads) t.join();
    std::map<int, int> counts;
    for (const auto &colours : seen)
        for (int c : colours) ++counts[c];
    ASSERT_EQ(counts.size(), 11u);
    for (const auto &entry : counts) EXPECT_EQ(entry.second, 4) << std::hex << entry.first;
}

TEST(CanvasSelectors, StartValuesAndChanges)
{
    EXPECT_EQ(currentCanvasType(), 0);
    EXPECT_EQ(videoPlayerType(), 1);
    setCurrentCanvasType(1);
    setVideoPlayerType(2);
    int seenCanvas = -1, seenPlayer = -1;
    std::thread reader([&] {
        seenCanvas = currentCanvasType();
        seenPlayer = videoPlayerType();
    });
    reader.join();
    EXPECT_EQ(seenCanvas, 1);
    EXPECT_EQ(seenPlayer, 2);
}

TEST(MessageQueue, EmptyQueueGivesSilenceAfterItsWait)
{
    const QueuedMessage silence = MessageQueue::instance().pop();
    EXPECT_EQ(silence.tag, 0);
    EXPECT_EQ(silence.channels, 0);
    EXPECT_EQ(silence.bitsPerSample, 0);
    EXPECT_TRUE(silence.interleaved);
    EXPECT_TRUE(silence.data.empty());
    EXPECT_EQ(&MessageQueue::instance(), &MessageQueue::instance());
}

// The level meter sleeps on the queue while it shows silence: a block of sound, or the
// end of the listening (a stop of the meter), wakes it at once.
TEST(MessageQueue, AWaitForSoundEndsWhenABlockComesOrNobodyListens)
{
    MessageQueue &queue = MessageQueue::instance();
    const std::function<void()> ends[] = {
        [&queue] { queue.push(QueuedMessage{5, 2, 16, true, {1, 2, 3, 4}}); },
        [&queue] { queue.setListening(false); },
    };
    for (const std::function<void()> &end : ends) {
        queue.setListening(true);
        while (!queue.pop().data.empty()) {
        }
        auto waited = std::async(std::launch::async, [&queue] { queue.waitWhileEmpty(std::chrono::hours(1)); });
        end();
        EXPECT_EQ(waited.wait_for(std::chrono::seconds(30)), std::future_status::ready);
        waited.wait();
    }
    EXPECT_EQ(queue.size(), 0u) << "no longer listening: the queue was emptied";
}

TEST(MessageQueue, RecordsComeOutInOrderAcrossThreads)
{
    MessageQueue &queue = MessageQueue::instance();
    for (int i = 1; i <= 3; ++i)
        queue.push(QueuedMessage{i, 2, 16, i != 2, std::vector<std::uint8_t>(static_cast<size_t>(i * 4), std::uint8_t(i))});
    for (int i = 1; i <= 3; ++i) {
        const QueuedMessage m = queue.pop();
        EXPECT_EQ(m.tag, i);
        EXPECT_EQ(m.channels, 2);
        EXPECT_EQ(m.bitsPerSample, 16);
        EXPECT_EQ(m.interleaved, i != 2);
        EXPECT_EQ(m.data, std::vector<std::uint8_t>(static_cast<size_t>(i * 4), std::uint8_t(i)));
    }
    EXPECT_TRUE(queue.pop().data.empty());

    // A producer on another thread reaches a consumer that polls like the level meter.
    std::thread producer([&queue] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        queue.push(QueuedMessage{7, 1, 24, true, {1, 2, 3}});
    });
    QueuedMessage got;
    for (int tries = 0; tries < 1000 && got.data.empty(); ++tries) got = queue.pop();
    producer.join();
    EXPECT_EQ(got.tag, 7);
    EXPECT_EQ(got.bitsPerSample, 24);
    EXPECT_EQ(got.data, (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST(ResourceMonitor, SamplesInRangeAndStopsAtOnce)
{
    EXPECT_EQ(cpuUsage.load(), 0);
    EXPECT_EQ(memoryLoad.load(), 0);
    stopResourceMonitor();   // without a start: nothing happens
    startResourceMonitor();
    startResourceMonitor();  // already running

    // Memory in use is never 0 % on a running machine, so it shows the first cycle.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (memoryLoad.load() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_GT(memoryLoad.load(), 0);
    EXPECT_LE(memoryLoad.load(), 100);
    EXPECT_GE(cpuUsage.load(), 0);
    EXPECT_LE(cpuUsage.load(), 100);

    // Stopped in the middle of its sample wait, the thread ends without finishing it:
    // with an hour-long wait, the stop returns only if it wakes the thread.
    stopResourceMonitor();
    startResourceMonitor(std::chrono::hours(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(200)); // most likely waiting by now
    stopResourceMonitor();
    stopResourceMonitor();   // twice is fine

    // The figures stay put once stopped, and a new start works.
    const int memory = memoryLoad.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(memoryLoad.load(), memory);
    startResourceMonitor();
    stopResourceMonitor();
}
