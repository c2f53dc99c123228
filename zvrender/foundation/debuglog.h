#pragma once

#include <string>

// Appends "[yyyy-MM-ddThh:mm:ss.uuuuuu] text" to the day's file
// dataRoot + "log/Debug_<year>_<month>_<day>.txt". Every line is on disk when the call
// returns; a file that cannot be opened drops the line silently. Any thread.
void WriteDebugLog(const std::string &text);

// The data root the files go below (ends with "/"); InitWorkspaceFolders sets it.
// Until then the files go below the working folder.
void setDebugLogRoot(const std::wstring &root);

// The day's file name below the data root: "log/Debug_2026_4_5.txt" (no leading zeros).
std::string debugLogFileName(int year, int month, int day);
