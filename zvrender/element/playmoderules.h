#pragma once

// The rules by which a new play mode or end mode changes a play-settings record, kept
// so that play mode 0 (no end) goes with end mode 4 (loop) and the other way round.
// Media kinds (audio, video, capture, streams) use the media rule, still pictures and
// documents the still rule; the play list has its own.

void applyMediaPlayModeRule(int mode, int &playMode, int &modeEnd);
void applyMediaModeEndRule(int endMode, int &playMode, int &modeEnd);
// Refuses play mode 2 (by play count) and end mode 1 (stop at the last frame).
void applyStillPlayModeRule(int mode, int &playMode, int &modeEnd);
void applyStillModeEndRule(int endMode, int &playMode, int &modeEnd);
