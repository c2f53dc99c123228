// The displays and output screens of a project: published snapshots, the temporary
// lists of screen management, selection and layout flags.
#include "project/zvscheme.h"

#include "foundation/debuglog.h"
#include "foundation/geometryhelpers.h"
#include "foundation/picturechanges.h"
#include "foundation/statictables.h"
#include "scene/scenenotify.h"
#include "scene/zvcanvas.h"
#include "scene/zvdisplay.h"
#include "scene/zvscreenstencil.h"

#include <algorithm>
#include <set>
#include <utility>

namespace {

constexpr int kZoneSignalAreaSelected = 4;
constexpr int kZoneSignalScreenSelected = 5;
constexpr int kZoneSignalOutputsReplaced = 8;

// Only the prefix depends on the language; defaultScreenName adds the number.
std::wstring screenNamePrefix()
{
    switch (engineLanguage.load()) {
    case 0: return L"屏幕";
    case 4: return L"Màn hình";
    case 7: return L"화면";
    default: return L"Screen";
    }
}

void setSelected(const std::shared_ptr<ZvAreaBase> &area, bool selected)
{
    if (area) area->selected = selected;
}

} // namespace

// ---- Snapshots ----

void ZvScheme::publishDisplays()
{
    // Published first and noted second, so whoever reacts to the note finds the new list. The
    // other three publish methods keep the same order.
    displaySnapshots.publish(displays);
    PictureChanges::note();
}

void ZvScheme::publishScreens()
{
    screenSnapshots.publish(screens);
    PictureChanges::note();
}

void ZvScheme::publishTempDisplays()
{
    tempDisplaySnapshots.publish(tempDisplays);
    PictureChanges::note();
}

void ZvScheme::publishTempScreens()
{
    tempScreenSnapshots.publish(tempScreens);
    PictureChanges::note();
}

ZvScheme::DisplayList ZvScheme::getDisplays() const
{
    // The caller gets its own copy of the list and can walk it while a new one is published. The
    // displays in it are shared, not copied.
    return *displaySnapshots.read();
}

ZvScheme::ScreenList ZvScheme::getScreens() const
{
    return *screenSnapshots.read();
}

ZvScheme::DisplayList ZvScheme::getTempDisplays() const
{
    return *tempDisplaySnapshots.read();
}

ZvScheme::ScreenList ZvScheme::getTempScreens() const
{
    return *tempScreenSnapshots.read();
}

// ---- Temporary lists ----

void ZvScheme::beginTempLists()
{
    // Screen management edits clones, so displays and screens stay as they are until
    // ApplyTempList. Null entries are dropped on the way.
    tempDisplays.clear();
    for (const std::shared_ptr<ZvDisplay> &display : displays)
        if (display) tempDisplays.push_back(ZvDisplay::clone(display));
    tempScreens.clear();
    for (const std::shared_ptr<ZvScreenStencil> &screen : screens)
        if (screen) tempScreens.push_back(ZvScreenStencil::clone(screen));
    publishTempDisplays();
    publishTempScreens();
}

void ZvScheme::ApplyTempList()
{
    WriteDebugLog("ApplyTempList start");
    // Cloned once more instead of moved: the temporary lists stay filled, and later edits to them
    // do not reach the applied objects.
    displays.clear();
    for (const std::shared_ptr<ZvDisplay> &display : tempDisplays)
        if (display) displays.push_back(ZvDisplay::clone(display));
    screens.clear();
    for (const std::shared_ptr<ZvScreenStencil> &screen : tempScreens)
        if (screen) screens.push_back(ZvScreenStencil::clone(screen));
    // Both lists are complete before either is published, and the signal comes last, so its
    // listeners read the new displays and screens.
    publishDisplays();
    publishScreens();
    notifyZoneChanged(kZoneSignalOutputsReplaced);
    WriteDebugLog("ApplyTempList finished");
}

std::shared_ptr<ZvDisplay> ZvScheme::addDisplay(int realX, int realY, int realW, int realH, const std::wstring &name,
                                                const std::wstring &deviceId, int local)
{
    // New displays line up to the right of the rightmost one.
    int right = 0;
    // The top edge is taken from the same display that supplies the right edge. With one display
    // at 0, 0 and one at 1920, 100, both 1920 wide, the new one lands at 3840, 100. Without
    // displays it lands at 0, 0.
    int top = 0;
    for (const std::shared_ptr<ZvDisplay> &display : getTempDisplays()) {
        const ZvAreaRect rect = display->rectSnapshot();
        // Added in 64 bits, since x plus width can exceed an int; the result is capped at
        // INT32_MAX below.
        const long long edge = static_cast<long long>(rect.x) + rect.width;
        if (edge > right) {
            right = static_cast<int>(std::min<long long>(edge, INT32_MAX));
            top = rect.y;
        }
    }
    // Negative sizes count as 0 in the layout, because a cast to unsigned would turn them into
    // huge ones.
    auto display = std::make_shared<ZvDisplay>(realX, realY, realW, realH, right, top, static_cast<uint32_t>(std::max(realW, 0)),
                                               static_cast<uint32_t>(std::max(realH, 0)), name, displayCanvas->getZoom(),
                                               local != 0);
    display->setDeviceId(deviceId);
    tempDisplays.push_back(display);
    publishTempDisplays();
    return display;
}

// Adds to tempScreens without publishing, so a caller that makes many screens publishes once at
// the end. Each caller has to do that itself, or the render loops do not see the new screens.
std::shared_ptr<ZvScreenStencil> ZvScheme::makeTempScreen(int x, int y, uint32_t width, uint32_t height)
{
    auto screen =
        std::make_shared<ZvScreenStencil>(x, y, width, height, displayCanvas->getZoom(), screenCanvas->getZoom());
    // Named before it joins the list, and the list grows with each call, so screens made in one
    // loop get different names.
    screen->setName(defaultScreenName());
    tempScreens.push_back(screen);
    return screen;
}

std::shared_ptr<ZvScreenStencil> ZvScheme::addScreen()
{
    // This size is used only while there is no temporary display to take one from.
    uint32_t width = 1920;
    uint32_t height = 1080;
    if (!tempDisplays.empty() && tempDisplays.front()) {
        const ZvAreaRect rect = tempDisplays.front()->rectSnapshot();
        width = rect.width;
        height = rect.height;
    }
    // Only an exact corner counts as taken: a screen at 0, 5 does not keep the new one from 0, 0.
    std::set<std::pair<int, int>> taken;
    for (const std::shared_ptr<ZvScreenStencil> &screen : tempScreens) {
        if (!screen) continue;
        const ZvAreaRect rect = screen->rectSnapshot();
        taken.emplace(rect.x, rect.y);
    }
    // 0, 40, 120, 240, 400, ...: the step grows by 40 each time.
    int p = 0;
    int step = 40;
    // The second condition ends the search before p could overflow, even if that place is taken.
    while (taken.count({p, p}) && p < INT32_MAX - step) {
        p += step;
        step += 40;
    }
    auto screen = makeTempScreen(p, p, width, height);
    publishTempScreens();
    return screen;
}

std::shared_ptr<ZvScreenStencil> ZvScheme::addTempScreen(const std::shared_ptr<ZvAreaBase> &area)
{
    if (!area) return nullptr;
    const ZvAreaRect rect = area->rectSnapshot();
    // Same size as the area but moved 400 right and down, so that it does not lie exactly on top
    // of it.
    auto screen = makeTempScreen(rect.x + 400, rect.y + 400, rect.width, rect.height);
    publishTempScreens();
    return screen;
}

std::vector<std::shared_ptr<ZvScreenStencil>> ZvScheme::splitDisplayIntoScreens(
    const std::shared_ptr<ZvDisplay> &display, int rows, int columns)
{
    std::vector<std::shared_ptr<ZvScreenStencil>> made;
    if (!display) return made;
    const ZvAreaRect rect = display->rectSnapshot();
    // Starts above usual coordinates, so the minimum over the corners gives the left and top of
    // the bounding box, whichever corner comes first in a turned or mirrored display.
    int left = 1000000000;
    int top = 1000000000;
    for (const ZvPoint &corner : rect.corners.corners) {
        left = std::min(left, truncToInt(corner.x));
        top = std::min(top, truncToInt(corner.y));
    }
    if (rows >= 1 && columns >= 1) {
        const uint32_t w = rect.width;
        const uint32_t h = rect.height;
        const uint32_t rowCount = static_cast<uint32_t>(rows);
        const uint32_t columnCount = static_cast<uint32_t>(columns);
        int y = top;
        for (uint32_t r = 0; r < rowCount; ++r) {
            // The first h % rowCount rows take one extra pixel each, so the rows fill the height
            // without a gap. 1080 in 7 rows gives two of 155 and five of 154. Columns share out
            // the width the same way.
            const uint32_t rowHeight = h / rowCount + (r < h % rowCount ? 1 : 0);
            int x = left;
            for (uint32_t c = 0; c < columnCount; ++c) {
                const uint32_t columnWidth = w / columnCount + (c < w % columnCount ? 1 : 0);
                made.push_back(makeTempScreen(x, y, columnWidth, rowHeight));
                // Advances by the width just used, not by an average, so neighbours meet exactly.
                x += static_cast<int>(columnWidth);
            }
            y += static_cast<int>(rowHeight);
        }
    }
    // Reached with rows or columns below 1 as well; the list is then published unchanged.
    publishTempScreens();
    return made;
}

std::vector<std::shared_ptr<ZvScreenStencil>> ZvScheme::splitDisplayBySize(const std::shared_ptr<ZvDisplay> &display,
                                                                           int width, int height, int count)
{
    std::vector<std::shared_ptr<ZvScreenStencil>> made;
    if (!display || width < 1 || height < 1 || count < 1) return made;
    const ZvAreaRect rect = display->rectSnapshot();
    // Whole screens that fit across, and at least one even when the display is narrower than a
    // screen. 1920 with a width of 500 gives 3.
    const int perRow = std::max(1, static_cast<int>(rect.width / static_cast<uint32_t>(width)));
    // Rounded up, so a partly filled row counts. 7 screens at 3 per row need 3 rows. The count
    // decides this, not the height of the display.
    const int rows = (count + perRow - 1) / perRow;
    // The steps follow the direction from corner 0 to corner 2: when corner 2 lies to the left or
    // above, the screens are laid out leftwards or upwards from rect.x, rect.y.
    const int dx = rect.corners[2].x > rect.corners[0].x ? width : -width;
    const int dy = rect.corners[2].y > rect.corners[0].y ? height : -height;
    int y = rect.y;
    for (int row = 0; row < rows; ++row) {
        // The last row takes what is left: 7 - 2 * 3 = 1 in the example above.
        const int n = row + 1 == rows ? count - (rows - 1) * perRow : perRow;
        int x = rect.x;
        for (int i = 0; i < n; ++i) {
            made.push_back(makeTempScreen(x, y, static_cast<uint32_t>(width), static_cast<uint32_t>(height)));
            x += dx;
        }
        y += dy;
    }
    publishTempScreens();
    return made;
}

void ZvScheme::removeTempArea(const std::shared_ptr<ZvAreaBase> &area)
{
    if (!area) return;
    // The kind tells which list can hold the area; other kinds are ignored. Matching is by object
    // identity, so a clone with equal values is not removed.
    if (area->getKind() == ZvAreaBase::kDisplay) {
        tempDisplays.remove_if([&](const std::shared_ptr<ZvDisplay> &d) { return d.get() == area.get(); });
        publishTempDisplays();
    } else if (area->getKind() == ZvAreaBase::kScreen) {
        tempScreens.remove_if([&](const std::shared_ptr<ZvScreenStencil> &s) { return s.get() == area.get(); });
        publishTempScreens();
    }
}

void ZvScheme::removeTempScreen(const std::shared_ptr<ZvScreenStencil> &screen)
{
    tempScreens.remove(screen);
    publishTempScreens();
}

// Gives the lowest free number among the temporary screens: with Screen1 and Screen3 present the
// result is Screen2. Whole names are compared, so names with the prefix of another language do not
// use up numbers. The loop ends because the set of names is finite.
std::wstring ZvScheme::defaultScreenName() const
{
    const std::wstring prefix = screenNamePrefix();
    std::set<std::wstring> names;
    for (const std::shared_ptr<ZvScreenStencil> &screen : tempScreens)
        if (screen) names.insert(screen->getName());
    for (size_t n = 1;; ++n) {
        std::wstring candidate = prefix + std::to_wstring(n);
        if (!names.count(candidate)) return candidate;
    }
}

// ---- Selection ----

void ZvScheme::setCurrentDisplay(const std::shared_ptr<ZvAreaBase> &area)
{
    // The same area again changes nothing. Otherwise the old one loses its mark before the new one
    // gets it, and null just clears the selection.
    if (area == currentDisplay) return;
    setSelected(currentDisplay, false);
    currentDisplay = area;
    setSelected(currentDisplay, true);
}

void ZvScheme::setCurrentScreen(const std::shared_ptr<ZvScreenStencil> &screen)
{
    if (screen == currentScreen) return;
    setSelected(currentScreen, false);
    currentScreen = screen;
    setSelected(currentScreen, true);
}

// Screens are areas too, so a selected screen becomes both the current display and the current
// screen. Any other area, or null, leaves no current screen.
void ZvScheme::selectArea(const std::shared_ptr<ZvAreaBase> &area)
{
    setCurrentDisplay(area);
    std::shared_ptr<ZvScreenStencil> screen;
    if (currentDisplay && currentDisplay->getKind() == ZvAreaBase::kScreen)
        screen = std::dynamic_pointer_cast<ZvScreenStencil>(currentDisplay);
    setCurrentScreen(screen);
    notifyZoneChanged(kZoneSignalAreaSelected);
}

void ZvScheme::selectAreaQuiet(const std::shared_ptr<ZvScreenStencil> &screen)
{
    setCurrentScreen(screen);
    // Keeps the two selections in step. A screen also becomes the current display; without one, a
    // current display that is really a screen is dropped, while a true display stays selected.
    if (currentScreen)
        setCurrentDisplay(currentScreen);
    else if (currentDisplay && currentDisplay->getKind() == ZvAreaBase::kScreen)
        setCurrentDisplay(nullptr);
    notifyZoneChanged(kZoneSignalScreenSelected);
}

// ---- Flags ----

void ZvScheme::setScreenLinkage(bool on)
{
    // The flag is stored for the project and then handed to each screen in the published temporary
    // list; the applied screens are not touched here.
    screenLinkage.store(on);
    for (const std::shared_ptr<ZvScreenStencil> &screen : getTempScreens())
        if (screen) screen->setOutputLinked(on);
}

void ZvScheme::setScreenNameDisplay(bool on)
{
    screenNameDisplay.store(on);
    for (const std::shared_ptr<ZvScreenStencil> &screen : getTempScreens())
        if (screen) screen->setShowName(on);
}

// ---- Queries ----

std::shared_ptr<ZvScreenStencil> ZvScheme::screenAt(int x, int y) const
{
    const ZvPoint point{static_cast<double>(x), static_cast<double>(y)};
    // Walks a copy of the published list, not the screens member of the GUI thread. Where outputs
    // overlap, the screen earlier in the list wins.
    for (const std::shared_ptr<ZvScreenStencil> &screen : getScreens())
        if (screen && isPointInQuad(screen->outputRectSnapshot().corners, point)) return screen;
    // A point on no output, or exactly on an edge, ends here.
    return nullptr;
}

// Reads the displays and screens members directly, so it belongs on the GUI thread.
void ZvScheme::mapScreensToDisplays()
{
    for (const std::shared_ptr<ZvDisplay> &display : displays) {
        if (!display) continue;
        // Old regions go first, so repeated calls do not pile them up; then each display is
        // offered every screen.
        display->clearRegions();
        for (const std::shared_ptr<ZvScreenStencil> &screen : screens) display->buildRegion(screen);
    }
}
