#pragma once

#include "scene/sceneproject.h"

class ZvScheme;

// What the scene model reads of a project (its canvases, programs, thumbnails and
// current program), answered by the project that owns this view.
class SchemeSceneView : public SceneProject
{
public:
    explicit SchemeSceneView(ZvScheme &owner) : m_owner(owner) {}

    std::shared_ptr<ZvCanvas> realCanvas() const override;
    std::shared_ptr<ZvCanvas> preCanvas() const override;
    ProgramGroups programGroups() const override;
    void makeProgramThumbnail(const std::shared_ptr<ZvScence> &program) override;
    void setCurrentProgram(const std::shared_ptr<ZvScence> &program) override;
    std::vector<std::shared_ptr<ZvScreenStencil>> screens() const override;

private:
    ZvScheme &m_owner;
};
