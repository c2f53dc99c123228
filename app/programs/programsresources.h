#pragma once

// Makes the program panels' pictures readable (":/resource/..."), with the shell's.
// Once per process; safe to call again.
void initProgramsResources();
