#pragma once

#include <functional>

class QObject;
class QThread;

// An object that lives in a thread of its own: it is moved there at start, and its
// clean-up runs inside that thread before the thread ends, so that its sockets and
// timers are released where they live.
QThread *startObjectThread(QObject *object, const char *name);
void finishObjectThread(QObject *object, QThread *thread, const std::function<void()> &cleanup);
