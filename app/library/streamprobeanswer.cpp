/*
 * A giver shares ownership of the mailbox, so an answer that comes late still has somewhere to
 * write; deliver() then reads it on the receiver's thread.
 */
#include "app/library/streamprobeanswer.h"

StreamProbeAnswer::StreamProbeAnswer(QObject *parent) : QObject(parent), m_mailbox(std::make_shared<Mailbox>())
{
    m_mailbox->receiver = this;
}

StreamProbeAnswer::~StreamProbeAnswer()
{
    // Waits for a giver that is just posting; later ones find null and post nothing.
    std::lock_guard<std::mutex> lock(m_mailbox->mutex);
    m_mailbox->receiver = nullptr;
}

StreamProbeAnswer::Give StreamProbeAnswer::giver() const
{
    return [mailbox = m_mailbox](StreamProbeSize size) {
        std::lock_guard<std::mutex> lock(mailbox->mutex);
        mailbox->size = size;
        if (mailbox->receiver) QMetaObject::invokeMethod(mailbox->receiver, "deliver", Qt::QueuedConnection);
    };
}

void StreamProbeAnswer::deliver()
{
    StreamProbeSize size;
    {
        std::lock_guard<std::mutex> lock(m_mailbox->mutex);
        size = m_mailbox->size;
    }
    // The lock is released by now, so a slot may call a giver without deadlock.
    emit answered(size);
}
