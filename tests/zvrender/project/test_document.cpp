// The project object, the current project and what other parts reach through it.
#include "projecttestsupport.h"

#include "zvrender/foundation/canvasselectors.h"
#include "zvrender/foundation/guid.h"
#include "zvrender/foundation/settingsstore.h"
#include "zvrender/project/currentscenes.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/sceneproject.h"
#include "zvrender/scene/zvcanvas.h"
#include "zvrender/scene/zvscence.h"

#include <atomic>
#include <chrono>
#include <thread>

using namespace projecttest;

namespace {

// Tests of ZvScheme as a whole and of the one current project, which setCurScheme replaces and
// getCurScheme hands out as a shared pointer. Scene views, canvas selectors and settings find the
// open project through that slot, so most tests set it before they look at anything else. The
// fixture adds nothing to ProjectTest and gives the suite its own name.
class ProjectDocument : public ProjectTest
{
};

TEST_F(ProjectDocument, NewObjectHasTheDocumentedDefaults)
{
    const auto scheme = std::make_shared<ZvScheme>();
    const auto groups = scheme->getScenceGroups();
    // A new project already has one group, so groups added later start at index 1.
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups.front().name, L"主kv");
    EXPECT_TRUE(groups.front().scenes.empty());
    EXPECT_TRUE(scheme->displays.empty());
    EXPECT_TRUE(scheme->screens.empty());
    EXPECT_TRUE(scheme->getDisplays().empty());
    EXPECT_EQ(scheme->getName(), L"");
    EXPECT_EQ(scheme->getPath(), L"");
    EXPECT_EQ(scheme->getThumbnailPath(), L"");
    EXPECT_EQ(scheme->getVolume(), 100);
    EXPECT_FALSE(scheme->isSoundOff());
    EXPECT_TRUE(scheme->isScreenLinkage());
    EXPECT_FALSE(scheme->isPreviewDisplay());
    EXPECT_TRUE(scheme->isScreenNameDisplay());
    EXPECT_EQ(scheme->getCurrentProgram(), nullptr);

    const std::wstring guid = scheme->getGuid();
    // 36 characters are 32 hexadecimal digits and 4 hyphens, without braces. The comparison with
    // toLower() below requires lower case.
    EXPECT_EQ(guid.size(), 36u);
    EXPECT_TRUE(isGuidText(guid));
    EXPECT_EQ(QString::fromStdWString(guid), QString::fromStdWString(guid).toLower());
    EXPECT_NE(std::make_shared<ZvScheme>()->getGuid(), guid);

    EXPECT_EQ(scheme->getRealScence()->getCanvasType(), 0);
    EXPECT_EQ(scheme->getPreScence()->getCanvasType(), 1);
    // These two canvases start at zoom 8, and new areas take their scale from it. The output
    // canvas starts at 1.
    for (const auto &canvas : {scheme->displayCanvas, scheme->screenCanvas}) {
        EXPECT_EQ(canvas->getZoom(), 8);
        EXPECT_EQ(canvas->getViewX(), 0);
        EXPECT_EQ(canvas->getViewY(), 0);
        EXPECT_EQ(canvas->canvasOriginX.load(), 0);
        EXPECT_EQ(canvas->canvasOriginY.load(), 0);
    }
    EXPECT_EQ(scheme->outputCanvas->getZoom(), 1);
    EXPECT_EQ(scheme->outputCanvas->getViewX(), 0);
    EXPECT_EQ(scheme->outputCanvas->getViewY(), 0);
}

TEST_F(ProjectDocument, PathIsStoredAsGiven)
{
    ZvScheme scheme;
    // The folder is given without a closing slash. getPath returns it unchanged, and projectFile
    // puts the slash in when it joins folder, name and extension.
    scheme.setPathAndName(L"/shows/no-slash", L"expo");
    EXPECT_EQ(scheme.getPath(), L"/shows/no-slash");
    EXPECT_EQ(scheme.getName(), L"expo");
    EXPECT_EQ(scheme.projectFile(), L"/shows/no-slash/expo.vlprj");
}

TEST_F(ProjectDocument, CurrentProjectIsReplacedAndReleasedByItsLastHolder)
{
    EXPECT_EQ(getCurScheme(), nullptr);
    auto first = std::make_shared<ZvScheme>();
    first->setPathAndName(L"/a/", L"first");
    setCurScheme(first);
    EXPECT_EQ(getCurScheme(), first);

    std::shared_ptr<ZvScheme> widget = getCurScheme(); // a widget keeps its copy
    std::weak_ptr<ZvScheme> watch = first;
    first.reset();
    // Replacing the current project drops the slot's reference. With first already reset, widget
    // is the last holder, and the project has to live on until widget lets go.
    setCurScheme(std::make_shared<ZvScheme>());
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(widget->getName(), L"first");
    widget.reset();
    EXPECT_TRUE(watch.expired());

    setCurScheme(nullptr);
    EXPECT_EQ(getCurScheme(), nullptr);
}

TEST_F(ProjectDocument, ReadersOnOtherThreadsSeeWholeProjectsWhileItIsReplaced)
{
    // The name is set before the project is handed to setCurScheme, so a reader that finds another
    // name has seen an unfinished object.
    const auto wholeProject = [] {
        auto scheme = std::make_shared<ZvScheme>();
        scheme->setPathAndName(L"/p/", L"named");
        return scheme;
    };
    // A project is in place before the reader starts, and null is not set while it runs. That is
    // why a null counts as broken below.
    setCurScheme(wholeProject());
    std::atomic<bool> stop{false};
    std::atomic<long> reads{0};
    std::atomic<long> broken{0};
    std::thread reader([&] {
        while (!stop.load()) {
            // The copy keeps the project alive through the checks. If it is replaced meanwhile,
            // this thread may be the last holder and destroy it here.
            const auto scheme = getCurScheme();
            if (!scheme || !scheme->getRealScence() || !scheme->getPreScence() || scheme->getName() != L"named")
                ++broken;
            ++reads;
        }
    });
    // The reader may start late on a loaded machine: replace until it has read many
    // times meanwhile, within a generous limit.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    long replaced = 0;
    while ((replaced < 300 || reads.load() < 300) && std::chrono::steady_clock::now() < deadline) {
        setCurScheme(wholeProject());
        ++replaced;
    }
    stop = true;
    reader.join();
    // Fails if the deadline ended the loop first, so a reader that hardly ran does not pass as a
    // success.
    EXPECT_GE(reads.load(), 300);
    EXPECT_EQ(broken.load(), 0);
}

TEST_F(ProjectDocument, SceneModelAndSelectorsReachTheCurrentProject)
{
    // Without a current project both lookups return null, so callers have to check the result.
    EXPECT_EQ(currentSceneProject(), nullptr);
    EXPECT_EQ(currentCanvasScene(), nullptr);

    auto scheme = std::make_shared<ZvScheme>();
    // Two different zooms show that each scene reads its own canvas and that the two are not mixed
    // up.
    scheme->realCanvas->zoom = 5;
    scheme->preCanvas->zoom = 3;
    setCurScheme(scheme);

    const auto view = currentSceneProject();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->realCanvas(), scheme->realCanvas);
    EXPECT_EQ(view->preCanvas(), scheme->preCanvas);
    EXPECT_EQ(scheme->getRealScence()->canvasZoom(), 5);
    EXPECT_EQ(scheme->getPreScence()->canvasZoom(), 3);

    // The copy belongs to no group until pasteProgram puts it into G. The group then holds this
    // very object and not another copy, as the pointer comparison below requires.
    auto program = scheme->copyScence(scheme->getRealScence(), L"P", L"");
    scheme->addScenceGroup(L"G");
    scheme->pasteProgram(L"", program, L"G", nullptr, L"");
    const auto groups = view->programGroups();
    ASSERT_EQ(groups.size(), 2u);
    ASSERT_EQ(groups[1].size(), 1u);
    EXPECT_EQ(groups[1][0], program);

    // The canvas type set here selects which scene is being edited: 0 gives the real-time scene, 1
    // the preview scene.
    setCurrentCanvasType(0);
    EXPECT_EQ(currentCanvasScene(), scheme->getRealScence());
    EXPECT_EQ(scheme->getEditScence(), scheme->getRealScence());
    setCurrentCanvasType(1);
    EXPECT_EQ(currentCanvasScene(), scheme->getPreScence());
    EXPECT_EQ(scheme->getEditScence(), scheme->getPreScence());

    // The view shares the project's life.
    std::weak_ptr<ZvScheme> watch = scheme;
    scheme.reset();
    setCurScheme(nullptr);
    // The local pointer and the current slot are both released, so it is the view that still holds
    // the project. Keeping a view for long therefore keeps the whole project in memory.
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(view->realCanvas()->getZoom(), 5);
}

TEST_F(ProjectDocument, CommittedSoundMapsReachTheRealTimeSceneOfTheOpenProject)
{
    auto scheme = std::make_shared<ZvScheme>();
    setCurScheme(scheme);
    auto element = std::make_shared<RecordingElement>(L"/media/a.png");
    scheme->getRealScence()->addZone(element, ZvAreaRect(0, 0, 100, 100, 1), 1, 0, false, false, L"");
    const auto zone = scheme->getRealScence()->getDrawList().front();
    // Emptied first, so the map found at the end can only have come from the assign below.
    zone->setSoundMap(nullptr);

    // The copy is assigned back unedited. Committing settings has to refresh the zones even when
    // no value differs.
    SettingsStore edited(settingsInstance());
    settingsInstance().assign(edited);
    EXPECT_EQ(zone->getSoundMap(), settingsInstance().soundChannelMaps().front());
}

} // namespace
