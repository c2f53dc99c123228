#pragma once

// Makes the screen layout dialogs' and the Output panel's pictures readable
// (":/resource/..."), with the shell's. Once per process; safe to call again.
void initLayoutResources();
