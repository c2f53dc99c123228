#pragma once

// Keeps the OpenGL drivers (Mesa's) that the process has loaded so far in memory for
// the rest of its life. Mesa unloads its driver when the application closes the X
// display, before the checks that run at exit: a sanitizer build's leak check then meets
// allocations of a module that is gone, which no suppression can name. Called once the
// application has made its first context, and again before it goes for drivers loaded
// since. Any thread; costs a walk over the loaded libraries.
void keepGraphicsDriversLoaded();
