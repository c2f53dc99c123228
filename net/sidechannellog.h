#pragma once

#include <QLoggingCategory>

// Warnings and debug lines of the binary side channels (picture feedback, beacon,
// progress).
Q_DECLARE_LOGGING_CATEGORY(sideChannelLog)
