#include "testenvironment.h"

#include "zvrender/foundation/serialqueuepool.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>

#include <time.h>

namespace testenv {

TempDir::TempDir() : m_dir(QDir::tempPath() + "/velamor-test-XXXXXX") {}

TempDir::~TempDir()
{
    if (!m_previousCurrent.isEmpty()) QDir::setCurrent(m_previousCurrent);
    settleQueuedWork();
}

// Element events still queued hold their elements, which then end on the dispatcher's
// threads and write their last debug lines below the data root: a line written while the
// folder is being removed leaves its log folder behind. Drained on a thread of its own,
// so that this thread serves its events meanwhile (an event may wait for the GUI thread).
void TempDir::settleQueuedWork()
{
    auto drained = std::make_shared<std::atomic<bool>>(false);
    std::thread drainer([drained] {
        SerialQueuePool::drainAll();
        drained->store(true);
    });
    if (waitServing([&] { return drained->load(); }, 60000)) {
        drainer.join();
    } else {
        std::fprintf(stderr, "queued work still runs as the test folder %s goes\n", qPrintable(path()));
        drainer.detach();
    }
}

bool TempDir::enter()
{
    if (m_previousCurrent.isEmpty()) m_previousCurrent = QDir::currentPath();
    return QDir::setCurrent(m_dir.path());
}

void TempDir::remove()
{
    settleQueuedWork();
    m_dir.remove();
}

QString TempDir::path() const { return m_dir.path(); }

QString TempDir::filePath(const QString &relative) const { return m_dir.path() + "/" + relative; }

std::wstring TempDir::widePath(const QString &relative) const
{
    return (relative.isEmpty() ? m_dir.path() + "/" : filePath(relative)).toStdWString();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool waitUntil(const std::function<bool()> &condition, int limitMs)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < limitMs) {
        if (condition()) return true;
        QThread::msleep(5);
    }
    return condition();
}

bool waitServing(const std::function<bool()> &condition, int limitMs)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < limitMs) {
        if (condition()) return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return condition();
}

double threadCpuMs(pthread_t thread)
{
    clockid_t clock;
    if (pthread_getcpuclockid(thread, &clock) != 0) return -1;
    timespec ts{};
    clock_gettime(clock, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

} // namespace testenv
