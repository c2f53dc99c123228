#pragma once

// Prepares the environment that Qt WebEngine reads when its first profile is made:
// Chromium's sandbox cannot run as root, so it is switched off only then; with software
// OpenGL (LIBGL_ALWAYS_SOFTWARE, as under a virtual X server) Chromium draws without
// the GPU; Chromium's own background traffic (updates, prefetching) is switched off; and
// a remote debugging port, which would let anyone on the machine run code in the pages,
// is never opened. Idempotent; called before the first page exists.
void prepareWebEngine();
