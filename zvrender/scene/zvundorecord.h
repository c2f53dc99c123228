#pragma once

#include "scene/zvarearect.h"

#include <memory>
#include <vector>

class ZvZone;

// The state of one zone in an undo step. The step keeps the zone alive, so a removed
// zone comes back as the same object.
struct ZvZoneState
{
    std::shared_ptr<ZvZone> zone;
    ZvAreaRect rect;
    int wasMain = 0;
    int index = 0;
    int lockValue = 0;
    int replaceIndex = -1;
};

// One undo or redo step: zone states, not differences.
struct ZvUndoRecord
{
    enum Kind {
        Addition = 0,
        Removal = 1,
        Geometry = 2,
        DrawingOrder = 3,
        Lock = 4,
        Replacement = 5,
    };

    int kind = Addition;
    std::vector<ZvZoneState> states;
};
