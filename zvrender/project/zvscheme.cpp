/*
 * Holds the one current project and connects the rest of the program to it. The constructor builds
 * an empty project with its five canvases, a new guid and one program group; the accessors below
 * it guard the identity strings with m_mutex. The first setCurScheme call installs callbacks, and
 * each of them asks getCurScheme again when it runs, so they follow a project change and cope with
 * having no project.
 */
#include "project/zvscheme.h"

#include "element/openprojectusage.h"
#include "foundation/guid.h"
#include "foundation/settingsstore.h"
#include "foundation/workspacefolders.h"
#include "playback/zvplayervolume.h"
#include "scene/zvcanvas.h"
#include "scene/zvdisplay.h"
#include "scene/zvscence.h"
#include "scene/zvscreenstencil.h"

#include <mutex>

namespace {

constexpr const wchar_t *kFirstGroupName = L"主kv";

std::shared_ptr<ZvScheme> currentScheme; // std::atomic_load/store

// The element model, the scene model, the settings store and the players find the
// current project through these, installed with the first project that becomes current
// (or made empty).
void installProjectSources()
{
    // The callbacks capture no project, so one installation serves every later project.
    static std::once_flag once;
    std::call_once(once, [] {
        setSceneProjectSource([]() -> std::shared_ptr<SceneProject> {
            const std::shared_ptr<ZvScheme> scheme = getCurScheme();
            // The project is passed its own shared pointer because the returned view shares
            // ownership with it.
            return scheme ? scheme->sceneView(scheme) : nullptr;
        });
        setElementUsageQuery([](const std::shared_ptr<ZvElement> &element) {
            const std::shared_ptr<ZvScheme> scheme = getCurScheme();
            return scheme && !scheme->findElementUsage(element, std::wstring(), std::wstring()).empty();
        });
        ZvPlayerVolume::setProjectVolumeSource(projectVolume);
        soundMapsCommittedHook = [] {
            if (const std::shared_ptr<ZvScheme> scheme = getCurScheme())
                if (const std::shared_ptr<ZvScence> scene = scheme->getRealScence()) scene->refreshSoundMap();
        };
    });
}

// The editing canvases for displays and for screens start alike, at zoom 8 with view and origin at
// 0, 0.
std::shared_ptr<ZvCanvas> layoutCanvas()
{
    auto canvas = std::make_shared<ZvCanvas>();
    canvas->zoom = 8;
    canvas->setViewPosition(0, 0);
    canvas->setCanvasOrigin(0, 0);
    return canvas;
}

} // namespace

ZvScheme::ZvScheme()
{
    preCanvas = std::make_shared<ZvCanvas>();
    realCanvas = std::make_shared<ZvCanvas>();
    // Types 0 and 1 match the canvas numbers that playProgram takes.
    realCanvas->getScene()->setCanvasType(0);
    preCanvas->getScene()->setCanvasType(1);
    displayCanvas = layoutCanvas();
    screenCanvas = layoutCanvas();
    outputCanvas = std::make_shared<ZvCanvas>();
    outputCanvas->setViewPosition(0, 0);
    outputCanvas->zoom = 1;
    guid = newGuidString();
    scenceGroups.push_back(ZvScenceGroup{kFirstGroupName, {}});
}

ZvScheme::~ZvScheme() = default;

std::wstring ZvScheme::getName() const
{
    // The getters return a copy made under the lock, so a later set cannot change the string a
    // caller holds.
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_strSchemeName;
}

std::wstring ZvScheme::getPath() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_strPath;
}

void ZvScheme::setPathAndName(const std::wstring &path, const std::wstring &name)
{
    // Name and path change under one lock, so no reader gets in between the two assignments.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_strSchemeName = name;
    m_strPath = path;
}

std::wstring ZvScheme::getGuid() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return guid;
}

void ZvScheme::setGuid(const std::wstring &value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    guid = value;
}

std::wstring ZvScheme::getThumbnailPath() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return thumbnailPath;
}

void ZvScheme::setThumbnailPath(const std::wstring &path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    thumbnailPath = path;
}

std::shared_ptr<SceneProject> ZvScheme::sceneView(const std::shared_ptr<ZvScheme> &self)
{
    // Shares ownership with the project: the view lives exactly as long.
    return self ? std::shared_ptr<SceneProject>(self, &self->m_sceneView) : nullptr;
}

std::shared_ptr<ZvScheme> getCurScheme()
{
    return std::atomic_load(&currentScheme);
}

void setCurScheme(std::shared_ptr<ZvScheme> scheme)
{
    // Installed before the exchange, so the callbacks are in place by the time the first project
    // can be found.
    installProjectSources();
    // The previous project is released here, or later by its last other holder.
    std::shared_ptr<ZvScheme> previous = std::atomic_exchange(&currentScheme, std::move(scheme));
    // Released after the exchange: if this was the last holder, the destructor runs while
    // getCurScheme already returns the new project.
    previous.reset();
}

int projectVolume()
{
    const std::shared_ptr<ZvScheme> scheme = getCurScheme();
    // Muting leaves the stored volume alone, so it is back once the sound is on again.
    if (!scheme || scheme->isSoundOff()) return 0;
    return scheme->getVolume();
}

std::wstring programThumbnailPath(const std::wstring &guid)
{
    // The guid becomes part of a file path, so text that is not a guid yields no path at all.
    if (!isGuidText(guid)) return std::wstring();
    return dataRoot() + L"thumbnail/" + guid + L".jpg";
}
