#pragma once

#include <boost/property_tree/ptree_fwd.hpp>

#include <string>

// Attribute readers with the file conventions: every attribute is optional and takes
// its default when missing or not a whole decimal number (blanks around it allowed).
// They never throw, so a malformed value cannot abort a load.

bool parseDecimalInt(const std::wstring &text, int &value);
int xmlAttrInt(const boost::property_tree::wptree &node, const wchar_t *name, int fallback);
bool xmlAttrBool(const boost::property_tree::wptree &node, const wchar_t *name, bool fallback);
double xmlAttrDouble(const boost::property_tree::wptree &node, const wchar_t *name, double fallback);
std::wstring xmlAttrText(const boost::property_tree::wptree &node, const wchar_t *name,
                         const std::wstring &fallback);

void xmlPutInt(boost::property_tree::wptree &node, const wchar_t *name, long long value);
void xmlPutBool(boost::property_tree::wptree &node, const wchar_t *name, bool value);
void xmlPutText(boost::property_tree::wptree &node, const wchar_t *name, const std::wstring &value);
