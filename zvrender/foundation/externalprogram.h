#pragma once

#include <QString>
#include <QStringList>

#include <string>

// Starts program (an absolute path) with the argument list, never through a shell,
// waits up to timeoutMs and returns what it wrote to standard output. Standard error
// goes to the debug log. Empty when it cannot be started or had to be killed.
// succeeded, when given, tells whether it ran to its end with exit code 0. A program that
// writes more than maxOutputBytes (when above 0) to standard output is stopped as one
// that ran out of time; standard error is logged up to 64 KiB.
std::string RunExternalProgram(const QString &program, const QStringList &arguments, int timeoutMs,
                               bool *succeeded = nullptr, int maxOutputBytes = 0);

// The absolute path of a program: the program folder first, then PATH; never the
// current folder. Empty when it is in neither.
QString findProgram(const QString &name);
