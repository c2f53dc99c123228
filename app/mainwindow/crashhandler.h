#pragma once

#include <QString>

// A handler for fatal signals (segmentation fault, abort, bus error, arithmetic and
// illegal-instruction faults) that writes "crash-<time>-<pid>.txt" into folder: the
// signal, the time and a symbolic stack trace, and then lets the signal end the process
// as it would have. Installed once per process; the folder is created when missing, and
// without it nothing is installed (false).
bool installCrashHandler(const QString &folder);
