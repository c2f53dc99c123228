#pragma once

#include <QLoggingCategory>

// Debug lines of the command channel; several are written for every message, so they
// are formatted only while the category is enabled.
Q_DECLARE_LOGGING_CATEGORY(commandChannelLog)
