/*
 * Reads and writes the attributes of a property tree node as integers, flags, decimals and text.
 * Every reader finds its text through attribute(), and the integer and flag readers convert it
 * with parseDecimalInt; text that is missing or refused gives the caller's fallback. The ranged
 * readers wrap the plain ones and add a bounds check. On the writing side everything ends in a put
 * below "<xmlattr>", with numbers turned into text first.
 */
#include "xmlvalues.h"

#include <boost/property_tree/ptree.hpp>

#include <cerrno>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <cwctype>

namespace pt = boost::property_tree;

namespace {

// Project loads read tens of attributes of tens of thousands of nodes: the keys are
// looked up without making a path or a key string each time. A node's few attributes are
// scanned in file order (the first of equal names, as the tree's own find gives); only
// a node with many goes through the tree's index.
const std::wstring *attribute(const pt::wptree &node, const wchar_t *name)
{
    static const std::wstring attributesKey = L"<xmlattr>";
    constexpr size_t kScanned = 32;
    // Null means missing, while an attribute that is present but empty gives a pointer to an empty
    // string. The pointer leads into the tree, so it holds only as long as that attribute stays
    // there.
    const auto attrs = node.find(attributesKey);
    if (attrs == node.not_found()) return nullptr;
    const pt::wptree &list = attrs->second;
    if (list.size() <= kScanned) {
        const size_t length = std::wcslen(name);
        for (const auto &child : list)
            if (child.first.size() == length && std::wmemcmp(child.first.data(), name, length) == 0)
                return &child.second.data();
        return nullptr;
    }
    // One key per thread keeps its capacity between calls, so a lookup seldom allocates and
    // threads share nothing.
    thread_local std::wstring key;
    key.assign(name);
    const auto it = list.find(key);
    return it == list.not_found() ? nullptr : &it->second.data();
}

bool isBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r'; }

} // namespace

// Accepts the whole text or nothing: "12 " gives 12, while "12x", "1.5" and "" are refused. On
// false, value is left untouched.
bool parseDecimalInt(const std::wstring &text, int &value)
{
    const wchar_t *p = text.data();
    const wchar_t *end = p + text.size();
    while (p != end && isBlank(*p)) ++p;
    while (end != p && isBlank(end[-1])) --end;
    if (p == end) return false;
    // As std::wcstoll in base 10, converted in place: other blanks before the sign, a
    // sign, digits up to the end.
    while (p != end && *p != L'-' && *p != L'+' && (*p < L'0' || *p > L'9') && std::iswspace(*p)) ++p;
    bool negative = false;
    if (p != end && (*p == L'+' || *p == L'-')) negative = *p++ == L'-';
    // A sign alone is no number.
    if (p == end) return false;
    long long v = 0;
    for (; p != end; ++p) {
        if (*p < L'0' || *p > L'9') return false;
        v = v * 10 + (*p - L'0');
        // The bound is 2147483648, one more than INT_MAX, so that the digits of INT_MIN get
        // through. Stopping here on each digit also keeps v far from overflowing however long the
        // text is.
        if (v > -static_cast<long long>(INT_MIN)) return false;
    }
    if (negative) v = -v;
    // Only the sign decides the edge case: "-2147483648" passes, "2147483648" is refused here.
    if (v < INT_MIN || v > INT_MAX) return false;
    value = static_cast<int>(v);
    return true;
}

int xmlAttrInt(const pt::wptree &node, const wchar_t *name, int fallback)
{
    int v = 0;
    const std::wstring *text = attribute(node, name);
    return text && parseDecimalInt(*text, v) ? v : fallback;
}

// Any number other than 0 is true, so "2" reads as true; the word "true" is no number and gives
// the fallback.
bool xmlAttrBool(const pt::wptree &node, const wchar_t *name, bool fallback)
{
    int v = 0;
    const std::wstring *text = attribute(node, name);
    return text && parseDecimalInt(*text, v) ? v != 0 : fallback;
}

int xmlAttrInt(const pt::wptree &node, const wchar_t *name, int fallback, int low, int high)
{
    const int v = xmlAttrInt(node, name, fallback);
    // An outlier is replaced, not clamped: with 0 to 100 and fallback 50, "101" gives 50. The
    // fallback itself may lie outside the range.
    return v < low || v > high ? fallback : v;
}

double xmlAttrDouble(const pt::wptree &node, const wchar_t *name, double fallback)
{
    const std::wstring *text = attribute(node, name);
    if (!text) return fallback;
    wchar_t *end = nullptr;
    const double v = std::wcstod(text->c_str(), &end);
    while (end && *end && isBlank(*end)) ++end;
    // Nothing but blanks may follow the number, so "1.5x" gives the fallback. The finite test
    // refuses "inf", "nan" and overflow such as "1e999".
    return end && end != text->c_str() && *end == L'\0' && std::isfinite(v) ? v : fallback;
}

double xmlAttrDouble(const pt::wptree &node, const wchar_t *name, double fallback, double low, double high)
{
    const double v = xmlAttrDouble(node, name, fallback);
    return v < low || v > high ? fallback : v;
}

const std::wstring *xmlAttrFind(const pt::wptree &node, const wchar_t *name)
{
    return attribute(node, name);
}

std::wstring xmlAttrText(const pt::wptree &node, const wchar_t *name, const std::wstring &fallback)
{
    const std::wstring *text = attribute(node, name);
    return text ? *text : fallback;
}

void xmlPutInt(pt::wptree &node, const wchar_t *name, long long value)
{
    // The path is split at dots, so a name must not contain one. An existing attribute is
    // overwritten, not added a second time.
    node.put(pt::wptree::path_type(std::wstring(L"<xmlattr>.") + name), std::to_wstring(value));
}

void xmlPutBool(pt::wptree &node, const wchar_t *name, bool value)
{
    xmlPutInt(node, name, value ? 1 : 0);
}

void xmlPutDouble(pt::wptree &node, const wchar_t *name, double value, XmlDigits digits, double fallback,
                  double low, double high)
{
    if (!std::isfinite(value) || value < low || value > high) value = fallback;
    // Also covers a fallback too large for a float; the cast below is undefined for a value out of
    // float's range.
    if (digits == XmlDigits::Float && std::fabs(value) > FLT_MAX) value = 0;
    char buffer[64];
    // Written in the C locale's form whatever the process locale is.
    const auto result = digits == XmlDigits::Float
                            ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value),
                                            std::chars_format::general, 9)
                            : std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17);
    // The text is ASCII, so widening it char by char is exact. For example 0.1 is written as
    // "0.100000001" for Float and "0.10000000000000001" for Double.
    xmlPutText(node, name, std::wstring(buffer, result.ptr));
}

void xmlPutText(pt::wptree &node, const wchar_t *name, const std::wstring &value)
{
    node.put(pt::wptree::path_type(std::wstring(L"<xmlattr>.") + name), value);
}
