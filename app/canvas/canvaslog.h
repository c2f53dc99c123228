#pragma once

#include <QLoggingCategory>

// Warnings of the canvases and output windows ("velamor.canvas").
Q_DECLARE_LOGGING_CATEGORY(logCanvas)
