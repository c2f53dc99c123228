#include "element/elementdispatcher.h"

#include "element/zvevent.h"
#include "foundation/log.h"

#include <QDebug>

#include <cstdio>

ElementDispatcher::ElementDispatcher()
    : m_queue(
          "element dispatcher", [](std::shared_ptr<ZvEvent> &event) { event->apply(); },
          [](const std::shared_ptr<ZvEvent> &event, const char *what) {
              if (what) qCWarning(logElement) << "element event" << event->kind << "failed:" << what;
              else qCWarning(logElement) << "element event" << event->kind << "failed";
          },
          kStackSize)
{
}

ElementDispatcher::~ElementDispatcher()
{
    stop();
}

void ElementDispatcher::start()
{
    std::lock_guard<std::mutex> lock(m_startMutex);
    m_accepting = true;
}

void ElementDispatcher::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_startMutex);
        m_accepting = false;
    }
    bool stopping = false;
    // Dropped events may hold other elements; they are released outside every lock.
    std::deque<std::shared_ptr<ZvEvent>> dropped = m_queue.stop([&stopping] {
        stopping = true;
        logStdout("dispatcher stopping...\n");
        std::fflush(stdout);
    });
    if (!stopping) return;
    logStdout("over......\n");
    std::fflush(stdout);
}

bool ElementDispatcher::isRunning() const
{
    std::lock_guard<std::mutex> lock(m_startMutex);
    return m_accepting;
}

bool ElementDispatcher::hasThread() const
{
    return m_queue.isRunning();
}

void ElementDispatcher::post(std::shared_ptr<ZvEvent> event)
{
    if (!event) return;
    {
        std::lock_guard<std::mutex> lock(m_startMutex);
        if (m_accepting && !m_queue.isRunning()) m_queue.start();
    }
    m_queue.post(std::move(event));
}
