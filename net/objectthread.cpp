#include "objectthread.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <mutex>

namespace {

// Read by a new thread of Qt's as it makes its event loop; other threads than the main
// one then run the plain loop.
constexpr char kPlainLoopVariable[] = "QT_NO_THREADED_GLIB";

} // namespace

QThread *startObjectThread(QObject *object, const char *name, ObjectThreadLoop loop)
{
    auto *thread = new QThread();
    thread->setObjectName(QString::fromLatin1(name));
    object->moveToThread(thread);
    if (loop == ObjectThreadLoop::Default) {
        thread->start(QThread::InheritPriority);
        return thread;
    }
    // The variable is set only until this thread has made its loop.
    static std::mutex starting;
    std::lock_guard<std::mutex> lock(starting);
    const bool wasSet = qEnvironmentVariableIsSet(kPlainLoopVariable);
    const QByteArray previous = qgetenv(kPlainLoopVariable);
    qputenv(kPlainLoopVariable, "1");
    thread->start(QThread::InheritPriority);
    // Its loop is made before it handles its first event.
    QMetaObject::invokeMethod(object, [] {}, Qt::BlockingQueuedConnection);
    if (wasSet)
        qputenv(kPlainLoopVariable, previous);
    else
        qunsetenv(kPlainLoopVariable);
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
    } else {
        cleanup();
    }
    delete thread;
}
