/*
 * Checks that project elements and collections survive being read from XML and written back, and
 * that odd input ends in defaults, dropped nodes or a refused file. Whole files go through
 * loadProjectLists and saveProjectLists, which work on two process-wide singletons,
 * ZvElementManager and CollectionRegistry. The other tests build a small property tree in memory,
 * pass it to createElementFromXml and look at the resulting element or at what it saves. Because
 * the singletons are shared, the file tests count on starting with an empty library.
 */
#include "elementtestsupport.h"

#include "zvrender/element/collectionregistry.h"
#include "zvrender/element/elementfactory.h"
#include "zvrender/element/zvcollectionelement.h"
#include "zvrender/element/zvelementmanager.h"
#include "zvrender/element/zvfolderelement.h"
#include "zvrender/elements/zvexcelelement.h"
#include "zvrender/elements/zvndielement.h"
#include "zvrender/elements/zvsubtitleelement.h"
#include "zvrender/elements/zvtimeelement.h"
#include "zvrender/elements/zvwebelement.h"
#include "zvrender/elements/zvwordelement.h"
#include "zvrender/foundation/guid.h"
#include "zvrender/foundation/xmlfile.h"
#include "zvrender/foundation/xmlvalues.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <QFile>
#include <QFileInfo>

#include <set>
#include <sstream>

namespace pt = boost::property_tree;
using elementtest::ElementTest;

namespace {

// If VELAMOR_SOURCE_DIR is unset, the path begins at "/tests", and the test stops at its load
// assertion with that path in the message.
QString goldenPath(const QString &name)
{
    // The test main names the source tree.
    return qEnvironmentVariable("VELAMOR_SOURCE_DIR") + "/tests/zvrender/element/data/" + name;
}

// Loads "project.elements" and "project.collections" of a file into the library and
// the registry.
bool loadProjectLists(const std::wstring &path)
{
    pt::wptree tree;
    // A refused file returns here, before either singleton is touched; the nesting test relies on
    // that.
    if (!readXmlUtf8(path, tree)) return false;
    // get_child throws when the node is absent, so an accepted file must hold both lists, even if
    // one of them is empty.
    ZvElementManager::GetInstance().loadLibraryFromXml(tree.get_child(L"project.elements"));
    CollectionRegistry::instance().loadFromXml(tree.get_child(L"project.collections"));
    return true;
}

// The order of the two add_child calls is the order in the written file, which the golden
// comparison checks byte for byte. The first call creates "project" and the second finds it, so
// there is a single root.
pt::wptree saveProjectLists()
{
    pt::wptree elements, collections, tree;
    ZvElementManager::GetInstance().saveLibraryToXml(elements);
    CollectionRegistry::instance().saveToXml(collections);
    tree.add_child(L"project.elements", elements);
    tree.add_child(L"project.collections", collections);
    return tree;
}

// The set is passed down through the recursion, so a kind counts once whether it sits at the top
// level or deep inside folders.
void collectTypes(const ZvElementManager::ElementList &list, std::set<int> &types)
{
    for (const auto &element : list) {
        types.insert(element->getType());
        if (auto folder = std::dynamic_pointer_cast<ZvFolderElement>(element)) collectTypes(folder->children, types);
    }
}

// Names count downwards: folderChain(3) gives level3 holding level2 holding level1. A depth of 1
// or less gives a single folder without children.
pt::wptree folderChain(int depth)
{
    pt::wptree node;
    node.put(L"<xmlattr>.type", 0);
    node.put(L"<xmlattr>.name", L"level" + std::to_wstring(depth));
    if (depth > 1) node.add_child(L"element", folderChain(depth - 1));
    return node;
}

} // namespace

class RoundTrip : public ElementTest
{
};

// Loads the golden file, spot-checks some values, then saves and compares bytes. Reading and
// writing could share a mistake and still match, which is why the values are checked separately. A
// deliberate change to the written format, even to attribute order or spacing, needs a new golden
// file.
TEST_F(RoundTrip, EveryKindAndNestedFoldersMatchTheGoldenFile)
{
    const QString golden = goldenPath("library.xml");
    ASSERT_TRUE(loadProjectLists(golden.toStdWString())) << golden.toStdString();
    ZvElementManager &library = ZvElementManager::GetInstance();

    std::set<int> types;
    collectTypes(library.m_Collections, types);
    // Equality of the sets works both ways: a kind that fails to load is missed, and a kind added
    // to the golden file must be added to these 16 numbers.
    EXPECT_EQ(types, (std::set<int>{0, 2, 3, 4, 5, 6, 11, 18, 19, 20, 21, 22, 23, 24, 25, 26}));
    ASSERT_EQ(CollectionRegistry::instance().collections().size(), 1u);

    // A few values read back, beyond what writing them again shows.
    const auto caption = std::dynamic_pointer_cast<ZvSubtitleElement>(
        library.findElementByGuid(library.m_Collections, L"5e1ec707-1111-4222-8333-0000000a0007"));
    // The pointer is null both when the guid is not found and when the element is of another
    // class, so the test has to stop here before using it.
    ASSERT_TRUE(caption);
    // Angle brackets, ampersand and quotes exercise XML escaping, and the Chinese characters
    // exercise the UTF-8 conversion.
    EXPECT_EQ(caption->currentAttri().getText(), L"Welcome <all> & \"everyone\" 欢迎");
    EXPECT_TRUE(caption->currentAttri().IsBold);
    EXPECT_EQ(caption->pendingAttri().effect, 7); // both records are filled
    const auto clock = std::dynamic_pointer_cast<ZvTimeElement>(
        library.findElementByGuid(library.m_Collections, L"5e1ec708-1111-4222-8333-0000000a0008"));
    ASSERT_TRUE(clock);
    EXPECT_EQ(clock->currentAttri().m_nFontColor, 0xFFFFFFFFu);
    // The top byte is the alpha: 0x80 is 128 of 255, so this background is about half transparent,
    // while the font colour above is opaque.
    EXPECT_EQ(clock->currentAttri().m_nBackGroundColor, 0x80102030u);
    const auto excel = std::dynamic_pointer_cast<ZvExcelElement>(
        library.findElementByGuid(library.m_Collections, L"5e1ec70b-1111-4222-8333-0000000a000b"));
    ASSERT_TRUE(excel);
    EXPECT_EQ(excel->getMargin(3), 40);
    EXPECT_EQ(excel->backColor(), 0xFF0000FFu);
    const auto ndi = std::dynamic_pointer_cast<ZvNDIElement>(
        library.findElementByGuid(library.m_Collections, L"5e1ec712-1111-4222-8333-0000000a0012"));
    ASSERT_TRUE(ndi);
    EXPECT_EQ(ndi->sourceUrl(), "127.0.0.1:5961");
    const auto list = CollectionRegistry::instance().collections().front();
    EXPECT_EQ(list->currentElementIndex(1), 1);
    EXPECT_EQ(list->elements().size(), 2u);

    // Saving to a real file brings writeXmlUtf8 into the comparison too, not just the trees the
    // singletons produce.
    const QString written = tmp.filePath("written.xml");
    ASSERT_TRUE(writeXmlUtf8(written.toStdWString(), saveProjectLists()));
    EXPECT_EQ(testenv::readFile(written), testenv::readFile(golden));
}

// Each node carries nothing but its type, so whatever the checks see is the default that kind's
// reader fills in.
TEST_F(RoundTrip, MissingAttributesTakeTheKindsDefaults)
{
    struct Case
    {
        int type;
        // The checks are generic lambdas; this signature fixes their argument to the base pointer,
        // so a check casts down when it needs members of its own kind.
        std::function<void(const std::shared_ptr<ZvElement> &)> check;
    };
    const Case cases[] = {
        {5, [](const auto &e) { EXPECT_EQ(e->getDuration(0), 6000); }}, // "totalTime" 6000, not 60000
        {4, [](const auto &e) { EXPECT_EQ(e->getDuration(0), 60000); EXPECT_EQ(e->getChannelCount(), 2); }},
        {22, [](const auto &e) {
             // These defaults are observed by saving the element and reading the attributes back.
             // The fallback of 0 differs from the three expected numbers, so an attribute that was
             // not written fails the check.
             pt::wptree node;
             e->save(node);
             EXPECT_EQ(xmlAttrInt(node, L"resolutionWidth", 0), 720);
             EXPECT_EQ(xmlAttrInt(node, L"resolutionHeight", 0), 480);
             EXPECT_EQ(xmlAttrInt(node, L"frameRateS", 0), 15);
         }},
        {24, [](const auto &e) { EXPECT_EQ(e->getWidth(), 1920); EXPECT_EQ(e->getHeight(), 1080); }},
        {6, [](const auto &e) {
             const auto c = std::dynamic_pointer_cast<ZvSubtitleElement>(e);
             EXPECT_EQ(c->currentAttri().getText(), L"请输入内容");
             EXPECT_EQ(c->currentAttri().StayTimes, 0);
             EXPECT_EQ(c->getWidth(), -1);
             // By default the text is opaque and its background is fully transparent.
             EXPECT_EQ(c->currentAttri().m_nFontColorAlpha, 255);
             EXPECT_EQ(c->currentAttri().m_nBgColorAlpha, 0);
         }},
        {11, [](const auto &e) {
             const auto c = std::dynamic_pointer_cast<ZvTimeElement>(e);
             EXPECT_EQ(c->currentAttri().m_nFontColor, 0x00FFFFFFu); // fully transparent, as stored files expect
             EXPECT_FALSE(c->currentAttri().m_IsDisplay_1);
             EXPECT_TRUE(c->currentAttri().m_IsDisplay_5);
             EXPECT_FALSE(c->currentAttri().m_bBold);
         }},
        {18, [](const auto &e) {
             const auto w = std::dynamic_pointer_cast<ZvWordElement>(e);
             EXPECT_EQ(w->getPageCount(), 0);
             EXPECT_TRUE(w->settings().autoPlay);
             EXPECT_TRUE(w->settings().loop);
             EXPECT_EQ(w->settings().frameInterval, 3);
             EXPECT_EQ(w->settings().outputWidth, 2560);
             EXPECT_EQ(w->settings().outputHeight, 1440);
             EXPECT_EQ(w->getPageNumberFontSize(), 100);
         }},
        {19, [](const auto &e) {
             const auto x = std::dynamic_pointer_cast<ZvExcelElement>(e);
             EXPECT_EQ(x->getOutputWidth(), 2560);
             EXPECT_EQ(x->getOutputHeight(), 1440);
             EXPECT_EQ(x->backColor(), 0xFFFFFFFFu);
             EXPECT_TRUE(x->hasMargins());
         }},
    };
    for (const Case &c : cases) {
        pt::wptree node;
        node.put(L"<xmlattr>.type", c.type);
        const auto element = createElementFromXml(node);
        // Stops at the first kind the factory cannot make, since the check would otherwise run on
        // a null pointer. The type number in the message tells which case it was.
        ASSERT_TRUE(element) << c.type;
        c.check(element);
    }
}

TEST_F(RoundTrip, KindSpecificReadingRules)
{
    pt::wptree web;
    web.put(L"<xmlattr>.type", 24);
    web.put(L"<xmlattr>.width", 2560);
    web.put(L"<xmlattr>.maxWidth", 1920);
    // No maxHeight is given, so 600 must come through as it stands.
    web.put(L"<xmlattr>.height", 600);
    const auto page = createElementFromXml(web);
    EXPECT_EQ(page->getWidth(), 1920); // bounded by maxWidth
    EXPECT_EQ(page->getHeight(), 600);

    pt::wptree video;
    video.put(L"<xmlattr>.type", 5);
    video.put(L"<xmlattr>.frameRate", L"29.97"); // read as a whole number only
    pt::wptree written;
    // The frame rate is observed through save. Reading only the leading digits would give 29; the
    // 60 shows that the text was refused as a whole and the default used.
    createElementFromXml(video)->save(written);
    EXPECT_EQ(written.get<std::wstring>(L"<xmlattr>.frameRate"), L"60");

    // Covers three spellings of a flag: "1" and "true" both switch it on, while "yes" is not
    // understood.
    pt::wptree caption;
    caption.put(L"<xmlattr>.type", 6);
    caption.put(L"<xmlattr>.IsBold", L"1");
    caption.put(L"<xmlattr>.IsItalic", L"true");
    caption.put(L"<xmlattr>.Underline", L"yes");
    const auto c = std::dynamic_pointer_cast<ZvSubtitleElement>(createElementFromXml(caption));
    EXPECT_TRUE(c->currentAttri().IsBold);
    EXPECT_TRUE(c->currentAttri().IsItalic);
    EXPECT_FALSE(c->currentAttri().Underline); // malformed: the default

    pt::wptree clock;
    clock.put(L"<xmlattr>.type", 11);
    clock.put(L"<xmlattr>.m_nFontColor", L"4294967296"); // beyond 32 bits
    clock.put(L"<xmlattr>.m_nBackGroundColor", L"-1");
    clock.put(L"<xmlattr>.strName", L"ignored");
    clock.put(L"<xmlattr>.name", L"Clock");
    const auto t = std::dynamic_pointer_cast<ZvTimeElement>(createElementFromXml(clock));
    // 4294967296 is 2 to the power 32, one more than 32 bits hold. Wrapping round would give 0, so
    // 0x00FFFFFF shows that the default was taken.
    EXPECT_EQ(t->currentAttri().m_nFontColor, 0x00FFFFFFu);
    // Here wrapping would turn -1 into 0xFFFFFFFF, an opaque white; 0 shows that it did not
    // happen.
    EXPECT_EQ(t->currentAttri().m_nBackGroundColor, 0u);
    EXPECT_EQ(t->getName(), L"Clock");
}

// One unusable attribute must not cost the whole element: the node still loads without an
// exception, and its usable thumb is kept beside the values that are not.
TEST_F(RoundTrip, HostileValuesAreDroppedOrReplaced)
{
    pt::wptree word;
    word.put(L"<xmlattr>.type", 18);
    word.put(L"<xmlattr>.guid", L"../../thumbnail/evil");
    word.put(L"<xmlattr>.md5", L"../../../etc");
    word.put(L"<xmlattr>.exThumb", L"../../../home/user/.ssh/id_rsa");
    word.put(L"<xmlattr>.thumb", L"/data/thumbnail/ok.jpg");
    word.put(L"<xmlattr>.frames", L"many");
    pt::wptree bases;
    pt::wptree base;
    base.put(L"<xmlattr>.soundChannels", L"1,2,x");
    // Fourteen digits do not fit a 32-bit int; the check below expects 0 rather than a truncated
    // number.
    base.put(L"<xmlattr>.playTimes", L"99999999999999");
    bases.add_child(L"base", base);
    word.add_child(L"bases", bases);

    // Declared outside the macro because ASSERT_NO_THROW runs its statement in a block of its own,
    // where a new variable would be lost.
    std::shared_ptr<ZvElement> element;
    ASSERT_NO_THROW(element = createElementFromXml(word));
    const auto document = std::dynamic_pointer_cast<ZvWordElement>(element);
    ASSERT_TRUE(document);
    // Only the form can be checked, since the text given is no guid and the test cannot know what
    // replaces it.
    EXPECT_TRUE(isGuidText(document->guid()));
    EXPECT_EQ(document->settings().md5(), L"");
    EXPECT_EQ(document->thumb(), L"/data/thumbnail/ok.jpg");
    EXPECT_EQ(document->getPageCount(), 0);
    EXPECT_EQ(document->playSettings(0)->playTimes, 0);
    EXPECT_EQ(document->playSettings(0)->channel(1, 1), 1);

    pt::wptree excel;
    excel.put(L"<xmlattr>.type", 19);
    excel.put(L"<xmlattr>.md5", L"0123456789ABCDEF0123456789ABCDEF"); // upper-case hex is a digest too
    EXPECT_EQ(std::dynamic_pointer_cast<ZvExcelElement>(createElementFromXml(excel))->md5(),
              L"0123456789ABCDEF0123456789ABCDEF");

    // Sound channels route through the 8 x 8 matrix.
    for (const auto &[text, expected] : {std::pair{L"4096", 8}, std::pair{L"6", 6}, std::pair{L"-3", 0}}) {
        // Counts are held to the range 0 to 8: 4096 becomes 8, 6 stays 6 and -3 becomes 0.
        pt::wptree video;
        video.put(L"<xmlattr>.type", 5);
        video.put(L"<xmlattr>.channelCount", text);
        EXPECT_EQ(createElementFromXml(video)->getChannelCount(), expected);
    }
}

TEST_F(RoundTrip, NestingDeeperThanTheLimitIsRefused)
{
    // In memory (a tree from a peer or built in code): folders below level 64 are dropped.
    const auto top = std::dynamic_pointer_cast<ZvFolderElement>(createElementFromXml(folderChain(70)));
    ASSERT_TRUE(top);
    // The top folder is level 1, so the count is of folders and not of steps between them.
    int depth = 1;
    auto level = top;
    while (!level->children.empty()) {
        level = std::dynamic_pointer_cast<ZvFolderElement>(level->children.front());
        ASSERT_TRUE(level);
        ++depth;
    }
    // With 70 folders the names run from level70 at the top, so the 64th is level7, and level6
    // down to level1 are cut off.
    EXPECT_EQ(depth, 64);

    // On disk the whole file is refused before anything is built. Our own writer will not
    // write a file its reader refuses, so the file is written as another program would.
    pt::wptree tree;
    // This tree has no "project.collections". If the reader accepted the file, get_child would
    // throw, so a plain false from loadProjectLists can only come from the reader's refusal.
    tree.add_child(L"project.elements.element", folderChain(70));
    const std::wstring path = tmp.widePath("deep.vlprj");
    EXPECT_FALSE(writeXmlUtf8(path, tree)) << "a save its own reader refuses is not written";
    std::wostringstream text;
    pt::write_xml(text, tree);
    QFile file(QString::fromStdWString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_GT(file.write(QString::fromStdWString(text.str()).toUtf8()), 0);
    // Closing flushes the buffered text; without it the reader might see a shorter file and refuse
    // it for the wrong reason.
    file.close();
    EXPECT_FALSE(loadProjectLists(path));
    EXPECT_TRUE(ZvElementManager::GetInstance().m_Collections.empty());
}

TEST_F(RoundTrip, FolderNodesSkipWhatTheFactoryCannotMake)
{
    pt::wptree folder;
    folder.put(L"<xmlattr>.type", 0);
    folder.put(L"<xmlattr>.name", L"mixed");
    // The two numbers the factory cannot make stand before the last good one, so finding t5 shows
    // that a skipped child does not end the reading of the folder.
    for (int type : {2, 27, 1, 5}) {
        pt::wptree child;
        child.put(L"<xmlattr>.type", type);
        child.put(L"<xmlattr>.name", L"t" + std::to_wstring(type));
        folder.add_child(L"element", child);
    }
    const auto made = std::dynamic_pointer_cast<ZvFolderElement>(createElementFromXml(folder));
    ASSERT_TRUE(made);
    std::vector<std::wstring> names;
    for (const auto &child : made->children) names.push_back(child->getName());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"t2", L"t5"}));

    // An empty folder writes its common part and reads back with the same guid and name.
    auto empty = makeFolderElement(L"empty");
    pt::wptree node;
    empty->save(node);
    // Attributes all sit under the one "<xmlattr>" node, so a size of 2 also proves that no
    // "element" child was written.
    EXPECT_EQ(node.size(), 2u); // "<xmlattr>" and "bases"
    const auto back = std::dynamic_pointer_cast<ZvFolderElement>(createElementFromXml(node));
    ASSERT_TRUE(back);
    // Reading must keep the stored guid instead of giving the folder a new one.
    EXPECT_EQ(back->guid(), empty->guid());
    EXPECT_EQ(back->getName(), L"empty");
    EXPECT_TRUE(back->children.empty());
}
