// Displays and output screens of a project: snapshots, screen management's temporary
// lists, splitting, selection and layout flags.
#include "projecttestsupport.h"

#include "zvrender/foundation/enginehooks.h"
#include "zvrender/foundation/statictables.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvcanvas.h"
#include "zvrender/scene/zvdisplay.h"
#include "zvrender/scene/zvscreenstencil.h"

#include <atomic>
#include <set>
#include <thread>

using namespace projecttest;

namespace {

// Fixture for tests of a ZvScheme's two sets of lists. addDisplay, addScreen and the split methods
// fill the temporary lists, which getTempDisplays and getTempScreens return. ApplyTempList then
// puts copies into the project's own lists, which getDisplays and getScreens return. A pointer
// from the editing side therefore does not compare equal to its applied counterpart, and tests
// that look at applied areas fetch them again after the call.
class Displays : public ProjectTest
{
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        // The lambda captures this fixture, so TearDown has to take it out before the fixture is
        // destroyed.
        zoneSignalHook = [this](int code) { zoneCodes.push_back(code); };
    }
    void TearDown() override
    {
        // Cleared ahead of the base teardown, so no signal raised there is still recorded.
        zoneSignalHook = nullptr;
        ProjectTest::TearDown();
    }

    // Adds a display to the temporary list at a chosen place. addDisplay picks the position
    // itself, to the right of what is already there, so the rectangle is overwritten afterwards
    // with the wanted x and y.
    std::shared_ptr<ZvDisplay> tempDisplay(int x, int y, uint32_t width, uint32_t height)
    {
        auto display = scheme.addDisplay(0, 0, static_cast<int>(width), static_cast<int>(height), L"d", L"id", 1);
        // The rectangle is written directly here, so the geometry lock is held until the function
        // returns.
        auto lock = display->lockGeometry();
        display->rect.setRect(x, y, width, height, scheme.displayCanvas->getZoom());
        return display;
    }

    static std::vector<std::wstring> names(const ZvScheme::ScreenList &screens)
    {
        std::vector<std::wstring> out;
        for (const auto &s : screens) out.push_back(s->getName());
        return out;
    }

    // Googletest builds a new fixture object for each test, so each one starts with an empty
    // project.
    ZvScheme scheme;
    // Codes in the order they arrived. Tests compare the whole vector, so an extra or missing
    // signal fails them too. Members are destroyed in reverse order, so this vector goes before
    // scheme, by which time the hook is already cleared.
    std::vector<int> zoneCodes;
};

TEST_F(Displays, AddScreenFindsAFreeDiagonalPlace)
{
    auto first = scheme.addScreen();
    const ZvAreaRect rect = first->rectSnapshot();
    EXPECT_EQ(rect.x, 0);
    EXPECT_EQ(rect.width, 1920u);
    EXPECT_EQ(rect.height, 1080u);
    EXPECT_EQ(first->getName(), L"Screen1");
    EXPECT_EQ(first->rectSnapshot().scale, 8);
    EXPECT_EQ(first->outputRectSnapshot().scale, 8);

    std::vector<int> places;
    // The step along the diagonal grows by 40 with each screen already there: 0 + 40 = 40, 40 + 80
    // = 120, 120 + 120 = 240, 240 + 160 = 400.
    for (int i = 0; i < 4; ++i) places.push_back(scheme.addScreen()->rectSnapshot().x);
    EXPECT_EQ(places, (std::vector<int>{40, 120, 240, 400}));
    EXPECT_EQ(scheme.getTempScreens().size(), 5u);
    EXPECT_TRUE(scheme.getScreens().empty()); // the project's own list waits for apply

    ZvScheme other;
    // With a display present a new screen takes its size, here 3840 by 2160. The 1920 by 1080
    // above is the size used while there is no display.
    other.addDisplay(0, 0, 3840, 2160, L"4K", L"id", 1);
    const ZvAreaRect large = other.addScreen()->rectSnapshot();
    EXPECT_EQ(large.width, 3840u);
    EXPECT_EQ(large.height, 2160u);
}

TEST_F(Displays, AddDisplayLinesUpToTheRightOfTheRightmost)
{
    tempDisplay(0, 0, 1920, 1080);
    tempDisplay(1920, 100, 1280, 720);
    // The rightmost display starts at 1920 and is 1280 wide, so the new one starts at 1920 + 1280
    // = 3200 and takes over that neighbour's y of 100. The 5 and 6 passed in are the real
    // position, which is kept apart from the place in the layout.
    auto added = scheme.addDisplay(5, 6, 800, 600, L"Wall", L"HDMI-9", 0);
    const ZvAreaRect rect = added->rectSnapshot();
    EXPECT_EQ(rect.x, 3200);
    EXPECT_EQ(rect.y, 100);
    EXPECT_EQ(rect.width, 800u);
    EXPECT_EQ(added->getRealX(), 5);
    EXPECT_EQ(added->getDeviceId(), L"HDMI-9");
    EXPECT_FALSE(added->isLocal());
    EXPECT_EQ(scheme.getTempDisplays().size(), 3u);
}

TEST_F(Displays, DefaultScreenNamesTakeTheFirstFreeNumber)
{
    EXPECT_EQ(scheme.defaultScreenName(), L"Screen1");
    scheme.addScreen();
    // Renaming the second screen leaves Screen1 and Screen3 taken, so the gap at 2 is filled
    // before 4 is considered.
    scheme.addScreen()->setName(L"Screen3");
    EXPECT_EQ(scheme.defaultScreenName(), L"Screen2");
    // Whole names are compared, not bare numbers. No screen is called 屏幕1, so that language begins
    // at 1, while language 2 shares the Screen prefix and gets 2 again.
    for (const auto &[language, expected] : std::vector<std::pair<int, std::wstring>>{
             {0, L"屏幕1"}, {4, L"Màn hình1"}, {7, L"화면1"}, {2, L"Screen2"}}) {
        engineLanguage = language;
        EXPECT_EQ(scheme.defaultScreenName(), expected);
    }
}

TEST_F(Displays, EvenSplitSpreadsTheRemainderOverTheFirstRowsAndColumns)
{
    auto display = tempDisplay(10, 20, 1000, 500);
    const auto made = scheme.splitDisplayIntoScreens(display, 2, 3);
    ASSERT_EQ(made.size(), 6u);
    // 1000 / 3 is 333 with 1 left over, which goes to the first column. The left edges follow by
    // adding the widths: 10, 10 + 334 = 344, 344 + 333 = 677.
    const int widths[] = {334, 333, 333};
    const int lefts[] = {10, 344, 677};
    // Screens come back row by row, so i % 3 is the column and the first three share the upper
    // row. Two rows of 500 / 2 = 250 start at 20 and 270.
    for (size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(i);
        const ZvAreaRect rect = made[i]->rectSnapshot();
        EXPECT_EQ(static_cast<int>(rect.width), widths[i % 3]);
        EXPECT_EQ(rect.height, 250u);
        EXPECT_EQ(rect.x, lefts[i % 3]);
        EXPECT_EQ(rect.y, i < 3 ? 20 : 270);
        EXPECT_EQ(made[i]->getName(), L"Screen" + std::to_wstring(i + 1));
    }
    EXPECT_EQ(scheme.getTempScreens().size(), 6u);

    ZvScheme uneven;
    auto tall = uneven.addDisplay(0, 0, 10, 7, L"t", L"", 1);
    std::vector<uint32_t> heights;
    for (const auto &screen : uneven.splitDisplayIntoScreens(tall, 3, 1)) heights.push_back(screen->rectSnapshot().height);
    // 7 / 3 is 2 with 1 left over, so the first row is 3 high and the heights still add up to 7.
    EXPECT_EQ(heights, (std::vector<uint32_t>{3, 2, 2}));

    // A zero row count or a null display gives an empty result, and the six screens made earlier
    // stay as they were.
    EXPECT_TRUE(scheme.splitDisplayIntoScreens(display, 0, 3).empty());
    EXPECT_TRUE(scheme.splitDisplayIntoScreens(nullptr, 2, 2).empty());
    EXPECT_EQ(scheme.tempScreens.size(), 6u);
}

TEST_F(Displays, SplitBySizeFillsRowsFromTheDisplayCorner)
{
    struct Case
    {
        uint32_t displayWidth;
        int count;
        std::vector<int> perRow;
    };
    // A row holds as many whole screens as fit the display's width: 1920 / 500 gives 3, so five
    // screens fall into rows of 3 and 2. A display of 400 cannot hold even one, yet a row still
    // takes one, which gives three rows.
    const Case cases[] = {{1920, 5, {3, 2}}, {1920, 6, {3, 3}}, {400, 3, {1, 1, 1}}, {1920, 1, {1}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.count);
        ZvScheme project;
        auto display = project.addDisplay(0, 0, static_cast<int>(c.displayWidth), 1080, L"d", L"", 1);
        const auto made = project.splitDisplayBySize(display, 500, 300, c.count);
        ASSERT_EQ(static_cast<int>(made.size()), c.count);
        std::vector<int> perRow;
        // No row has y -1, because the display starts at 0. The first screen therefore opens a
        // row, and perRow is not empty when back() is used.
        int lastY = -1;
        for (const auto &screen : made) {
            const ZvAreaRect rect = screen->rectSnapshot();
            EXPECT_EQ(rect.width, 500u);
            EXPECT_EQ(rect.height, 300u);
            if (rect.y != lastY) perRow.push_back(0);
            ++perRow.back();
            EXPECT_EQ(rect.x, (perRow.back() - 1) * 500);
            EXPECT_EQ(rect.y, (static_cast<int>(perRow.size()) - 1) * 300);
            lastY = rect.y;
        }
        EXPECT_EQ(perRow, c.perRow);
    }

    // A display turned half round runs towards smaller x and y.
    auto turned = tempDisplay(2000, 1000, 1920, 1080);
    {
        // Rotation and corner points are changed under one lock, so a snapshot cannot see the new
        // angle with the old corners.
        auto lock = turned->lockGeometry();
        turned->rect.rotateTo(180);
        turned->rect.updatePoints(-1);
    }
    const ZvAreaRect rect = turned->rectSnapshot();
    // Makes sure the corners really run leftwards before the expectations below rely on it.
    ASSERT_LT(rect.corners[2].x, rect.corners[0].x);
    const auto made = scheme.splitDisplayBySize(turned, 500, 300, 4);
    ASSERT_EQ(made.size(), 4u);
    // Neighbours in a row step by -500 in x. 1920 holds three screens of 500, so made[3] is the
    // first of the second row and lies 300 lower in y value.
    EXPECT_EQ(made[1]->rectSnapshot().x, rect.x - 500);
    EXPECT_EQ(made[3]->rectSnapshot().y, rect.y - 300);

    // A zero width, height or count each yields an empty result.
    for (const auto &[w, h, n] : {std::tuple{0, 300, 2}, std::tuple{500, 0, 2}, std::tuple{500, 300, 0}})
        EXPECT_TRUE(scheme.splitDisplayBySize(turned, w, h, n).empty());
}

TEST_F(Displays, RemovingAreasFromTheTemporaryLists)
{
    auto display = tempDisplay(0, 0, 1920, 1080);
    const auto screens = scheme.splitDisplayIntoScreens(display, 1, 2);
    // removeTempArea takes displays and screens alike and looks the area up by the object it is
    // given.
    scheme.removeTempArea(display);
    EXPECT_TRUE(scheme.getTempDisplays().empty());
    EXPECT_EQ(scheme.getTempScreens().size(), 2u); // a display's screens stay
    scheme.removeTempArea(screens[0]);
    scheme.removeTempScreen(screens[1]);
    EXPECT_TRUE(scheme.getTempScreens().empty());
    // Passing null has to return without effect; there is no expectation beyond that.
    scheme.removeTempArea(nullptr);
}

TEST_F(Displays, ApplyReplacesTheProjectListsWithRealCopies)
{
    scheme.beginTempLists();
    auto display = tempDisplay(0, 0, 1920, 1080);
    scheme.splitDisplayIntoScreens(display, 1, 2);
    scheme.ApplyTempList();
    // Exactly one signal has arrived, so neither beginTempLists, adding a display nor splitting it
    // sends any; applying does.
    EXPECT_EQ(zoneCodes, std::vector<int>{8});
    ASSERT_EQ(scheme.getDisplays().size(), 1u);
    ASSERT_EQ(scheme.getScreens().size(), 2u);
    const std::wstring firstGuid = scheme.getDisplays().front()->getGuid();
    // The applied display is a copy with a guid of its own, so a guid noted during editing does
    // not find it in the project.
    EXPECT_NE(firstGuid, display->getGuid());

    // Editing after apply, then closing without applying, keeps what was applied.
    scheme.tempScreens.front()->setName(L"changed");
    scheme.removeTempArea(display);
    EXPECT_EQ(scheme.getDisplays().size(), 1u);
    EXPECT_EQ(names(scheme.getScreens()), (std::vector<std::wstring>{L"Screen1", L"Screen2"}));

    // Applying replaces rather than merges: the display was removed from the temporary list above,
    // so the project's list becomes empty too.
    scheme.ApplyTempList();
    EXPECT_TRUE(scheme.getDisplays().empty());
    scheme.addDisplay(0, 0, 800, 600, L"again", L"", 1);
    scheme.ApplyTempList();
    const std::wstring second = scheme.getDisplays().front()->getGuid();
    scheme.ApplyTempList();
    // Nothing was edited between these two applies, and still the guid changes. Guids of displays
    // therefore do not hold across an apply.
    EXPECT_NE(scheme.getDisplays().front()->getGuid(), second);

    // Opening screen management again starts from copies of the project's lists.
    scheme.beginTempLists();
    ASSERT_EQ(scheme.tempDisplays.size(), 1u);
    EXPECT_NE(scheme.tempDisplays.front(), scheme.displays.front());
    EXPECT_EQ(scheme.tempDisplays.front()->getName(), L"again");
    EXPECT_EQ(scheme.getTempScreens().size(), scheme.screens.size());
}

TEST_F(Displays, SelectionMovesTheSelectedFlagAndSignals)
{
    auto display = tempDisplay(0, 0, 1920, 1080);
    auto screen = scheme.addScreen();
    // A selected screen counts both as the current display and as the current screen. Selecting a
    // display afterwards leaves the current screen null.
    scheme.selectArea(screen);
    EXPECT_EQ(scheme.getCurrentDisplay(), screen);
    EXPECT_EQ(scheme.getCurrentScreen(), screen);
    EXPECT_TRUE(screen->selected);

    scheme.selectArea(display);
    EXPECT_EQ(scheme.getCurrentDisplay(), display);
    EXPECT_EQ(scheme.getCurrentScreen(), nullptr);
    EXPECT_TRUE(display->selected);
    EXPECT_FALSE(screen->selected);

    scheme.selectAreaQuiet(screen);
    EXPECT_EQ(scheme.getCurrentDisplay(), screen);
    EXPECT_FALSE(display->selected);
    scheme.selectAreaQuiet(nullptr);
    EXPECT_EQ(scheme.getCurrentDisplay(), nullptr);
    EXPECT_EQ(scheme.getCurrentScreen(), nullptr);
    EXPECT_FALSE(screen->selected);

    // A display stays selected when the output layout clears its screen.
    scheme.selectArea(display);
    // Null clears the selection just when a screen is selected, as it was a few lines up. Here a
    // display is selected, so the call leaves it in place.
    scheme.selectAreaQuiet(nullptr);
    EXPECT_EQ(scheme.getCurrentDisplay(), display);
    // selectArea sends 4 and selectAreaQuiet sends 5, in the order of the six calls above. The
    // last call sends its 5 although it changes nothing.
    EXPECT_EQ(zoneCodes, (std::vector<int>{4, 4, 5, 5, 4, 5}));
}

TEST_F(Displays, FlagsReachTheScreensBeingEdited)
{
    scheme.addScreen();
    scheme.addScreen();
    // The setters are called after the screens exist and without an apply, so they have to pass
    // the new value on to the screens in the temporary list.
    scheme.setScreenLinkage(false);
    scheme.setScreenNameDisplay(false);
    scheme.setPreviewDisplay(true);
    for (const auto &screen : scheme.getTempScreens()) {
        EXPECT_FALSE(screen->isOutputLinked());
        EXPECT_FALSE(screen->getShowName());
    }
    EXPECT_FALSE(scheme.isScreenLinkage());
    EXPECT_FALSE(scheme.isScreenNameDisplay());
    EXPECT_TRUE(scheme.isPreviewDisplay());
}

TEST_F(Displays, ScreenUnderAPointIsStrictlyInside)
{
    scheme.addScreen();
    auto second = scheme.addScreen(); // at (40, 40)
    scheme.ApplyTempList();
    // Applying makes copies, so the expected screens are taken from the project's list and not
    // from what addScreen returned.
    const auto screens = scheme.getScreens();
    // The first screen covers 0 to 1920 by 0 to 1080, the second 40 to 1960 by 40 to 1120. (10,
    // 10) lies in the first alone, (1930, 1100) in the second alone.
    EXPECT_EQ(scheme.screenAt(10, 10), screens.front());
    EXPECT_EQ(scheme.screenAt(1930, 1100), screens.back());
    EXPECT_EQ(scheme.screenAt(0, 500), nullptr);    // on the left edge
    EXPECT_EQ(scheme.screenAt(1960, 1120), nullptr); // on the corner of the second
    EXPECT_EQ(scheme.screenAt(-5, -5), nullptr);
    (void)second;
}

TEST_F(Displays, ScreensAreMappedOntoTheDisplaysTheyCover)
{
    auto left = tempDisplay(0, 0, 1920, 1080);
    tempDisplay(2000, 0, 1920, 1080);
    scheme.addScreen();         // (0, 0), on the left display only
    scheme.addTempScreen(left); // (400, 400), reaching onto the right one
    // The mapping works on the project's own lists, so the temporary ones have to be applied
    // first.
    scheme.ApplyTempList();
    scheme.mapScreensToDisplays();
    ASSERT_EQ(scheme.displays.size(), 2u);
    // The left display is touched by both screens. The right one starts at x 2000, beyond the
    // first screen's edge at 1920, and so gets a region for the second screen alone.
    EXPECT_EQ(scheme.displays.front()->regions.size(), 2u);
    ASSERT_EQ(scheme.displays.back()->regions.size(), 1u);
    EXPECT_EQ(scheme.displays.back()->regions.front().screen, scheme.screens.back());
    scheme.mapScreensToDisplays(); // rebuilt, not added to
    EXPECT_EQ(scheme.displays.front()->regions.size(), 2u);
}

TEST_F(Displays, RenderThreadsReadWholeSnapshotsWhileTheyArePublished)
{
    // The pool owns the stencils for the whole test, so shortening the list does not destroy one,
    // and each published list can be checked against the pool's size.
    std::vector<std::shared_ptr<ZvScreenStencil>> pool;
    for (int i = 0; i < 50; ++i) pool.push_back(std::make_shared<ZvScreenStencil>(i, i, 10, 10, 1, 1));
    std::atomic<bool> stop{false};
    std::atomic<long> reads{0};
    std::atomic<long> torn{0};
    std::thread reader([&] {
        while (!stop) {
            const auto screens = scheme.getScreens();
            std::set<ZvScreenStencil *> distinct;
            // A list read halfway through a change could repeat an entry or be too long.
            // Duplicates show up as a set smaller than the list.
            for (const auto &s : screens) distinct.insert(s.get());
            // Every published list is a prefix of the pool without repeats.
            if (distinct.size() != screens.size() || screens.size() > pool.size()) ++torn;
            ++reads;
        }
    });
    // Runs until there have been 2000 publications and 2000 reads, because the reader may start
    // late. The cap of a million rounds ends the loop if the reader makes no progress.
    for (long i = 0; (i < 2000 || reads < 2000) && i < 1000000; ++i) {
        // The length cycles from 1 to 50, so the list keeps growing and then shrinks at once. The
        // reader goes through getScreens and does not touch this member, which changes without a
        // lock here.
        scheme.screens.assign(pool.begin(), pool.begin() + 1 + i % 50);
        scheme.publishScreens();
    }
    stop = true;
    reader.join();
    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(torn.load(), 0);
}

} // namespace
