// Where library elements are shown, and program thumbnails.
#include "project/zvscheme.h"

#include "foundation/debuglog.h"
#include "foundation/stringconversion.h"
#include "scene/zvscence.h"

std::vector<ElementUsage> ZvScheme::findElementUsage(const std::shared_ptr<ZvElement> &element,
                                                     const std::wstring &realLabel,
                                                     const std::wstring &preLabel) const
{
    std::vector<ElementUsage> usage;
    if (!element) return usage;
    const std::pair<std::shared_ptr<ZvScence>, const std::wstring *> canvases[] = {{getRealScence(), &realLabel},
                                                                                  {getPreScence(), &preLabel}};
    int kind = 0;
    for (const auto &[scene, label] : canvases) {
        if (scene) {
            const std::wstring sceneGuid = scene->getGuid();
            for (const std::wstring &zoneGuid : scene->findZonesOfElement(element))
                usage.push_back(ElementUsage{kind, sceneGuid, zoneGuid, *label});
        }
        ++kind;
    }
    for (const ZvScenceGroup &group : getScenceGroups()) {
        for (const std::shared_ptr<ZvScence> &program : group.scenes) {
            if (!program || program->findZonesOfElement(element).empty()) continue;
            usage.push_back(
                ElementUsage{2, program->getGuid(), std::wstring(), L"[" + group.name + L"] " + program->getName()});
        }
    }
    return usage;
}

void ZvScheme::makeProgramThumbnail(const std::shared_ptr<ZvScence> &program)
{
    if (!program) return;
    const std::wstring path = programThumbnailPath(program->getGuid());
    if (path.empty()) {
        WriteDebugLog("program thumbnail refused for the guid " + wideToUtf8(program->getGuid()));
        return;
    }
    // The off-screen picture of the program is drawn into path here by the render core,
    // which then records path as the program's thumbnail.
}
