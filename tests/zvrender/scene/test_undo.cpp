/*
 * Checks how a scene records edits as steps, takes them back and applies them again. A test puts
 * zones in through add, makes an edit and then compares the draw list, the step lists or the zone
 * itself after undo and redo. A move is recorded in two calls, a begin that keeps the geometry and
 * a commit that makes the step, while lock, order, removal and replacement calls record theirs at
 * once. Logs that are compared start or are cleared after the setup, so they show what undo did.
 */
#include "support/scene/fakeelement.h"
#include "scenetestsupport.h"

#include "zvrender/foundation/zvelementtype.h"
#include "zvrender/scene/zvscence.h"

#include <gtest/gtest.h>

namespace {

class UndoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetLibrary();
        scene = std::make_shared<ZvScence>();
        scene->setCanvasType(0);
    }
    void TearDown() override { resetLibrary(); }

    // recordUndo is off by default, so filling the scene leaves the undo list empty and a test can
    // count the steps of its own edit.
    ZvZonePtr add(const FakePtr &element, const wchar_t *guid, bool recordUndo = false)
    {
        return scene->addZone(element, ZvAreaRect(0, 0, 100, 100, 1), 1, 0, recordUndo, false, guid);
    }

    std::vector<std::wstring> guids() const
    {
        std::vector<std::wstring> out;
        for (const auto &zone : scene->getDrawList()) out.push_back(zone->guid);
        return out;
    }

    std::shared_ptr<ZvScence> scene;
};

} // namespace

TEST_F(UndoTest, HistoryKeepsTheNewestHundredSteps)
{
    const auto zone = add(addLibraryElement(ZV_ELEMENT_IMAGE), L"z");
    // The position is set before beginMoveZone, so step i keeps x = i. With 101 steps and room for
    // 100, the one with x = 0 drops off the front.
    for (int i = 0; i < 101; ++i) {
        zone->setX(i);
        scene->beginMoveZone(zone);
        scene->commitMoveUndo();
    }
    ASSERT_EQ(scene->undoList.size(), 100u);
    EXPECT_EQ(scene->undoList.front().states[0].rect.x, 1) << "the first step is gone";
    EXPECT_EQ(scene->undoList.back().states[0].rect.x, 100);

    // One undo more than there are steps: the last call finds an empty list and must leave the
    // zone at x = 1.
    for (int i = 0; i < 101; ++i) scene->undo();
    EXPECT_TRUE(scene->undoList.empty());
    EXPECT_EQ(scene->redoList.size(), 100u);
    EXPECT_EQ(zone->rect.x, 1) << "back to the oldest step kept";
}

TEST_F(UndoTest, NewStepAfterUndoEmptiesRedo)
{
    const auto zone = add(addLibraryElement(ZV_ELEMENT_IMAGE), L"z");
    scene->setZoneLock(zone, 1);
    scene->undo();
    EXPECT_FALSE(zone->isLocked());
    EXPECT_EQ(scene->redoList.size(), 1u);
    // The zone is unlocked already, yet the call still counts as a new edit and throws away the
    // undone lock step.
    scene->setZoneLock(zone, 0);
    EXPECT_TRUE(scene->redoList.empty());
    scene->redo();
    EXPECT_FALSE(zone->isLocked()) << "redo does nothing";
}

TEST_F(UndoTest, DragIsOneGeometryStep)
{
    const auto zone = add(addLibraryElement(ZV_ELEMENT_IMAGE), L"z");
    scene->beginMoveZone(zone);
    {
        // The rect is changed under its lock, and the block ends that lock before commitMoveUndo.
        // Five moves of 10 and one of -7 add up to the (50, -7) expected after redo.
        auto lock = zone->lockRect();
        for (int i = 0; i < 5; ++i) zone->rect.resizeAlongX(10, ZvAreaRect::kBodyHandle);
        zone->rect.resizeAlongY(-7, ZvAreaRect::kBodyHandle);
        zone->rect.updatePoints(-1);
    }
    scene->commitMoveUndo();
    ASSERT_EQ(scene->undoList.size(), 1u);
    HookLog hooks;
    scene->undo();
    EXPECT_EQ(zone->rect.corners[0], (ZvPoint{0, 0}));
    EXPECT_EQ(hooks.entries(), std::vector<std::string>{"zone 0"});
    scene->redo();
    EXPECT_EQ(zone->rect.corners[0], (ZvPoint{50, -7}));

    // Two commits after one begin record two identical steps.
    scene->undoList.clear();
    scene->beginMoveZone(zone);
    scene->commitMoveUndo();
    scene->commitMoveUndo();
    ASSERT_EQ(scene->undoList.size(), 2u);
    EXPECT_EQ(scene->undoList[0].states[0].rect.corners, scene->undoList[1].states[0].rect.corners);
}

TEST_F(UndoTest, DraggingALockedZoneRecordsNothing)
{
    const auto free = add(addLibraryElement(ZV_ELEMENT_IMAGE), L"a");
    const auto locked = add(addLibraryElement(ZV_ELEMENT_IMAGE), L"b");
    locked->setLock(true);
    // One locked zone cancels the step for the whole group, so nothing is kept for the free zone
    // either and the commit has no snapshot to record.
    scene->beginMoveZones({free, locked});
    scene->commitMoveUndo();
    EXPECT_TRUE(scene->undoList.empty());
    EXPECT_TRUE(scene->moveSnapshot.empty());
}

TEST_F(UndoTest, RemovedZonesComeBackInPlaceAndPlayAgain)
{
    std::vector<FakePtr> elements;
    const wchar_t *names[] = {L"z0", L"z1", L"z2", L"z3", L"z4"};
    std::vector<ZvZonePtr> zones;
    for (const wchar_t *name : names) {
        elements.push_back(addLibraryElement(ZV_ELEMENT_VIDEO));
        zones.push_back(add(elements.back(), name));
    }
    scene->play();
    // The removed zones stood at 1 and 3 of five. Those positions fit when going back in rising
    // order: z1 at 1 gives z0 z1 z2 z4, and then 3 is the right place for z3.
    scene->removeZones({zones[1], zones[3]}, true);
    EXPECT_EQ(guids(), (std::vector<std::wstring>{L"z0", L"z2", L"z4"}));
    // Drains and clears what playing and removal posted, so the calls compared below come from
    // undo.
    elements[1]->flush();
    elements[1]->clearCalls();
    HookLog hooks;
    scene->undo();
    EXPECT_EQ(guids(), (std::vector<std::wstring>{L"z0", L"z1", L"z2", L"z3", L"z4"}));
    EXPECT_EQ(scene->getDrawList()[1], zones[1]) << "the same zone object";
    elements[1]->flush();
    EXPECT_EQ(elements[1]->calls(), (std::vector<std::string>{"prepare 0", "play 0"}));
    EXPECT_EQ(hooks.entries(), (std::vector<std::string>{"scene 0", "zone 0", "zone 0"}));

    scene->redo();
    EXPECT_EQ(guids(), (std::vector<std::wstring>{L"z0", L"z2", L"z4"}));
}

TEST_F(UndoTest, UndoingTheMainZonesRemovalMakesItMainAgain)
{
    const auto mainElement = addLibraryElement(ZV_ELEMENT_VIDEO);
    const auto other = addLibraryElement(ZV_ELEMENT_VIDEO);
    const auto main = add(mainElement, L"main");
    const auto second = add(other, L"second");
    ASSERT_EQ(scene->getMainGuid(), L"main");
    scene->removeZone(main, true);
    EXPECT_EQ(scene->getMainGuid(), L"second");
    // Gives the second zone a rule of its own while it is main, so the undo has something to set
    // back to 4.
    second->setModeEnd(3);
    scene->undo();
    EXPECT_EQ(scene->getMainGuid(), L"main");
    EXPECT_EQ(second->getModeEnd(), 4) << "another element's switching rule gives way";
    EXPECT_EQ(guids(), (std::vector<std::wstring>{L"main", L"second"}));
}

TEST_F(UndoTest, ReplaceUndoRedo)
{
    const auto a = add(addLibraryElement(ZV_ELEMENT_IMAGE), L"a");
    const auto b = add(addLibraryElement(ZV_ELEMENT_IMAGE), L"b");
    const auto c = add(addLibraryElement(ZV_ELEMENT_IMAGE), L"c");
    const auto replacement = addLibraryElement(ZV_ELEMENT_IMAGE);
    const auto replacing = scene->replaceZoneElement(b, replacement, true);
    ASSERT_TRUE(replacing);
    // The replacement goes on top instead of into b's place, so undo has to take it off the end
    // and put b back at index 1.
    EXPECT_EQ(guids(), (std::vector<std::wstring>{L"a", L"c", replacing->guid}));

    scene->undo();
    EXPECT_EQ(guids(), (std::vector<std::wstring>{L"a", L"b", L"c"}));
    EXPECT_EQ(scene->getDrawList()[1], b);
    ASSERT_EQ(scene->redoList.size(), 1u);

    scene->redo();
    EXPECT_EQ(guids(), (std::vector<std::wstring>{L"a", L"c", replacing->guid}));
    EXPECT_EQ(scene->getDrawList()[2], replacing);

    scene->undo();
    scene->redo();
    scene->undo();
    EXPECT_EQ(guids(), (std::vector<std::wstring>{L"a", L"b", L"c"}));
}

TEST_F(UndoTest, ReplacementStepOutOfRangeIsDropped)
{
    const auto a = add(addLibraryElement(ZV_ELEMENT_IMAGE), L"a");
    scene->replaceZoneElement(a, addLibraryElement(ZV_ELEMENT_IMAGE), true);
    ASSERT_EQ(scene->undoList.size(), 1u);
    // Points the step at a position that does not exist, as the draw list holds one zone. Undo
    // then puts the old zone back but removes nothing, which leaves both.
    scene->undoList.back().states[0].replaceIndex = 7;
    scene->undo();
    EXPECT_TRUE(scene->redoList.empty()) << "nothing to turn around";
    const auto zones = guids();
    ASSERT_EQ(zones.size(), 2u) << "applying skips the missing position and puts the old zone back";
    EXPECT_EQ(zones[0], L"a");
}

TEST_F(UndoTest, AdditionUndoAndRedoPutTheZoneWhereItWasAdded)
{
    add(addLibraryElement(ZV_ELEMENT_IMAGE), L"a");
    add(addLibraryElement(ZV_ELEMENT_IMAGE), L"b");
    const auto added = add(addLibraryElement(ZV_ELEMENT_IMAGE), L"c", true);
    ASSERT_TRUE(added);
    scene->undo();
    EXPECT_EQ(guids(), (std::vector<std::wstring>{L"a", L"b"}));
    scene->redo();
    EXPECT_EQ(guids(), (std::vector<std::wstring>{L"a", L"b", L"c"})) << "on top, where it was added";
}

TEST_F(UndoTest, DrawingOrderAndLockSteps)
{
    const auto a = add(addLibraryElement(ZV_ELEMENT_IMAGE), L"a");
    add(addLibraryElement(ZV_ELEMENT_IMAGE), L"b");
    add(addLibraryElement(ZV_ELEMENT_IMAGE), L"c");
    // bringZoneToFront acts on the selected zone, so the selection has to come first.
    scene->setSelectedZone(a);
    scene->bringZoneToFront();
    EXPECT_EQ(guids(), (std::vector<std::wstring>{L"b", L"c", L"a"}));
    scene->undo();
    EXPECT_EQ(guids(), (std::vector<std::wstring>{L"a", L"b", L"c"}));
    scene->redo();
    EXPECT_EQ(guids(), (std::vector<std::wstring>{L"b", L"c", L"a"}));

    HookLog hooks;
    scene->setZoneLock(a, 1);
    hooks.clear();
    scene->undo();
    EXPECT_FALSE(a->isLocked());
    EXPECT_EQ(hooks.entries(), std::vector<std::string>{"zone 0"});
    scene->redo();
    EXPECT_TRUE(a->isLocked());
}
