#pragma once

#include "zvrender/foundation/workqueue.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

class ZvElement;
class ZvFolderElement;

// Turns files and folders of the disk into library elements on a worker thread, so that
// importing thousands of files never stalls the window: the worker reads each file's
// kind and size and makes the element, the GUI thread puts the elements into the library
// in batches, in the order of the walk (each folder before its contents).
//
// Lock order: m_mutex is taken alone, never while calling out; the queue's lock is its own.
class LibraryImporter : public QObject
{
    Q_OBJECT

public:
    struct Entry
    {
        std::shared_ptr<ZvElement> element;
        // The folder made by this import that holds the element; empty: the import's target.
        std::shared_ptr<ZvFolderElement> parent;
    };
    struct Batch
    {
        quint64 job = 0;
        QVector<Entry> entries;
        int done = 0;  // files looked at so far in this job
        int total = 0; // files the job found
        bool last = false;
    };
    using Apply = std::function<void(const Batch &)>;

    // A job stops taking files beyond this many; deeper folders than this are skipped.
    static constexpr int kMaxFiles = 100000;
    static constexpr int kMaxDepth = 32;

    explicit LibraryImporter(Apply apply, QObject *parent = nullptr);
    ~LibraryImporter() override;

    // Queues an import of the paths (files and folders); returns its job number.
    quint64 import(const QStringList &paths);
    // Drops every job queued or running; batches not yet applied are dropped too.
    void cancelAll();
    // No job queued, running or with batches waiting.
    bool isIdle() const;

private slots:
    void drain();

private:
    struct Job
    {
        quint64 id = 0;
        QStringList paths;
    };

    void run(Job &job);
    void publish(Batch batch);
    bool cancelled(quint64 job) const { return job <= m_cancelledUpTo.load(); }

    Apply m_apply;
    WorkQueue<Job> m_queue;
    quint64 m_nextJob = 1;                   // GUI thread
    int m_open = 0;                          // GUI thread: jobs not yet finished
    std::atomic<quint64> m_cancelledUpTo{0};

    mutable std::mutex m_mutex;
    std::deque<Batch> m_ready; // m_mutex
    bool m_drainPosted = false; // m_mutex
};
