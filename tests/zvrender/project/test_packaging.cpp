// Packaging a project with its media and program thumbnails.
#include "projecttestsupport.h"

#include "zvrender/element/collectionregistry.h"
#include "zvrender/element/zvcollectionelement.h"
#include "zvrender/element/zvelementmanager.h"
#include "zvrender/element/zvfolderelement.h"
#include "zvrender/foundation/guid.h"
#include "zvrender/foundation/xmlfile.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvscence.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <QDir>
#include <QFile>

#include <sstream>
#include <vector>

using namespace projecttest;
namespace pt = boost::property_tree;

namespace {

// Builds a small show project on disk, packs it into a storage folder, and checks the written
// project file, the copied media and the program thumbnails. The fixture writes the media files
// and assembles the project XML, and most tests start from the scheme it loads. Results are read
// back from the package's own XML or by loading the package again. Loading also fills the global
// element and collection registries, so tests that inspect those see the project loaded last. The
// guids below are fixed because expected file names are built from them.
constexpr const wchar_t *kUsed = L"5e1ec7e1-1111-4222-8333-0000000a00e1";
constexpr const wchar_t *kUnused = L"5e1ec7e2-1111-4222-8333-0000000a00e2";
constexpr const wchar_t *kSharing = L"5e1ec7e3-1111-4222-8333-0000000a00e3";
constexpr const wchar_t *kNoExtension = L"5e1ec7e4-1111-4222-8333-0000000a00e4";
constexpr const wchar_t *kMissing = L"5e1ec7e5-1111-4222-8333-0000000a00e5";
constexpr const wchar_t *kInFolder = L"5e1ec7e6-1111-4222-8333-0000000a00e6";
constexpr const wchar_t *kList = L"5e1ec7e7-1111-4222-8333-0000000a00e7";
constexpr const wchar_t *kItem = L"5e1ec7e8-1111-4222-8333-0000000a00e8";
constexpr const wchar_t *kProgram = L"5ce00000-0000-4000-8000-0000000000e1";

// Each test gets a fresh fixture, so media deleted or packages written by one test don't reach the
// next.
class Packaging : public ProjectTest
{
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        QDir().mkpath(tmp.filePath("media.v2"));
        QDir().mkpath(tmp.filePath("shows"));
        ASSERT_TRUE(writePicture(tmp.filePath("media.v2/used.png")));
        // The file has no extension but its folder name has a dot, so taking the extension from
        // the last dot of the whole path would wrongly give "v2/clip". The byte counts 3000, 1500
        // and 700 differ, so a wrong size total shows which file was counted or left out.
        ASSERT_TRUE(testenv::writeFile(tmp.filePath("media.v2/clip"), QByteArray(3000, 'v')));
        ASSERT_TRUE(testenv::writeFile(tmp.filePath("media.v2/unused.mp4"), QByteArray(1500, 'u')));
        ASSERT_TRUE(testenv::writeFile(tmp.filePath("media.v2/item.mp3"), QByteArray(700, 'a')));
        ASSERT_TRUE(writePicture(tmp.filePath("shows/program.jpg")));
    }

    QString media(const QString &name) const { return tmp.filePath("media.v2/" + name); }

    // The values go into the XML unescaped, so a path or guid holding a quote, an ampersand or an
    // angle bracket would break the parse in open(). The thumb is always non-empty, which lets
    // tests see that packing blanks it.
    static std::wstring element(const std::wstring &guid, int type, const QString &path)
    {
        return L"<element type=\"" + std::to_wstring(type) + L"\" name=\"e\" path=\"" + wide(path) + L"\" guid=\"" +
               guid + L"\" thumb=\"/t/" + guid + L".jpg\" width=\"64\" height=\"48\" frames=\"1\"/>";
    }

    // A zone marks a library entry as used by naming it in sourceGuid. Its own guid is new on each
    // call, so nodeOf() searching for a media guid finds the library entry and not the zone.
    static std::wstring zone(const std::wstring &guid, int canvasType)
    {
        return L"<zone canvasType=\"" + std::to_wstring(canvasType) + L"\" guid=\"" + newGuidString() +
               L"\" sourceGuid=\"" + guid + L"\"><rect x=\"0\" y=\"0\" width=\"10\" height=\"10\"/></zone>";
    }

    // Opens a project whose library has used and unused media, a shared file, a file
    // without extension in a dotted folder, a missing file, a folder and a play list.
    std::shared_ptr<ZvScheme> open()
    {
        // The current scence uses four elements directly, while the program in the group uses the
        // folder's element and the play list. Only kUnused is referenced by no zone. kUsed and
        // kSharing name the same file, as do kInFolder and kItem, which sets up the shared copy
        // checks.
        const std::wstring text =
            L"<project name=\"Show\" path=\"" + wide(tmp.filePath("shows/")) + L"\"><elements>" +
            element(kUsed, 2, media("used.png")) + element(kUnused, 5, media("unused.mp4")) +
            element(kSharing, 2, media("used.png")) + element(kNoExtension, 5, media("clip")) +
            element(kMissing, 5, media("gone.mp4")) +
            L"<element type=\"0\" name=\"f\" guid=\"5e1ec7e9-1111-4222-8333-0000000a00e9\">" +
            element(kInFolder, 4, media("item.mp3")) + L"</element></elements><collections>" +
            L"<collection type=\"1\" name=\"list\" guid=\"" + kList + L"\" thumb=\"/t/list.jpg\"><elements>" +
            element(kItem, 4, media("item.mp3")) + L"</elements></collection></collections><current><real>" +
            L"<scence guid=\"5ce00000-0000-4000-8000-0000000000e2\">" + zone(kUsed, 0) + zone(kSharing, 0) +
            zone(kNoExtension, 0) + zone(kMissing, 0) + L"</scence></real></current>" +
            L"<ScenceGroups><ScenceGroup name=\"G\"><scence name=\"p\" guid=\"" + kProgram + L"\" thumbnail=\"" +
            wide(tmp.filePath("shows/program.jpg")) + L"\">" + zone(kInFolder, 2) + zone(kList, 2) +
            L"</scence><scence name=\"bad\" guid=\"../evil\" thumbnail=\"" + wide(tmp.filePath("shows/program.jpg")) +
            L"\"/></ScenceGroup></ScenceGroups></project>";
        const QString path = tmp.filePath("shows/Show.vlprj");
        // The text is parsed and written back out as UTF-8, so malformed XML throws here instead
        // of appearing later as a failed load.
        std::wistringstream in(text);
        pt::wptree tree;
        pt::read_xml(in, tree);
        writeXmlUtf8(wide(path), tree);
        auto scheme = ZvScheme::LoadProject(wide(path));
        // The result may be null, so callers assert on it before use.
        setCurScheme(scheme);
        return scheme;
    }

    // Searches depth first and returns the first match, so folders and collections are covered at
    // any depth. The tree passed in is not compared itself, only its descendants. The pointer
    // refers into that tree and is valid only while the tree lives. An empty guid would match the
    // first node without a guid attribute, because the lookup defaults to an empty string.
    static const pt::wptree *nodeOf(const pt::wptree &tree, const std::wstring &guid)
    {
        for (const auto &child : tree) {
            if (child.second.get<std::wstring>(L"<xmlattr>.guid", L"") == guid) return &child.second;
            if (const pt::wptree *inner = nodeOf(child.second, guid)) return inner;
        }
        return nullptr;
    }

    // Keeps three outcomes apart: "?" means no node has the guid, "-" means the node lacks the
    // attribute, and an empty string means the attribute is there but blank. The name must not
    // contain a dot, which property_tree would read as a path separator.
    static std::wstring attribute(const pt::wptree &tree, const std::wstring &guid, const wchar_t *name)
    {
        const pt::wptree *node = nodeOf(tree, guid);
        return node ? node->get<std::wstring>(std::wstring(L"<xmlattr>.") + name, L"-") : L"?";
    }
};

TEST_F(Packaging, PackageHoldsTheProjectItsMediaAndProgramThumbnails)
{
    const auto scheme = open();
    ASSERT_NE(scheme, nullptr);
    // Taken before packing and compared after the loop, so a pack that rewrote the open project's
    // media paths or list would show up.
    const QString sizeBefore = QString::fromStdString(scheme->packageSizeText(true));
    // Both spellings must lead to the same out/Show/ folder. The second pass therefore also packs
    // over the complete result of the first.
    for (const QString &storage : {tmp.filePath("out"), tmp.filePath("out/")}) {
        SCOPED_TRACE(storage.toStdString());
        ASSERT_TRUE(scheme->packageProject(wide(storage), L"Show", true));
        const QString package = tmp.filePath("out/Show/");
        pt::wptree tree;
        ASSERT_TRUE(readXmlUtf8(wide(package + "Show.vlprj"), tree));
        EXPECT_TRUE(isGuidText(tree.get<std::wstring>(L"project.<xmlattr>.guid")));
        // The package gets an identity of its own, distinct from the open project's.
        EXPECT_NE(tree.get<std::wstring>(L"project.<xmlattr>.guid"), scheme->getGuid());

        const std::wstring used = std::wstring(kUsed) + L".png";
        EXPECT_EQ(attribute(tree, kUsed, L"exPath"), used);
        EXPECT_EQ(attribute(tree, kUsed, L"thumb"), L"");
        EXPECT_EQ(attribute(tree, kUsed, L"path"), wide(media("used.png"))); // kept
        EXPECT_EQ(attribute(tree, kSharing, L"exPath"), used); // one copy for one file
        // With no extension the dot still stays, so the name is the guid followed by ".", and the
        // copy on disk must carry the same trailing dot.
        EXPECT_EQ(attribute(tree, kNoExtension, L"exPath"), std::wstring(kNoExtension) + L".");
        // A medium whose file is gone still gets a package name, and it doesn't make packing fail.
        EXPECT_EQ(attribute(tree, kMissing, L"exPath"), std::wstring(kMissing) + L".mp4");
        EXPECT_EQ(attribute(tree, kInFolder, L"exPath"), std::wstring(kInFolder) + L".mp3");
        EXPECT_EQ(attribute(tree, kList, L"thumb"), L"");
        // The play list item reuses the copy named after the folder's element, because both point
        // to item.mp3 and the library entry's guid gives the name.
        EXPECT_EQ(attribute(tree, kItem, L"exPath"), std::wstring(kInFolder) + L".mp3");
        EXPECT_EQ(attribute(tree, kProgram, L"reThumb"), std::wstring(kProgram) + L".jpg");
        EXPECT_EQ(attribute(tree, L"../evil", L"reThumb"), L"?") << "a malformed program guid is replaced when read";

        EXPECT_EQ(testenv::readFile(package + "sources/" + QString::fromStdWString(used)),
                  testenv::readFile(media("used.png")));
        EXPECT_TRUE(QFile::exists(package + "sources/" + QString::fromStdWString(kNoExtension) + "."));
        EXPECT_TRUE(QFile::exists(package + "sources/" + QString::fromStdWString(kUnused) + ".mp4"));
        // The file shared by kUsed and kSharing is stored under the first guid only.
        EXPECT_FALSE(QFile::exists(package + "sources/" + QString::fromStdWString(kSharing) + ".png"));
        EXPECT_TRUE(QFile::exists(package + "thumbnail/" + QString::fromStdWString(kProgram) + ".jpg"));
        // Both programs name the same picture, yet exactly one thumbnail file may result.
        EXPECT_EQ(QDir(package + "thumbnail").entryList(QDir::Files).size(), 1);
    }
    EXPECT_FALSE(QFile::exists(tmp.filePath("evil.jpg")));
    // The open project is not changed by packing it.
    EXPECT_EQ(scheme->getPath(), wide(tmp.filePath("shows/")));
    EXPECT_EQ(QString::fromStdString(scheme->packageSizeText(true)), sizeBefore);
}

TEST_F(Packaging, ReopenedPackageFindsEveryMedium)
{
    const auto scheme = open();
    ASSERT_TRUE(scheme->packageProject(wide(tmp.filePath("out")), L"Moved", true));
    // The originals go away, as on another PC.
    QDir(tmp.filePath("media.v2")).removeRecursively();
    // With the originals gone, the path attributes kept in the package lead nowhere, so the
    // existence checks below can pass only through files inside the package.
    QFile::remove(tmp.filePath("shows/program.jpg"));

    const QString package = tmp.filePath("out/Moved/");
    const auto packed = ZvScheme::LoadProject(wide(package + "Moved.vlprj"));
    ASSERT_NE(packed, nullptr);
    EXPECT_NE(packed->getGuid(), scheme->getGuid());
    // Every medium at every level of the library, folders included.
    std::vector<std::shared_ptr<ZvElement>> pending(ZvElementManager::GetInstance().m_Collections.begin(),
                                                    ZvElementManager::GetInstance().m_Collections.end());
    int media = 0;
    while (!pending.empty()) {
        const std::shared_ptr<ZvElement> element = pending.back();
        pending.pop_back();
        if (const auto folder = std::dynamic_pointer_cast<ZvFolderElement>(element)) {
            pending.insert(pending.end(), folder->children.begin(), folder->children.end());
            continue;
        }
        // Its file never existed, so there is no copy to find.
        if (element->guid() == kMissing) continue;
        ++media;
        EXPECT_TRUE(QFile::exists(QString::fromStdWString(element->getPath())))
            << QString::fromStdWString(element->getPath()).toStdString();
        EXPECT_TRUE(QString::fromStdWString(element->getPath()).startsWith(package + "sources/"));
    }
    EXPECT_EQ(media, 5); // used, unused, sharing, no extension, and the one in the folder
    const auto inFolder =
        ZvElementManager::GetInstance().findElementByGuid(ZvElementManager::GetInstance().m_Collections, kInFolder);
    ASSERT_TRUE(inFolder);
    EXPECT_EQ(testenv::readFile(QString::fromStdWString(inFolder->getPath())), QByteArray(700, 'a'));
    // Play list items live in the collection registry, outside the library walk above, so they
    // need their own check.
    for (const auto &item : CollectionRegistry::instance().collections().front()->elements())
        EXPECT_TRUE(QFile::exists(QString::fromStdWString(item->getPath())));
    const auto program = packed->findScence(kProgram);
    ASSERT_NE(program, nullptr);
    // The loaded thumbnail path must point into the package, not to the original in shows/.
    EXPECT_EQ(program->getThumbnail(), wide(package + "thumbnail/") + kProgram + L".jpg");
    EXPECT_TRUE(QFile::exists(QString::fromStdWString(program->getThumbnail())));
}

TEST_F(Packaging, RepackingIntoItsOwnFolderKeepsTheMedia)
{
    const auto scheme = open();
    ASSERT_TRUE(scheme->packageProject(wide(tmp.filePath("out")), L"Show", true));
    const QString copy = tmp.filePath("out/Show/sources/") + QString::fromStdWString(kUsed) + ".png";
    const QByteArray bytes = testenv::readFile(copy);
    ASSERT_FALSE(bytes.isEmpty());

    const auto packed = ZvScheme::LoadProject(wide(tmp.filePath("out/Show/Show.vlprj")));
    ASSERT_NE(packed, nullptr);
    setCurScheme(packed);
    // The loaded package's media already lie in out/Show/sources, so source and destination are
    // the same file. Emptying the destination before reading the source would lose the media,
    // which the byte comparison would reveal.
    ASSERT_TRUE(packed->packageProject(wide(tmp.filePath("out")), L"Show", true));
    EXPECT_EQ(testenv::readFile(copy), bytes);
    EXPECT_TRUE(QDir(tmp.filePath("out/Show/sources")).entryList({"*.part"}, QDir::Files).isEmpty());
}

TEST_F(Packaging, ExistingFilesInThePackageAreReplaced)
{
    const auto scheme = open();
    QDir().mkpath(tmp.filePath("out/Show/sources"));
    const QString copy = tmp.filePath("out/Show/sources/") + QString::fromStdWString(kUsed) + ".png";
    // The stale content differs from the picture, so a pack that skips files already present would
    // fail the comparison.
    testenv::writeFile(copy, "stale");
    ASSERT_TRUE(scheme->packageProject(wide(tmp.filePath("out")), L"Show", true));
    EXPECT_EQ(testenv::readFile(copy), testenv::readFile(media("used.png")));
}

TEST_F(Packaging, UsedOnlyLeavesUnusedMaterialOut)
{
    const auto scheme = open();
    ASSERT_TRUE(scheme->packageProject(wide(tmp.filePath("out")), L"Show", false));
    pt::wptree tree;
    ASSERT_TRUE(readXmlUtf8(wide(tmp.filePath("out/Show/Show.vlprj")), tree));
    // The "-" shows that the node exists but has no exPath: the entry stays in the project while
    // its file is not packed.
    EXPECT_EQ(attribute(tree, kUnused, L"exPath"), L"-");
    EXPECT_EQ(attribute(tree, kUnused, L"thumb"), L""); // still listed, without a thumbnail
    EXPECT_EQ(attribute(tree, kUsed, L"exPath"), std::wstring(kUsed) + L".png");
    EXPECT_EQ(attribute(tree, kInFolder, L"exPath"), std::wstring(kInFolder) + L".mp3"); // shown by a program
    EXPECT_FALSE(QFile::exists(tmp.filePath("out/Show/sources/") + QString::fromStdWString(kUnused) + ".mp4"));

    // The expected size counts used media only: 64x48 PNG twice, clip, item (folder and list).
    const qint64 png = QFile(media("used.png")).size();
    // Sizes add up per element, not per copied file, so the shared picture and item.mp3 each count
    // twice, and the missing file adds nothing. Without the pictures the sum is 4400 bytes, or
    // 4.30KB, so the total is already past the limit for plain bytes.
    const double used = 2.0 * png + 3000 + 700 + 700;
    EXPECT_EQ(QString::fromStdString(scheme->packageSizeText(false)),
              QString::number(used / 1024, 'f', 2) + "KB");
    const double all = used + 1500;
    EXPECT_EQ(QString::fromStdString(scheme->packageSizeText(true)), QString::number(all / 1024, 'f', 2) + "KB");
}

TEST_F(Packaging, SizeTextUnits)
{
    ZvScheme scheme;
    struct Case
    {
        qint64 bytes;
        const char *text;
    };
    // A unit changes only above 1024: exactly 1024 bytes still reads "1024.00B", while 1536 / 1024
    // gives "1.50KB". The LL suffix is needed because 5 * 1024 * 1024 * 1024 is 5368709120, too
    // large for a 32-bit int.
    const Case cases[] = {{0, "0.00B"}, {1024, "1024.00B"}, {1536, "1.50KB"}, {3 * 1024 * 1024, "3.00MB"},
                          {5LL * 1024 * 1024 * 1024, "5.00GB"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // The library is global, so without clearing it the sizes of earlier cases would add to
        // this one. For the zero case it stays empty.
        ZvElementManager::GetInstance().m_Collections.clear();
        const QString path = tmp.filePath("sized.bin");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_TRUE(file.resize(c.bytes)); // sparse
        file.close();
        if (c.bytes > 0)
            ZvElementManager::GetInstance().m_Collections.push_back(std::make_shared<RecordingElement>(wide(path)));
        EXPECT_EQ(scheme.packageSizeText(true), c.text);
    }
}

TEST_F(Packaging, FailuresAreReportedAndNothingLeavesThePackage)
{
    const auto scheme = open();
    testenv::writeFile(tmp.filePath("plain"), "a file");
    // The storage path is a regular file, so no package folder can be created beneath it.
    EXPECT_FALSE(scheme->packageProject(wide(tmp.filePath("plain")), L"Show", true));
    // These names would climb out of the storage folder, add an extra level or name no folder at
    // all.
    for (const wchar_t *name : {L"../escape", L"a/b", L"..", L""})
        EXPECT_FALSE(scheme->packageProject(wide(tmp.filePath("out")), name, true));
    EXPECT_FALSE(QDir(tmp.filePath("escape")).exists());
    // Refused names must not even create the storage folder. This has to be checked before the
    // mkpath below, which creates it.
    EXPECT_FALSE(QDir(tmp.filePath("out")).exists());

    // A copy that cannot be made ends the package: no project file, no half copy.
    const QString blocked = tmp.filePath("out/Show/sources/") + QString::fromStdWString(kUsed) + ".png";
    // A directory takes the place of the file that kUsed would be copied to, which forces that one
    // copy to fail.
    QDir().mkpath(blocked);
    EXPECT_FALSE(scheme->packageProject(wide(tmp.filePath("out")), L"Show", true));
    EXPECT_FALSE(QFile::exists(tmp.filePath("out/Show/Show.vlprj")));
    EXPECT_TRUE(QDir(tmp.filePath("out/Show/sources")).entryList({"*.part"}, QDir::Files).isEmpty());
}

} // namespace
