/*
 * Steps a scene frame by frame and checks what happens when a play ends, and also program
 * switching, the main zone, sound and the play commands. A fake element supplies the play state
 * and the finished flag and logs the calls it receives, while HookLog logs the notifications sent
 * out by the scene. Element calls are posted and arrive later, so a test flushes the element
 * before it reads or clears that log. Play state and settings are kept per canvas type, and the
 * index used must match the type of the scene. The rules that switch programs also need an open
 * project with program groups.
 */
#include "support/scene/fakeelement.h"
#include "scenetestsupport.h"

#include "zvrender/foundation/settingsstore.h"
#include "zvrender/foundation/zvelementtype.h"
#include "zvrender/scene/zvcanvas.h"
#include "zvrender/scene/zvscence.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The element library outlives a single test, so it is reset on both sides to keep elements and
// their logs from reaching the next one.
class PlaybackTest : public ::testing::Test
{
protected:
    void SetUp() override { resetLibrary(); }
    void TearDown() override { resetLibrary(); }

    // Zones are added with the scene's own canvas type, without an undo record and without
    // selecting them, so a test sees just the effects it causes itself.
    static ZvZonePtr add(const std::shared_ptr<ZvScence> &scene, const FakePtr &element)
    {
        return scene->addZone(element, ZvAreaRect(0, 0, 100, 100, 1), 1, scene->getCanvasType(), false, false, L"");
    }

    // A playing element on canvas 0 that has not ended yet.
    static FakePtr playingElement(int type = ZV_ELEMENT_VIDEO)
    {
        auto element = addLibraryElement(type);
        element->setPlayState(12, 0);
        return element;
    }

    static std::shared_ptr<ZvScence> program(const wchar_t *guid)
    {
        auto p = std::make_shared<ZvScence>();
        p->setGuid(guid);
        return p;
    }

    static size_t count(const std::vector<std::string> &calls, const std::string &call)
    {
        return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
    }
};

} // namespace

TEST_F(PlaybackTest, RulesActOnceWhenThePlayEnds)
{
    struct Case {
        int rule;
        std::vector<std::string> calls; // element calls after the end
        std::vector<std::string> hooks;
    };
    // Rule 0 stops and rewinds, rule 1 stops on the last frame, and rule 4 does nothing. Rule 2
    // asks for the next program and rule 3 for the specified one, both through the same event, so
    // the program passed along tells them apart. Rule 5 raises an event for the zone.
    const Case cases[] = {
        {0, {"stop 0 rewind"}, {}},
        {1, {"stop 0"}, {}},
        {2, {}, {"sceneEvent 16 0"}},
        {3, {}, {"sceneEvent 16 0"}},
        {4, {}, {}},
        {5, {}, {"zoneEvent 9"}},
    };
    for (const Case &c : cases) {
        resetLibrary();
        auto project = openFakeProject();
        auto p1 = program(L"p1");
        auto p2 = program(L"p2");
        project->groups = {{p1, p2}};
        auto scene = project->real->getScene();
        // With p1 as the source, the next program of the group is p2. The specified program is p1,
        // so rules 2 and 3 cannot give the same result by chance.
        scene->setSourceGuid(L"p1");
        scene->setSpecifyGuid(L"p1");
        const auto element = playingElement();
        const auto zone = add(scene, element);
        zone->setModeEnd(c.rule);
        // Adding the zone posts calls of its own. They are flushed out and cleared here so that
        // the log holds just what playback causes.
        element->flush();
        element->clearCalls();
        HookLog hooks;

        scene->stepPlayback(); // still playing
        element->flush();
        EXPECT_TRUE(element->calls().empty()) << c.rule;
        EXPECT_TRUE(hooks.entries().empty()) << c.rule;

        element->finished[0] = true;
        // The end is handled in the first of these frames and marked, so the other two add nothing
        // although finished stays true.
        for (int frame = 0; frame < 3; ++frame) scene->stepPlayback();
        element->flush();
        EXPECT_EQ(element->calls(), c.calls) << "rule " << c.rule;
        EXPECT_EQ(hooks.entries(), c.hooks) << "rule " << c.rule;
        if (c.rule == 2) {
            ASSERT_EQ(hooks.programs.size(), 1u);
            EXPECT_EQ(hooks.programs[0], p2);
        }
        if (c.rule == 3) {
            ASSERT_EQ(hooks.programs.size(), 1u);
            EXPECT_EQ(hooks.programs[0], p1);
        }
        if (c.rule == 5) {
            ASSERT_EQ(hooks.zones.size(), 1u);
            EXPECT_EQ(hooks.zones[0], zone);
        }

        // Played again, it ends again and the rule acts again.
        zone->postPlayEvent();
        // Posting a play arms the rule again. As finished is still true, the next step already
        // counts as the second end, so the calls of the play itself must be out of the log before
        // it.
        element->flush();
        element->clearCalls();
        hooks.clear();
        scene->stepPlayback();
        element->flush();
        EXPECT_EQ(element->calls(), c.calls) << "second play, rule " << c.rule;
        EXPECT_EQ(hooks.entries(), c.hooks) << "second play, rule " << c.rule;
    }
}

TEST_F(PlaybackTest, OnlyTheFirstZoneOfAnElementActs)
{
    auto scene = std::make_shared<ZvScence>();
    scene->setCanvasType(0);
    const auto element = playingElement();
    add(scene, element)->setModeEnd(0);
    // The second zone shows the same element and is left at its default rule. The stop must come
    // once, from the rule of the first zone.
    add(scene, element);
    const auto other = playingElement(ZV_ELEMENT_AUDIO);
    add(scene, other);
    element->flush();
    element->clearCalls();
    element->finished[0] = true;
    scene->stepPlayback();
    scene->stepPlayback();
    element->flush();
    EXPECT_EQ(count(element->calls(), "stop 0 rewind"), 1u);
    // Two frames with two zones of the element would give 4 if beginPlay ran per zone.
    EXPECT_EQ(element->beginPlays, 2) << "one beginPlay per distinct element per frame";
    EXPECT_EQ(other->beginPlays, 2);
}

TEST_F(PlaybackTest, StoppedElementsTriggerNothing)
{
    auto scene = std::make_shared<ZvScence>();
    scene->setCanvasType(0);
    const auto element = addLibraryElement(ZV_ELEMENT_VIDEO); // play state 10
    add(scene, element)->setModeEnd(0);
    element->flush();
    element->clearCalls();
    // The finished flag alone is not enough: in play state 10 the end is neither acted on nor
    // marked as handled, so a later play can still trigger its rule.
    element->finished[0] = true;
    scene->stepPlayback();
    element->flush();
    EXPECT_TRUE(element->calls().empty());
    EXPECT_FALSE(element->playSettings(0)->endHandled);
}

TEST_F(PlaybackTest, StartedMarksAreClearedEveryFrame)
{
    auto scene = std::make_shared<ZvScence>();
    scene->setCanvasType(1);
    const auto element = playingElement();
    add(scene, element);
    // The mark sits in the settings for canvas type 1, the type of this scene. One step clears it
    // and still calls beginPlay.
    element->playSettings(1)->started = true;
    scene->stepPlayback();
    EXPECT_FALSE(element->playSettings(1)->started);
    EXPECT_EQ(element->beginPlays, 1);
}

TEST_F(PlaybackTest, NextProgramCases)
{
    struct Case {
        const wchar_t *source;
        // A plain function pointer keeps the case table simple. It works because the lambda below
        // captures nothing, and it lets the groups be built from the programs created for each
        // case.
        SceneProject::ProgramGroups (*groups)(const std::vector<std::shared_ptr<ZvScence>> &);
        int expected; // index into the programs, -1 for a stop
        const char *what;
    };
    auto threeThenOne = [](const std::vector<std::shared_ptr<ZvScence>> &p) {
        return SceneProject::ProgramGroups{{p[0], p[1], p[2]}, {p[3]}};
    };
    const Case cases[] = {
        {L"p2", threeThenOne, 0, "the last of a group wraps to its first"},
        {L"p0", threeThenOne, 1, "the next in the group"},
        {L"p3", threeThenOne, 3, "a group of one takes its program again"},
        {L"none", threeThenOne, -1, "no group holds the program: stop"},
    };
    for (const Case &c : cases) {
        resetLibrary();
        auto project = openFakeProject();
        std::vector<std::shared_ptr<ZvScence>> programs = {program(L"p0"), program(L"p1"), program(L"p2"),
                                                           program(L"p3")};
        project->groups = c.groups(programs);
        auto scene = project->real->getScene();
        // The source guid tells rule 2 which program is showing now. The search looks for it in
        // the groups and takes the one after it.
        scene->setSourceGuid(c.source);
        const auto element = playingElement();
        add(scene, element)->setModeEnd(2);
        element->flush();
        element->clearCalls();
        HookLog hooks;
        element->finished[0] = true;
        scene->stepPlayback();
        element->flush();
        // With no next program, rule 2 falls back to what rule 0 does: stop and rewind, with no
        // program event.
        if (c.expected < 0) {
            EXPECT_TRUE(hooks.programs.empty()) << c.what;
            EXPECT_EQ(element->calls(), std::vector<std::string>{"stop 0 rewind"}) << c.what;
        } else {
            ASSERT_EQ(hooks.programs.size(), 1u) << c.what;
            EXPECT_EQ(hooks.programs[0], programs[c.expected]) << c.what;
        }
    }
}

TEST_F(PlaybackTest, SpecifiedProgramCases)
{
    auto project = openFakeProject();
    auto early = program(L"target");
    auto late = program(L"target");
    // Two programs share the guid on purpose, one in each group, to show that the search goes on
    // after its first match.
    project->groups = {{program(L"a"), early}, {late, program(L"b")}};
    auto scene = project->real->getScene();
    scene->setSpecifyGuid(L"target");
    const auto element = playingElement();
    const auto zone = add(scene, element);
    zone->setModeEnd(3);
    HookLog hooks;
    element->finished[0] = true;
    scene->stepPlayback();
    ASSERT_EQ(hooks.programs.size(), 1u);
    EXPECT_EQ(hooks.programs[0], late) << "a match in a later group replaces an earlier one";

    // No match: the last frame stays.
    scene->setSpecifyGuid(L"nothing");
    // The rule has already acted on the first end, so it needs a new play before it can act with
    // the changed guid.
    zone->postPlayEvent();
    element->flush();
    element->clearCalls();
    scene->stepPlayback();
    element->flush();
    EXPECT_EQ(element->calls(), std::vector<std::string>{"stop 0"});
}

TEST_F(PlaybackTest, WithoutAProjectSwitchingRulesStop)
{
    // This scene stands alone with no project open, so there are no groups to search. Rule 2 then
    // stops with a rewind, while rule 3 stops and keeps the last frame.
    auto scene = std::make_shared<ZvScence>();
    scene->setCanvasType(0);
    const auto a = playingElement();
    add(scene, a)->setModeEnd(2);
    const auto b = playingElement();
    add(scene, b)->setModeEnd(3);
    a->flush();
    b->flush();
    a->clearCalls();
    b->clearCalls();
    HookLog hooks;
    a->finished[0] = true;
    b->finished[0] = true;
    scene->stepPlayback();
    a->flush();
    b->flush();
    EXPECT_EQ(a->calls(), std::vector<std::string>{"stop 0 rewind"});
    EXPECT_EQ(b->calls(), std::vector<std::string>{"stop 0"});
    EXPECT_TRUE(hooks.entries().empty());
}

TEST_F(PlaybackTest, SwitchingRuleMovesTheMainZone)
{
    auto project = openFakeProject();
    auto scene = project->real->getScene();
    const auto e = playingElement();
    const auto f = playingElement();
    const auto first = add(scene, f);
    const auto zone = add(scene, e);
    const auto twin = add(scene, e);
    ASSERT_EQ(scene->getMainGuid(), first->guid);
    // The rule is set on the zone itself and not through the scene, so the main zone gets a
    // switching rule without the scene's own adjustments.
    first->setModeEnd(3);

    // The current main zone carries rule 3 for another element: refused.
    EXPECT_FALSE(scene->setMainZone(zone->guid, false));
    EXPECT_TRUE(scene->setMainZone(first->guid, false)) << "already main";

    HookLog hooks;
    // Setting the rule through the scene keeps the switching rule with one element. The old main
    // zone drops from 3 to 4, the given zone becomes main, and its twin reads rule 2 as well
    // because it shows the same element.
    scene->setZoneModeEnd(zone, 2);
    EXPECT_EQ(first->getModeEnd(), 4);
    EXPECT_EQ(zone->getModeEnd(), 2);
    EXPECT_EQ(twin->getModeEnd(), 2) << "the same element keeps its rule";
    EXPECT_EQ(scene->getMainGuid(), zone->guid);
    EXPECT_EQ(hooks.entries(), std::vector<std::string>{"scene 0"}) << "a canvas scene of the project notifies";

    // Rule 2 on the main zone does not block the twin, since both show one element. The unknown
    // guid after it is refused and leaves the twin as main.
    EXPECT_TRUE(scene->setMainZone(twin->guid, false)) << "the same element may take over";
    EXPECT_FALSE(scene->setMainZone(L"no such zone", false));
    EXPECT_EQ(scene->getMainGuid(), twin->guid);
}

TEST_F(PlaybackTest, ProgramScenesSignalTheirSettings)
{
    // No canvas type is set here, and the notifications below carry type 2, so that is what a new
    // scene starts with.
    auto scene = std::make_shared<ZvScence>();
    const auto element = playingElement();
    const auto zone = add(scene, element);
    // The zone gets play settings of its own, which the two setters below then change.
    zone->setOwnPlaySettings(std::make_shared<ZvElementBase>());
    HookLog hooks;
    scene->setZoneModeEnd(zone, 1);
    scene->setZoneSwitchingFromTheBegining(zone, false);
    EXPECT_FALSE(zone->getSwitchingFromTheBegining());
    EXPECT_EQ(hooks.entries(), (std::vector<std::string>{"scene 2", "scene 2"}));
}

TEST_F(PlaybackTest, SoundOffNeedsSoundAndAZoneOfTheScene)
{
    auto scene = std::make_shared<ZvScence>();
    scene->setCanvasType(1);
    const auto silent = addLibraryElement(ZV_ELEMENT_IMAGE);
    const auto quiet = add(scene, silent);
    const auto loud = addLibraryElement(ZV_ELEMENT_VIDEO);
    loud->audio = true;
    const auto zone = add(scene, loud);
    EXPECT_TRUE(scene->hasAudibleZone());
    loud->flush();
    loud->clearCalls();

    HookLog hooks;
    // An element without audio has no sound to turn off, so the call ends without a notification.
    scene->setZoneSoundOff(quiet, true);
    EXPECT_TRUE(hooks.entries().empty());
    // This zone shows the audible element but was never added to the scene. Sharing the element is
    // not enough for the scene to accept it.
    auto stranger = std::make_shared<ZvZone>(0, 0, 1, 1, 1, 1, L"");
    stranger->setElement(loud);
    scene->setZoneSoundOff(stranger, true);
    EXPECT_TRUE(hooks.entries().empty()) << "not a zone of this scene";

    // The accepted change does three things: it marks the zone, posts the volume to the element
    // again and notifies once. No other zone has sound, so the scene is no longer audible.
    scene->setZoneSoundOff(zone, true);
    loud->flush();
    EXPECT_TRUE(zone->isSoundOff());
    EXPECT_FALSE(scene->hasAudibleZone());
    EXPECT_EQ(loud->calls(), std::vector<std::string>{"volume 1 -1 100"});
    EXPECT_EQ(hooks.entries(), std::vector<std::string>{"zone 1"});
}

TEST_F(PlaybackTest, VolumesAndPagesOncePerElement)
{
    auto scene = std::make_shared<ZvScence>();
    scene->setCanvasType(0);
    const auto document = addLibraryElement(ZV_ELEMENT_PDF);
    document->audio = true;
    document->pages = 4;
    add(scene, document);
    // The second zone of the same document must not double the calls. Otherwise one nextPage on
    // the scene would turn two pages.
    add(scene, document);
    document->flush();
    document->clearCalls();
    scene->nextPage();
    scene->previousPage();
    scene->reapplyVolumes();
    document->flush();
    EXPECT_EQ(document->calls(), (std::vector<std::string>{"nextPage 0", "previousPage 0", "volume 0 -1 100"}));
}

TEST_F(PlaybackTest, RefreshSoundMapKeepsTheMapOfTheSameGuid)
{
    SettingsStore &settings = settingsInstance();
    settings.createDefaultSoundMap();
    const auto added = settings.addSoundMap();
    const auto maps = settings.soundChannelMaps();
    ASSERT_GE(maps.size(), 2u);

    auto scene = std::make_shared<ZvScence>();
    scene->setCanvasType(0);
    const auto a = addLibraryElement(ZV_ELEMENT_AUDIO);
    a->audio = true;
    const auto b = addLibraryElement(ZV_ELEMENT_AUDIO);
    b->audio = true;
    const auto withMap = add(scene, a);
    const auto withoutMap = add(scene, b);
    // The copy has the guid of the listed map but is another object. Since the check below
    // compares pointers, it passes only if the refresh swaps the copy for the map in the list.
    withMap->setSoundMap(std::make_shared<SoundChannelMap>(*added)); // a stale copy, same guid
    withoutMap->setSoundMap(nullptr);
    scene->refreshSoundMap();
    EXPECT_EQ(withMap->getSoundMap(), added) << "the list's map of that guid";
    EXPECT_EQ(withoutMap->getSoundMap(), maps.front()) << "no map: the first of the list";
}

TEST_F(PlaybackTest, PlayPauseStopPostToEveryElementOnce)
{
    auto scene = std::make_shared<ZvScence>();
    scene->setCanvasType(0);
    const auto element = addLibraryElement(ZV_ELEMENT_VIDEO);
    add(scene, element);
    add(scene, element);
    element->flush();
    element->clearCalls();
    scene->play();
    EXPECT_TRUE(scene->isPlaying());
    scene->pause();
    EXPECT_FALSE(scene->isPlaying());
    // The first argument asks for the rewind and the second for the release, as the two logged
    // stops show.
    scene->stop(true, true);
    scene->stop(true, false);
    element->flush();
    EXPECT_EQ(element->calls(),
              (std::vector<std::string>{"play 0", "pause 0", "stop 0 rewind release", "stop 0 rewind"}));
}

TEST_F(PlaybackTest, ASceneOutsideASharedPointerCannotPlay)
{
    // play needs a shared pointer to its own scene, which an object on the stack does not have.
    // The playing flag is set before that point and stays true after the exception.
    ZvScence loose;
    EXPECT_THROW(loose.play(), std::bad_weak_ptr);
    EXPECT_TRUE(loose.isPlaying()) << "the flag was already set";
}
