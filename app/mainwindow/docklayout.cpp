/*
 * Divides in whole pixels, so shares can fall short: width 1000 gives 768 and 231.
 */
#include "app/mainwindow/docklayout.h"

DockLayoutSizes defaultDockLayoutSizes(int width, int height)
{
    return {width * 126 / 164, width * 38 / 164, height * 2 / 3, height / 3};
}
