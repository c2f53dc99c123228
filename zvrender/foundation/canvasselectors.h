#pragma once

// Process-wide selectors, set on the GUI thread and read by any thread.

// The canvas the program editor edits: 0 real-time canvas, 1 pre-compilation canvas.
void setCurrentCanvasType(int type);
int currentCanvasType();

// The kind of video player that video elements create; start-up sets 2 (our media
// player), and video elements make players only for 2. Initially 1.
void setVideoPlayerType(int type);
int videoPlayerType();
