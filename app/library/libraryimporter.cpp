#include "app/library/libraryimporter.h"

#include "zvrender/element/elementfactory.h"
#include "zvrender/element/zvelement.h"
#include "zvrender/element/zvelementmanager.h"
#include "zvrender/element/zvfolderelement.h"

#include <QDir>
#include <algorithm>
#include <QElapsedTimer>
#include <QFileInfo>

namespace {

// A batch goes to the GUI thread after this many elements or this long, whichever first.
// The GUI thread makes a batch's rows in one go, at up to a millisecond a row on a loaded
// machine: batches and the time spent on them per turn of its loop stay small, so that
// input and painting never wait more than a few tens of milliseconds.
constexpr int kBatchSize = 8;
constexpr qint64 kBatchMs = 40;
constexpr qint64 kApplyBudgetMs = 6;

QFileInfoList directoryEntries(const QString &path)
{
    return QDir(path).entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden,
                                    QDir::Name | QDir::DirsFirst | QDir::IgnoreCase);
}

// Files below the paths, counted the way the walk takes them.
int countFiles(const QStringList &paths)
{
    int count = 0;
    std::function<void(const QString &, int)> walk = [&](const QString &dir, int depth) {
        for (const QFileInfo &info : directoryEntries(dir)) {
            if (count >= LibraryImporter::kMaxFiles) return;
            if (info.isDir()) {
                if (!info.isSymLink() && depth < LibraryImporter::kMaxDepth) walk(info.filePath(), depth + 1);
            } else if (info.isFile()) {
                ++count;
            }
        }
    };
    for (const QString &path : paths) {
        const QFileInfo info(path);
        if (info.isDir())
            walk(path, 1);
        else if (info.isFile())
            ++count;
    }
    return std::min(count, LibraryImporter::kMaxFiles);
}

} // namespace

LibraryImporter::LibraryImporter(Apply apply, QObject *parent)
    : QObject(parent), m_apply(std::move(apply)), m_queue("library import", [this](Job &job) { run(job); })
{
    m_queue.start();
}

LibraryImporter::~LibraryImporter()
{
    m_cancelledUpTo.store(m_nextJob);
    m_queue.stop();
}

quint64 LibraryImporter::import(const QStringList &paths)
{
    const quint64 id = m_nextJob++;
    ++m_open;
    m_queue.post(Job{id, paths});
    return id;
}

void LibraryImporter::cancelAll()
{
    m_cancelledUpTo.store(m_nextJob - 1);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_ready.clear();
    m_open = 0;
}

bool LibraryImporter::isIdle() const { return m_open == 0; }

void LibraryImporter::publish(Batch batch)
{
    bool post = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ready.push_back(std::move(batch));
        post = !m_drainPosted;
        m_drainPosted = true;
    }
    if (post) QMetaObject::invokeMethod(this, "drain", Qt::QueuedConnection);
}

void LibraryImporter::run(Job &job)
{
    Batch batch;
    batch.job = job.id;
    batch.total = countFiles(job.paths);
    QElapsedTimer since;
    since.start();
    auto flush = [&](bool last) {
        batch.last = last;
        const int done = batch.done;
        const int total = batch.total;
        publish(std::move(batch));
        batch = Batch();
        batch.job = job.id;
        batch.done = done;
        batch.total = total;
        since.restart();
    };
    auto add = [&](std::shared_ptr<ZvElement> element, const std::shared_ptr<ZvFolderElement> &parent) {
        batch.entries.append(Entry{std::move(element), parent});
        if (batch.entries.size() >= kBatchSize || since.elapsed() >= kBatchMs) flush(false);
    };
    auto addFile = [&](const QString &path, const std::shared_ptr<ZvFolderElement> &parent) {
        if (batch.done >= kMaxFiles) return;
        ++batch.done;
        std::shared_ptr<ZvElement> element;
        try {
            element = GetImageInfomation(ZvElementManager::normalizeMediaPath(path.toStdWString()));
        } catch (const std::exception &) {
            // A file no element can be made from is passed over, as a refused one is.
        }
        if (element) add(std::move(element), parent);
        else if (since.elapsed() >= kBatchMs) flush(false); // progress also when nothing is made
    };
    std::function<void(const QString &, const std::shared_ptr<ZvFolderElement> &, int)> addDirectory =
        [&](const QString &path, const std::shared_ptr<ZvFolderElement> &parent, int depth) {
            std::shared_ptr<ZvFolderElement> folder = makeFolderElement(QFileInfo(path).fileName().toStdWString());
            add(folder, parent);
            for (const QFileInfo &info : directoryEntries(path)) {
                if (cancelled(job.id)) return;
                if (info.isDir()) {
                    // A link to a directory may lead back up the tree: links are not followed.
                    if (!info.isSymLink() && depth < kMaxDepth) addDirectory(info.filePath(), folder, depth + 1);
                } else if (info.isFile()) {
                    addFile(info.filePath(), folder);
                }
            }
        };
    for (const QString &path : job.paths) {
        if (cancelled(job.id)) return;
        const QFileInfo info(path);
        if (info.isDir())
            addDirectory(QDir::cleanPath(info.absoluteFilePath()), nullptr, 1);
        else if (info.isFile())
            addFile(info.absoluteFilePath(), nullptr);
    }
    if (!cancelled(job.id)) flush(true);
}

void LibraryImporter::drain()
{
    QElapsedTimer spent;
    spent.start();
    for (;;) {
        Batch batch;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_ready.empty()) {
                m_drainPosted = false;
                return;
            }
            if (spent.elapsed() >= kApplyBudgetMs) {
                QMetaObject::invokeMethod(this, "drain", Qt::QueuedConnection);
                return;
            }
            batch = std::move(m_ready.front());
            m_ready.pop_front();
        }
        if (cancelled(batch.job)) continue;
        if (batch.last && m_open > 0) --m_open;
        m_apply(batch);
    }
}
