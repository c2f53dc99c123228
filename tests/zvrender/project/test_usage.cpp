// Where library elements are shown, program thumbnails, and the helpers for paths and
// WebP pictures.
#include "projecttestsupport.h"

#include "zvrender/element/collectionregistry.h"
#include "zvrender/element/zvcollectionelement.h"
#include "zvrender/element/zvelementmanager.h"
#include "zvrender/element/zvfolderelement.h"
#include "zvrender/project/currentscenes.h"
#include "zvrender/project/projectpaths.h"
#include "zvrender/project/webpimage.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvscence.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>

#include <functional>

using namespace projecttest;

namespace {

class Usage : public ProjectTest
{
protected:
    // Puts the element in a new zone on the scene's own canvas type and returns the zone's guid,
    // by which the tests later find or remove it. All zones share one rectangle, as position plays
    // no part here.
    static std::wstring place(const std::shared_ptr<ZvScence> &scene, const std::shared_ptr<ZvElement> &e)
    {
        return scene->addZone(e, ZvAreaRect(0, 0, 10, 10, 1), 1, scene->getCanvasType(), false, false, L"")->guid;
    }
};

// Usage is listed zone by zone for the two canvases but once per program, in the order real-time
// canvas, pre-compilation canvas, programs.
TEST_F(Usage, EveryZoneOfTheCanvasesAndEveryProgramOnce)
{
    ZvScheme scheme;
    auto shown = std::make_shared<RecordingElement>(L"/m/a.png");
    auto other = std::make_shared<RecordingElement>(L"/m/b.png");
    const auto real = scheme.getRealScence();
    const auto pre = scheme.getPreScence();
    const std::wstring z1 = place(real, shown);
    place(real, other);
    const std::wstring z2 = place(real, shown);
    const std::wstring z3 = place(pre, shown);

    scheme.addScenceGroup(L"Main");
    auto intro = scheme.copyScence(pre, L"Intro", L"");
    // The copy is made from a canvas that already shows the element, so it is emptied first. Only
    // what is placed here should decide whether the program counts.
    intro->removeAllZones();
    for (int i = 0; i < 3; ++i) place(intro, shown);
    scheme.pasteProgram(L"", intro, L"Main", nullptr, L"");
    auto unrelated = scheme.copyScence(pre, L"Other", L"");
    // Needed for the result of four: a zone left over from the canvas would make this program a
    // user of the element too.
    unrelated->removeAllZones();
    place(unrelated, other);
    scheme.pasteProgram(L"", unrelated, L"Main", nullptr, L"");

    // A copy of the element (same guid, another object) counts as the element.
    auto sameGuid = std::make_shared<RecordingElement>(L"/m/a.png");
    sameGuid->setGuid(shown->guid());
    // The two texts are the labels for the canvases and come back unchanged in the entries' text.
    const auto usage = scheme.findElementUsage(sameGuid, L"Real-time canvas", L"Pre-compilation canvas");
    // Two zones on the real-time canvas, one on the other canvas and one entry for Intro in spite
    // of its three zones: 2 + 1 + 1.
    ASSERT_EQ(usage.size(), 4u);
    EXPECT_EQ(usage[0].kind, 0);
    EXPECT_EQ(usage[0].zoneGuid, z1);
    EXPECT_EQ(usage[0].scenceGuid, real->getGuid());
    EXPECT_EQ(usage[0].text, L"Real-time canvas");
    EXPECT_EQ(usage[1].kind, 0);
    EXPECT_EQ(usage[1].zoneGuid, z2);
    EXPECT_EQ(usage[2].kind, 1);
    EXPECT_EQ(usage[2].zoneGuid, z3);
    EXPECT_EQ(usage[2].text, L"Pre-compilation canvas");
    EXPECT_EQ(usage[3].kind, 2);
    EXPECT_EQ(usage[3].scenceGuid, intro->getGuid());
    // A program entry stands for the whole program, so it names no zone. Its text is built from
    // the group and program names.
    EXPECT_EQ(usage[3].zoneGuid, L"");
    EXPECT_EQ(usage[3].text, L"[Main] Intro");

    auto unused = std::make_shared<RecordingElement>(L"/m/c.png");
    EXPECT_TRUE(scheme.findElementUsage(unused, L"r", L"p").empty());
    // A null element is accepted and counts as used nowhere.
    EXPECT_TRUE(scheme.findElementUsage(nullptr, L"r", L"p").empty());
}

// Removal returns -1 and changes nothing while the current project shows the item on a canvas or
// in a program, and 0 once it has been removed. Play lists in the collection registry follow the
// same rule.
TEST_F(Usage, LibraryKeepsWhatTheOpenProjectShows)
{
    auto scheme = std::make_shared<ZvScheme>();
    // The library calls take no scheme, so the project has to be made the current one before they
    // can see what it shows.
    setCurScheme(scheme);
    ZvElementManager &library = ZvElementManager::GetInstance();
    auto onCanvas = std::make_shared<RecordingElement>(L"/m/a.png");
    auto inProgram = std::make_shared<RecordingElement>(L"/m/b.png");
    auto unused = std::make_shared<RecordingElement>(L"/m/c.png");
    for (const auto &e : {onCanvas, inProgram, unused}) library.addLibraryElement(e, nullptr);
    auto playList = CollectionRegistry::instance().createCollection({std::make_shared<RecordingElement>()}, L"l", L"");

    const std::wstring zone = place(scheme->getRealScence(), onCanvas);
    scheme->addScenceGroup(L"G");
    auto program = scheme->copyScence(scheme->getPreScence(), L"p", L"");
    place(program, inProgram);
    place(program, playList);
    scheme->pasteProgram(L"", program, L"G", nullptr, L"");

    EXPECT_FALSE(isElementFreeInCurrentScenes(onCanvas));
    // This answer is narrower than the one removal relies on: the same element is still refused
    // two lines below because a program holds it.
    EXPECT_TRUE(isElementFreeInCurrentScenes(inProgram)); // programs off the canvases do not count here
    EXPECT_EQ(library.removeLibraryElement(onCanvas, nullptr), -1);
    EXPECT_EQ(library.removeLibraryElement(inProgram, nullptr), -1);
    EXPECT_EQ(CollectionRegistry::instance().removeCollection(playList), -1);
    EXPECT_EQ(library.removeLibraryElement(unused, nullptr), 0);

    // Taking away the zone and the program ends the use, after which each call refused above must
    // succeed.
    scheme->getRealScence()->removeZone(scheme->getRealScence()->findZoneByGuid(zone), false);
    scheme->removeProgram(program);
    EXPECT_TRUE(isElementFreeInCurrentScenes(onCanvas));
    EXPECT_EQ(library.removeLibraryElement(onCanvas, nullptr), 0);
    EXPECT_EQ(library.removeLibraryElement(inProgram, nullptr), 0);
    EXPECT_EQ(CollectionRegistry::instance().removeCollection(playList), 0);
    EXPECT_TRUE(library.m_Collections.empty());
}

// The shown element sits two folders deep, in outer and then inner. Every way of removing it or a
// folder above it, and of replacing its medium, must be refused without changing the tree.
TEST_F(Usage, RemovalIsRefusedWhileAnythingBelowIsShown)
{
    auto scheme = std::make_shared<ZvScheme>();
    setCurScheme(scheme);
    ZvElementManager &library = ZvElementManager::GetInstance();
    ZvElementManager::FolderPtr outer, inner;
    library.addLibraryFolder(L"outer", outer, nullptr);
    library.addLibraryFolder(L"inner", inner, outer);
    auto shown = std::make_shared<RecordingElement>(L"/m/shown.png");
    auto spare = std::make_shared<RecordingElement>(L"/m/spare.png");
    library.addLibraryElement(shown, inner);
    library.addLibraryElement(spare, inner);
    const std::wstring zone = place(scheme->getRealScence(), shown);

    struct Case
    {
        const char *what;
        std::function<int()> remove;
    };
    // Receives the new element when a medium is replaced. It must still be null after the refusal.
    std::shared_ptr<ZvElement> replacement;
    // The lambdas only run in the loop below, one after the other on the same tree, so each case
    // relies on the earlier ones having changed nothing.
    const Case refused[] = {
        {"the folder two levels up", [&] { return library.removeLibraryElement(outer, nullptr); }},
        {"the folder by guid", [&] { return library.removeLibraryElementByGuid(outer->guid(), nullptr); }},
        {"the parent folder", [&] { return library.removeLibraryElement(inner, outer); }},
        {"the element by guid at its level", [&] { return library.removeLibraryElementByGuid(shown->guid(), inner); }},
        {"the element by guid anywhere", [&] { return library.removeLibraryElements(shown->guid()); }},
        {"the folder by guid anywhere", [&] { return library.removeLibraryElements(inner->guid()); }},
        {"replacing its medium",
         [&] { return library.replaceLibraryElementMedia(shown, L"/m/other.png", replacement, inner); }},
    };
    for (const Case &c : refused) {
        EXPECT_EQ(c.remove(), -1) << c.what;
        // The level counts are fatal checks because the next lines and cases reach into this tree:
        // one item at the top, one folder in outer, two elements in inner.
        ASSERT_EQ(library.m_Collections.size(), 1u) << c.what;
        ASSERT_EQ(outer->children.size(), 1u) << c.what;
        EXPECT_EQ(inner->children.size(), 2u) << c.what;
    }
    EXPECT_FALSE(replacement);

    // What is not shown goes, even beside what is.
    EXPECT_EQ(library.removeLibraryElement(spare, inner), 0);
    // The spare element could go although its neighbour is shown: use is judged for the item and
    // what lies below it, not for its folder.
    EXPECT_EQ(inner->children.size(), 1u);

    scheme->getRealScence()->removeZone(scheme->getRealScence()->findZoneByGuid(zone), false);
    // With the zone gone the outer folder is removed in one call, together with inner and the
    // element still in it.
    EXPECT_EQ(library.removeLibraryElement(outer, nullptr), 0);
    EXPECT_TRUE(library.m_Collections.empty());
}

TEST_F(Usage, ProgramThumbnailsAreNamedByAProgramGuidOnly)
{
    EXPECT_EQ(programThumbnailPath(L"5ce00000-0000-4000-8000-000000000010"),
              root() + L"thumbnail/5ce00000-0000-4000-8000-000000000010.jpg");
    // An empty path means refused. The last name has the 36 characters and the dashes of a guid
    // but ends in a slash, so checking the length alone would let it through.
    for (const wchar_t *hostile : {L"../evil", L"/etc/passwd", L"", L"5ce00000-0000-4000-8000-00000000001/"})
        EXPECT_EQ(programThumbnailPath(hostile), L"");

    ZvScheme scheme;
    auto program = scheme.copyScence(scheme.getRealScence(), L"p", L"");
    program->setGuid(L"../../escape");
    scheme.makeProgramThumbnail(program);
    EXPECT_FALSE(QFile::exists(tmp.filePath("escape.jpg")));
    // The refusal also leaves the program without a thumbnail path, so nothing points to a file
    // that was not written.
    EXPECT_EQ(program->getThumbnail(), L"");
}

TEST(ProjectPaths, ExtensionComesFromTheFileNameOnly)
{
    const std::pair<const wchar_t *, const wchar_t *> cases[] = {
        {L"C:/media/a.mp4", L"mp4"}, {L"/m/archive.tar.gz", L"gz"}, {L"/m/media.v2/clip", L""},
        {L"C:\\media.v2\\clip", L""}, {L"/m/clip.", L""},            {L"clip", L""},
        {L"/m/.hidden", L"hidden"},   {L"", L""}};
    for (const auto &[path, extension] : cases) EXPECT_EQ(fileNameExtension(path), extension) << path;
}

// Keeps only the part after the last separator and drops control characters. When nothing usable
// remains, as with an empty name, a trailing slash or "..", the fallback F is returned: ../../x
// gives x, but dir/.. gives F.
TEST(ProjectPaths, NamesFromOutsideBecomeOneFileName)
{
    const std::pair<const wchar_t *, const wchar_t *> cases[] = {
        {L"Show", L"Show"},       {L"../../x", L"x"},        {L"a\\b", L"b"},  {L"..", L"F"},
        {L"/", L"F"},             {L"", L"F"},               {L"tab\there", L"tabhere"},
        {L"演出 2", L"演出 2"}, {L"dir/..", L"F"}};
    for (const auto &[name, expected] : cases)
        EXPECT_EQ(singlePathComponent(name, L"F"), expected) << QString::fromWCharArray(name).toStdString();
    EXPECT_FALSE(isSinglePathComponent(L"a/b"));
    // The explicit length keeps the embedded null in the string; built from the literal alone, it
    // would end after the a.
    EXPECT_FALSE(isSinglePathComponent(std::wstring(L"a\0b", 3)));
    EXPECT_TRUE(isSinglePathComponent(L"a.b"));

    std::wstring folder, name;
    // The folder keeps its trailing slash, so a file name can be appended directly. The dot in
    // old.dir must not be taken for the start of an extension.
    splitProjectFilePath(L"/shows/old.dir/expo", folder, name);
    EXPECT_EQ(folder, L"/shows/old.dir/");
    EXPECT_EQ(name, L"expo");
    splitProjectFilePath(L"expo.vlprj", folder, name);
    // The folder from the call before must be overwritten with an empty string, not left standing.
    EXPECT_EQ(folder, L"");
    EXPECT_EQ(name, L"expo");
}

// The encoding is lossy, so colours are compared at the centre of a plain picture with a margin of
// 8 for each channel.
TEST_F(Usage, WebpPicturesDecodeToTheSamePicture)
{
    QImage picture(40, 30, QImage::Format_ARGB32);
    picture.fill(0xff2040c0);
    const QByteArray bytes = encodeWebp(picture, 90);
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_TRUE(bytes.startsWith("RIFF"));
    // A WebP file is a RIFF container: four bytes of tag, four bytes of size, then the form type
    // at offset 8.
    EXPECT_EQ(bytes.mid(8, 4), QByteArray("WEBP"));
    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(bytes, "WEBP"));
    EXPECT_EQ(decoded.size(), picture.size());
    const QColor centre = decoded.pixelColor(20, 15);
    EXPECT_NEAR(centre.blue(), 0xc0, 8);
    EXPECT_NEAR(centre.red(), 0x20, 8);

    // Formats encoded as they stand and formats converted first keep their colours.
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied,
                                        QImage::Format_RGB888, QImage::Format_RGBA8888, QImage::Format_Grayscale8}) {
        const QImage source = picture.convertToFormat(format);
        QImage back;
        ASSERT_TRUE(back.loadFromData(encodeWebp(source, 90), "WEBP")) << format;
        // Expected colours come from the converted picture, not the original: in Grayscale8 the
        // blue is already grey before encoding.
        const QColor expected = source.pixelColor(20, 15);
        EXPECT_NEAR(back.pixelColor(20, 15).red(), expected.red(), 8) << format;
        EXPECT_NEAR(back.pixelColor(20, 15).green(), expected.green(), 8) << format;
        EXPECT_NEAR(back.pixelColor(20, 15).blue(), expected.blue(), 8) << format;
    }

    EXPECT_TRUE(encodeWebp(QImage(), 90).isEmpty());
    const QString path = tmp.filePath("p.webp");
    ASSERT_TRUE(writeWebpFile(picture, wide(path), 90));
    EXPECT_EQ(QImageReader(path).format(), "webp");
    // Missing folders are not created; the write reports failure instead.
    EXPECT_FALSE(writeWebpFile(picture, wide(tmp.filePath("no/such/folder/p.webp")), 90));
}

} // namespace
