#pragma once

#include <memory>

class ZvScence;

// The scene of the open project's canvas that the program editor edits
// (currentCanvasType): the pre-compilation canvas's when the type is not 0, else the
// real-time canvas's. Empty when no project is open.
std::shared_ptr<ZvScence> currentCanvasScene();
