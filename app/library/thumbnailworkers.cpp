/*
 * Takes a thumbnail task through three stages: start() marks its element busy and posts it to a
 * queue, handle() makes and decodes the picture on a worker, and drain() emits the result on the
 * GUI thread. Workers and GUI thread meet in m_done and m_drainPosted, under m_doneMutex. m_busy
 * stays with the GUI thread, so a request that joined a running task takes effect in drain(), not
 * in the worker.
 */
#include "app/library/thumbnailworkers.h"

#include "app/library/fbasetreewidget.h"
#include "app/library/thumbnailpicturecache.h"
#include "zvrender/element/zvelement.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QImageReader>
#include <QThread>

#include <algorithm>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Work done per turn of the GUI loop before it yields to input and painting.
constexpr qint64 kDrainBudgetMs = 6;
// Rows show pictures of at most 100 pixels a side: larger thumbnails are decoded smaller.
constexpr int kPictureSide = 256;

QImage decodeThumbnail(const QString &path)
{
    QImageReader reader(path);
    const QSize size = reader.size();
    // A 1920 x 1080 file is decoded to 256 x 144. When the format does not tell its size, the
    // reader gives -1 x -1, which passes this test and is decoded in full.
    if (size.width() > kPictureSide || size.height() > kPictureSide)
        reader.setScaledSize(size.scaled(kPictureSide, kPictureSide, Qt::KeepAspectRatio));
    return reader.read();
}

// Thumbnails are background work: their workers, and the programs they start (which take
// the starting thread's priority), must not take the processor from the GUI thread.
constexpr int kWorkerNice = 10;

void lowerThisThreadsPriority()
{
    // The priority stays with the thread, so one call per worker is enough.
    thread_local bool lowered = false;
    if (lowered) return;
    lowered = true;
    // Linux keeps a nice value per thread, so the thread's own id is needed; the process id would
    // slow the GUI thread instead. A higher value means less priority: 0 becomes 10, while 15
    // stays 15.
    const auto thread = static_cast<id_t>(::syscall(SYS_gettid));
    ::setpriority(PRIO_PROCESS, thread, std::max(::getpriority(PRIO_PROCESS, thread), kWorkerNice));
}

} // namespace

ThumbnailWorkers::ThumbnailWorkers(QObject *parent, int quickWorkers) : QObject(parent)
{
    // Leaves a core to the GUI thread where it can: 8 cores give 7, cut to 4, and 2 cores give 1,
    // raised to 2.
    const int quick = quickWorkers > 0 ? quickWorkers : std::clamp(QThread::idealThreadCount() - 1, 2, 4);
    auto make = [this](const char *name) {
        auto queue = std::make_unique<WorkQueue<Task>>(name, [this](Task &task) { handle(task); });
        queue->start();
        return queue;
    };
    for (int i = 0; i < quick; ++i) m_quick.push_back(make("library thumbnails"));
    for (int i = 0; i < 2; ++i) m_slow.push_back(make("library thumbnails (media)"));
}

// The queues are declared before m_done and its mutex and so are destroyed after them; the workers
// must end first, or handle() would use dead members.
ThumbnailWorkers::~ThumbnailWorkers() { stop(); }

void ThumbnailWorkers::stop()
{
    for (auto &queue : m_quick) queue->stop();
    for (auto &queue : m_slow) queue->stop();
}

bool ThumbnailWorkers::isSlowKind(int type)
{
    switch (type) {
    case ZV_ELEMENT_IMAGE:
    case ZV_ELEMENT_ANIMATED_IMAGE:
    case ZV_ELEMENT_CAPTION:
    case ZV_ELEMENT_CLOCK:
    case ZV_ELEMENT_FOLDER:
    case ZV_ELEMENT_COLLECTION:
        return false;
    // A kind not listed above counts as slow, so that it cannot hold up the quick workers.
    default:
        return true;
    }
}

void ThumbnailWorkers::start(Task task)
{
    if (!task.element) return;
    const ZvElement *key = task.element.get();
    auto busy = m_busy.find(key);
    if (busy != m_busy.end()) {
        // One task per element: two would write the same picture file at once.
        if (task.send) {
            // A joining request can add a send but not withdraw one. If several ask to send, the
            // last folder wins.
            busy->send = true;
            busy->folderId = task.folderId;
        }
        return;
    }
    m_busy.insert(key, Joined());
    auto &queues = isSlowKind(task.element->getType()) ? m_slow : m_quick;
    // Each pool has its own counter: the two slow workers get tasks in the order 0, 1, 0, 1,
    // however long their queues are.
    size_t &next = &queues == &m_slow ? m_nextSlow : m_nextQuick;
    queues[next++ % queues.size()]->post(std::move(task));
}

bool ThumbnailWorkers::isBusy(const std::shared_ptr<ZvElement> &element) const
{
    return element && m_busy.contains(element.get());
}

void ThumbnailWorkers::clearBusy(const std::shared_ptr<ZvElement> &element)
{
    if (element) m_busy.remove(element.get());
}

void ThumbnailWorkers::handle(Task &task)
{
    lowerThisThreadsPriority();
    if (task.make) task.element->makeThumbnail();
    QString thumb = QString::fromStdWString(task.element->thumb());
    // The version before the decoding: a file written anew meanwhile no longer matches it.
    QString pictureKey = thumb.isEmpty() ? QString() : ThumbnailPictureCache::keyOf(QFileInfo(thumb));
    // Without a file the picture stays null, but the result still goes out, so that the receiver
    // can end the element's busy state.
    QImage picture = pictureKey.isEmpty() ? QImage() : decodeThumbnail(thumb);
    Result result{std::move(task), std::move(thumb), std::move(picture), std::move(pictureKey)};
    bool post = false;
    {
        std::lock_guard<std::mutex> lock(m_doneMutex);
        m_done.push_back(std::move(result));
        // Only the first result of a batch wakes the GUI thread; those added before drain() has
        // emptied the queue are picked up by the same wake-up.
        post = !m_drainPosted;
        m_drainPosted = true;
    }
    if (post) QMetaObject::invokeMethod(this, "drain", Qt::QueuedConnection);
}

void ThumbnailWorkers::drain()
{
    QElapsedTimer spent;
    spent.start();
    for (;;) {
        Result result;
        {
            std::lock_guard<std::mutex> lock(m_doneMutex);
            if (m_done.empty()) {
                // Cleared under the lock that saw the queue empty: a worker adding a result
                // afterwards finds false and posts again, so no result is left lying.
                m_drainPosted = false;
                return;
            }
            // Checked between results, so one slow receiver can overrun the budget. m_drainPosted
            // stays true here because the next turn is posted at once.
            if (spent.elapsed() >= kDrainBudgetMs) {
                // The rest next turn, after input and painting.
                QMetaObject::invokeMethod(this, "drain", Qt::QueuedConnection);
                return;
            }
            result = std::move(m_done.front());
            m_done.pop_front();
        }
        Task &task = result.task;
        auto busy = m_busy.constFind(task.element.get());
        // A task that was started with send keeps its own folder; the joined one counts only where
        // the task had none to send to.
        if (busy != m_busy.constEnd() && busy->send && !task.send) {
            task.send = true;
            task.folderId = busy->folderId;
        }
        ThumbnailPictureCache::keep(result.pictureKey, result.picture);
        // No lock is held here, so a receiver may call start() or clearBusy(). The tree is null if
        // it was destroyed while the task ran.
        emit thumbnailReady(task.tree.data(), result.thumb, task.element, task.send, task.folderId);
    }
}
