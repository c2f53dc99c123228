/*
 * Stands in for the media, project and signal receivers around the scene code, and turns what
 * reaches them into text that tests can compare. The element logs each operation as a line under a
 * mutex, so a test first flushes the posted events and then reads a copy. The project and the hook
 * log install themselves through global hooks and take themselves out again on destruction, so
 * each must live as long as the code under test needs it.
 */
#include "fakeelement.h"

#include "zvrender/element/collectionregistry.h"
#include "zvrender/element/playmoderules.h"
#include "zvrender/element/zvelementmanager.h"
#include "support/elementevents.h"
#include "zvrender/foundation/enginehooks.h"
#include "zvrender/foundation/stringconversion.h"
#include "zvrender/scene/zvcanvas.h"
#include "zvrender/scene/zvscence.h"


namespace {

std::string flags(bool rewind, bool release)
{
    // Each flag carries its own leading space, so the result joins straight onto the index:
    // stop(0, true, false) is logged as "stop 0 rewind".
    return std::string(rewind ? " rewind" : "") + (release ? " release" : "");
}

} // namespace

FakeElement::FakeElement(int type, const std::wstring &path, int width, int height)
    : ZvElement(type, path), width(width), height(height)
{
}

void FakeElement::flush()
{
    // Without this wait, calls() may miss operations that are posted but not yet applied.
    testenv::flushElementEvents(*this);
}

std::vector<std::string> FakeElement::calls() const
{
    // Returns a copy made under the lock, so the caller can go through it while further calls are
    // recorded.
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls;
}

void FakeElement::clearCalls()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.clear();
}

void FakeElement::record(const std::string &call)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.push_back(call);
}

void FakeElement::applyModeEndRule(int endMode, int &playMode, int &modeEnd) const
{
    // Uses the engine's shared media rule instead of a made-up one, so mode changes in the tests
    // follow real behaviour; neither rule call is logged.
    applyMediaModeEndRule(endMode, playMode, modeEnd);
}

void FakeElement::applyPlayModeRule(int mode, int &playMode, int &modeEnd) const
{
    applyMediaPlayModeRule(mode, playMode, modeEnd);
}

void FakeElement::prepare(int index) { record("prepare " + std::to_string(index)); }
void FakeElement::close(int index) { record("close " + std::to_string(index)); }

void FakeElement::play(int index)
{
    // A new play clears the end mark, as every element's play does.
    playSettings(index)->endHandled.store(false);
    record("play " + std::to_string(index));
}

void FakeElement::pause(int index) { record("pause " + std::to_string(index)); }

void FakeElement::stop(int index, bool rewind, bool release)
{
    record("stop " + std::to_string(index) + flags(rewind, release));
}

void FakeElement::seek(int index, int positionMs)
{
    record("seek " + std::to_string(index) + " " + std::to_string(positionMs));
}

void FakeElement::seekChild(int index, int childIndex, int positionMs)
{
    record("seekChild " + std::to_string(index) + " " + std::to_string(childIndex) + " " + std::to_string(positionMs));
}

void FakeElement::switchChild(int index, int childIndex)
{
    record("switchChild " + std::to_string(index) + " " + std::to_string(childIndex));
}

bool FakeElement::beginPlay(int)
{
    // Counted instead of logged, so the list from calls() holds no entry for it; always agrees to
    // play.
    ++beginPlays;
    return true;
}

void FakeElement::setVolume(int index, int volume, int scale)
{
    record("volume " + std::to_string(index) + " " + std::to_string(volume) + " " + std::to_string(scale));
}

void FakeElement::setPlayDuration(int index, int ms)
{
    record("duration " + std::to_string(index) + " " + std::to_string(ms));
}

void FakeElement::setPlayTimes(int index, int count)
{
    record("times " + std::to_string(index) + " " + std::to_string(count));
}

void FakeElement::applySoundMap(int index) { record("soundMap " + std::to_string(index)); }
void FakeElement::applySoundChannels(int index) { record("channels " + std::to_string(index)); }
void FakeElement::nextPage(int index) { record("nextPage " + std::to_string(index)); }
void FakeElement::previousPage(int index) { record("previousPage " + std::to_string(index)); }

void resetLibrary()
{
    // Both are process-wide singletons, so whatever one test leaves in them would be seen by the
    // next.
    ZvElementManager::GetInstance().m_Collections.clear();
    CollectionRegistry::instance().clear();
}

FakePtr addLibraryElement(int type, int width, int height)
{
    auto element = std::make_shared<FakeElement>(type, L"", width, height);
    // The library shares ownership, so the element lives on after the test drops its pointer,
    // until resetLibrary().
    ZvElementManager::GetInstance().m_Collections.push_back(element);
    return element;
}

FakeProject::FakeProject() : real(std::make_shared<ZvCanvas>()), pre(std::make_shared<ZvCanvas>())
{
    // The canvas type tells the two scenes apart: 0 for the real canvas, 1 for the preview. It
    // also appears in the thumbnail log lines.
    real->getScene()->setCanvasType(0);
    pre->getScene()->setCanvasType(1);
}

FakeProject::~FakeProject()
{
    // The source is global, so it is taken out together with the project it served.
    setSceneProjectSource(nullptr);
}

void FakeProject::makeProgramThumbnail(const std::shared_ptr<ZvScence> &program)
{
    log.push_back("thumbnail " + Unicode2Utf8(program->getName()) + " type " + std::to_string(program->getCanvasType()));
}

void FakeProject::setCurrentProgram(const std::shared_ptr<ZvScence> &program)
{
    log.push_back("current " + Unicode2Utf8(program->getName()));
}

std::shared_ptr<FakeProject> openFakeProject()
{
    auto project = std::make_shared<FakeProject>();
    // The source holds only a weak pointer. A shared one would keep the project alive from within
    // the global hook, and its destructor, which removes that hook, would never run.
    std::weak_ptr<FakeProject> weak = project;
    setSceneProjectSource([weak]() -> std::shared_ptr<SceneProject> { return weak.lock(); });
    return project;
}

HookLog::HookLog()
{
    // The hooks capture this object's address, so it must stay where it was built until the
    // destructor clears them.
    zoneSignalHook = [this](int code) {
        std::lock_guard<std::mutex> lock(mutex);
        lines.push_back("zone " + std::to_string(code));
    };
    scenceSignalHook = [this](int code) {
        std::lock_guard<std::mutex> lock(mutex);
        lines.push_back("scene " + std::to_string(code));
    };
    // Only the action and the index are kept; the element itself is not held, unlike the zones and
    // programs below.
    elementSignalHook = [this](std::shared_ptr<ZvElement>, EVENT_ACTION action, int index) {
        std::lock_guard<std::mutex> lock(mutex);
        lines.push_back("element " + std::to_string(action) + " " + std::to_string(index));
    };
    zoneEventHook = [this](std::shared_ptr<ZvScence>, std::shared_ptr<ZvZone> zone, EVENT_ACTION action) {
        // The line and its zone are added under one lock. The zones list counts zone events only,
        // so its second entry belongs to the second "zoneEvent" line, not to the second line
        // overall.
        std::lock_guard<std::mutex> lock(mutex);
        lines.push_back("zoneEvent " + std::to_string(action));
        zones.push_back(zone);
    };
    scenceEventHook = [this](std::shared_ptr<ZvScence> program, EVENT_ACTION action, int index) {
        std::lock_guard<std::mutex> lock(mutex);
        lines.push_back("sceneEvent " + std::to_string(action) + " " + std::to_string(index));
        programs.push_back(program);
    };
}

HookLog::~HookLog()
{
    // Each hook is emptied, not set back to what it held before, so a second log alive at the same
    // time would lose its hooks too.
    zoneSignalHook = nullptr;
    scenceSignalHook = nullptr;
    elementSignalHook = nullptr;
    zoneEventHook = nullptr;
    scenceEventHook = nullptr;
}

std::vector<std::string> HookLog::entries() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return lines;
}

void HookLog::clear()
{
    std::lock_guard<std::mutex> lock(mutex);
    lines.clear();
    // The lists hold shared pointers, so clearing them also lets go of programs and zones that the
    // log alone kept alive.
    programs.clear();
    zones.clear();
}
