/*
 * Keeps one process-wide flag around the NDI library's start and end, so repeated initialize calls
 * start it once and a cleanup without a start does nothing. One mutex guards both the flag and the
 * error text.
 */
#include "ndiruntime.h"

#include "platform/ndi/ndiruntime.h"

#include <QMutex>
#include <QtGlobal>

namespace {
QMutex mutex;
bool initialized = false;
QString error;
} // namespace

bool NdiRuntime::initialize()
{
    QMutexLocker lock(&mutex);
    if (initialized) return true;
    if (!ndi::Runtime::initialize()) {
        error = QStringLiteral("Failed to initialize NDI library. Please ensure:\n1. NDI runtime is installed\n"
                               "2. NDI DLL files are in the correct location");
        qWarning("%s", qPrintable(error));
        return false;
    }
    initialized = true;
    qDebug("NDI library initialized successfully");
    return true;
}

void NdiRuntime::cleanup()
{
    QMutexLocker lock(&mutex);
    // Starts are not counted: one cleanup ends the library however many initialize calls
    // succeeded.
    if (!initialized) return;
    ndi::Runtime::destroy();
    initialized = false;
    qDebug("NDI library cleaned up");
}

bool NdiRuntime::isInitialized()
{
    QMutexLocker lock(&mutex);
    return initialized;
}

QString NdiRuntime::lastError()
{
    QMutexLocker lock(&mutex);
    return error;
}
