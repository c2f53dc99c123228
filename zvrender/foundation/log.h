#pragma once

#include "foundation/debuglog.h"

#include <QLoggingCategory>

// Where the render library's messages go.
//
// Three channels carry lines that people and tools read word for word, and keep them:
// the day's debug log file (WriteDebugLog), standard output and standard error
// (logStdout, logStderr: printf formats, written whole and flushed at once). Qt's debug
// output (qDebug) carries the trace lines of scene playback and the players.
//
// Every other message is a warning of its layer's category, "velamor.<folder>", which
// QT_LOGGING_RULES shows or hides (e.g. "velamor.gpu.warning=false").

Q_DECLARE_LOGGING_CATEGORY(logFoundation)
Q_DECLARE_LOGGING_CATEGORY(logGpu)
Q_DECLARE_LOGGING_CATEGORY(logMedia)
Q_DECLARE_LOGGING_CATEGORY(logImaging)
Q_DECLARE_LOGGING_CATEGORY(logElement)
Q_DECLARE_LOGGING_CATEGORY(logPlayback)
Q_DECLARE_LOGGING_CATEGORY(logElements)
Q_DECLARE_LOGGING_CATEGORY(logScene)
Q_DECLARE_LOGGING_CATEGORY(logProject)

void logStdout(const char *format, ...) __attribute__((format(printf, 1, 2)));
void logStderr(const char *format, ...) __attribute__((format(printf, 1, 2)));
