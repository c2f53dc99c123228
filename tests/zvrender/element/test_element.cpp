/*
 * Exercises ZvElement, the base element of the render engine, without a graphics device. Elements
 * are built from a path, from a property tree node or from another element, and the tests then
 * read back names, guids, thumbs and the two play settings records, one for each canvas index 0
 * and 1. A node written by save is read again to prove that the two directions match. Further
 * tests cover the texture cache, the default operations, the effect slots and resolveInsideFolder,
 * which keeps packed file names inside their folder. One test sets the global projectFolder and
 * must clear it before it ends.
 */
#include "elementtestsupport.h"

#include "zvrender/element/projectfolder.h"
#include "zvrender/element/relativepath.h"
#include "zvrender/element/zvelement.h"
#include "zvrender/foundation/guid.h"
#include "zvrender/foundation/workspacefolders.h"

#include <boost/property_tree/ptree.hpp>

#include <atomic>

namespace pt = boost::property_tree;
using elementtest::ElementTest;

namespace {

// Puts the values under "<xmlattr>", the key Boost's XML parser uses for attributes, so the result
// looks like a node read from a project file. The key is a dotted path, so an attribute name with
// a dot would create a nested child instead.
pt::wptree elementNode(std::initializer_list<std::pair<const wchar_t *, std::wstring>> attributes)
{
    pt::wptree node;
    for (const auto &a : attributes) node.put(std::wstring(L"<xmlattr>.") + a.first, a.second);
    return node;
}

// Counts makePreview calls, to see the cached-texture path.
class PreviewCounting : public ZvElement
{
public:
    using ZvElement::ZvElement;
    // Sets no preview thumb, so the element still lacks a preview afterwards and the next texture
    // request has to ask again.
    void makePreview() override { ++previews; }
    // Atomic, so that the count stays right even if makePreview runs on another thread than the
    // test.
    std::atomic<int> previews{0};
};

} // namespace

// Adds nothing to ElementTest; it gives these tests their own suite name on top of the shared
// set-up.
class ElementBase : public ElementTest
{
};

// The name is the text behind the last "/". Without a slash the name is empty, not the whole path,
// and a trailing slash also gives an empty name.
TEST_F(ElementBase, NameIsThePartBehindTheLastSlash)
{
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"C:/a/b.mp4", L"b.mp4"},
        {L"/media/show/clip.mov", L"clip.mov"},
        {L"no-slash.mp4", L""},
        {L"C:\\a\\b.mp4", L""}, // a backslash is no separator
        {L"/media/folder/", L""},
        {L"", L""},
    };
    for (const auto &c : cases) {
        ZvElement element(ZV_ELEMENT_VIDEO, c.first);
        // The narrowing copies character by character and serves the failure message; it is enough
        // here because the paths are plain ASCII.
        EXPECT_EQ(element.getName(), c.second) << std::string(c.first.begin(), c.first.end());
        EXPECT_EQ(element.getPath(), c.first);
        EXPECT_TRUE(isGuidText(element.guid()));
    }
}

TEST_F(ElementBase, ReadsTheCommonNode)
{
    // The type here differs from the one given to the constructor, and exitEffect is no number, so
    // the test shows both which type wins and what a failed conversion gives.
    pt::wptree node = elementNode({{L"type", L"5"},
                                   {L"name", L"Clip"},
                                   {L"path", L"/m/clip.mp4"},
                                   {L"guid", L"0c6f3b0e-4e7a-4d54-a0a8-6f3c1b7d2e90"},
                                   {L"entryEffect", L"3"},
                                   {L"exitEffect", L"x"},
                                   {L"thumb", L"/t/clip.jpg"},
                                   {L"previewThumb", L"/p/clip.png"}});
    pt::wptree bases;
    // The children end up as base 11, other 11, base 22, base 33. If "other" were counted as a
    // record, canvas 1 would get volume 11 instead of 22.
    for (int volume : {11, 22, 33}) {
        pt::wptree base;
        base.put(L"<xmlattr>.volume", volume);
        bases.add_child(L"base", base);
        if (volume == 11) bases.add_child(L"other", base); // skipped: not a "base"
    }
    node.add_child(L"bases", bases);

    ZvElement element(ZV_ELEMENT_IMAGE, node);
    EXPECT_EQ(element.getType(), 5); // the node's type wins
    EXPECT_EQ(element.getName(), L"Clip");
    EXPECT_EQ(element.getPath(), L"/m/clip.mp4");
    EXPECT_EQ(element.guid(), L"0c6f3b0e-4e7a-4d54-a0a8-6f3c1b7d2e90");
    EXPECT_EQ(element.entryEffect(), 3);
    // "x" does not convert to an integer, so the effect falls back to 0 and the rest of the node
    // is still read.
    EXPECT_EQ(element.exitEffect(), 0);
    EXPECT_EQ(element.thumb(), L"/t/clip.jpg");
    EXPECT_EQ(element.previewThumb(), L"/p/clip.png");
    EXPECT_EQ(element.playSettings(0)->volume, 11);
    EXPECT_EQ(element.playSettings(1)->volume, 22); // the third "base" is ignored

    // Without "guid", "type" and "bases".
    const ZvElement bare(ZV_ELEMENT_WORD, elementNode({{L"name", L"n"}}));
    EXPECT_EQ(bare.getType(), ZV_ELEMENT_WORD);
    // A missing guid stays empty, while a malformed one is replaced by a new one; see
    // GuidsThatAreNotUuidsAreReplaced.
    EXPECT_EQ(bare.guid(), L"");
    EXPECT_EQ(bare.playSettings(0)->volume, 100);

    // One record: the other canvas plays with a new record's defaults.
    pt::wptree one = elementNode({{L"guid", L"0c6f3b0e-4e7a-4d54-a0a8-6f3c1b7d2e90"}});
    pt::wptree base;
    base.put(L"<xmlattr>.volume", 44);
    one.add_child(L"bases.base", base);
    const ZvElement half(ZV_ELEMENT_VIDEO, one);
    EXPECT_EQ(half.playSettings(0)->volume, 44);
    // There are two different defaults. A record that was read but lacks modeEnd gets 0, while a
    // record that was not in the node keeps the 4 of a new one.
    EXPECT_EQ(half.playSettings(0)->modeEnd, 0);
    EXPECT_EQ(half.playSettings(1)->volume, 100);
    EXPECT_EQ(half.playSettings(1)->modeEnd, 4);
    ASSERT_TRUE(half.playSettings(1)->soundMap());
    EXPECT_EQ(half.playSettings(1)->soundMap()->guid(), elementtest::kSoundMapGuid);
    // The canvases must not share one record, or a change for one would show on the other.
    EXPECT_NE(half.playSettings(0), half.playSettings(1));
}

// exPath and exThumb take precedence over path and thumb, but only if they resolve inside their
// folders. Otherwise the plain values are used and loading goes on.
TEST_F(ElementBase, PackedNamesResolveInsideTheirFolders)
{
    // Packed media resolve below "sources/" in this global folder, packed thumbs below
    // "thumbnail/" in the data root, so the two need different bases.
    projectFolder = tmp.widePath("show/");
    const std::wstring thumbs = dataRoot() + L"thumbnail/";
    struct Case
    {
        const char *what;
        std::wstring exPath, exThumb;
        std::wstring path, thumb;
    };
    // A backslash counts as a separator and comes out as "/": "b\x.jpg" gives "b/x.jpg". In
    // "a/../../v.mp4" the first ".." returns to the folder and the second leaves it, so the
    // fallback is used although the name starts with a harmless step.
    const Case cases[] = {
        {"packed", L"v.mp4", L"x.jpg", projectFolder + L"sources/v.mp4", thumbs + L"x.jpg"},
        {"empty names fall back", L"", L"", L"/plain/v.mp4", L"/plain/v.jpg"},
        {"a sub folder", L"a/v.mp4", L"b\\x.jpg", projectFolder + L"sources/a/v.mp4", thumbs + L"b/x.jpg"},
        {"escape up", L"../../etc/passwd", L"../../.ssh/id_rsa", L"/plain/v.mp4", L"/plain/v.jpg"},
        {"absolute", L"/etc/passwd", L"/home/u/.ssh/id_rsa", L"/plain/v.mp4", L"/plain/v.jpg"},
        {"windows absolute", L"C:\\secret.txt", L"\\\\host\\share\\x.jpg", L"/plain/v.mp4", L"/plain/v.jpg"},
        {"escape in the middle", L"a/../../v.mp4", L"a/../../x.jpg", L"/plain/v.mp4", L"/plain/v.jpg"},
    };
    for (const Case &c : cases) {
        const ZvElement element(ZV_ELEMENT_VIDEO, elementNode({{L"path", L"/plain/v.mp4"},
                                                                {L"thumb", L"/plain/v.jpg"},
                                                                {L"exPath", c.exPath},
                                                                {L"exThumb", c.exThumb}}));
        EXPECT_EQ(element.getPath(), c.path) << c.what;
        EXPECT_EQ(element.thumb(), c.thumb) << c.what;
    }
    // EXPECT does not leave the function, so this reset is reached even after a failed check.
    // Other tests would otherwise see the folder.
    projectFolder.clear();
}

TEST_F(ElementBase, GuidsThatAreNotUuidsAreReplaced)
{
    // The last two have the 36 characters of a uuid, but one ends in a slash and the other has
    // spaces for hyphens, so a check of the length alone would let them through.
    const std::wstring hostile[] = {L"../../thumbnail/x", L"abc", L"0c6f3b0e-4e7a-4d54-a0a8-6f3c1b7d2e9/",
                                    L"0c6f3b0e 4e7a 4d54 a0a8 6f3c1b7d2e90"};
    for (const std::wstring &guid : hostile) {
        const ZvElement element(ZV_ELEMENT_VIDEO, elementNode({{L"guid", guid}}));
        EXPECT_NE(element.guid(), guid);
        EXPECT_TRUE(isGuidText(element.guid()));
    }
    // Braces and capitals are accepted, and the text is kept as written instead of being
    // normalised.
    const ZvElement braced(ZV_ELEMENT_VIDEO, elementNode({{L"guid", L"{0C6F3B0E-4E7A-4D54-A0A8-6F3C1B7D2E90}"}}));
    EXPECT_EQ(braced.guid(), L"{0C6F3B0E-4E7A-4D54-A0A8-6F3C1B7D2E90}");
}

TEST_F(ElementBase, WrittenNodeReadsBackTheSame)
{
    // The space and the non-ASCII letter show that the path and the name taken from it survive as
    // wide text.
    ZvElement element(ZV_ELEMENT_VIDEO, L"/m/a b/ü.mp4");
    element.setThumb(L"/t/1.jpg");
    element.setPreviewThumb(L"/p/1.png");
    element.setEntryEffect(2);
    element.setExitEffect(6);
    // The two records get different fields, so that a swapped or doubled record would be noticed
    // when reading back.
    element.playSettings(0)->exitDuration = 1500;
    element.playSettings(1)->playMode = 2;
    element.playSettings(1)->playTimes = 4;

    pt::wptree node;
    element.save(node);
    // The attributes in file order, the records in "bases".
    std::vector<std::wstring> order;
    // A property tree keeps its children in insertion order, so this comparison fixes the order in
    // which save writes the attributes.
    for (const auto &a : node.get_child(L"<xmlattr>")) order.push_back(a.first);
    EXPECT_EQ(order, (std::vector<std::wstring>{L"type", L"name", L"path", L"guid", L"entryEffect", L"exitEffect",
                                                L"thumb", L"previewThumb"}));
    EXPECT_EQ(node.get_child(L"bases").count(L"base"), 2u);

    // Starts with the unknown type, so the video type below can only come from the node.
    const ZvElement back(ZV_ELEMENT_UNKNOWN, node);
    EXPECT_EQ(back.getType(), ZV_ELEMENT_VIDEO);
    EXPECT_EQ(back.getName(), L"ü.mp4");
    EXPECT_EQ(back.getPath(), element.getPath());
    EXPECT_EQ(back.guid(), element.guid());
    EXPECT_EQ(back.entryEffect(), 2);
    EXPECT_EQ(back.exitEffect(), 6);
    EXPECT_EQ(back.thumb(), L"/t/1.jpg");
    EXPECT_EQ(back.previewThumb(), L"/p/1.png");
    EXPECT_EQ(back.playSettings(0)->exitDuration, 1500);
    EXPECT_EQ(back.playSettings(1)->playMode, 2);
    EXPECT_EQ(back.playSettings(1)->playTimes, 4);
}

TEST_F(ElementBase, CopiesGetANewGuidAndNoPreview)
{
    auto source = std::make_shared<ZvElement>(ZV_ELEMENT_IMAGE, L"/m/p.png");
    source->setName(L"Picture");
    source->setThumb(L"/t/p.jpg");
    source->setPreviewThumb(L"/p/p.png");
    source->playSettings(0)->volume = 42;
    source->playSettings(1)->lock = true;

    // Copying takes over type, name, path, thumb and the settings, but leaves the preview thumb
    // empty.
    const ZvElement copy(source);
    EXPECT_NE(copy.guid(), source->guid());
    EXPECT_EQ(copy.getType(), ZV_ELEMENT_IMAGE);
    EXPECT_EQ(copy.getName(), L"Picture");
    EXPECT_EQ(copy.getPath(), L"/m/p.png");
    EXPECT_EQ(copy.thumb(), L"/t/p.jpg");
    EXPECT_EQ(copy.previewThumb(), L"");
    EXPECT_EQ(copy.playSettings(0)->volume, 42);
    EXPECT_TRUE(copy.playSettings(1)->lock);
    // The settings are copied by value into new records, so later edits of the copy leave the
    // source alone.
    EXPECT_NE(copy.playSettings(0), source->playSettings(0));

    // copyFrom re-initialises: new guid and records, then the copied fields.
    auto target = std::make_shared<ZvElement>(ZV_ELEMENT_VIDEO, L"/m/v.mp4");
    const std::wstring before = target->guid();
    target->copyFrom(source);
    EXPECT_NE(target->guid(), before);
    EXPECT_EQ(target->getPath(), L"/m/p.png");
    EXPECT_EQ(target->playSettings(0)->volume, 42);
    // Re-initialising must leave the target with a running dispatcher, not a stopped one.
    EXPECT_TRUE(target->isDispatcherRunning());
}

TEST_F(ElementBase, CachedTextureMakesAPreviewUntilOneExists)
{
    auto element = std::make_shared<PreviewCounting>(ZV_ELEMENT_IMAGE, L"/m/p.png");
    EXPECT_FALSE(element->getCurrentTexture(nullptr));
    EXPECT_FALSE(element->getCurrentTexture(nullptr));
    EXPECT_EQ(element->previews, 2); // asked again on every request
    // A preview path whose file does not exist counts as no preview, so makePreview is asked for a
    // third time.
    element->setPreviewThumb(tmp.widePath("missing.png"));
    EXPECT_FALSE(element->getCurrentTexture(nullptr));
    EXPECT_EQ(element->previews, 3);

    // A preview file that does not load (no device here) leaves an empty texture cached.
    testenv::writeFile(tmp.filePath("preview.png"), "not a picture");
    element->setPreviewThumb(tmp.widePath("preview.png"));
    const auto texture = element->getCurrentTexture(nullptr);
    // The file exists, so no further preview is requested, and the object is returned even though
    // loading failed. The second request gives the same object, which shows that a failed load is
    // not repeated.
    ASSERT_TRUE(texture);
    EXPECT_EQ(element->getCurrentTexture(nullptr), texture);
    EXPECT_EQ(element->previews, 3);
    // Releasing empties the cache, so the next request builds a new texture object from the same
    // file.
    element->releaseTexture();
    EXPECT_NE(element->getCurrentTexture(nullptr), texture);
}

TEST_F(ElementBase, DefaultsOfTheOperationTable)
{
    // Derived kinds inherit these answers unless they override them, so a changed default here
    // reaches each kind that relies on it.
    auto element = std::make_shared<ZvElement>(ZV_ELEMENT_IMAGE);
    EXPECT_TRUE(element->getModeOptions().empty());
    EXPECT_TRUE(element->render(nullptr, nullptr, 0, 100, 50, 50, 50));
    EXPECT_TRUE(element->beginPlay(1));
    EXPECT_EQ(element->getDurationText(), L"00:01:00");
    EXPECT_EQ(element->getPixelFormat(), 87);
    EXPECT_TRUE(element->supportsStopLastFrame());
    EXPECT_TRUE(element->supportsPlayTimes());
    EXPECT_TRUE(element->isFileMedia());
    EXPECT_TRUE(element->hasFrame(0));
    EXPECT_TRUE(element->hasPixelSize());

    element->setVolume(1, 70, 10);
    EXPECT_EQ(element->playSettings(1)->volume, 70);
    element->setVolume(1, -1, 10); // -1 keeps the stored volume
    EXPECT_EQ(element->playSettings(1)->volume, 70);
    // The canvas index comes first in setVolume, setPlayDuration and setPlayTimes, but last in
    // setStarted, setKeepProportion, setPlayState and setOpenState. Swapped arguments would still
    // compile.
    element->setPlayDuration(0, 5000);
    element->setPlayTimes(0, 3);
    element->setStarted(true, 1);
    element->setKeepProportion(true, 0);
    element->setPlayState(12, 1);
    element->setOpenState(22, 1);
    EXPECT_EQ(element->playSettings(0)->playDuration, 5000);
    EXPECT_EQ(element->playSettings(0)->playTimes, 3);
    EXPECT_TRUE(element->playSettings(1)->started);
    EXPECT_TRUE(element->getKeepProportion(0));
    EXPECT_EQ(element->getPlayState(1), 12);
    EXPECT_EQ(element->getOpenState(1), 22);

    // The volume travels from record 1 to record 0, so 33 arrives there, while the transparency of
    // 60 set on record 0 is not overwritten.
    element->playSettings(1)->volume = 33;
    element->playSettings(0)->transparency = 60;
    element->syncPlaySettings();
    EXPECT_EQ(element->playSettings(0)->volume, 33);
    EXPECT_EQ(element->playSettings(0)->transparency, 60);
}

TEST_F(ElementBase, EffectSlotsSwap)
{
    ZvElement element(ZV_ELEMENT_CAPTION);
    EXPECT_FALSE(element.currentEffect(0));
    // The effect classes come later; an aliased pointer stands in (never dereferenced).
    const auto owner = std::make_shared<int>(1);
    // A reference to the slot itself, not a copy of the pointer; the checks after the swap depend
    // on this.
    std::shared_ptr<ZvEffect> &next = element.nextEffectSlot(0);
    next = std::shared_ptr<ZvEffect>(owner, reinterpret_cast<ZvEffect *>(owner.get()));
    // Filling the next slot leaves the current effect unchanged until swapEffect is called.
    EXPECT_FALSE(element.currentEffect(0));
    element.swapEffect(0);
    EXPECT_EQ(element.currentEffect(0), next);
    EXPECT_FALSE(element.currentEffect(1)); // the other canvas index has its own slots
    // The swap changes which slot is current and does not exchange the pointers. The old reference
    // therefore still holds the effect, and nextEffectSlot now returns the other slot.
    EXPECT_NE(&element.nextEffectSlot(0), &next);
}

TEST(RelativePath, ResolvesOnlyInsideItsFolder)
{
    // The result is joined text: a missing slash behind the folder is added, a "./" step stays in,
    // and "..." is an ordinary file name, not a step upwards.
    EXPECT_EQ(resolveInsideFolder(L"/r/thumbnail/", L"a.jpg"), L"/r/thumbnail/a.jpg");
    EXPECT_EQ(resolveInsideFolder(L"/r/thumbnail", L"./a.jpg"), L"/r/thumbnail/./a.jpg");
    EXPECT_EQ(resolveInsideFolder(L"/r/thumbnail/", L"..."), L"/r/thumbnail/...");
    // Names that end at the folder itself, such as "." and "a/..", are refused like those that
    // leave it, because the result has to lie inside. Empty text is the sign of refusal.
    for (const wchar_t *bad : {L"", L".", L"./", L"..", L"a/..", L"/a", L"\\a", L"C:a", L"a/../../b"})
        EXPECT_EQ(resolveInsideFolder(L"/r/thumbnail/", bad), L"") << bad;
    // The length is given because the literal would otherwise end at the embedded null character,
    // and the test would see just "a".
    EXPECT_EQ(resolveInsideFolder(L"/r/", std::wstring(L"a\0b", 3)), L"");
}
