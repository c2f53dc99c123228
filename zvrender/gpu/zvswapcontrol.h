#pragma once

// The swap interval of the drawable of the calling thread's current OpenGL context.
// Kept apart from the render classes: the windowing system's headers define names
// (None, Bool, Status) that clash with Qt's.
namespace zvswapcontrol {

// Whether the driver lets the swap interval be set for the current drawable.
bool available();
// Sets it (0: present at once; 1: present at the next vertical blank). False when the
// driver offers no control or there is no current drawable.
bool setInterval(int interval);

} // namespace zvswapcontrol
