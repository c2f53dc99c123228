#pragma once

// Picks the graphics adapter and, when none was stored, the decoder defaults of its
// vendor. Called once at start-up before installEngineHooks.
void configureEngine();
