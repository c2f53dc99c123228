/*
 * Tests the list of monitors and the check for an extended desktop. Most layouts come from an
 * environment variable that stands in for the hardware, set for one scope at a time; the last test
 * clears it and asks the real screens.
 */
#include "zvrender/foundation/monitors.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

#include <vector>

namespace {

// Sets VELAMOR_FAKE_MONITORS for one scope.
class FakeMonitors
{
public:
    // The destructor removes the variable instead of restoring an earlier value, so later tests
    // see the real screens again.
    explicit FakeMonitors(const char *layout) { qputenv("VELAMOR_FAKE_MONITORS", QByteArray(layout)); }
    ~FakeMonitors() { qunsetenv("VELAMOR_FAKE_MONITORS"); }
};

} // namespace

TEST(Monitors, FakeListGivesPositionsSizesAndPrimaryFirst)
{
    // Each part reads width x height + x + y, so 1280x720+1920+-100 lies at x 1920, y -100. The
    // space after the comma is skipped and the unreadable part dropped, which leaves three of
    // four.
    FakeMonitors fake("1920x1080+0+0, 1280x720+1920+-100,garbage,800x600+-800+0");
    const std::list<MonitorInfo> list = EnumerateMonitors();
    const std::vector<MonitorInfo> monitors(list.begin(), list.end());
    ASSERT_EQ(monitors.size(), 3u);
    EXPECT_TRUE(monitors[0].primary);
    EXPECT_FALSE(monitors[1].primary);
    EXPECT_FALSE(monitors[2].primary);
    EXPECT_EQ(monitors[0].width, 1920);
    EXPECT_EQ(monitors[0].height, 1080);
    EXPECT_EQ(monitors[1].x, 1920);
    EXPECT_EQ(monitors[1].y, -100);
    EXPECT_EQ(monitors[2].x, -800);
    EXPECT_EQ(monitors[2].width, 800);
    EXPECT_NE(monitors[0].deviceName, monitors[1].deviceName);
    EXPECT_GT(monitors[0].frequency, 0);
}

TEST(Monitors, ExtendedModeNeedsTwoDifferentDisplays)
{
    // One different position or size is enough for extended mode; any number of identical
    // rectangles is not.
    const struct
    {
        const char *layout;
        bool extended;
    } cases[] = {
        {"1920x1080+0+0,1920x1080+1920+0", true},    // side by side
        {"1920x1080+0+0,1920x1080+0+1080", true},    // stacked
        {"1920x1080+0+0,1280x720+0+0", true},        // same place, other size
        {"1920x1080+0+0,1920x1080+0+0", false},      // cloned
        {"1920x1080+0+0,1920x1080+0+0,1920x1080+0+0", false},
        {"1920x1080+0+0", false},
    };
    for (const auto &c : cases) {
        // Made inside the loop, so every row's layout is gone before the next is set.
        FakeMonitors fake(c.layout);
        EXPECT_EQ(isDisplayExtendedMode(), c.extended) << c.layout;
    }
}

TEST(Monitors, RealScreensListOnePrimaryFirst)
{
    qunsetenv("VELAMOR_FAKE_MONITORS");
    const std::list<MonitorInfo> monitors = EnumerateMonitors();
    ASSERT_FALSE(monitors.empty());
    EXPECT_TRUE(monitors.front().primary);
    int primaries = 0;
    for (const MonitorInfo &m : monitors) {
        primaries += m.primary ? 1 : 0;
        EXPECT_GT(m.width, 0);
        EXPECT_GT(m.height, 0);
        EXPECT_FALSE(m.deviceName.empty());
    }
    // Together with the check of the front element, a count of one means that no later screen
    // claims to be primary.
    EXPECT_EQ(primaries, 1);
}
