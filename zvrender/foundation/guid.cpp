#include "guid.h"

#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid_io.hpp>

#include <cwctype>

std::wstring newGuidString()
{
    // One generator per thread: it is not thread-safe and is costly to seed.
    thread_local boost::uuids::random_generator generator;
    return boost::uuids::to_wstring(generator());
}

bool isGuidText(const std::wstring &text)
{
    std::wstring t = text;
    if (t.size() == 38 && t.front() == L'{' && t.back() == L'}') t = t.substr(1, 36);
    if (t.size() != 36) return false;
    for (size_t i = 0; i < t.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? t[i] != L'-' : !std::iswxdigit(t[i])) return false;
    }
    return true;
}
