#pragma once

#include <QLoggingCategory>

// Warnings and debug lines of the command channel. Several debug lines are written for
// every message, so they are formatted only while the category is enabled.
Q_DECLARE_LOGGING_CATEGORY(commandChannelLog)
