#include "objectthread.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <QtCore/private/qeventdispatcher_unix_p.h>

#include <openssl/crypto.h>

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

namespace {

// Qt's threads are detached and QThread::wait joins them on a wait condition inside Qt,
// which ThreadSanitizer cannot see: without telling it, everything the thread did looks
// raced by whoever deletes its objects after the wait.
void markThreadEnd([[maybe_unused]] QThread *thread)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_release(thread);
#endif
}

void markThreadJoined([[maybe_unused]] QThread *thread)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_acquire(thread);
#endif
}

// The TLS library keeps an error queue for each thread that used it, given back by the
// system's clean-up of the ending thread, after Qt has already let the joiner go: a
// program that ended then raced the library's own end at exit, which left the queue
// behind or could tear the library down under the leaving thread. Given back here,
// before the join returns; sockets still to be deleted go first, since freeing them may
// fill the queue again.
void releaseTlsThreadState()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    OPENSSL_thread_stop();
}

} // namespace

QThread *startObjectThread(QObject *object, const char *name, ObjectThreadLoop loop)
{
    auto *thread = new QThread();
    thread->setObjectName(QString::fromLatin1(name));
    // Given before the start, the thread makes no loop of its own. Choosing it through
    // Qt's environment variable instead would change the environment while other threads
    // (drivers, players) may be reading it.
    if (loop == ObjectThreadLoop::Plain) thread->setEventDispatcher(new QEventDispatcherUNIX);
    object->moveToThread(thread);
    // Emitted by the thread once its loop has ended.
    QObject::connect(thread, &QThread::finished, thread, [thread] {
        releaseTlsThreadState();
        markThreadEnd(thread);
    }, Qt::DirectConnection);
    thread->start(QThread::InheritPriority);
    return thread;
}

void finishObjectThread(QObject *object, QThread *thread, const std::function<void()> &cleanup)
{
    if (thread && thread->isRunning()) {
        if (QThread::currentThread() != thread)
            QMetaObject::invokeMethod(object, cleanup, Qt::BlockingQueuedConnection);
        else
            cleanup();
        thread->quit();
        thread->wait();
        markThreadJoined(thread);
    } else {
        cleanup();
    }
    delete thread;
}
