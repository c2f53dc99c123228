// Where library elements are shown.
#include "project/zvscheme.h"

#include "scene/zvscence.h"

// Lists the canvases first, real as kind 0 and pre as kind 1, with one entry per zone. Programs
// follow as kind 2, with one entry each however many zones show the element, and an empty zone
// guid.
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
        // Counted even without a scene, so the pre canvas stays 1 when the real one is missing.
        ++kind;
    }
    for (const ZvScenceGroup &group : getScenceGroups()) {
        for (const std::shared_ptr<ZvScence> &program : group.scenes) {
            if (!program || program->findZonesOfElement(element).empty()) continue;
            // A program Intro in group Day is labelled [Day] Intro.
            usage.push_back(
                ElementUsage{2, program->getGuid(), std::wstring(), L"[" + group.name + L"] " + program->getName()});
        }
    }
    return usage;
}
