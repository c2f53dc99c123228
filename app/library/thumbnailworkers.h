#pragma once

#include "zvrender/foundation/workqueue.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

class FBaseTreeWidget;
class ZvElement;

// Makes the library's thumbnails on worker threads and hands each finished one to the GUI
// thread, a batch per turn of its event loop (at most a few milliseconds of work each, so
// thousands of results never stall the window). Pictures and other quick kinds have their
// workers, videos and documents (an outside program per picture) theirs, so that quick
// thumbnails never wait behind slow ones. The workers also decode each thumbnail file, so
// that the GUI thread only puts the picture into its rows.
//
// An element is busy from its task's start until the GUI thread has shown the result
// (clearBusy); a second request meanwhile starts no task: it joins the running one, which
// then also sends what the second asked to send.
//
// Lock order: m_doneMutex is taken alone, never while calling out; each worker queue's
// own lock is inner to nothing here.
class ThumbnailWorkers : public QObject
{
    Q_OBJECT

public:
    struct Task
    {
        QPointer<FBaseTreeWidget> tree;
        std::shared_ptr<ZvElement> element;
        bool make = true;
        bool send = false;
        QString folderId;
    };

    // quickWorkers 0: chosen from the machine's cores.
    explicit ThumbnailWorkers(QObject *parent = nullptr, int quickWorkers = 0);
    ~ThumbnailWorkers() override;

    // GUI thread.
    void start(Task task);
    bool isBusy(const std::shared_ptr<ZvElement> &element) const;
    void clearBusy(const std::shared_ptr<ZvElement> &element);
    int busyCount() const { return m_busy.size(); }
    // Ends the workers; tasks not begun are dropped and their elements stay busy.
    void stop();

signals:
    // On the GUI thread, once per finished task; the picture that the worker decoded from
    // thumb is in ThumbnailPictureCache by then.
    void thumbnailReady(FBaseTreeWidget *tree, QString thumb, std::shared_ptr<ZvElement> element, bool send,
                        QString folderId);

private slots:
    void drain();

private:
    struct Result
    {
        Task task;
        QString thumb;
        QImage picture;
        QString pictureKey; // the file's version that the picture was decoded from
    };
    struct Joined
    {
        bool send = false;
        QString folderId;
    };

    static bool isSlowKind(int type);
    void handle(Task &task);

    std::vector<std::unique_ptr<WorkQueue<Task>>> m_quick;
    std::vector<std::unique_ptr<WorkQueue<Task>>> m_slow;
    size_t m_nextQuick = 0;
    size_t m_nextSlow = 0;

    std::mutex m_doneMutex;
    std::deque<Result> m_done;  // m_doneMutex
    bool m_drainPosted = false; // m_doneMutex

    QHash<const ZvElement *, Joined> m_busy; // GUI thread
};
