#include "objectthread.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <QtCore/private/qeventdispatcher_unix_p.h>

QThread *startObjectThread(QObject *object, const char *name, ObjectThreadLoop loop)
{
    auto *thread = new QThread();
    thread->setObjectName(QString::fromLatin1(name));
    // Given before the start, the thread makes no loop of its own. Choosing it through
    // Qt's environment variable instead would change the environment while other threads
    // (drivers, players) may be reading it.
    if (loop == ObjectThreadLoop::Plain) thread->setEventDispatcher(new QEventDispatcherUNIX);
    object->moveToThread(thread);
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
    } else {
        cleanup();
    }
    delete thread;
}
