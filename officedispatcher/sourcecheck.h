#pragma once

#include <QString>

// What every conversion asks of its source before starting the office suite: a
// regular file with content. A folder or a pipe would only keep the suite waiting.
class SourceCheck
{
public:
    // Logs "ERROR: <kind>: source file not found: <path>" (or "... is empty") when not.
    static bool usable(const QString &kind, const QString &sourcePath);
};
