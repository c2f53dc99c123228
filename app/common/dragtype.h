#pragma once

#include <QMetaType>

// What a tool tile dropped on a canvas makes.
enum DRAG_TYPE
{
    DRAG_NONE = 0,
    DRAG_CLOCK = 1,
    DRAG_CAPTION = 2,
};
Q_DECLARE_METATYPE(DRAG_TYPE)
