/*
 * Defines the logging category that the command channel's messages go to.
 */
#include "commandlog.h"

Q_LOGGING_CATEGORY(commandChannelLog, "velamor.commandchannel")
