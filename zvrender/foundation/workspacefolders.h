#pragma once

#include <string>

// The two folders that start-up fixes once: the program folder and the per-user data
// root. Every path outside a project is one of them followed by a relative path.

// Stores both folders (each ends with "/") and creates the workspace folders below them.
// A folder of the data root that cannot be created throws std::filesystem::filesystem_error;
// "version/" in the program folder is made best-effort, since an installed program
// folder is usually read-only.
void InitWorkspaceFolders(const std::wstring &programFolder, const std::wstring &dataRootFolder);

const std::wstring &programDir();
const std::wstring &dataRoot();
const std::wstring &dataDir();

// The data root that every program of the system uses: the writable generic data
// location followed by "/TAVIK/ZvRender/".
std::wstring defaultDataRoot();
