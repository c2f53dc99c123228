#pragma once

// Makes the library panel's pictures readable (":/resource/..."), with the shell's.
// Once per process; safe to call again.
void initLibraryResources();
