/*
 * Resolves a canvas type to a scene of the current scheme and ids to zones in that scene's draw
 * list. An unknown id adds nothing, so results can't be matched to ids by position.
 */
#include "zonelookup.h"

#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvzone.h"

std::shared_ptr<ZvScence> sceneOfCanvasType(int type)
{
    const std::shared_ptr<ZvScheme> scheme = getCurScheme();
    if (!scheme) return nullptr;
    return type == 0 ? scheme->getRealScence() : scheme->getPreScence();
}

std::vector<std::shared_ptr<ZvZone>> findZonesByIds(const QStringList &ids, int type)
{
    std::vector<std::shared_ptr<ZvZone>> found;
    const std::shared_ptr<ZvScence> scene = sceneOfCanvasType(type);
    if (!scene) return found;
    const auto drawList = scene->getDrawList();
    // The ids lead the order, not the draw list, and an id given twice yields its zones twice.
    for (const QString &id : ids) {
        const std::wstring guid = id.toStdWString();
        for (const auto &zone : drawList)
            if (zone && zone->guid == guid) found.push_back(zone);
    }
    return found;
}

std::shared_ptr<ZvZone> findZoneById(const QString &id, int type)
{
    const auto zones = findZonesByIds(QStringList{id}, type);
    return zones.empty() ? nullptr : zones.front();
}
