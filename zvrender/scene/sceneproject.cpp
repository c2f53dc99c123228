/*
 * Holds the function that supplies the open project, guarded by a mutex, and the default behaviour
 * of SceneProject.
 */
#include "scene/sceneproject.h"

#include <mutex>

namespace {

std::mutex sourceMutex;
std::function<std::shared_ptr<SceneProject>()> projectSource;

} // namespace

SceneProject::~SceneProject() = default;

std::vector<std::shared_ptr<ZvScreenStencil>> SceneProject::screens() const
{
    return {};
}

std::shared_ptr<ZvCanvas> SceneProject::canvasOf(int canvasIndex) const
{
    return canvasIndex == 0 ? realCanvas() : preCanvas();
}

std::shared_ptr<SceneProject> currentSceneProject()
{
    std::function<std::shared_ptr<SceneProject>()> source;
    {
        std::lock_guard<std::mutex> lock(sourceMutex);
        // Copied out so that the source runs without the mutex and may itself call
        // setSceneProjectSource without a deadlock.
        source = projectSource;
    }
    return source ? source() : nullptr;
}

void setSceneProjectSource(std::function<std::shared_ptr<SceneProject>()> source)
{
    std::lock_guard<std::mutex> lock(sourceMutex);
    projectSource = std::move(source);
}
