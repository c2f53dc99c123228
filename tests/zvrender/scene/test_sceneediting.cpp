/*
 * Checks editing of a scene's zones: adding, placing, replacing, removing, reordering and
 * selecting them. An edit can show in several places at once, namely the draw list, the undo list,
 * the calls posted to the element and the notifications in HookLog, and the tests compare these
 * together. The order of notifications is part of what they check. Draw order runs from back to
 * front, so the last zone of the list is on top. Elements are opened and closed according to
 * whether some zone of the scene still shows them.
 */
#include "support/scene/fakeelement.h"
#include "scenetestsupport.h"

#include "zvrender/foundation/zvelementtype.h"
#include "zvrender/scene/zvscence.h"

#include "support/testenvironment.h"

#include <gtest/gtest.h>

namespace {

// A fresh scene of canvas type 0 is made for each test after the library reset. It has to be owned
// by a shared pointer, because playing it needs one.
class SceneEditingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetLibrary();
        scene = std::make_shared<ZvScence>();
        scene->setCanvasType(0);
    }
    void TearDown() override { resetLibrary(); }

    // Undo recording is off by default, so the tests can look at the undo list without entries
    // from their own setup.
    ZvZonePtr add(const FakePtr &element, bool recordUndo = false)
    {
        return scene->addZone(element, ZvAreaRect(0, 0, 100, 100, 1), 1, scene->getCanvasType(), recordUndo, false,
                              L"");
    }

    // Returns the guids in draw order, back to front, which lets a test compare the whole order in
    // one step.
    std::vector<std::wstring> guids() const
    {
        std::vector<std::wstring> out;
        for (const auto &zone : scene->getDrawList()) out.push_back(zone->guid);
        return out;
    }

    std::shared_ptr<ZvScence> scene;
};

} // namespace

TEST_F(SceneEditingTest, VideoLimitCountsDistinctVideoElements)
{
    std::vector<FakePtr> videos;
    // These 98 videos and the capture device below make 99 distinct video elements, the most the
    // scene takes. The image brings the list to 100 zones without using up a place.
    for (int i = 0; i < 98; ++i) {
        videos.push_back(addLibraryElement(ZV_ELEMENT_VIDEO));
        videos.back()->video = true;
        ASSERT_TRUE(add(videos.back()));
    }
    // A capture device counts like a video; a picture does not.
    auto capture = addLibraryElement(ZV_ELEMENT_VIDEO_CAPTURE);
    capture->video = true;
    ASSERT_TRUE(add(capture));
    ASSERT_TRUE(add(addLibraryElement(ZV_ELEMENT_IMAGE)));

    auto extra = addLibraryElement(ZV_ELEMENT_VIDEO);
    extra->video = true;
    HookLog hooks;
    const size_t before = scene->getDrawList().size();
    EXPECT_FALSE(add(extra)) << "a 100th video";
    EXPECT_FALSE(scene->placeElement(extra, 0, 0, 1, 0, true, true, 400, 400, L""));
    EXPECT_EQ(scene->getDrawList().size(), before);
    EXPECT_TRUE(scene->undoList.empty()) << "a refusal records nothing";
    EXPECT_TRUE(hooks.entries().empty());

    // The limit counts elements and not zones, so a further zone for a video already shown passes
    // even when all 99 places are taken.
    EXPECT_TRUE(add(videos[0])) << "a video the scene shows already";
    EXPECT_TRUE(scene->placeElement(videos[1], 0, 0, 1, 0, false, false, 400, 400, L""));

    // Swapping in a video that some other zone shows is still refused at 99 others.
    const ZvZonePtr picture = scene->getDrawList().at(99);
    EXPECT_FALSE(scene->replaceZoneElement(picture, videos[2], true));
    EXPECT_FALSE(scene->replaceZoneElement(picture, extra, true));
    // Replacing one of the videos frees its place.
    EXPECT_TRUE(scene->replaceZoneElement(scene->getDrawList().at(98), extra, false));
}

// The zone count sizes memory and every frame's work: past the limit, editing and peers
// add nothing more.
TEST_F(SceneEditingTest, AFullSceneRefusesMoreZones)
{
    const auto picture = addLibraryElement(ZV_ELEMENT_IMAGE);
    // One picture is used for all zones, which shows that this limit counts zones, unlike the
    // video limit, which counts distinct elements.
    for (int i = 0; i < ZvScence::kMaxZones; ++i) ASSERT_TRUE(add(picture)) << i;
    HookLog hooks;
    EXPECT_FALSE(add(picture));
    EXPECT_FALSE(scene->placeElement(picture, 0, 0, 1, 0, true, true, 400, 400, L""));
    EXPECT_EQ(scene->getDrawList().size(), size_t(ZvScence::kMaxZones));
    EXPECT_TRUE(scene->undoList.empty()) << "a refusal records nothing";
    EXPECT_TRUE(hooks.entries().empty());
}

TEST_F(SceneEditingTest, PlacedZonesTakeTheElementsSize)
{
    struct Case { int type; int w, h; int zoneW, zoneH; };
    // Audio, captions and clocks get a fixed size whatever the element reports, while an image
    // keeps its own 640 x 480. The 400 x 400 passed in below decides none of these sizes.
    const Case cases[] = {
        {ZV_ELEMENT_AUDIO, 0, 0, 3840, 2160},
        {ZV_ELEMENT_CAPTION, 10, 10, 512, 128},
        {ZV_ELEMENT_CLOCK, 10, 10, 1024, 128},
        {ZV_ELEMENT_IMAGE, 640, 480, 640, 480},
    };
    for (const Case &c : cases) {
        const auto zone = scene->placeElement(addLibraryElement(c.type, c.w, c.h), 30, 40, 2, 0, false, false, 400,
                                              400, L"");
        ASSERT_TRUE(zone) << c.type;
        EXPECT_EQ(zone->rect.width, static_cast<uint32_t>(c.zoneW)) << c.type;
        EXPECT_EQ(zone->rect.height, static_cast<uint32_t>(c.zoneH)) << c.type;
        EXPECT_EQ(zone->rect.corners[0], (ZvPoint{30, 40}));
        EXPECT_EQ(zone->rect.scale, 2);
    }
}

TEST_F(SceneEditingTest, AddZoneTakesTheWholeRectangleAndSelects)
{
    HookLog hooks;
    ZvAreaRect rect(10, 20, 300, 200, 1);
    // The rectangle is rotated so that a zone rebuilt from position and size alone would fail the
    // corner comparison.
    rect.rotateTo(30);
    const auto element = addLibraryElement(ZV_ELEMENT_IMAGE);
    const auto zone = scene->addZone(element, rect, 3, 0, true, true, L"given-guid");
    ASSERT_TRUE(zone);
    EXPECT_EQ(zone->guid, L"given-guid");
    EXPECT_EQ(zone->rect.angle, 30);
    EXPECT_EQ(zone->rect.corners, rect.corners);
    // The scale given to addZone wins over the one in the rectangle, which was 1.
    EXPECT_EQ(zone->rect.scale, 3);
    EXPECT_EQ(scene->getSelectedZone(), zone);
    EXPECT_TRUE(zone->selected);
    EXPECT_EQ(hooks.entries(), (std::vector<std::string>{"scene 0", "zone 0"}));
    EXPECT_EQ(scene->undoList.size(), 1u);
    EXPECT_EQ(scene->undoList.back().kind, ZvUndoRecord::Addition);
}

TEST_F(SceneEditingTest, InsertingPreparesOnlyAnElementNotShownYet)
{
    const auto element = addLibraryElement(ZV_ELEMENT_VIDEO);
    element->audio = true;
    // Sound is turned off in advance to show that adding the zone turns it on again.
    element->playSettings(0)->soundOff = true;
    // The scene already plays, so a new element has to be started as well: it is prepared first,
    // then played, then given its volume.
    scene->play();
    const auto first = add(element);
    element->flush();
    EXPECT_EQ(element->calls(), (std::vector<std::string>{"prepare 0", "play 0", "volume 0 -1 100"}));
    EXPECT_FALSE(element->playSettings(0)->soundOff) << "a placed zone is audible";
    EXPECT_EQ(first->getModeEnd(), 4);
    EXPECT_EQ(first->getOrder(), 1);

    // Rule 0 differs from the 4 that a first zone receives, so a reset caused by adding the second
    // zone would show.
    first->setModeEnd(0);
    element->clearCalls();
    const auto second = add(element);
    element->flush();
    // The element is already open and playing for the first zone, so preparing or starting it
    // again would disturb what is shown.
    EXPECT_TRUE(element->calls().empty());
    EXPECT_EQ(first->getModeEnd(), 0) << "the first zone's rule is left alone";
    EXPECT_EQ(second->getOrder(), 2);
    EXPECT_EQ(scene->getZoneOrder(), 2);
}

TEST_F(SceneEditingTest, InsertPositions)
{
    const auto a = add(addLibraryElement(ZV_ELEMENT_IMAGE));
    const auto b = add(addLibraryElement(ZV_ELEMENT_IMAGE));
    auto first = std::make_shared<ZvZone>(0, 0, 10, 10, 1, 0, L"first");
    first->setElement(addLibraryElement(ZV_ELEMENT_IMAGE));
    auto last = std::make_shared<ZvZone>(0, 0, 10, 10, 1, 0, L"last");
    last->setElement(addLibraryElement(ZV_ELEMENT_IMAGE));
    auto middle = std::make_shared<ZvZone>(0, 0, 10, 10, 1, 0, L"middle");
    middle->setElement(addLibraryElement(ZV_ELEMENT_IMAGE));
    EXPECT_TRUE(scene->insertZone(first, false, 0));
    // An index past the end appends the zone. Once first and last are in, index 2 falls between a
    // and b, since first has moved a to index 1.
    EXPECT_TRUE(scene->insertZone(last, false, 99));
    EXPECT_TRUE(scene->insertZone(middle, false, 2));
    EXPECT_EQ(guids(), (std::vector<std::wstring>{L"first", a->guid, L"middle", b->guid, L"last"}));
}

TEST_F(SceneEditingTest, MediaAvailabilityFollowsTheFile)
{
    testenv::TempDir dir;
    // One byte is enough, because the check asks whether the file exists and not whether it can be
    // played.
    ASSERT_TRUE(testenv::writeFile(dir.filePath("clip.mp4"), "x"));
    struct Case { bool fileMedia; QString path; bool available; };
    // The path counts just for file media that has one. An empty path and an element that is not
    // file media are both taken as available, even if the named file is missing.
    const Case cases[] = {
        {true, dir.filePath("clip.mp4"), true},
        {true, dir.filePath("gone.mp4"), false},
        {true, QString(), true},
        {false, dir.filePath("gone.mp4"), true},
    };
    for (const Case &c : cases) {
        auto element = std::make_shared<FakeElement>(ZV_ELEMENT_VIDEO, c.path.toStdWString());
        element->fileMedia = c.fileMedia;
        const auto zone = add(element);
        EXPECT_EQ(zone->mediaAvailable, c.available) << c.path.toStdString() << " " << c.fileMedia;
    }
}

TEST_F(SceneEditingTest, MainZoneFollowsAdditionsAndRemovals)
{
    const auto a = add(addLibraryElement(ZV_ELEMENT_IMAGE));
    const auto b = add(addLibraryElement(ZV_ELEMENT_IMAGE));
    // The first zone added becomes the main one and stays so when b arrives. Removing it passes
    // the role to the next zone, and an empty scene has an empty main guid until a zone is added.
    EXPECT_EQ(scene->getMainGuid(), a->guid);
    scene->removeZone(a, false);
    EXPECT_EQ(scene->getMainGuid(), b->guid);
    scene->removeZone(b, false);
    EXPECT_EQ(scene->getMainGuid(), L"");
    const auto c = add(addLibraryElement(ZV_ELEMENT_IMAGE));
    EXPECT_EQ(scene->getMainGuid(), c->guid);
}

TEST_F(SceneEditingTest, TheLastZoneOfAnElementClosesIt)
{
    const auto element = addLibraryElement(ZV_ELEMENT_VIDEO);
    const auto a = add(element);
    const auto b = add(element);
    scene->setSelectedZone(a);
    element->flush();
    element->clearCalls();
    HookLog hooks;
    // Zone b still shows the element, so it stays open. The selection must be cleared in the scene
    // and on the zone itself, or the scene would keep pointing at a zone it no longer has.
    scene->removeZone(a, true);
    element->flush();
    EXPECT_TRUE(element->calls().empty());
    EXPECT_EQ(hooks.entries(), (std::vector<std::string>{"scene 0", "zone 0"}));
    EXPECT_FALSE(scene->getSelectedZone());
    EXPECT_FALSE(a->selected);
    EXPECT_EQ(scene->undoList.back().kind, ZvUndoRecord::Removal);

    hooks.clear();
    scene->removeZone(b, false);
    element->flush();
    // With the last zone gone the element is closed, and its own notification comes before those
    // for the scene and the zone.
    EXPECT_EQ(element->calls(), std::vector<std::string>{"close 0"});
    EXPECT_EQ(hooks.entries(), (std::vector<std::string>{"element 7 0", "scene 0", "zone 0"}));
}

TEST_F(SceneEditingTest, ProgramScenesNeitherCloseNorRecordRemovals)
{
    // Type 2 is set before the zone is added, since the add helper passes on the scene's type.
    scene->setCanvasType(2);
    const auto element = addLibraryElement(ZV_ELEMENT_VIDEO);
    const auto zone = add(element);
    zone->setOwnPlaySettings(std::make_shared<ZvElementBase>());
    scene->undoList.clear();
    HookLog hooks;
    // An undo record is asked for, yet none is made in a scene of this type. It sends one
    // notification instead of two and leaves the element open.
    scene->removeZone(zone, true);
    element->flush();
    EXPECT_TRUE(scene->undoList.empty());
    EXPECT_EQ(hooks.entries(), std::vector<std::string>{"scene 2"});
    for (const auto &call : element->calls()) EXPECT_NE(call, "close 2");
}

TEST_F(SceneEditingTest, RemoveAllZonesRecordsOneStep)
{
    add(addLibraryElement(ZV_ELEMENT_IMAGE));
    add(addLibraryElement(ZV_ELEMENT_IMAGE));
    scene->removeAllZones();
    EXPECT_TRUE(scene->getDrawList().empty());
    // Both zones go into a single record with two states, so one undo brings both back.
    ASSERT_EQ(scene->undoList.size(), 1u);
    EXPECT_EQ(scene->undoList.back().states.size(), 2u);
    scene->undo();
    EXPECT_EQ(scene->getDrawList().size(), 2u);
}

TEST_F(SceneEditingTest, DuplicateOffsetsTheCopy)
{
    HookLog hooks;
    const auto source = add(addLibraryElement(ZV_ELEMENT_IMAGE));
    // An x of 5 shows that the copy is offset from its source: 5 + 20 and 0 + 20 give (25, 20).
    source->setX(5);
    hooks.clear();
    const auto copy = scene->duplicateZone(source, 2);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->guid, source->guid);
    EXPECT_EQ(copy->getElement(), source->getElement());
    EXPECT_EQ(copy->rect.corners[0], (ZvPoint{25, 20}));
    EXPECT_TRUE(scene->undoList.empty());
    EXPECT_EQ(scene->getSelectedZone(), copy);
    EXPECT_EQ(hooks.entries(), (std::vector<std::string>{"scene 0", "zone 0"}));
}

TEST_F(SceneEditingTest, ReplacingPutsANewZoneOnTop)
{
    const auto oldElement = addLibraryElement(ZV_ELEMENT_IMAGE);
    const auto newElement = addLibraryElement(ZV_ELEMENT_IMAGE);
    const auto a = add(oldElement);
    const auto b = add(addLibraryElement(ZV_ELEMENT_IMAGE));
    // The angle is set directly on the rectangle, so it makes no undo record and can be traced to
    // the new zone.
    a->rect.rotateTo(45);
    HookLog hooks;
    const auto replacing = scene->replaceZoneElement(a, newElement, true);
    ASSERT_TRUE(replacing);
    EXPECT_EQ(guids(), (std::vector<std::wstring>{b->guid, replacing->guid}));
    EXPECT_NE(replacing->guid, a->guid);
    EXPECT_EQ(replacing->getElement(), newElement);
    EXPECT_EQ(replacing->rect.angle, 45);
    EXPECT_EQ(scene->getSelectedZone(), replacing);
    ASSERT_EQ(scene->undoList.size(), 1u);
    EXPECT_EQ(scene->undoList.back().kind, ZvUndoRecord::Replacement);
    // Zone a was at index 0, but the new zone is placed after b, so the record keeps index 1 to
    // find the replacement again.
    EXPECT_EQ(scene->undoList.back().states[0].replaceIndex, 1);
    // The first three entries come from removing a, the last zone of the old element, and the
    // other two from adding and selecting the new zone.
    EXPECT_EQ(hooks.entries(), (std::vector<std::string>{"element 7 0", "scene 0", "zone 0", "scene 0", "zone 0"}));
}

TEST_F(SceneEditingTest, DrawingOrderMoves)
{
    const auto a = add(addLibraryElement(ZV_ELEMENT_IMAGE));
    const auto b = add(addLibraryElement(ZV_ELEMENT_IMAGE));
    const auto c = add(addLibraryElement(ZV_ELEMENT_IMAGE));
    scene->moveZoneForward(); // nothing selected
    EXPECT_TRUE(scene->undoList.empty());

    scene->setSelectedZone(c);
    // c is already on top and a already at the back, so neither move changes the order and neither
    // makes a record.
    scene->moveZoneForward();
    scene->setSelectedZone(a);
    scene->moveZoneBackward();
    EXPECT_TRUE(scene->undoList.empty()) << "the last forward and the first backward do nothing";

    HookLog hooks;
    scene->moveZoneForward();
    EXPECT_EQ(guids(), (std::vector<std::wstring>{b->guid, a->guid, c->guid}));
    scene->bringZoneToFront();
    EXPECT_EQ(guids(), (std::vector<std::wstring>{b->guid, c->guid, a->guid}));
    scene->sendZoneToBack();
    EXPECT_EQ(guids(), (std::vector<std::wstring>{a->guid, b->guid, c->guid}));
    // a is at the back already, yet this call makes a record too: one forward, one to the front
    // and two to the back give four. None of the moves sends a notification.
    scene->sendZoneToBack();
    EXPECT_EQ(scene->undoList.size(), 4u) << "to the back always proceeds";
    EXPECT_TRUE(hooks.entries().empty());
}

TEST_F(SceneEditingTest, LockAndResets)
{
    const auto element = addLibraryElement(ZV_ELEMENT_IMAGE, 640, 480);
    const auto zone = add(element);
    scene->undoList.clear();
    HookLog hooks;
    scene->setZoneLock(zone, 1);
    EXPECT_TRUE(zone->isLocked());
    EXPECT_EQ(hooks.entries(), std::vector<std::string>{"zone 0"});
    // The rotation bypasses the scene, so the three records counted below come from the lock and
    // the two resets alone.
    zone->rect.rotateTo(45);
    scene->resetZoneAngle(zone);
    EXPECT_EQ(zone->rect.angle, 0);
    scene->resetZoneSize(zone);
    EXPECT_EQ(zone->rect.width, 640u);
    EXPECT_EQ(zone->rect.height, 480u);
    ASSERT_EQ(scene->undoList.size(), 3u);
    EXPECT_EQ(scene->undoList[0].kind, ZvUndoRecord::Lock);
    EXPECT_EQ(scene->undoList[1].kind, ZvUndoRecord::Geometry);
    // A record keeps the state from before the change, hence 45 and not the angle of 0 that the
    // reset leaves.
    EXPECT_EQ(scene->undoList[1].states[0].rect.angle, 45);
    EXPECT_EQ(scene->undoList[2].kind, ZvUndoRecord::Geometry);
}

TEST_F(SceneEditingTest, SelectionByGuid)
{
    const auto a = add(addLibraryElement(ZV_ELEMENT_IMAGE));
    const auto b = add(addLibraryElement(ZV_ELEMENT_IMAGE));
    HookLog hooks;
    EXPECT_EQ(scene->selectZoneByGuid(b->guid), b);
    EXPECT_TRUE(b->selected);
    EXPECT_EQ(scene->selectZoneByGuid(a->guid), a);
    EXPECT_FALSE(b->selected);
    // An unknown guid is not ignored: it returns null, clears the current selection and notifies
    // like a successful call.
    EXPECT_FALSE(scene->selectZoneByGuid(L"nothing"));
    EXPECT_FALSE(a->selected);
    EXPECT_FALSE(scene->getSelectedZone());
    EXPECT_EQ(hooks.entries(), (std::vector<std::string>{"zone 0", "zone 0", "zone 0"}));
}
