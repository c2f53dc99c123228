#pragma once

#include "zvrender/foundation/snapshot.h"
#include "zvrender/foundation/zvrectangle.h"
#include "zvrender/scene/zvarearect.h"
#include "zvrender/scene/zvscence.h"

#include <cstddef>

// What the editing canvas's render loop reads of the selection: how many zones the group
// holds, the corners of the group rectangle and whether a rubber band is drawn. Published
// whole after every edit, so a frame sees the state before or after an edit.
struct GroupView
{
    size_t members = 0;
    ZVRectangle corners;
    bool bandActive = false;
};

// The pointer's editing state on a canvas, owned by the widget and worked on by the
// editor (zoneeditor.h). GUI thread only, except `published`.
struct ZoneEditState
{
    // editMode: 0..3 corner handles, 4..7 edge handles, 8 rotation, 9 body (move),
    // 10 rubber band, 11 idle.
    static constexpr int kRotate = 8;
    static constexpr int kMove = 9;
    static constexpr int kRubberBand = 10;
    static constexpr int kIdle = 11;

    // mouseState: 1 after a press, 2 after a handled drag step, 3 after a release.
    static constexpr int kPressed = 1;
    static constexpr int kMoved = 2;
    static constexpr int kReleased = 3;

    int editMode = kIdle;
    int lastPoint[2] = {0, 0};
    int mouseState = 0;
    bool zonePressed = false;
    bool rubberBandActive = false;
    // Set when a context menu opens: the next left press is swallowed.
    bool ignoreNextLeftPress = false;
    // The rubber band while one is drawn, the bounds of multiSelection otherwise;
    // angle 0, whole units.
    ZvAreaRect groupRect;
    ZvScence::ZoneSet multiSelection;

    Snapshot<GroupView> published;

    void publish()
    {
        GroupView view;
        view.members = multiSelection.size();
        view.corners = groupRect.corners;
        view.bandActive = rubberBandActive;
        published.publish(view);
    }
};
