#include "objectthread.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

QThread *startObjectThread(QObject *object, const char *name)
{
    auto *thread = new QThread();
    thread->setObjectName(QString::fromLatin1(name));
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
