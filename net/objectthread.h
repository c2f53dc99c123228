#pragma once

#include <functional>

class QObject;
class QThread;

// An object that lives in a thread of its own: it is moved there at start, and its
// clean-up runs inside that thread before the thread ends, so that its sockets and
// timers are released where they live.
//
// ObjectThreadLoop::Plain gives the thread Qt's own poll loop instead of GLib's. A thread
// that holds hundreds of sockets and writes to each in turn wants it: GLib keeps the
// sockets' watches in lists it walks to the end whenever a watch comes or goes, and Qt's
// TLS socket adds and removes its write watch at every write, so that each write cost a
// walk over all the thread's sockets. The plain loop keeps the watches in a hash and
// walks them once per wait.
enum class ObjectThreadLoop { Default, Plain };
QThread *startObjectThread(QObject *object, const char *name,
                           ObjectThreadLoop loop = ObjectThreadLoop::Default);
void finishObjectThread(QObject *object, QThread *thread, const std::function<void()> &cleanup);
