#pragma once

#include <string>

// Wide strings hold UTF-32 here (wchar_t is 32 bits); every file and wire boundary is
// UTF-8. Malformed UTF-8 is converted with U+FFFD, never refused.

// Whole string, embedded NULs included.
std::string Unicode2Utf8(const std::wstring &text);
// The bytes up to the first NUL.
std::wstring Utf82Unicode(const std::string &text);

// The same over the whole string; for text from outside sources. Never throw.
std::wstring utf8ToWide(const std::string &text);
std::string wideToUtf8(const std::wstring &text);
