// Programs, scene groups, the two working canvases and the project volume.
#include "projecttestsupport.h"

#include "zvrender/foundation/canvasselectors.h"
#include "zvrender/foundation/enginehooks.h"
#include "zvrender/foundation/guid.h"
#include "zvrender/playback/zvplayervolume.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvcanvas.h"
#include "zvrender/scene/zvscence.h"

#include <algorithm>

using namespace projecttest;

namespace {

// Gives each test a fresh scheme that is also the current project, elements that record the calls
// made on them, and the list of codes sent through the scene signal hook.
class Programs : public ProjectTest
{
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        scheme = std::make_shared<ZvScheme>();
        // Functions such as projectVolume() take no scheme and work on the current project, so the
        // scheme has to be set before a test uses them.
        setCurScheme(scheme);
        scenceSignalHook = [this](int code) { sceneCodes.push_back(code); };
    }
    void TearDown() override
    {
        // The hook's lambda holds this fixture's address. It is global, so it must be dropped
        // before the fixture goes, or a later signal would write into a destroyed vector.
        scenceSignalHook = nullptr;
        ProjectTest::TearDown();
    }

    std::shared_ptr<RecordingElement> element()
    {
        // The number of elements made so far goes into the path, so each has its own:
        // /media/0.png, then /media/1.png.
        auto made = std::make_shared<RecordingElement>(L"/media/" + std::to_wstring(elements.size()) + L".png");
        elements.push_back(made);
        return made;
    }

    static void show(const std::shared_ptr<ZvScence> &scene, const std::shared_ptr<ZvElement> &e)
    {
        // The zone is given the scene's own canvas type, so the same helper serves the two
        // canvases and the stored programs.
        scene->addZone(e, ZvAreaRect(0, 0, 100, 100, 1), 1, scene->getCanvasType(), false, false, L"");
    }

    std::shared_ptr<ZvScence> program(const std::wstring &group, const std::wstring &name)
    {
        // The new program starts as a copy of the real-time canvas, including whatever that shows
        // at the moment. A test that wants other content must clear the zones first.
        auto made = scheme->copyScence(scheme->getRealScence(), name, L"");
        // An empty new name makes pasteProgram insert the very object it is given, not a copy, and
        // the empty source group means there is nothing to take it out of. Without a "before" it
        // goes to the end, so the order of calls is the order in the group.
        scheme->pasteProgram(L"", made, group, nullptr, L"");
        return made;
    }

    static long countOf(const std::shared_ptr<RecordingElement> &e, const std::string &call)
    {
        // The list is held in a local so that both ends of the range belong to the same vector.
        const auto calls = e->calls();
        return std::count(calls.begin(), calls.end(), call);
    }

    static std::vector<std::wstring> namesOf(const ZvScheme::ScenceList &list)
    {
        std::vector<std::wstring> names;
        for (const auto &p : list) names.push_back(p->getName());
        return names;
    }

    // Guids of the shown elements in drawing order; comparing two such lists checks the content
    // and its stacking together.
    static std::vector<std::wstring> shownGuids(const std::shared_ptr<ZvScence> &scene)
    {
        std::vector<std::wstring> guids;
        for (const auto &zone : scene->getDrawList()) guids.push_back(zone->getElement()->guid());
        return guids;
    }

    std::shared_ptr<ZvScheme> scheme;
    std::vector<std::shared_ptr<RecordingElement>> elements;
    std::vector<int> sceneCodes;
};

TEST_F(Programs, PlayingAProgramPutsItsContentOnTheChosenCanvas)
{
    auto a = element();
    auto b = element();
    show(scheme->getRealScence(), a);
    auto stored = program(L"主kv", L"Stored");
    // The copy brought a along from the real-time canvas. Clearing it gives the program the order
    // b, a, which differs from what the canvas shows.
    stored->removeAllZones();
    show(stored, b);
    show(stored, a);

    setCurrentCanvasType(1); // the editor shows the pre-compilation canvas
    sceneCodes.clear();
    // -1 means the canvas being edited, which is the pre-compilation canvas here. The real-time
    // canvas must therefore go on showing a alone.
    scheme->playProgram(stored, -1);
    EXPECT_EQ(shownGuids(scheme->getPreScence()), shownGuids(stored));
    EXPECT_EQ(shownGuids(scheme->getRealScence()), std::vector<std::wstring>{a->guid()});
    EXPECT_TRUE(stored->isUsed());
    EXPECT_EQ(scheme->getPreScence()->getCanvasType(), 1);
    // The size is asserted first because the next line indexes back from the end. Only the last
    // two codes are checked, 1 and then 2, so earlier signals do no harm.
    ASSERT_GE(sceneCodes.size(), 2u);
    EXPECT_EQ(sceneCodes[sceneCodes.size() - 2], 1);
    EXPECT_EQ(sceneCodes.back(), 2);

    // 0 names the real-time canvas outright, whichever canvas the editor shows.
    scheme->playProgram(stored, 0);
    EXPECT_EQ(shownGuids(scheme->getRealScence()), shownGuids(stored));
    scheme->clearPlayingMarks();
    EXPECT_FALSE(stored->isUsed());
}

TEST_F(Programs, ExportStopsOnlyWhatThePreCompilationCanvasDoesNotShow)
{
    auto onlyReal = element();
    auto both = element();
    auto onlyPre = element();
    show(scheme->getRealScence(), onlyReal);
    show(scheme->getRealScence(), both);
    show(scheme->getPreScence(), both);
    show(scheme->getPreScence(), onlyPre);
    // A zoom set on the real-time canvas alone lets the test see later that exported zones take
    // their scale from the canvas they arrive on.
    scheme->realCanvas->zoom = 4;

    scheme->exportPreToReal();
    for (const auto &e : elements) e->flush();
    // The element that only the real-time canvas showed gets this stop exactly once. The other two
    // must receive no call that begins with "stop", which is what rfind at position 0 tests.
    EXPECT_EQ(countOf(onlyReal, "stop 0 1 1"), 1);
    for (const auto &kept : {both, onlyPre})
        for (const std::string &call : kept->calls()) EXPECT_NE(call.rfind("stop", 0), 0u) << call;
    // The result follows the pre-compilation canvas in content and order: both first, then
    // onlyPre.
    EXPECT_EQ(shownGuids(scheme->getRealScence()), (std::vector<std::wstring>{both->guid(), onlyPre->guid()}));
    EXPECT_EQ(scheme->getRealScence()->getCanvasType(), 0);
    EXPECT_EQ(scheme->getRealScence()->getDrawList().front()->rectSnapshot().scale, 4);
    EXPECT_EQ(scheme->getRealScence()->getSelectedZone(), nullptr);
    EXPECT_TRUE(scheme->getRealScence()->isPlaying());
    EXPECT_TRUE(scheme->getPreScence()->isPlaying());
    // Volumes re-applied on the real-time canvas.
    EXPECT_GE(countOf(onlyPre, "volume 0 -1"), 1);
    EXPECT_EQ(sceneCodes.back(), 0);
}

TEST_F(Programs, NewProgramFromTheEditedCanvas)
{
    auto a = element();
    show(scheme->getPreScence(), a);
    setCurrentCanvasType(1);
    auto made = scheme->newProgramFromCanvas(L"主kv", L"Intro", L"");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getName(), L"Intro");
    EXPECT_TRUE(isGuidText(made->getGuid()));
    // A stored program is of canvas type 2, whichever canvas it was taken from, and its zones have
    // to agree with it.
    EXPECT_EQ(made->getCanvasType(), 2);
    for (const auto &zone : made->getDrawList()) EXPECT_EQ(zone->canvasType.load(), 2);
    EXPECT_EQ(shownGuids(made), std::vector<std::wstring>{a->guid()});
    EXPECT_EQ(namesOf(scheme->getScenceGroup(L"主kv")), std::vector<std::wstring>{L"Intro"});

    const std::wstring peerGuid = L"5ce00000-0000-4000-8000-0000000000f1";
    // A well-formed guid handed in is kept, so a program can have the same guid on two machines;
    // the path-like text below is replaced by a fresh guid.
    EXPECT_EQ(scheme->newProgramFromCanvas(L"主kv", L"Peer", peerGuid)->getGuid(), peerGuid);
    const auto hostile = scheme->newProgramFromCanvas(L"主kv", L"Hostile", L"../../x");
    EXPECT_TRUE(isGuidText(hostile->getGuid()));
    // An unknown group does not make the call fail: the program is returned but stored nowhere, so
    // looking it up by guid finds nothing.
    const auto loose = scheme->newProgramFromCanvas(L"no such group", L"Loose", L"");
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(scheme->findScence(loose->getGuid()), nullptr);
}

TEST_F(Programs, StoringTheCanvasIntoAProgramKeepsItsNameAndMakesItCurrent)
{
    auto stored = program(L"主kv", L"Keep my name");
    auto a = element();
    show(scheme->getRealScence(), a);
    // The canvas gets a name different from the program's, so a name copied along with the zones
    // would be noticed.
    scheme->getRealScence()->setName(L"canvas");
    scheme->saveCanvasToProgram(stored);
    EXPECT_EQ(stored->getName(), L"Keep my name");
    EXPECT_EQ(shownGuids(stored), std::vector<std::wstring>{a->guid()});
    EXPECT_EQ(stored->getCanvasType(), 2);
    EXPECT_EQ(scheme->getCurrentProgram(), stored);
    EXPECT_EQ(sceneCodes.back(), 2);
}

TEST_F(Programs, PasteCopiesOrMovesBetweenGroups)
{
    scheme->addScenceGroup(L"B");
    auto one = program(L"主kv", L"one");
    auto two = program(L"主kv", L"two");
    auto other = program(L"B", L"other");
    one->setThumbnail(L"/t/one.jpg");

    // With a new name the program is copied: it gets a guid of its own, keeps the thumbnail, lands
    // before "other", and the source group is unchanged.
    auto copy = scheme->pasteProgram(L"主kv", one, L"B", other, L"one copy");
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->getGuid(), one->getGuid());
    EXPECT_EQ(copy->getThumbnail(), L"/t/one.jpg");
    EXPECT_EQ(namesOf(scheme->getScenceGroup(L"B")), (std::vector<std::wstring>{L"one copy", L"other"}));
    EXPECT_EQ(namesOf(scheme->getScenceGroup(L"主kv")), (std::vector<std::wstring>{L"one", L"two"}));

    // Moving with a "before" from another group goes to the end.
    EXPECT_EQ(scheme->pasteProgram(L"主kv", two, L"B", one, L""), two);
    EXPECT_EQ(namesOf(scheme->getScenceGroup(L"B")), (std::vector<std::wstring>{L"one copy", L"other", L"two"}));
    EXPECT_EQ(namesOf(scheme->getScenceGroup(L"主kv")), (std::vector<std::wstring>{L"one"}));

    // A move to a group that does not exist loses nothing.
    EXPECT_EQ(scheme->pasteProgram(L"主kv", one, L"missing", nullptr, L""), nullptr);
    EXPECT_EQ(namesOf(scheme->getScenceGroup(L"主kv")), (std::vector<std::wstring>{L"one"}));
}

TEST_F(Programs, MovingWithinAGroup)
{
    auto a = program(L"主kv", L"a");
    auto b = program(L"主kv", L"b");
    auto c = program(L"主kv", L"c");
    // The first program is placed in front of the second: a, b, c becomes c, a, b. A null second
    // argument sends it to the end again.
    scheme->moveProgram(c, a);
    EXPECT_EQ(namesOf(scheme->getScenceGroup(L"主kv")), (std::vector<std::wstring>{L"c", L"a", L"b"}));
    scheme->moveProgram(c, nullptr);
    EXPECT_EQ(namesOf(scheme->getScenceGroup(L"主kv")), (std::vector<std::wstring>{L"a", L"b", L"c"}));
    scheme->addScenceGroup(L"B");
    auto elsewhere = program(L"B", L"x");
    scheme->moveProgram(a, elsewhere); // not in this group: the program is kept, at the end
    EXPECT_EQ(namesOf(scheme->getScenceGroup(L"主kv")), (std::vector<std::wstring>{L"b", L"c", L"a"}));
    scheme->removeProgram(b);
    EXPECT_EQ(namesOf(scheme->getScenceGroup(L"主kv")), (std::vector<std::wstring>{L"c", L"a"}));
}

TEST_F(Programs, FindScencePrefersTheCanvases)
{
    auto stored = program(L"主kv", L"p");
    EXPECT_EQ(scheme->findScence(stored->getGuid()), stored);
    EXPECT_EQ(scheme->findScence(scheme->getPreScence()->getGuid()), scheme->getPreScence());
    // Gives the stored program the same guid as the real-time canvas, which makes the lookup
    // ambiguous; the canvas has to win.
    stored->setGuid(scheme->getRealScence()->getGuid());
    EXPECT_EQ(scheme->findScence(stored->getGuid()), scheme->getRealScence());
    EXPECT_EQ(scheme->findScence(L"5ce00000-0000-4000-8000-00000000dead"), nullptr);
}

TEST_F(Programs, GroupsByName)
{
    scheme->addScenceGroup(L"Twin");
    auto first = program(L"Twin", L"in first");
    // Group names need not be unique. The program was stored while there was one "Twin", so it
    // lies in the first of the two, and renaming changes both.
    scheme->addScenceGroup(L"Twin");
    scheme->renameScenceGroup(L"Twin", L"Pair");
    std::list<std::wstring> names{L"stale"};
    scheme->getScenceGroupNames(names);
    EXPECT_EQ(names, (std::list<std::wstring>{L"主kv", L"Pair", L"Pair"}));
    EXPECT_TRUE(scheme->getScenceGroup(L"Pair").empty()); // the last of that name
    scheme->removeScenceGroup(L"Pair");                   // only the first
    scheme->getScenceGroupNames(names);
    EXPECT_EQ(names, (std::list<std::wstring>{L"主kv", L"Pair"}));
    // The program was in the first group and went away with it, which also shows which of the two
    // was removed.
    EXPECT_EQ(scheme->findScence(first->getGuid()), nullptr);
    scheme->removeScenceGroup(L"none");
    EXPECT_TRUE(scheme->getScenceGroup(L"none").empty());
}

TEST_F(Programs, ProjectVolumeForThePlayers)
{
    auto a = element();
    show(scheme->getRealScence(), a);
    // Calls recorded while the zone was added must be in before the baseline is read, or they
    // would be counted among the two expected below.
    a->flush();
    const long before = countOf(a, "volume 0 -1");
    scheme->setVolume(80);
    EXPECT_EQ(projectVolume(), 80);
    EXPECT_EQ(ZvPlayerVolume::projectVolume(), 80); // what the players multiply by
    scheme->setSoundOff(true);
    EXPECT_TRUE(scheme->isSoundOff());
    // Sound off makes the effective volume 0 even though the project was set to 80, and the
    // players' copy of the value follows.
    EXPECT_EQ(projectVolume(), 0);
    EXPECT_EQ(ZvPlayerVolume::projectVolume(), 0);
    a->flush();
    EXPECT_EQ(countOf(a, "volume 0 -1"), before + 2); // both changes re-apply the volumes
    setCurScheme(nullptr);
    EXPECT_EQ(projectVolume(), 0);
}

} // namespace
