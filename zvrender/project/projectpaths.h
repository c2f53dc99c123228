#pragma once

#include <string>

// Path rules of project files and packages. Paths use "/"; names and media paths from
// files written on Windows may also use "\".

// The folder (up to and including the last "/", empty without one) and the name (the
// rest up to its last ".", when there is one) of a project file path.
void splitProjectFilePath(const std::wstring &path, std::wstring &folder, std::wstring &name);

// The folder with a "/" at its end.
std::wstring withTrailingSlash(const std::wstring &folder);

// True for a name that can be one file name inside a folder: not empty, not "." or "..",
// no separator, no NUL.
bool isSinglePathComponent(const std::wstring &name);

// A name from outside reduced to one file name: the text after its last separator, with
// control characters removed; the fallback when nothing usable is left.
std::wstring singlePathComponent(const std::wstring &name, const std::wstring &fallback);

// The text after the last "." of the file name (the last component), without the dot;
// empty when the file name has none.
std::wstring fileNameExtension(const std::wstring &path);
