#pragma once

#include <boost/property_tree/ptree_fwd.hpp>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// Attribute forms of the media elements beyond the common readers of xmlvalues.h. Like
// those they never throw: a missing or malformed value gives the fallback.

// Written "true" / "false"; read from that form or a whole number (non-zero is true).
bool xmlAttrTrueFalse(const boost::property_tree::wptree &node, const wchar_t *name, bool fallback);
void xmlPutTrueFalse(boost::property_tree::wptree &node, const wchar_t *name, bool value);

// An unsigned 32-bit decimal number (colours 0xAARRGGBB).
uint32_t xmlAttrUInt32(const boost::property_tree::wptree &node, const wchar_t *name, uint32_t fallback);

// A content digest that names a cache folder: kept when it is 32 hex digits, else
// dropped (empty) with a log line.
std::wstring checkedDigest(const std::wstring &text);

// A length in ms as hours, minutes and seconds joined by ":", each at least two digits;
// hours are not limited.
std::wstring durationText(long long ms);

// Mode codes 0 to 6 for the attribute panel, each enabled unless named.
std::vector<std::pair<int, bool>> modeOptionsDisabling(std::initializer_list<int> disabled);
// Only the named mode codes, all enabled.
std::vector<std::pair<int, bool>> modeOptionsOf(std::initializer_list<int> codes);
