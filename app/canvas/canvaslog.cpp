/*
 * Defines the one logging category that the canvases' warnings go through.
 */
#include "app/canvas/canvaslog.h"

Q_LOGGING_CATEGORY(logCanvas, "velamor.canvas")
