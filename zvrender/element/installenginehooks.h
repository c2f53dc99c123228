#pragma once

// Fills every engine hook: the file and picture hooks with the functions of
// foundation/enginehooks.h, the signal hooks with the emitter's signals. Needs the
// QApplication.
void installEngineHooks();

// Makes the pictures and the style table built into the program (":/resource/...")
// readable; installEngineHooks does it too. Start-up calls it before reading the style.
void initEngineResources();
