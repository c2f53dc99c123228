/*
 * Converts text both ways through a temporary QString, with Unicode2Utf8 and Utf82Unicode as thin
 * wrappers over the other two.
 */
#include "stringconversion.h"

#include <QString>

#include <cstring>

std::string Unicode2Utf8(const std::wstring &text)
{
    return wideToUtf8(text);
}

std::wstring Utf82Unicode(const std::string &text)
{
    // strlen stops at the first NUL, so "ab\0cd" converts as "ab".
    return utf8ToWide(std::string(text.c_str(), std::strlen(text.c_str())));
}

std::wstring utf8ToWide(const std::string &text)
{
    if (text.empty()) return {};
    return QString::fromUtf8(text.data(), static_cast<int>(text.size())).toStdWString();
}

std::string wideToUtf8(const std::wstring &text)
{
    if (text.empty()) return {};
    return QString::fromWCharArray(text.data(), static_cast<int>(text.size())).toUtf8().toStdString();
}
