/*
 * Defines the one shared string, empty until a loader assigns it.
 */
#include "element/projectfolder.h"

std::wstring projectFolder;
