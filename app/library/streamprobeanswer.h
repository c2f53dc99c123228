#pragma once

#include "app/library/streamingmedia.h"

#include <QObject>

#include <functional>
#include <memory>
#include <mutex>

// The answer of one stream probe, carried from the pool thread that probes to the GUI
// thread. The size crosses under a mutex of ours and the wake-up carries nothing: Qt's
// event queue would order the two as well, but its locks are invisible to
// ThreadSanitizer, and a hand-over it cannot see is reported as a race in our code.
//
// Lock order: the mailbox mutex is outer to Qt's own lock of the event queue (the wake-up
// is posted under it, so that the receiver cannot go meanwhile).
class StreamProbeAnswer : public QObject
{
    Q_OBJECT

public:
    using Give = std::function<void(StreamProbeSize)>;

    explicit StreamProbeAnswer(QObject *parent = nullptr);
    ~StreamProbeAnswer() override;

    // What the pool thread calls with the size; harmless once this object has gone.
    Give giver() const;

signals:
    // GUI thread, once the size was given.
    void answered(StreamProbeSize size);

private slots:
    void deliver();

private:
    struct Mailbox
    {
        std::mutex mutex;
        StreamProbeAnswer *receiver = nullptr; // mutex
        StreamProbeSize size;                  // mutex
    };
    std::shared_ptr<Mailbox> m_mailbox;
};
