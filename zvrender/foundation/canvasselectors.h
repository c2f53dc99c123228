#pragma once

#include <memory>

class ZvScence;

// Process-wide selectors, set on the GUI thread and read by any thread.

// The canvas the program editor edits: 0 real-time canvas, 1 pre-compilation canvas.
void setCurrentCanvasType(int type);
int currentCanvasType();
// The scene of the open project's canvas of that type: the pre-compilation canvas's
// when it is not 0, else the real-time canvas's. Empty when no project is open.
std::shared_ptr<ZvScence> currentCanvasScene();

// The kind of video player that video elements create; start-up sets 2 (our media
// player), and video elements make players only for 2. Initially 1.
void setVideoPlayerType(int type);
int videoPlayerType();
