#pragma once

#include <boost/property_tree/ptree_fwd.hpp>

#include <string>

// Attribute readers with the file conventions: every attribute is optional and takes
// its default when missing or not a whole decimal number (blanks around it allowed).
// They never throw, so a malformed value cannot abort a load. Decimals that are not
// finite, and with a range numbers outside it, are malformed too: what a reader hands
// on is safe to compute with.

bool parseDecimalInt(const std::wstring &text, int &value);
int xmlAttrInt(const boost::property_tree::wptree &node, const wchar_t *name, int fallback);
bool xmlAttrBool(const boost::property_tree::wptree &node, const wchar_t *name, bool fallback);
int xmlAttrInt(const boost::property_tree::wptree &node, const wchar_t *name, int fallback, int low, int high);
double xmlAttrDouble(const boost::property_tree::wptree &node, const wchar_t *name, double fallback);
double xmlAttrDouble(const boost::property_tree::wptree &node, const wchar_t *name, double fallback, double low,
                     double high);
std::wstring xmlAttrText(const boost::property_tree::wptree &node, const wchar_t *name,
                         const std::wstring &fallback);
// The attribute's text in the tree, or null when it is missing: read without a copy.
const std::wstring *xmlAttrFind(const boost::property_tree::wptree &node, const wchar_t *name);

void xmlPutInt(boost::property_tree::wptree &node, const wchar_t *name, long long value);
void xmlPutBool(boost::property_tree::wptree &node, const wchar_t *name, bool value);
// Nine significant digits bring a float back, seventeen a double.
enum class XmlDigits { Float, Double };
// The writer's half of the ranged reader: a value it would refuse (not finite, outside
// low..high) is written as fallback, so that every file reads back as it was written.
void xmlPutDouble(boost::property_tree::wptree &node, const wchar_t *name, double value, XmlDigits digits,
                  double fallback, double low, double high);
void xmlPutText(boost::property_tree::wptree &node, const wchar_t *name, const std::wstring &value);
