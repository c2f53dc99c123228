// Projects whose counts would take the machine (a thousand displays, each an output
// window): refused whole by the loader, with the library and play lists left alone.
#include "projecttestsupport.h"

#include "zvrender/element/zvelementmanager.h"
#include "zvrender/foundation/xmlfile.h"
#include "zvrender/project/projectlimits.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvscence.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <functional>
#include <sstream>

using namespace projecttest;
namespace pt = boost::property_tree;

namespace {

class ProjectLimitsTest : public ProjectTest
{
protected:
    // Adds whatever fill puts under a named project root and saves the tree to one fixed path, so
    // a second call in the same test replaces the first file. The write is checked with EXPECT
    // because a gtest ASSERT cannot be used in a function that returns a value.
    std::wstring writeProject(const std::function<void(pt::wptree &)> &fill)
    {
        pt::wptree tree;
        pt::wptree &project = tree.add_child(L"project", pt::wptree());
        project.put(L"<xmlattr>.name", L"crowded");
        fill(project);
        const std::wstring path = wide(tmp.path()) + L"/crowded.vlprj";
        EXPECT_TRUE(writeXmlUtf8(path, tree));
        return path;
    }
};

void addChildren(pt::wptree &node, const wchar_t *key, int count)
{
    // add_child appends another sibling when the key already exists, where put_child would replace
    // it and leave a single node.
    for (int i = 0; i < count; ++i) node.add_child(key, pt::wptree());
}

// One row of the table. fill must write exactly limit + extra items, since the test builds the
// expected log line from limit and what.
struct Crowd
{
    const char *what;   // the words of the log line
    std::function<void(pt::wptree &, int extra)> fill;
    int limit;
};

const Crowd kCrowds[] = {
    {"displays", [](pt::wptree &p, int extra) { addChildren(p.add_child(L"monitors", pt::wptree()), L"monitor", ProjectLimits::kDisplays + extra); },
     ProjectLimits::kDisplays},
    // Lists that occur twice are both read: their counts add up.
    {"displays",
     [](pt::wptree &p, int extra) {
         // The first list sits exactly at the limit and the second holds only the extra, so
         // neither is too long alone. Just the sum, kDisplays + 1, goes over.
         addChildren(p.add_child(L"monitors", pt::wptree()), L"monitor", ProjectLimits::kDisplays);
         addChildren(p.add_child(L"monitors", pt::wptree()), L"monitor", extra);
     },
     ProjectLimits::kDisplays},
    {"screens", [](pt::wptree &p, int extra) { addChildren(p.add_child(L"screens", pt::wptree()), L"screen", ProjectLimits::kScreens + extra); },
     ProjectLimits::kScreens},
    {"programs",
     [](pt::wptree &p, int extra) {
         // Same idea across groups: the first is full and the second holds the extra program, so a
         // count kept per group would miss it.
         pt::wptree &groups = p.add_child(L"ScenceGroups", pt::wptree());
         addChildren(groups.add_child(L"ScenceGroup", pt::wptree()), L"scence", ProjectLimits::kPrograms);
         addChildren(groups.add_child(L"ScenceGroup", pt::wptree()), L"scence", extra);
     },
     ProjectLimits::kPrograms},
    {"zones in one program",
     [](pt::wptree &p, int extra) {
         // The dots make a path, so this creates current, real and scence nested in one another,
         // and the zones go into the innermost node.
         pt::wptree &real = p.add_child(L"current.real.scence", pt::wptree());
         addChildren(real, L"zone", ProjectLimits::kZonesPerProgram + extra);
     },
     ProjectLimits::kZonesPerProgram},
    {"library items",
     [](pt::wptree &p, int extra) {
         // Folders and play lists nest their items; every depth counts.
         pt::wptree &folder = p.add_child(L"elements.element", pt::wptree());
         // The folder is itself a library item, which is why the play list below gets one item
         // less. For an even limit the sum is 1 + limit / 2 + (limit / 2 - 1) + extra, which is
         // limit + extra.
         addChildren(folder, L"element", ProjectLimits::kLibraryItems / 2);
         pt::wptree &list = p.add_child(L"collections.collection.elements", pt::wptree());
         addChildren(list, L"element", ProjectLimits::kLibraryItems / 2 - 1 + extra);
     },
     ProjectLimits::kLibraryItems},
};

} // namespace

// Loads a good project first so that there is a library to lose, then checks after each refused
// file that it is unchanged. An extra of 1 gives the smallest count that must be refused.
TEST_F(ProjectLimitsTest, AFileBeyondALimitIsRefusedBeforeTheLibraryIsTouched)
{
    ASSERT_TRUE(readFixture("full.vlprj"));
    // A copy, not a reference, so later changes to the manager's list would show. The items are
    // shared pointers, compared by identity, so a reload of equal items would also be noticed.
    const auto library = ZvElementManager::GetInstance().m_Collections;
    ASSERT_FALSE(library.empty());
    for (const Crowd &crowd : kCrowds) {
        SCOPED_TRACE(crowd.what);
        const std::wstring path = writeProject([&](pt::wptree &p) { crowd.fill(p, 1); });
        EXPECT_FALSE(ZvScheme::LoadProject(path));
        EXPECT_EQ(ZvElementManager::GetInstance().m_Collections, library);
        EXPECT_TRUE(debugLogText(root()).contains(QStringLiteral("%1 %2, more than %3")
                                                      .arg(crowd.limit + 1)
                                                      .arg(QString::fromLatin1(crowd.what))
                                                      .arg(crowd.limit)));
    }
}

TEST_F(ProjectLimitsTest, AThousandDisplaysAreRefusedFromAFileAndFromAPeer)
{
    pt::wptree tree;
    pt::wptree &monitors = tree.add_child(L"project.monitors", pt::wptree());
    for (int i = 0; i < 1000; ++i) {
        pt::wptree &monitor = monitors.add_child(L"monitor", pt::wptree());
        monitor.put(L"<xmlattr>.realW", 1920);
        monitor.put(L"<xmlattr>.realH", 1080);
    }
    const std::wstring path = wide(tmp.path()) + L"/thousand.vlprj";
    ASSERT_TRUE(writeXmlUtf8(path, tree));
    EXPECT_FALSE(ZvScheme::LoadProject(path));
    // The same tree goes in as XML text here: LoadProjectByName is handed the document itself, not
    // a file name or path.
    std::wostringstream text;
    pt::write_xml(text, tree);
    EXPECT_FALSE(ZvScheme::LoadProjectByName(text.str()));
}

// The limits are inclusive: a count equal to the limit still loads, and all the displays and
// screens arrive in the scheme.
TEST_F(ProjectLimitsTest, AShowAtEveryLimitOfDisplaysAndScreensLoads)
{
    const std::wstring path = writeProject([](pt::wptree &p) {
        addChildren(p.add_child(L"monitors", pt::wptree()), L"monitor", ProjectLimits::kDisplays);
        addChildren(p.add_child(L"screens", pt::wptree()), L"screen", ProjectLimits::kScreens);
        addChildren(p.add_child(L"current.real.scence", pt::wptree()), L"zone", 64);
    });
    const auto scheme = ZvScheme::LoadProject(path);
    ASSERT_TRUE(scheme);
    EXPECT_EQ(int(scheme->displays.size()), ProjectLimits::kDisplays);
    EXPECT_EQ(int(scheme->screens.size()), ProjectLimits::kScreens);
}
