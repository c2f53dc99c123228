/*
 * Cuts paths and names purely as text, without asking the file system. The project path functions
 * split at "/" alone, while the component and extension functions accept both separators.
 */
#include "project/projectpaths.h"

namespace {

bool isSeparator(wchar_t c)
{
    return c == L'/' || c == L'\\';
}

size_t lastSeparator(const std::wstring &path)
{
    return path.find_last_of(L"/\\");
}

} // namespace

void splitProjectFilePath(const std::wstring &path, std::wstring &folder, std::wstring &name)
{
    // For example, "shows/a.b.zv" gives the folder "shows/" and the name "a.b".
    const size_t slash = path.rfind(L'/');
    folder = slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
    const std::wstring file = slash == std::wstring::npos ? path : path.substr(slash + 1);
    const size_t dot = file.rfind(L'.');
    name = dot == std::wstring::npos ? file : file.substr(0, dot);
}

std::wstring withTrailingSlash(const std::wstring &folder)
{
    if (!folder.empty() && folder.back() == L'/') return folder;
    // An empty folder becomes "/".
    return folder + L'/';
}

bool isSinglePathComponent(const std::wstring &name)
{
    if (name.empty() || name == L"." || name == L"..") return false;
    for (wchar_t c : name)
        if (c == L'\0' || isSeparator(c)) return false;
    return true;
}

std::wstring singlePathComponent(const std::wstring &name, const std::wstring &fallback)
{
    const size_t separator = lastSeparator(name);
    std::wstring last = separator == std::wstring::npos ? name : name.substr(separator + 1);
    std::wstring cleaned;
    for (wchar_t c : last)
        if (c >= 0x20 && c != 0x7f) cleaned += c;
    // Checked after the cleaning, since removing a control character between two dots leaves "..",
    // which must give the fallback. A name ending in a separator also does.
    return isSinglePathComponent(cleaned) ? cleaned : fallback;
}

std::wstring fileNameExtension(const std::wstring &path)
{
    const size_t separator = lastSeparator(path);
    const size_t start = separator == std::wstring::npos ? 0 : separator + 1;
    const size_t dot = path.rfind(L'.');
    // A dot before the file name belongs to a folder: in "v1.2/clip" it is at 2 and the name
    // starts at 5.
    if (dot == std::wstring::npos || dot < start) return std::wstring();
    return path.substr(dot + 1);
}
