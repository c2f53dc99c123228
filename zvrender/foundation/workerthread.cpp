/*
 * Logs a worker's failure as a warning, without a reason for null.
 */
#include "foundation/workerthread.h"

#include "foundation/log.h"

void reportWorkerError(const std::string &name, const char *what)
{
    if (what) qCWarning(logFoundation, "%s failed: %s", name.c_str(), what);
    else qCWarning(logFoundation, "%s failed", name.c_str());
}
