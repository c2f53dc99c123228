#pragma once

// The default sizes of the six panels: W is the main window's width, H its height less
// the title row and the tool bar. Integer arithmetic, as the layout table says.
struct DockLayoutSizes
{
    int wide;   // W * 126 / 164
    int narrow; // W * 38 / 164
    int tall;   // H * 2 / 3
    int shortH; // H / 3
};

DockLayoutSizes defaultDockLayoutSizes(int width, int height);
