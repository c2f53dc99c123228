/*
 * Points the picture worker at the audio background and ends it when its element or a needed file
 * is gone.
 */
#include "elements/zvaudiothread.h"

#include "elements/zvaudioelement.h"
#include "foundation/log.h"
#include "foundation/workspacefolders.h"

#include <QFileInfo>
#include <QString>

ZvAudioThread::ZvAudioThread() : PictureFileThread("Audio background", false) {}

ZvAudioThread::~ZvAudioThread()
{
    // Called here and not left to a base destructor, because the worker uses element() and
    // keepGoing(), whose overrides last only as long as this part of the object.
    shutdown();
}

void ZvAudioThread::bindElement(const std::shared_ptr<ZvElement> &element)
{
    // An element of another kind leaves this empty, and keepGoing() then ends the worker.
    m_element = std::dynamic_pointer_cast<ZvAudioElement>(element);
    setPicturePath(programDir() + L"../source/audiobg.png");
    if (element) setPictureSize(element->getWidth(), element->getHeight());
    m_frameCount.store(1);
}

std::shared_ptr<ZvElement> ZvAudioThread::element() const
{
    return m_element.lock();
}

// An element that needs its file ends its worker when the picture is missing.
bool ZvAudioThread::keepGoing()
{
    const std::shared_ptr<ZvElement> owner = element();
    if (!owner) return false;
    if (owner->isFileMedia() && !QFileInfo::exists(QString::fromStdWString(picturePath()))) {
        qCWarning(logElements, "The audio background picture is missing: %s",
                  QString::fromStdWString(picturePath()).toUtf8().constData());
        return false;
    }
    return true;
}
