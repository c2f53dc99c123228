/*
 * Defines the logging category shared by the side channels, so that one name filters them
 * together.
 */
#include "sidechannellog.h"

Q_LOGGING_CATEGORY(sideChannelLog, "velamor.sidechannel")
