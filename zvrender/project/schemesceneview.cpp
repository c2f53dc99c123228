/*
 * Answers the scene model's questions by forwarding them to the owning project, converting its
 * lists to vectors. It keeps only a reference, so the project must outlive the view.
 */
#include "project/schemesceneview.h"

#include "project/zvscheme.h"

std::shared_ptr<ZvCanvas> SchemeSceneView::realCanvas() const
{
    return m_owner.realCanvas;
}

std::shared_ptr<ZvCanvas> SchemeSceneView::preCanvas() const
{
    return m_owner.preCanvas;
}

SceneProject::ProgramGroups SchemeSceneView::programGroups() const
{
    ProgramGroups groups;
    // Empty groups are kept, so positions match the project's groups.
    for (const ZvScenceGroup &group : m_owner.getScenceGroups())
        groups.emplace_back(group.scenes.begin(), group.scenes.end());
    return groups;
}

void SchemeSceneView::makeProgramThumbnail(const std::shared_ptr<ZvScence> &program)
{
    m_owner.makeProgramThumbnail(program);
}

void SchemeSceneView::setCurrentProgram(const std::shared_ptr<ZvScence> &program)
{
    m_owner.setCurrentProgram(program);
}

std::vector<std::shared_ptr<ZvScreenStencil>> SchemeSceneView::screens() const
{
    // Named once so that both iterators come from the same list.
    const ZvScheme::ScreenList list = m_owner.getScreens();
    return {list.begin(), list.end()};
}
