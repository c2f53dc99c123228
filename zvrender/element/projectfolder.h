#pragma once

#include <string>

// The folder of the project file being loaded, ending with "/". The project loader sets
// it before it builds the project; element nodes of a packed project resolve "exPath"
// against it followed by "sources/".
extern std::wstring projectFolder;
