// The project file: reading a project from its tree and writing it back.
#include "projecttestsupport.h"

#include "zvrender/element/collectionregistry.h"
#include "zvrender/element/zvcollectionelement.h"
#include "zvrender/element/zvelementmanager.h"
#include "zvrender/element/zvfolderelement.h"
#include "zvrender/foundation/guid.h"
#include "zvrender/foundation/xmlfile.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvcanvas.h"
#include "zvrender/scene/zvdisplay.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvscreenstencil.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <sstream>

using namespace projecttest;
namespace pt = boost::property_tree;

namespace {

// Adds nothing to the base fixture; it only gives the project file tests a suite name of their
// own.
class ProjectFile : public ProjectTest
{
};

// Malformed text makes read_xml throw, so a mistyped test string fails the test instead of giving
// an empty tree.
pt::wptree parse(const std::wstring &text)
{
    std::wistringstream in(text);
    pt::wptree tree;
    pt::read_xml(in, tree);
    return tree;
}

// The first place where two trees differ ("" when they are equal), children in order.
std::string firstDifference(const pt::wptree &a, const pt::wptree &b, const std::string &where = "")
{
    // Compares the node's own text first, then the children pairwise in order, and stops at the
    // first mismatch. The result is a path with positions, such as "/project[0]/monitors[1]
    // (key)". The attribute node counts as a child, so the first list below an element with
    // attributes has index 1.
    if (a.data() != b.data()) return where + " (value)";
    auto i = a.begin();
    auto j = b.begin();
    int index = 0;
    for (; i != a.end() && j != b.end(); ++i, ++j, ++index) {
        const std::string here = where + "/" + QString::fromStdWString(i->first).toStdString() + "[" +
                                 std::to_string(index) + "]";
        if (i->first != j->first) return here + " (key)";
        const std::string inner = firstDifference(i->second, j->second, here);
        if (!inner.empty()) return inner;
    }
    // The loop ends with the shorter side. Children left over on either side mean that the trees
    // differ, although all compared pairs were equal.
    if (i != a.end() || j != b.end()) return where + " (child count)";
    return std::string();
}

// Flattens the library with each folder ahead of its contents: a folder F holding x, followed by
// y, gives F, x, y. Comparing two such lists therefore checks order as well as membership, though
// not the nesting itself.
std::vector<std::wstring> libraryGuids(const ZvElementManager::ElementList &list)
{
    std::vector<std::wstring> guids;
    for (const auto &element : list) {
        guids.push_back(element->guid());
        if (const auto folder = std::dynamic_pointer_cast<ZvFolderElement>(element)) {
            const auto inner = libraryGuids(folder->children);
            guids.insert(guids.end(), inner.begin(), inner.end());
        }
    }
    return guids;
}

// One entry per zone in drawing order, "zone@element", with "-" in place of the element when the
// zone has none.
std::vector<std::wstring> zoneGuids(const std::shared_ptr<ZvScence> &scene)
{
    std::vector<std::wstring> guids;
    for (const auto &zone : scene->getDrawList())
        guids.push_back(zone->guid + L"@" + (zone->getElement() ? zone->getElement()->guid() : L"-"));
    return guids;
}

TEST_F(ProjectFile, FixturesRoundTripByteStable)
{
    struct Case
    {
        const char *file;
        bool sameAsFixture; // the hostile file loses what it must not keep
    };
    for (const Case &c : {Case{"empty.vlprj", true}, Case{"full.vlprj", true}, Case{"hostile.vlprj", false}}) {
        SCOPED_TRACE(c.file);
        // Each fixture is read and written once; the empty and the full one must come out byte for
        // byte as they were, the hostile one is not compared with its source.
        const auto first = readFixture(c.file);
        ASSERT_NE(first, nullptr);
        pt::wptree tree;
        first->toPtree(tree);
        const QString once = tmp.filePath(QString("once_") + c.file);
        ASSERT_TRUE(writeXmlUtf8(once.toStdWString(), tree));
        if (c.sameAsFixture) {
            EXPECT_EQ(testenv::readFile(once), testenv::readFile(dataFile(c.file)));
        }

        pt::wptree reread;
        ASSERT_TRUE(readXmlUtf8(once.toStdWString(), reread));
        // The second pass holds for all three files: what the first write dropped or replaced
        // stays settled, so reading and writing again changes nothing more.
        const ZvScheme second(reread);
        EXPECT_EQ(writtenBytes(second), testenv::readFile(once));

    }
}

TEST_F(ProjectFile, FullProjectReadsBackNodeByNode)
{
    const auto original = readFixture("full.vlprj");
    ASSERT_NE(original, nullptr);
    // The library belongs to a singleton, not to the project, and is filled again when the second
    // project is read. Its guids are noted now to compare with afterwards. The count of 19
    // includes the contents of folders.
    const std::vector<std::wstring> library = libraryGuids(ZvElementManager::GetInstance().m_Collections);
    ASSERT_EQ(library.size(), 19u);

    pt::wptree written;
    original->toPtree(written);
    const ZvScheme back(written);
    pt::wptree again;
    back.toPtree(again);
    // Written, read and written again, the two trees must be equal. On failure the message holds
    // the path of the first difference instead of two whole dumps.
    EXPECT_EQ(firstDifference(written, again), "");

    EXPECT_EQ(back.getName(), L"Expo");
    EXPECT_EQ(back.getPath(), L"/shows/");
    EXPECT_EQ(back.getGuid(), L"c0ffee00-1234-4567-89ab-0123456789ab");
    EXPECT_EQ(back.getVolume(), 80);
    EXPECT_TRUE(back.isSoundOff());
    EXPECT_EQ(back.getThumbnailPath(), L"/data/thumbnail/c0ffee00-1234-4567-89ab-0123456789ab.jpg");
    EXPECT_EQ(libraryGuids(ZvElementManager::GetInstance().m_Collections), library);
    // The collections sit in a registry of their own beside the element library, so they are
    // checked separately.
    ASSERT_EQ(CollectionRegistry::instance().collections().size(), 1u);
    EXPECT_EQ(CollectionRegistry::instance().collections().front()->elements().size(), 2u);

    ASSERT_EQ(back.displays.size(), 2u);
    EXPECT_EQ(back.displays.back()->getName(), L"Display2");
    EXPECT_EQ(back.displays.back()->getDeviceId(), L"DP-2|Maker|Other|456");
    EXPECT_EQ(back.displays.back()->getRealX(), 3840);
    EXPECT_FALSE(back.displays.back()->isLocal());
    ASSERT_EQ(back.screens.size(), 3u);
    EXPECT_EQ(back.screens.back()->getName(), L"屏幕3");
    EXPECT_EQ(back.screens.front()->getGuid(), L"5c400000-0000-4000-8000-000000000001");
    EXPECT_EQ(back.getDisplays().size(), 2u); // published without screen management
    EXPECT_EQ(back.getScreens().size(), 3u);
    EXPECT_TRUE(back.getTempDisplays().empty());
    EXPECT_TRUE(back.getTempScreens().empty());
    // Handles follow the zoom of the canvas each rectangle lies on.
    EXPECT_EQ(back.displays.front()->rectSnapshot().scale, 8);
    EXPECT_EQ(back.screens.front()->rectSnapshot().scale, 8);
    // A screen has a second rectangle for its output, which lies on another canvas with its own
    // zoom: 4 here, against 8 for the layout rectangle.
    EXPECT_EQ(back.screens.front()->outputRectSnapshot().scale, 4);

    EXPECT_EQ(zoneGuids(back.getRealScence()), zoneGuids(original->getRealScence()));
    EXPECT_EQ(back.getRealScence()->getDrawList().size(), 3u);
    EXPECT_EQ(back.getPreScence()->getDrawList().size(), 2u);
    EXPECT_EQ(back.realCanvas->getZoom(), 2);
    EXPECT_EQ(back.realCanvas->getViewX(), -100);

    const auto groups = back.getScenceGroups();
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups.front().name, L"主kv");
    EXPECT_EQ(groups.back().name, L"Empty");
    ASSERT_EQ(groups.front().scenes.size(), 2u);
    EXPECT_EQ(groups.front().scenes.back()->getName(), L"Talk & \"Q\"");
    // The list is kept in a local so that the iterator walking beside the loop stays valid.
    const auto originalGroups = original->getScenceGroups();
    auto originalGroup = originalGroups.begin();
    for (const auto &group : groups) {
        // Equal sizes are asserted before the scenes are walked in step; otherwise the second
        // iterator could run past its end.
        ASSERT_EQ(group.scenes.size(), originalGroup->scenes.size());
        auto originalScene = originalGroup->scenes.begin();
        for (const auto &scene : group.scenes) {
            EXPECT_EQ(scene->getGuid(), (*originalScene)->getGuid());
            EXPECT_EQ(scene->getCanvasType(), 2);
            EXPECT_EQ(zoneGuids(scene), zoneGuids(*originalScene));
            ++originalScene;
        }
        ++originalGroup;
    }
}

TEST_F(ProjectFile, EmptyProjectWritesEveryListEmpty)
{
    ZvScheme scheme;
    // A new scheme comes with this one group, so it has to go before the group list can be empty.
    scheme.removeScenceGroup(L"主kv");
    pt::wptree tree;
    scheme.toPtree(tree);
    for (const wchar_t *list : {L"monitors", L"screens", L"elements", L"collections", L"ScenceGroups"}) {
        // An empty list is still written as a node. That matters when reading: an empty elements
        // node clears the library, while a missing one leaves it as it was.
        const auto node = tree.get_child_optional(std::wstring(L"project.") + list);
        ASSERT_TRUE(node) << QString::fromWCharArray(list).toStdString();
        EXPECT_TRUE(node->empty());
    }
    const ZvScheme back(tree);
    EXPECT_TRUE(back.displays.empty());
    EXPECT_TRUE(back.screens.empty());
    EXPECT_TRUE(back.getScenceGroups().empty());
    EXPECT_TRUE(ZvElementManager::GetInstance().m_Collections.empty());
    // Attributes in the writer's order.
    std::vector<std::wstring> attributes;
    // A property tree keeps its children in the order they were added, so this pins the order in
    // the file. exThumb is not among them; it belongs to the copy made for a peer.
    for (const auto &a : tree.get_child(L"project.<xmlattr>")) attributes.push_back(a.first);
    EXPECT_EQ(attributes, (std::vector<std::wstring>{L"name", L"guid", L"path", L"volume", L"soundoff", L"thumbnailPath"}));
    std::vector<std::wstring> children;
    // The attributes count as the first child node, ahead of the lists and canvases.
    for (const auto &c : tree.get_child(L"project")) children.push_back(c.first);
    EXPECT_EQ(children, (std::vector<std::wstring>{L"<xmlattr>", L"monitors", L"screens", L"displayCanvas",
                                                   L"screenCanvas", L"elements", L"collections", L"current",
                                                   L"ScenceGroups"}));
}

TEST_F(ProjectFile, ProjectAttributesTakeTheirDefaults)
{
    struct Case
    {
        const wchar_t *attributes;
        bool soundoff;
        int volume;
    };
    // Only "true" and "1" switch the sound off; "yes" is not understood and leaves it on. In the
    // same way a volume that is not a number falls back to 100, as does a missing one.
    const Case cases[] = {
        {L"soundoff=\"true\"", true, 100},   {L"soundoff=\"1\"", true, 100},   {L"soundoff=\"false\"", false, 100},
        {L"soundoff=\"0\"", false, 100},     {L"soundoff=\"yes\"", false, 100}, {L"volume=\"55\"", false, 55},
        {L"volume=\"loud\"", false, 100},    {L"", false, 100},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromWCharArray(c.attributes).toStdString());
        const ZvScheme scheme(parse(std::wstring(L"<project ") + c.attributes + L"/>"));
        EXPECT_EQ(scheme.isSoundOff(), c.soundoff);
        EXPECT_EQ(scheme.getVolume(), c.volume);
    }
    const ZvScheme bare(parse(L"<project/>"));
    // Name and path fall back to this fixed text when their attributes are missing, while the guid
    // is generated.
    EXPECT_EQ(bare.getName(), L"123");
    EXPECT_EQ(bare.getPath(), L"123");
    EXPECT_TRUE(isGuidText(bare.getGuid())); // a project always has a guid to name its files
}

TEST_F(ProjectFile, ThumbnailComesFromExThumbInsideTheDataRoot)
{
    // A filled exThumb wins over thumbnailPath and is joined to this machine's thumbnail folder;
    // an empty one counts as not given.
    const ZvScheme sent(parse(L"<project thumbnailPath=\"/elsewhere/p.jpg\" exThumb=\"p.webp\"/>"));
    EXPECT_EQ(sent.getThumbnailPath(), root() + L"thumbnail/p.webp");
    const ZvScheme own(parse(L"<project thumbnailPath=\"/elsewhere/p.jpg\" exThumb=\"\"/>"));
    EXPECT_EQ(own.getThumbnailPath(), L"/elsewhere/p.jpg");
    // Three ways out of the folder: climbing at the start, an absolute path, and climbing in the
    // middle, where a/../../b comes down to ../b. In each case exThumb is ignored and
    // thumbnailPath is used.
    for (const wchar_t *hostile : {L"../../x.webp", L"/etc/passwd", L"a/../../b"}) {
        const ZvScheme scheme(parse(std::wstring(L"<project thumbnailPath=\"/t/p.jpg\" exThumb=\"") + hostile + L"\"/>"));
        EXPECT_EQ(scheme.getThumbnailPath(), L"/t/p.jpg");
    }
}

TEST_F(ProjectFile, HostileFileKeepsNothingThatReachesOutside)
{
    const auto scheme = readFixture("hostile.vlprj");
    ASSERT_NE(scheme, nullptr);
    EXPECT_TRUE(isGuidText(scheme->getGuid()));
    EXPECT_EQ(scheme->getThumbnailPath(), L"/data/thumbnail/ok.jpg");
    // Volume and sound take their usual defaults here, 100 and on.
    EXPECT_EQ(scheme->getVolume(), 100);
    EXPECT_FALSE(scheme->isSoundOff());
    // "monitors" twice: both lists are read; the stray child is ignored.
    ASSERT_EQ(scheme->displays.size(), 2u);
    EXPECT_EQ(scheme->displays.back()->getName(), L"Again");

    const auto &library = ZvElementManager::GetInstance().m_Collections;
    ASSERT_EQ(library.size(), 2u); // the unknown kind is dropped
    // The remaining elements have well-formed guids and keep their media paths, while the first
    // one's thumbnail comes out empty. A doubtful attribute costs that attribute, not the whole
    // element.
    EXPECT_TRUE(isGuidText(library.front()->guid()));
    EXPECT_EQ(library.front()->getPath(), L"/media/a.png");
    EXPECT_EQ(library.front()->thumb(), L"");
    EXPECT_EQ(library.back()->getPath(), L"/media/b.png");

    // The real-time scene is of kind 0 whatever its node says; the zone of a missing
    // element is dropped.
    const auto real = scheme->getRealScence();
    // The canvas decides the type, and the zones follow it: 0 for the real-time scene, 1 for the
    // pre-compilation scene.
    EXPECT_EQ(real->getCanvasType(), 0);
    ASSERT_EQ(real->getDrawList().size(), 1u);
    EXPECT_EQ(real->getDrawList().front()->canvasType.load(), 0);
    EXPECT_EQ(scheme->getPreScence()->getCanvasType(), 1);

    const auto groups = scheme->getScenceGroups();
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups.front().name, L"Unknow");
    ASSERT_EQ(groups.front().scenes.size(), 1u);
    EXPECT_EQ(groups.front().scenes.front()->getThumbnail(), L"/data/t.jpg");
    // A program guid that could name a path is replaced, and nothing finds the old one.
    EXPECT_TRUE(isGuidText(groups.front().scenes.front()->getGuid()));
    // Looking up the text from the file has to fail too, since the program is now known by its new
    // guid only.
    EXPECT_EQ(scheme->findScence(L"../evil"), nullptr);
    // No display canvas in the file: a default one at zoom 1.
    EXPECT_EQ(scheme->displayCanvas->getZoom(), 1);
    EXPECT_EQ(scheme->displayCanvas->getViewX(), 0);
    EXPECT_EQ(scheme->displayCanvas->canvasOriginX.load(), 0);
}

TEST_F(ProjectFile, LayoutCanvasesKeepTheirZoomButComeBackAtTheOrigin)
{
    // The attributes are all different from the defaults, so a value that was kept by mistake
    // would be seen in the checks below.
    const ZvScheme scheme(parse(L"<project><displayCanvas viewX=\"50\" viewY=\"60\" scale=\"5\" canvasOriginX=\"7\" "
                                L"canvasOriginY=\"8\"/></project>"));
    EXPECT_EQ(scheme.displayCanvas->getZoom(), 5);
    EXPECT_EQ(scheme.displayCanvas->getViewX(), 0);
    EXPECT_EQ(scheme.displayCanvas->getViewY(), 0);
    EXPECT_EQ(scheme.displayCanvas->canvasOriginX.load(), 0);
    EXPECT_EQ(scheme.displayCanvas->canvasOriginY.load(), 0);
    // The screen canvas is missing from this text and starts at zoom 1.
    EXPECT_EQ(scheme.screenCanvas->getZoom(), 1);
}

TEST_F(ProjectFile, MissingListsLeaveTheLibraryAndPlayListsAsTheyWere)
{
    const auto full = readFixture("full.vlprj");
    // Both lists are copied here. They hold pointers, so the comparisons below ask for the very
    // same elements, not for new ones read with equal content.
    const auto library = ZvElementManager::GetInstance().m_Collections;
    const auto lists = CollectionRegistry::instance().collections();
    ASSERT_FALSE(library.empty());

    // This project has neither an elements nor a collections node, which leaves both singletons
    // untouched.
    const ZvScheme scheme(parse(L"<project name=\"x\"><monitors/></project>"));
    EXPECT_EQ(ZvElementManager::GetInstance().m_Collections, library);
    EXPECT_EQ(CollectionRegistry::instance().collections(), lists);

    // An empty elements node is an instruction to empty the library. The collections have no node
    // in this text, so they stay: each list is decided by its own node.
    const ZvScheme emptied(parse(L"<project><elements/></project>"));
    EXPECT_TRUE(ZvElementManager::GetInstance().m_Collections.empty());
    EXPECT_EQ(CollectionRegistry::instance().collections(), lists);
}

TEST_F(ProjectFile, ProjectWithoutCanvasesGetsWorkingOnes)
{
    // The second text has no project node at all, yet it must give a usable scheme just like a
    // project without children.
    for (const wchar_t *text : {L"<project name=\"n\"/>", L"<other/>"}) {
        const ZvScheme scheme(parse(text));
        ASSERT_NE(scheme.realCanvas, nullptr);
        ASSERT_NE(scheme.preCanvas, nullptr);
        EXPECT_EQ(scheme.getRealScence()->getCanvasType(), 0);
        EXPECT_EQ(scheme.getPreScence()->getCanvasType(), 1);
        EXPECT_NE(scheme.displayCanvas, nullptr);
        EXPECT_NE(scheme.outputCanvas, nullptr);
        pt::wptree tree;
        scheme.toPtree(tree); // every user can write it
        // The write must reach the scene inside the real-time canvas, so a canvas without a scene
        // would not be enough.
        EXPECT_TRUE(tree.get_child_optional(L"project.current.real.scence"));
    }
}

TEST_F(ProjectFile, WritingTwiceAddsEveryChildTwice)
{
    ZvScheme scheme;
    pt::wptree tree;
    scheme.toPtree(tree);
    // toPtree adds its lists to the tree it is given and does not clear it. A caller who wants one
    // clean project must pass an empty tree.
    scheme.toPtree(tree);
    EXPECT_EQ(tree.get_child(L"project").count(L"monitors"), 2u);
    EXPECT_EQ(tree.get_child(L"project").count(L"ScenceGroups"), 2u);
    // Attributes are set by name and so replace the earlier value, unlike the lists, which are
    // appended.
    EXPECT_EQ(tree.get_child(L"project.<xmlattr>").count(L"name"), 1u);
    // Read back, the lists are read twice.
    const ZvScheme back(tree);
    // The scheme held its one default group, written twice. Reading goes through both ScenceGroups
    // nodes and ends with two groups.
    EXPECT_EQ(back.getScenceGroups().size(), 2u);
}

} // namespace
