/*
 * Walks the top level of a project tree once to collect its counts, and only then compares them
 * with the limits. Displays, screens, programs and library items are sums over all matching
 * sections, while zones is the largest count found in a single scene.
 */
#include "project/projectlimits.h"

#include <boost/property_tree/ptree.hpp>

#include <algorithm>
#include <vector>

namespace pt = boost::property_tree;

namespace {

// Looks at direct children only; deeper nodes with the same key do not count.
long long countChildren(const pt::wptree &node, const wchar_t *key)
{
    long long n = 0;
    for (const auto &child : node)
        if (child.first == key) ++n;
    return n;
}

// "element" nodes at every depth below node (folders and play lists nest them). An
// explicit stack: a peer's text has no nesting limit of its own.
long long countElements(const pt::wptree &node)
{
    long long n = 0;
    std::vector<const pt::wptree *> pending{&node};
    while (!pending.empty()) {
        const pt::wptree *at = pending.back();
        pending.pop_back();
        for (const auto &child : *at) {
            // Attributes are skipped, so one that is named "element" is not taken for a node.
            if (child.first == L"<xmlattr>") continue;
            if (child.first == L"element") ++n;
            // Children of every key are followed, not just elements. An element holding two others
            // counts as 3.
            pending.push_back(&child.second);
        }
    }
    return n;
}

std::string over(long long count, const char *what, int limit)
{
    return std::to_string(count) + " " + what + ", more than " + std::to_string(limit);
}

} // namespace

std::string ProjectLimits::excess(const pt::wptree &project)
{
    long long displays = 0, screens = 0, programs = 0, items = 0, zones = 0;
    const auto sceneZones = [&zones](const pt::wptree &owner) {
        // Keeps the maximum: scenes with 5, 9 and 3 zones leave 9.
        for (const auto &child : owner)
            if (child.first == L"scence") zones = std::max(zones, countChildren(child.second, L"zone"));
    };
    for (const auto &child : project) {
        const std::wstring &key = child.first;
        const pt::wptree &node = child.second;
        if (key == L"monitors") {
            displays += countChildren(node, L"monitor");
        } else if (key == L"screens") {
            screens += countChildren(node, L"screen");
        } else if (key == L"elements" || key == L"collections") {
            // Both sections feed one total, so an element written in each counts twice.
            items += countElements(node);
        } else if (key == L"ScenceGroups") {
            for (const auto &group : node) {
                if (group.first != L"ScenceGroup") continue;
                programs += countChildren(group.second, L"scence");
                sceneZones(group.second);
            }
        } else if (key == L"current") {
            // Each child here is taken as a canvas whatever its key, and its scenes lie one level
            // below.
            for (const auto &canvas : node) sceneZones(canvas.second);
        } else if (key == L"displayCanvas" || key == L"screenCanvas") {
            sceneZones(node);
        }
    }
    // A count equal to its limit passes: 64 displays are accepted, 65 are reported. Only the first
    // excess in this order is named.
    if (displays > kDisplays) return over(displays, "displays", kDisplays);
    if (screens > kScreens) return over(screens, "screens", kScreens);
    if (programs > kPrograms) return over(programs, "programs", kPrograms);
    if (zones > kZonesPerProgram) return over(zones, "zones in one program", kZonesPerProgram);
    if (items > kLibraryItems) return over(items, "library items", kLibraryItems);
    return std::string();
}
