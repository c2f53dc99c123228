#pragma once

// What the scene model reads of the open project. The project document plugs in here
// with setSceneProjectSource; until it does, no project is open and the scene model
// behaves accordingly (zoom 1, no program switching, no thumbnails).

#include <functional>
#include <memory>
#include <vector>

class ZvCanvas;
class ZvScence;
class ZvScreenStencil;

class SceneProject
{
public:
    using ProgramGroups = std::vector<std::vector<std::shared_ptr<ZvScence>>>;

    virtual ~SceneProject();

    // The real-time canvas (what the outputs play) and the pre-compilation canvas.
    virtual std::shared_ptr<ZvCanvas> realCanvas() const = 0;
    virtual std::shared_ptr<ZvCanvas> preCanvas() const = 0;
    // The programs of every scene group, groups and programs in project order.
    virtual ProgramGroups programGroups() const = 0;
    virtual void makeProgramThumbnail(const std::shared_ptr<ZvScence> &program) = 0;
    virtual void setCurrentProgram(const std::shared_ptr<ZvScence> &program) = 0;
    // The published output screens, in list order (none by default).
    virtual std::vector<std::shared_ptr<ZvScreenStencil>> screens() const;

    // The canvas of a canvas index: 0 the real-time canvas, anything else the
    // pre-compilation canvas.
    std::shared_ptr<ZvCanvas> canvasOf(int canvasIndex) const;
};

// The open project, or empty when none is open. Any thread.
std::shared_ptr<SceneProject> currentSceneProject();

// The project document installs the function that gives the current project.
void setSceneProjectSource(std::function<std::shared_ptr<SceneProject>()> source);
