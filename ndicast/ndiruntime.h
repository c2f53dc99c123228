#pragma once

#include <QString>

// The NDI layer's start and end for this program, with the error text shown when it
// cannot start.
class NdiRuntime
{
public:
    static bool initialize();
    static void cleanup();
    static bool isInitialized();
    static QString lastError();
};
