#pragma once

#include <string>

// A random version-4 UUID as 36 lower-case characters with dashes: the identity of
// elements, scenes, zones, displays, screens and sound maps.
std::wstring newGuidString();

// True for the UUID text form (32 hex digits in groups 8-4-4-4-12; braces tolerated).
// Guids from files or peers name files on disk only after this check.
bool isGuidText(const std::wstring &text);
