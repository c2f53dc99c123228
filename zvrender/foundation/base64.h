#pragma once

#include <cstddef>
#include <string>

// Variant 0: RFC 4648 Base64 with "=" padding. Any other variant: the URL-safe alphabet
// ("-" and "_") with "." as the padding character.
std::string base64Encode(const unsigned char *bytes, size_t length, int variant = 0);
std::string base64Encode(const std::string &bytes, int variant = 0);

// Standard alphabet; false on any character outside it.
bool base64Decode(const std::string &text, std::string &bytes);
