#pragma once

// Makes the editor panel's and the canvases' pictures readable (":/resource/..."), with
// the shell's. Once per process; safe to call again.
void initProgramEditorResources();
