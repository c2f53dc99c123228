#include "foundation/workerthread.h"

#include <QDebug>

void reportWorkerError(const std::string &name, const char *what)
{
    if (what) qWarning("%s failed: %s", name.c_str(), what);
    else qWarning("%s failed", name.c_str());
}
