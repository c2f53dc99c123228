#pragma once

#include <string>

// One place where a library element or a play list is shown.
struct ElementUsage
{
    int kind = 0;            // 0 real-time canvas zone, 1 pre-compilation canvas zone, 2 stored program
    std::wstring scenceGuid; // the canvas scene (kinds 0, 1) or the program (kind 2)
    std::wstring zoneGuid;   // kinds 0 and 1; empty for a program
    std::wstring text;       // the caller's canvas label, or "[group] program"
};
