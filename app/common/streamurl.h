#pragma once

#include <string>

// Whether the stream dialog may take an address the user typed (UTF-8): a known stream
// scheme, a host that is "localhost", a dotted IPv4 address or a plain host name, an
// optional port from 1 to 65535, and none of the characters that URLs may not hold bare.
// User names and passwords before the host are refused. Never throws.
bool isValidStreamUrl(const std::string &url);
