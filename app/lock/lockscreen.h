#pragma once

class lockcoverwidget;
class lockui;

// The lock over the main window: a cover over the whole window (its title bar too) and
// the prompt centred on it. Made on the first lock and kept for the run. GUI thread.
void showLockScreen();   // nothing while locked
void hideLockScreen();   // safe when nothing is shown
bool isScreenLocked();
// The server refused the password the prompt sent: the prompt says so.
void showUnlockRefused();
lockcoverwidget *lockCover();
lockui *lockPrompt();
