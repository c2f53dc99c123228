#pragma once

// Makes the shell's pictures and the interface catalogues built into the program
// readable (":/resource/...", ":/translation/..."), together with the engine's. Once
// per process; safe to call again.
void initShellResources();
