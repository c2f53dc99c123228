/*
 * Changes play mode and end mode together so that neither is left contradicting the other.
 */
#include "element/playmoderules.h"

void applyMediaPlayModeRule(int mode, int &playMode, int &modeEnd)
{
    if (mode == playMode) return;
    playMode = mode;
    // From (play 2, end 0), mode 0 gives (0, 4); going back to mode 2 gives (2, 0).
    if (mode == 0) modeEnd = 4;
    else if (modeEnd == 4) modeEnd = 0;
}

void applyMediaModeEndRule(int endMode, int &playMode, int &modeEnd)
{
    if (endMode == modeEnd) return;
    modeEnd = endMode;
    if (endMode == 4) playMode = 0;
    else if (playMode == 0) playMode = 2;
}

void applyStillPlayModeRule(int mode, int &playMode, int &modeEnd)
{
    if (mode == 2) return;
    applyMediaPlayModeRule(mode, playMode, modeEnd);
}

void applyStillModeEndRule(int endMode, int &playMode, int &modeEnd)
{
    if (endMode == 1 || endMode == modeEnd) return;
    modeEnd = endMode;
    // Leaving the loop picks play mode 1 here, since stills refuse mode 2.
    if (endMode == 4) playMode = 0;
    else if (playMode == 0) playMode = 1;
}
