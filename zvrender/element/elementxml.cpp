/*
 * Converts between attribute text and values for media elements, and builds the mode lists of the
 * attribute panel. The readers start from xmlAttrText with an empty default, so a missing
 * attribute takes the same path as a malformed one.
 */
#include "element/elementxml.h"

#include "foundation/log.h"
#include "foundation/xmlvalues.h"

#include <boost/property_tree/ptree.hpp>

#include <QDebug>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <cwchar>
#include <cwctype>

namespace pt = boost::property_tree;

bool xmlAttrTrueFalse(const pt::wptree &node, const wchar_t *name, bool fallback)
{
    std::wstring text = xmlAttrText(node, name, std::wstring());
    // Spaces go from inside the text too, so " tr ue" reads as true; the comparison is
    // case-sensitive.
    text.erase(std::remove_if(text.begin(), text.end(), [](wchar_t c) { return std::iswspace(c) != 0; }), text.end());
    if (text == L"true") return true;
    if (text == L"false") return false;
    return xmlAttrBool(node, name, fallback);
}

void xmlPutTrueFalse(pt::wptree &node, const wchar_t *name, bool value)
{
    xmlPutText(node, name, value ? L"true" : L"false");
}

uint32_t xmlAttrUInt32(const pt::wptree &node, const wchar_t *name, uint32_t fallback)
{
    const std::wstring text = xmlAttrText(node, name, std::wstring());
    const wchar_t *begin = text.c_str();
    while (*begin && std::iswspace(*begin)) ++begin;
    // wcstoull would accept a sign, so asking for a digit first refuses "-1" and "+5" as well as
    // empty text.
    if (!std::iswdigit(*begin)) return fallback;
    wchar_t *end = nullptr;
    // wcstoull leaves errno alone on success, so an old ERANGE would otherwise reject a good
    // number.
    errno = 0;
    const unsigned long long v = std::wcstoull(begin, &end, 10);
    while (end && *end && std::iswspace(*end)) ++end;
    // "4294967295 " passes, while "4294967296" and "12px" give the fallback.
    if (errno == ERANGE || !end || *end != L'\0' || v > 0xFFFFFFFFull) return fallback;
    return static_cast<uint32_t>(v);
}

std::wstring checkedDigest(const std::wstring &text)
{
    if (text.empty()) return text;
    // Hex digits alone leave no room for a path separator or a dot in the folder name.
    const bool ok = text.size() == 32 && std::all_of(text.begin(), text.end(), [](wchar_t c) { return std::iswxdigit(c) != 0; });
    if (ok) return text;
    qCWarning(logElement).noquote() << "element: malformed md5 dropped:" << QString::fromStdWString(text);
    return std::wstring();
}

std::wstring durationText(long long ms)
{
    if (ms < 0) ms = 0;
    // Fractions of a second are dropped: 3725999 ms gives 1 hour, 62 - 60 = 2 minutes and 3725 -
    // 3720 = 5 seconds, so 01:02:05.
    const long long hours = ms / 3600000;
    const long long minutes = ms / 60000 - hours * 60;
    const long long seconds = ms / 1000 - (ms / 60000) * 60;
    wchar_t buffer[64];
    std::swprintf(buffer, 64, L"%02lld:%02lld:%02lld", hours, minutes, seconds);
    return buffer;
}

std::vector<std::pair<int, bool>> modeOptionsDisabling(std::initializer_list<int> disabled)
{
    std::vector<std::pair<int, bool>> options;
    // Disabled codes stay in the list with false; a named code outside 0 to 6 has no effect.
    for (int code = 0; code <= 6; ++code)
        options.emplace_back(code, std::find(disabled.begin(), disabled.end(), code) == disabled.end());
    return options;
}

std::vector<std::pair<int, bool>> modeOptionsOf(std::initializer_list<int> codes)
{
    std::vector<std::pair<int, bool>> options;
    // The caller's order is kept, and a code named twice appears twice.
    for (int code : codes) options.emplace_back(code, true);
    return options;
}
