/*
 * Drives the media library, a singleton ZvElementManager, and checks the tree that results. The
 * top level of the tree is m_Collections, folders hold further elements in children, and a null
 * parent stands for the top level. Steps within a test build on one another, so the order of calls
 * and table rows matters. File imports look at the disk and get real pictures and directories
 * below the temporary directory; other tests use elements built in memory with made-up paths.
 */
#include "elementtestsupport.h"

#include "zvrender/element/elementfactory.h"
#include "zvrender/element/libraryguidindex.h"
#include "zvrender/element/zvelementmanager.h"
#include "zvrender/element/zvfolderelement.h"
#include "zvrender/elements/zvimageelement.h"
#include "zvrender/foundation/enginehooks.h"
#include "zvrender/foundation/statictables.h"

#include <boost/property_tree/ptree.hpp>

#include <QDir>
#include <QFile>

#include <unistd.h>

namespace pt = boost::property_tree;
using elementtest::ElementTest;
using elementtest::wide;
using FolderPtr = ZvElementManager::FolderPtr;

namespace {

// Keeps the list order, so comparing the result with an expected vector checks positions as well
// as membership.
std::vector<std::wstring> names(const ZvElementManager::ElementList &list)
{
    std::vector<std::wstring> out;
    for (const auto &e : list) out.push_back(e->getName());
    return out;
}

// Needs no file behind it. For "p" the path is "/m/p" and the thumbnail "/t/p.jpg", and the tests
// rely on getName returning the last part of the path.
std::shared_ptr<ZvElement> named(const std::wstring &name)
{
    auto element = std::make_shared<ZvImageElement>(L"/m/" + name, 10, 10, 1);
    element->setThumb(L"/t/" + name + L".jpg");
    return element;
}

// The index must be below the list's size, since advancing past the end is undefined. An element
// that is not a folder gives a null pointer.
FolderPtr folderAt(const ZvElementManager::ElementList &list, size_t index)
{
    auto it = list.begin();
    std::advance(it, static_cast<long>(index));
    return std::dynamic_pointer_cast<ZvFolderElement>(*it);
}

} // namespace

class Library : public ElementTest
{
protected:
    void SetUp() override
    {
        ElementTest::SetUp();
        png = elementtest::makePng(tmp.filePath("media"));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with an
        // empty picture path.
        ASSERT_FALSE(png.isEmpty());
    }
    // Bound while the fixture object is constructed, before SetUp runs. The instance is shared, so
    // the exact sizes expected in the tests hold only when the library is empty as a test starts.
    ZvElementManager &library = ZvElementManager::GetInstance();
    QString png;
};

TEST_F(Library, AddingFilesRefusesDuplicatesPerLevel)
{
    std::shared_ptr<ZvElement> element;
    FolderPtr folder;
    library.addLibraryFolder(L"f", folder, nullptr);
    struct Case
    {
        std::wstring path;
        FolderPtr parent;
        int result;
    };
    const std::wstring slashed = wide(png);
    std::wstring backslashed = slashed;
    std::replace(backslashed.begin(), backslashed.end(), L'/', L'\\');
    // Rows run in order against one library. Duplicates are judged per level, so the picture is
    // accepted once at the top and once more in the folder, and a second try at either level gives
    // -1.
    const Case cases[] = {
        {slashed, nullptr, 0},
        {slashed, nullptr, -1},       // already at the top level
        {backslashed, nullptr, -1},   // the same path written with backslashes
        {slashed, folder, 0},         // another level
        {slashed, folder, -1},
        {tmp.widePath("media/missing.png"), nullptr, -1},
    };
    for (const Case &c : cases) {
        // Cleared before each call, so a non-null pointer afterwards can only come from this call.
        element.reset();
        EXPECT_EQ(library.addLibraryMediaFile(c.path, element, c.parent), c.result);
        EXPECT_EQ(element != nullptr, c.result == 0);
    }
    EXPECT_EQ(library.m_Collections.size(), 2u); // the folder and the picture
    EXPECT_EQ(folder->children.size(), 1u);
    EXPECT_EQ(library.m_Collections.back()->getPath(), slashed);
    EXPECT_EQ(library.addLibraryElement(nullptr, nullptr), -1);
}

TEST_F(Library, NormalisesSeparatorsAndTrailingSlash)
{
    // Only one trailing slash is removed: "/media//" keeps one of its two, and "/" alone becomes
    // empty.
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"C:\\media\\a.mp4", L"C:/media/a.mp4"},
        {L"/media/dir/", L"/media/dir"},
        {L"/media//", L"/media/"},
        {L"", L""},
        {L"/", L""},
    };
    for (const auto &c : cases) EXPECT_EQ(ZvElementManager::normalizeMediaPath(c.first), c.second);
}

TEST_F(Library, ImportsDirectoryTrees)
{
    QDir().mkpath(tmp.filePath("show/sub/empty"));
    QFile::copy(png, tmp.filePath("show/a.png"));
    QFile::copy(png, tmp.filePath("show/sub/b.png"));
    testenv::writeFile(tmp.filePath("show/readme.txt"), "not media");

    FolderPtr folder;
    ASSERT_EQ(library.addLibraryPathsGuarded(tmp.widePath("show/"), folder, nullptr), 0); // trailing slash
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->getName(), L"show");
    ASSERT_EQ(folder->children.size(), 2u); // a.png and sub; the text file is refused
    FolderPtr sub;
    // The order in which the directory was read is not assumed, so the subfolder is picked out by
    // type.
    for (const auto &child : folder->children)
        if (child->getType() == ZV_ELEMENT_FOLDER) sub = std::dynamic_pointer_cast<ZvFolderElement>(child);
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->getName(), L"sub");
    EXPECT_EQ(sub->children.size(), 2u); // b.png and the empty folder

    QDir().mkpath(tmp.filePath("nothing"));
    FolderPtr empty;
    EXPECT_EQ(library.addLibraryPathsGuarded(tmp.widePath("nothing"), empty, nullptr), 0);
    EXPECT_TRUE(empty->children.empty());

    FolderPtr none;
    EXPECT_EQ(library.addLibraryPathsGuarded(wide(png), none, nullptr), -1); // a file, not a directory
    EXPECT_EQ(library.addLibraryPathsGuarded(tmp.widePath("absent"), none, nullptr), -1);
    EXPECT_FALSE(library.addLibraryPath(tmp.widePath("absent"), nullptr));
    // Only "show" and "nothing" reached the top level; the refused paths left no partly built
    // folder behind.
    EXPECT_EQ(library.m_Collections.size(), 2u);
}

TEST_F(Library, DirectoryLinksAreNotFollowed)
{
    QDir().mkpath(tmp.filePath("tree/inner"));
    QFile::copy(png, tmp.filePath("tree/inner/p.png"));
    // This link points back up to tree, so an import that followed it would enter the same
    // directories again and again.
    ASSERT_EQ(::symlink(tmp.filePath("tree").toUtf8().constData(), tmp.filePath("tree/inner/loop").toUtf8().constData()), 0);
    ASSERT_EQ(::symlink(tmp.filePath("tree/inner/p.png").toUtf8().constData(),
                        tmp.filePath("tree/link.png").toUtf8().constData()),
              0);

    const FolderPtr folder = library.addLibraryPath(tmp.widePath("tree"), nullptr);
    ASSERT_TRUE(folder);
    FolderPtr inner;
    int pictures = 0;
    for (const auto &child : folder->children) {
        if (child->getType() == ZV_ELEMENT_FOLDER) inner = std::dynamic_pointer_cast<ZvFolderElement>(child);
        else ++pictures;
    }
    EXPECT_EQ(pictures, 1); // a link to a file is a file
    ASSERT_TRUE(inner);
    ASSERT_EQ(inner->children.size(), 1u); // p.png; the loop is skipped
    EXPECT_NE(inner->children.front()->getType(), ZV_ELEMENT_FOLDER);
}

TEST_F(Library, VeryDeepDirectoriesStopAtTheNestingLimit)
{
    // "deep" and the 70 directories below it make 71 levels on disk.
    QString path = tmp.filePath("deep");
    for (int i = 0; i < 70; ++i) path += "/d";
    ASSERT_TRUE(QDir().mkpath(path));
    const FolderPtr top = library.addLibraryPath(tmp.widePath("deep"), nullptr);
    ASSERT_TRUE(top);
    // Starts at 1 for the top folder and grows by one per step down, so 64 means that the top and
    // 63 folders below it were made and the lowest 7 directories were left out.
    int depth = 1;
    FolderPtr level = top;
    while (!level->children.empty()) {
        level = std::dynamic_pointer_cast<ZvFolderElement>(level->children.front());
        ++depth;
    }
    EXPECT_EQ(depth, 64);
}

TEST_F(Library, DroppedPathsAddFoldersAndFiles)
{
    QDir().mkpath(tmp.filePath("drop"));
    QFile::copy(png, tmp.filePath("drop/x.png"));
    std::vector<std::shared_ptr<ZvElement>> added;
    // Captured because one check below is on the text the call prints. GetCapturedStdout ends the
    // capture.
    testing::internal::CaptureStdout();
    const int result = library.addLibraryPaths(
        {tmp.widePath("drop"), wide(png), tmp.widePath("missing.png"), wide(png)}, added, nullptr);
    const std::string printed = testing::internal::GetCapturedStdout();
    // The call as a whole returns 0 although one path does not exist and another is a repeat;
    // added receives just the two that succeeded, in the order given.
    EXPECT_EQ(result, 0);
    ASSERT_EQ(added.size(), 2u); // the second copy of the file is refused
    EXPECT_EQ(added[0]->getType(), ZV_ELEMENT_FOLDER);
    EXPECT_EQ(added[1]->getPath(), wide(png));
    EXPECT_NE(printed.find("It is a file\n"), std::string::npos);
}

TEST_F(Library, MovesRefuseAFolderIntoItselfOrBelow)
{
    FolderPtr a, b, c;
    library.addLibraryFolder(L"A", a, nullptr);
    library.addLibraryFolder(L"B", b, a);
    library.addLibraryFolder(L"C", c, b);
    const auto p = named(L"p");
    const auto q = named(L"q");
    library.addLibraryElement(p, nullptr);
    library.addLibraryElement(q, nullptr);

    struct Case
    {
        const char *what;
        std::shared_ptr<ZvElement> element;
        // A null source or destination means the top level. The element must be in source, and it
        // is placed in front of anchor, or at the end of the destination when anchor is null.
        FolderPtr source;
        std::shared_ptr<ZvElement> anchor;
        FolderPtr destination;
        int result;
    };
    // Rows run in order on one tree, and refused moves must change nothing. The top starts as A,
    // p, q. Putting q in front of p gives A, q, p; moving p into C leaves A, q; moving C in front
    // of A gives C, A, q.
    const Case cases[] = {
        {"onto itself", p, nullptr, p, nullptr, -1},
        {"folder into itself", a, nullptr, nullptr, a, -1},
        {"folder into its child", a, nullptr, nullptr, b, -1},
        {"folder into its grandchild", a, nullptr, nullptr, c, -1},
        {"not in the source level", p, b, nullptr, c, -1},
        {"in front of an anchor", q, nullptr, p, nullptr, 0},
        {"to the end of a folder", p, nullptr, nullptr, c, 0},
        {"folder up a level", c, b, a, nullptr, 0},
    };
    for (const Case &m : cases)
        EXPECT_EQ(library.moveLibraryElement(m.element, m.source, m.anchor, m.destination), m.result) << m.what;
    EXPECT_EQ(names(library.m_Collections), (std::vector<std::wstring>{L"C", L"A", L"q"}));
    EXPECT_EQ(names(c->children), (std::vector<std::wstring>{L"p"}));
    EXPECT_TRUE(b->children.empty());
    EXPECT_EQ(names(a->children), (std::vector<std::wstring>{L"B"}));
}

TEST_F(Library, RemovalAndLookups)
{
    FolderPtr outer, inner;
    library.addLibraryFolder(L"outer", outer, nullptr);
    library.addLibraryFolder(L"inner", inner, outer);
    const auto top = named(L"top");
    const auto mid = named(L"mid");
    const auto deep = named(L"deep");
    library.addLibraryElement(top, nullptr);
    library.addLibraryElement(mid, outer);
    library.addLibraryElement(deep, inner);

    // The search by guid goes down through folders, here two of them, but starts from the list it
    // is given, so top is not found from the children of outer.
    EXPECT_EQ(library.findElementByGuid(library.m_Collections, deep->guid()), deep);
    EXPECT_EQ(library.findElementByGuid(library.m_Collections, inner->guid()), inner);
    EXPECT_EQ(library.findElementByGuid(outer->children, top->guid()), nullptr);
    EXPECT_FALSE(library.findElementByGuid(library.m_Collections, L"absent"));
    EXPECT_EQ(library.findElementByPath(L"/m/top", library.m_Collections), top);
    EXPECT_FALSE(library.findElementByPath(L"/m/deep", library.m_Collections)); // one level only

    EXPECT_TRUE(library.isElementRemovable(outer)); // no project shows anything
    // removeLibraryElementByGuid looks at one level and returns 0 even when nothing matched, so
    // its result does not show that anything was removed. removeLibraryElements searches nested
    // folders and returns -1 when the guid is nowhere.
    EXPECT_EQ(library.removeLibraryElementByGuid(deep->guid(), nullptr), 0); // not at that level
    EXPECT_EQ(inner->children.size(), 1u);
    EXPECT_EQ(library.removeLibraryElements(deep->guid()), 0);
    EXPECT_TRUE(inner->children.empty());
    EXPECT_EQ(library.removeLibraryElements(deep->guid()), -1); // gone
    EXPECT_EQ(library.removeLibraryElementByGuid(mid->guid(), outer), 0);
    EXPECT_EQ(names(outer->children), (std::vector<std::wstring>{L"inner"}));
    EXPECT_EQ(library.removeLibraryElement(top, nullptr), 0);
    EXPECT_EQ(library.removeLibraryElement(top, nullptr), 0); // not there: still 0
    EXPECT_EQ(names(library.m_Collections), (std::vector<std::wstring>{L"outer"}));
}

// Lookups through the index a project load holds find what the walk finds: elements in
// folders, the first of a repeated guid in library order, and what a library read on the
// same thread added after the index was built.
TEST_F(Library, GuidIndexFindsWhatTheWalkFinds)
{
    FolderPtr folder;
    library.addLibraryFolder(L"folder", folder, nullptr);
    const auto inFolder = named(L"inFolder");
    const auto first = named(L"first");
    const auto repeat = named(L"repeat");
    library.addLibraryElement(inFolder, folder);
    library.addLibraryElement(first, nullptr);
    library.addLibraryElement(repeat, nullptr);
    // Two top-level elements now share a guid, which leaves it to the library order which one a
    // lookup returns.
    repeat->setGuid(first->guid());

    const LibraryGuidIndex index;
    // The folder is cast to the element base because a braced list in a range loop needs a single
    // type.
    for (const auto &element : {inFolder, first, std::static_pointer_cast<ZvElement>(folder)})
        EXPECT_EQ(LibraryGuidIndex::find(element->guid()),
                  library.findElementByGuid(library.m_Collections, element->guid()));
    EXPECT_EQ(LibraryGuidIndex::find(first->guid()), first);
    EXPECT_FALSE(LibraryGuidIndex::find(L"absent"));

    pt::wptree elements, picture;
    picture.put(L"<xmlattr>.type", 2);
    picture.put(L"<xmlattr>.name", L"late");
    picture.put(L"<xmlattr>.guid", L"01234567-89ab-4def-8123-456789abcdef");
    elements.add_child(L"element", picture);
    library.loadLibraryFromXml(elements);
    const auto late = LibraryGuidIndex::find(L"01234567-89ab-4def-8123-456789abcdef");
    ASSERT_TRUE(late);
    EXPECT_EQ(late->getName(), L"late");
}

TEST_F(Library, InsertsFoldersAfterTheirAnchor)
{
    const auto a = named(L"a");
    const auto b = named(L"b");
    library.addLibraryElement(a, nullptr);
    library.addLibraryElement(b, nullptr);
    FolderPtr f1, f2;
    // The new folder goes directly behind its anchor. An anchor that is not in the given level, as
    // in the next call, sends the folder to the end instead of failing.
    library.insertLibraryFolder(a, L"after a", f1, nullptr);
    library.insertLibraryFolder(named(L"elsewhere"), L"at the end", f2, nullptr);
    EXPECT_EQ(names(library.m_Collections), (std::vector<std::wstring>{L"a", L"after a", L"b", L"at the end"}));
    EXPECT_EQ(f1->getType(), ZV_ELEMENT_FOLDER);
}

TEST_F(Library, ReplacesMediaInPlace)
{
    const QString other = elementtest::makePng(tmp.filePath("media"), "other.png", 64, 32);
    ASSERT_FALSE(other.isEmpty());
    FolderPtr folder, sibling;
    library.addLibraryFolder(L"f", folder, nullptr);
    library.addLibraryFolder(L"g", sibling, nullptr);
    const auto first = named(L"first");
    const auto old = named(L"old");
    const auto last = named(L"last");
    // The element to be replaced sits between two others, so the check of names can tell a
    // replacement in place from a removal followed by an append.
    for (const auto &e : {first, old, last}) library.addLibraryElement(e, folder);
    library.addLibraryElement(named(L"keep"), sibling);

    std::shared_ptr<ZvElement> made;
    EXPECT_EQ(library.replaceLibraryElementMedia(old, L"/m/first", made, folder), -1); // path already there
    EXPECT_EQ(library.replaceLibraryElementMedia(old, tmp.widePath("nothing.png"), made, folder), -1);
    EXPECT_FALSE(made);
    ASSERT_EQ(library.replaceLibraryElementMedia(old, wide(other), made, folder), 0);
    ASSERT_TRUE(made);
    EXPECT_NE(made->guid(), old->guid());
    EXPECT_EQ(made->getName(), L"other.png");
    EXPECT_EQ(made->getWidth(), 64);
    EXPECT_EQ(names(folder->children), (std::vector<std::wstring>{L"first", L"other.png", L"last"}));
    EXPECT_EQ(names(sibling->children), (std::vector<std::wstring>{L"keep"}));
    EXPECT_EQ(names(library.m_Collections), (std::vector<std::wstring>{L"f", L"g"}));
}

TEST_F(Library, ProjectThumbnailTakesTenPathsInOrder)
{
    // Three folders of six elements give 18 thumbnails. The first ten in library order are all six
    // from f0 and then four from f1, so the last path is 1-3 and f2 adds nothing.
    for (int f = 0; f < 3; ++f) {
        FolderPtr folder;
        library.addLibraryFolder(L"f" + std::to_wstring(f), folder, nullptr);
        for (int p = 0; p < 6; ++p) library.addLibraryElement(named(std::to_wstring(f) + L"-" + std::to_wstring(p)), folder);
    }
    std::list<std::wstring> passed;
    int width = 0, height = 0;
    std::wstring target;
    // Replaces the hook with a recorder. The lambda holds references to this test's locals, so it
    // may be called only while they exist.
    composeImages = [&](const std::list<std::wstring> &paths, int w, int h, const std::wstring &t) {
        passed = paths;
        width = w;
        height = h;
        target = t;
    };
    library.makeProjectThumbnail(L"/out/project.jpg");
    // Must be fatal: the iterator steps below would run past the end of a shorter list.
    ASSERT_EQ(passed.size(), 10u);
    EXPECT_EQ(passed.front(), L"/t/0-0.jpg");
    EXPECT_EQ(*std::next(passed.begin(), 5), L"/t/0-5.jpg");
    EXPECT_EQ(*std::next(passed.begin(), 6), L"/t/1-0.jpg");
    EXPECT_EQ(passed.back(), L"/t/1-3.jpg");
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    EXPECT_EQ(target, L"/out/project.jpg");
}

TEST_F(Library, SampleMaterialsAreNamedInTheLanguage)
{
    QDir().mkpath(tmp.filePath("source"));
    for (int i = 1; i <= 3; ++i) QFile::copy(png, tmp.filePath(QString("source/test%1.png").arg(i)));
    // Missing from the names expected next, which shows that adding the samples replaces the
    // library's contents. That is also why the second call gives three names and not six.
    library.addLibraryElement(named(L"old"), nullptr);
    library.addSampleMaterials();
    EXPECT_EQ(names(library.m_Collections), (std::vector<std::wstring>{L"test1.png", L"test2.png", L"test3.png"}));
    engineLanguage = 0;
    library.addSampleMaterials();
    EXPECT_EQ(names(library.m_Collections), (std::vector<std::wstring>{L"测试图片1", L"测试图片2", L"测试图片3"}));
    QFile::remove(tmp.filePath("source/test2.png"));
    library.addSampleMaterials();
    EXPECT_EQ(library.m_Collections.size(), 2u); // a missing sample is left out
}

TEST_F(Library, LoadsAndSavesTheElementsNode)
{
    pt::wptree elements;
    pt::wptree picture;
    picture.put(L"<xmlattr>.type", 2);
    picture.put(L"<xmlattr>.name", L"p");
    elements.add_child(L"element", picture);
    pt::wptree unknown;
    // Type 27 is not loaded as an element, and the child added after it has a key other than
    // "element". Both are skipped without stopping the load, so the folder behind them is still
    // read.
    unknown.put(L"<xmlattr>.type", 27);
    elements.add_child(L"element", unknown);
    elements.add_child(L"notAnElement", picture);
    pt::wptree folder;
    folder.put(L"<xmlattr>.type", 0);
    folder.put(L"<xmlattr>.name", L"F");
    folder.add_child(L"element", picture);
    elements.add_child(L"element", folder);

    library.addLibraryElement(named(L"kept"), nullptr);
    library.loadLibraryFromXml(elements);
    EXPECT_EQ(names(library.m_Collections), (std::vector<std::wstring>{L"kept", L"p", L"F"}));
    EXPECT_EQ(folderAt(library.m_Collections, 2)->children.size(), 1u);

    pt::wptree saved;
    // Folder contents are nested in their folder's node instead of being listed flat, hence 3
    // entries and not 4.
    library.saveLibraryToXml(saved);
    EXPECT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved.count(L"element"), 3u);
    EXPECT_EQ(saved.back().second.count(L"element"), 1u); // the folder's child inside it
}
