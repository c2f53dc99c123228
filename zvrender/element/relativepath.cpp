/*
 * Checks a name component by component and joins it to the folder purely as text, without
 * consulting the file system.
 */
#include "element/relativepath.h"

std::wstring resolveInsideFolder(const std::wstring &folder, const std::wstring &relative)
{
    if (relative.empty() || folder.empty()) return std::wstring();
    std::wstring rel = relative;
    for (wchar_t &c : rel) {
        if (c == L'\0') return std::wstring();
        if (c == L'\\') c = L'/';
    }
    if (rel.front() == L'/') return std::wstring();
    if (rel.size() >= 2 && rel[1] == L':') return std::wstring(); // a drive letter
    size_t from = 0;
    bool named = false;
    while (from <= rel.size()) {
        size_t slash = rel.find(L'/', from);
        if (slash == std::wstring::npos) slash = rel.size();
        const std::wstring part = rel.substr(from, slash - from);
        // Refused wherever it stands, so "a/../b" fails although it would stay inside.
        if (part == L"..") return std::wstring();
        if (!part.empty() && part != L".") named = true;
        from = slash + 1;
    }
    // Names such as "." or "./" would yield the folder itself, not something in it.
    if (!named) return std::wstring();
    std::wstring base = folder;
    if (base.back() != L'/') base += L'/';
    return base + rel;
}
