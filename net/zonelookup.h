#pragma once

#include <QStringList>

#include <memory>
#include <vector>

class ZvScence;
class ZvZone;

// The zones a command names, on the canvases of the open project. "type" 0 is the
// real-time canvas, any other value the pre-compilation canvas. Lookups read the scene's
// published draw list and take no scene lock. GUI thread.

// Empty without an open project.
std::shared_ptr<ZvScence> sceneOfCanvasType(int type);
// For each id in order, every zone of the draw list whose guid equals it exactly.
std::vector<std::shared_ptr<ZvZone>> findZonesByIds(const QStringList &ids, int type);
// The first zone of findZonesByIds for one id, or empty.
std::shared_ptr<ZvZone> findZoneById(const QString &id, int type);
