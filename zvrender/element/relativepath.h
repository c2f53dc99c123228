#pragma once

#include <string>

// A relative name from a file or a peer ("exPath", "exThumb") joined to the folder it
// belongs in (which ends with "/"). Empty when the name is empty, absolute, holds a NUL
// or a ".." component, or would otherwise leave the folder. Either separator is
// accepted, since packed projects may come from Windows.
std::wstring resolveInsideFolder(const std::wstring &folder, const std::wstring &relative);
