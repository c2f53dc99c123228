#pragma once

#include <string>

// A URL as it may be written to a log: the password of "user:password@" replaced by "***".
std::string maskedUrl(const std::string &url);
