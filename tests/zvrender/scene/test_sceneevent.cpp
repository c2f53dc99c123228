/*
 * Tests what applying a scene event does to the elements and zones of a scene: starting play,
 * taking a program onto a canvas, storing a canvas into a program. A test fills scenes from
 * library elements, flushes and clears the calls left by the filling, applies the event, flushes
 * again and compares the call strings recorded by the fakes. Hook lines and the fake project's log
 * show the order of notifications. The library is state shared between tests, so the fixture
 * resets it on both sides of a test.
 */
#include "support/scene/fakeelement.h"
#include "scenetestsupport.h"

#include "zvrender/foundation/zvelementtype.h"
#include "zvrender/scene/zvcanvas.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvsceneevent.h"

#include <gtest/gtest.h>

namespace {

class SceneEventTest : public ::testing::Test
{
protected:
    void SetUp() override { resetLibrary(); }
    void TearDown() override { resetLibrary(); }

    // The zone takes the scene's canvas type at the time of the call, so a test that needs a
    // certain type sets it on the scene before adding.
    static ZvZonePtr add(const std::shared_ptr<ZvScence> &scene, const FakePtr &element, const wchar_t *guid = L"")
    {
        return scene->addZone(element, ZvAreaRect(0, 0, 100, 100, 1), 1, scene->getCanvasType(), false, false, guid);
    }

    // Flushing comes before clearing: a call still pending would otherwise be recorded later and
    // show up among the calls a test expects.
    static void settle(const std::vector<FakePtr> &elements)
    {
        for (const auto &e : elements) {
            e->flush();
            e->clearCalls();
        }
    }

    // Guids come in draw order, so comparing the result checks the order of the zones as well as
    // their identity.
    static std::vector<std::wstring> guids(const std::shared_ptr<ZvScence> &scene)
    {
        std::vector<std::wstring> out;
        for (const auto &zone : scene->getDrawList()) out.push_back(zone->guid);
        return out;
    }
};

} // namespace

TEST_F(SceneEventTest, EveryElementActsOnceThroughItsFirstZone)
{
    auto scene = std::make_shared<ZvScence>();
    scene->setCanvasType(1);
    const auto e = addLibraryElement(ZV_ELEMENT_VIDEO);
    const auto f = addLibraryElement(ZV_ELEMENT_IMAGE);
    add(scene, e);
    add(scene, f);
    // A second zone for the same element, with f's zone between, so the event has to recognise a
    // repeat that is not adjacent.
    add(scene, e);
    settle({e, f});
    auto play = std::make_shared<ZvSceneEvent>(EVENT_PLAY);
    play->scene = scene;
    play->canvasIndex = 1;
    play->apply();
    e->flush();
    f->flush();
    // Three zones but one call for each element; the 1 in the text is the canvas index given to
    // the event.
    EXPECT_EQ(e->calls(), std::vector<std::string>{"play 1"});
    EXPECT_EQ(f->calls(), std::vector<std::string>{"play 1"});
}

TEST_F(SceneEventTest, PrepareThenOneVolumePerSoundingElement)
{
    auto scene = std::make_shared<ZvScence>();
    scene->setCanvasType(0);
    const auto e = addLibraryElement(ZV_ELEMENT_VIDEO);
    // Only e carries sound, which is why f gets no volume call below.
    e->audio = true;
    const auto f = addLibraryElement(ZV_ELEMENT_IMAGE);
    add(scene, e);
    add(scene, e);
    add(scene, f);
    settle({e, f});
    scene->prepare();
    e->flush();
    f->flush();
    // Both of e's zones lead to one prepare and one volume, and the volume must follow the
    // prepare.
    EXPECT_EQ(e->calls(), (std::vector<std::string>{"prepare 0", "volume 0 -1 100"}));
    EXPECT_EQ(f->calls(), std::vector<std::string>{"prepare 0"});
    EXPECT_FALSE(scene->isPlaying());
}

TEST_F(SceneEventTest, TakingAProgramOntoTheCanvas)
{
    auto project = openFakeProject();
    project->real->zoom = 3;
    auto a = project->real->getScene();
    a->setCanvasType(0);
    // The three elements cover the three cases of a take: e is on the canvas and in the program, f
    // only on the canvas, g only in the program.
    const auto e = addLibraryElement(ZV_ELEMENT_VIDEO);
    const auto f = addLibraryElement(ZV_ELEMENT_VIDEO);
    const auto g = addLibraryElement(ZV_ELEMENT_IMAGE);
    add(a, e, L"a-e");
    add(a, f, L"a-f");
    // A selection is made here so that the check for an empty one after the take can fail.
    a->setSelectedZone(a->getDrawList()[0]);

    auto b = std::make_shared<ZvScence>();
    b->setGuid(L"program-b");
    add(b, e, L"b-e");
    add(b, g, L"b-g");
    auto recordE = std::make_shared<ZvElementBase>();
    // This flag on the program's record is what the seeks to 0 in e's expected calls go with;
    // playTimes 9 is just a value to recognise after copying.
    recordE->switchingFromTheBegining = true;
    recordE->playTimes = 9;
    b->getDrawList()[0]->setOwnPlaySettings(recordE);
    b->getDrawList()[1]->setOwnPlaySettings(std::make_shared<ZvElementBase>());
    settle({e, f, g});

    HookLog hooks;
    auto take = std::make_shared<ZvSceneEvent>(EVENT_TAKE_PROGRAM);
    take->scene = a;
    take->program = b;
    take->canvasIndex = 0;
    take->apply();
    e->flush();
    f->flush();
    g->flush();
    // An element on both sides is paused, played and sought to the start, but neither stopped nor
    // prepared again.
    EXPECT_EQ(e->calls(), (std::vector<std::string>{"pause 0", "play 0", "seek 0 0", "seekChild 0 0 0"}));
    // The element that leaves is also stopped, with rewind and release.
    EXPECT_EQ(f->calls(), (std::vector<std::string>{"pause 0", "stop 0 rewind release"}));
    EXPECT_EQ(g->calls(), (std::vector<std::string>{"prepare 0", "play 0"}));
    EXPECT_EQ(e->playSettings(0)->playTimes, 9) << "the program's record copied in";

    EXPECT_EQ(guids(a), (std::vector<std::wstring>{L"b-e", L"b-g"}));
    EXPECT_NE(a->getDrawList()[0], b->getDrawList()[0]) << "copies of the program's zones";
    EXPECT_EQ(a->getDrawList()[0]->canvasType, 0);
    EXPECT_EQ(a->getDrawList()[0]->rect.scale, 3) << "handles for the canvas zoom";
    EXPECT_EQ(a->getSourceGuid(), L"program-b");
    EXPECT_FALSE(a->getSelectedZone());
    EXPECT_TRUE(b->isUsed());
    const auto lines = hooks.entries();
    // Only the first and the last two hook lines are fixed; lines between them are left open. The
    // size check also guards the index size() - 2.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front(), "zone 0");
    EXPECT_EQ(lines[lines.size() - 2], "scene 0");
    EXPECT_EQ(lines.back(), "scene 2");
}

TEST_F(SceneEventTest, TakingOntoThePreCompilationCanvasUsesItsZoom)
{
    auto project = openFakeProject();
    project->real->zoom = 3;
    // The two zooms differ, so a take that read the real canvas's zoom would give 3 instead of 6.
    project->pre->zoom = 6;
    auto a = project->pre->getScene();
    auto b = std::make_shared<ZvScence>();
    const auto g = addLibraryElement(ZV_ELEMENT_IMAGE);
    add(b, g)->setOwnPlaySettings(std::make_shared<ZvElementBase>());
    auto take = std::make_shared<ZvSceneEvent>(EVENT_TAKE_PROGRAM);
    take->scene = a;
    take->program = b;
    take->canvasIndex = 1;
    take->apply();
    ASSERT_EQ(a->getDrawList().size(), 1u);
    EXPECT_EQ(a->getDrawList()[0]->rect.scale, 6);
    EXPECT_EQ(a->getDrawList()[0]->canvasType, 1);
}

TEST_F(SceneEventTest, WithoutAProjectOnlyTheMarkAndTheSignal)
{
    auto a = std::make_shared<ZvScence>();
    a->setCanvasType(0);
    const auto e = addLibraryElement(ZV_ELEMENT_VIDEO);
    add(a, e);
    auto b = std::make_shared<ZvScence>();
    add(b, addLibraryElement(ZV_ELEMENT_IMAGE));
    settle({e});
    HookLog hooks;
    auto take = std::make_shared<ZvSceneEvent>(EVENT_TAKE_PROGRAM);
    take->scene = a;
    take->program = b;
    take->apply();
    e->flush();
    EXPECT_TRUE(b->isUsed());
    // No scene line follows the zone line here, unlike the take with a project open, which ends in
    // "scene 0" and "scene 2".
    EXPECT_EQ(hooks.entries(), std::vector<std::string>{"zone 0"});
    EXPECT_TRUE(e->calls().empty());
    EXPECT_EQ(a->getDrawList()[0]->getElement(), e) << "the canvas keeps its content";
}

TEST_F(SceneEventTest, StoringTheCanvasIntoAProgram)
{
    auto project = openFakeProject();
    auto canvasScene = project->real->getScene();
    const auto e = addLibraryElement(ZV_ELEMENT_VIDEO);
    add(canvasScene, e, L"c1");
    add(canvasScene, addLibraryElement(ZV_ELEMENT_IMAGE), L"c2");
    // Set on the element's record for canvas 0, not on a zone; the stored program must show it
    // through a record of its own.
    e->playSettings(0)->modeEnd = 0;

    auto program = std::make_shared<ZvScence>();
    program->setName(L"Keep");
    program->setGuid(L"program-guid");
    // Applying this kind copies scene into program, the opposite direction to a take, and the
    // program keeps its own name and guid.
    auto store = std::make_shared<ZvSceneEvent>(EVENT_BEGIN_PLAY);
    store->scene = canvasScene;
    store->program = program;
    store->apply();

    EXPECT_EQ(program->getName(), L"Keep");
    EXPECT_EQ(program->getGuid(), L"program-guid");
    EXPECT_EQ(guids(program), (std::vector<std::wstring>{L"c1", L"c2"}));
    EXPECT_EQ(program->getCanvasType(), 2);
    EXPECT_EQ(program->getDrawList()[0]->canvasType, 2);
    ASSERT_TRUE(program->getDrawList()[0]->getOwnPlaySettings());
    EXPECT_EQ(program->getDrawList()[0]->getModeEnd(), 0);
    // The program has type 2 afterwards, yet the thumbnail is logged with type 0, and it comes
    // before the program is made current.
    EXPECT_EQ(project->log, (std::vector<std::string>{"thumbnail Keep type 0", "current Keep"}))
        << "the thumbnail is drawn with the canvas's settings";
}

TEST_F(SceneEventTest, KindsWithoutASceneActionDoNothing)
{
    auto scene = std::make_shared<ZvScence>();
    scene->setCanvasType(0);
    const auto e = addLibraryElement(ZV_ELEMENT_VIDEO);
    add(scene, e);
    settle({e});
    HookLog hooks;
    for (int kind : {4, 6, 7, 9, 15, 17, 22}) {
        auto event = std::make_shared<ZvSceneEvent>(kind);
        event->scene = scene;
        event->apply();
    }
    // Flushed before the check, since a call still waiting in the queue would not be seen in an
    // empty list.
    e->flush();
    EXPECT_TRUE(e->calls().empty());
    EXPECT_TRUE(hooks.entries().empty());
}
