#pragma once

#include <memory>

class ZvElement;
class ZvScence;

// Questions about the scenes of the open project.

// The scene of the open project's canvas that the program editor edits
// (currentCanvasType): the pre-compilation canvas's when the type is not 0, else the
// real-time canvas's. Empty when no project is open.
std::shared_ptr<ZvScence> currentCanvasScene();

// True when no zone of the open project's real-time or pre-compilation scene shows the
// element (programs off the canvases are not looked at).
bool isElementFreeInCurrentScenes(const std::shared_ptr<ZvElement> &element);
