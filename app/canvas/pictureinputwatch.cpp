/*
 * Filters the events of the whole application and notes a picture change for the listed types,
 * without consuming any.
 */
#include "app/canvas/pictureinputwatch.h"

#include "zvrender/foundation/picturechanges.h"

#include <QCoreApplication>
#include <QEvent>

void PictureInputWatch::install()
{
    static PictureInputWatch *watch = nullptr;
    // Before the application object exists this returns without creating the watch, so a later
    // call can still install it; once it is installed, further calls do nothing.
    if (watch || !QCoreApplication::instance()) return;
    watch = new PictureInputWatch(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(watch);
}

bool PictureInputWatch::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Drop:
    case QEvent::DragMove:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::Expose:
        PictureChanges::note();
        break;
    default:
        break;
    }
    // The base filter returns false, so the event goes on to its receiver.
    return QObject::eventFilter(watched, event);
}
