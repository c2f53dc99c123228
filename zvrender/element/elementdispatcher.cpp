#include "element/elementdispatcher.h"

#include "element/zvevent.h"
#include "foundation/debuglog.h"
#include "foundation/log.h"
#include "foundation/serialqueuepool.h"

#include <QDebug>

namespace {

SerialQueuePool::Limits poolLimits()
{
    SerialQueuePool::Limits limits;
    limits.steadyThreads = 4;
    limits.maxThreads = 32;
    limits.stackSize = 256 * 1024;
    return limits;
}

} // namespace

SerialQueuePool &ElementDispatcher::pool()
{
    static auto *pool = new SerialQueuePool("element dispatcher", poolLimits());
    return *pool;
}

ElementDispatcher::ElementDispatcher()
    : m_queue(pool(), "element dispatcher", [](std::shared_ptr<ZvEvent> &event) { event->apply(); },
              [](const std::shared_ptr<ZvEvent> &event, const char *what) {
                  if (what) qCWarning(logElement) << "element event" << event->kind << "failed:" << what;
                  else qCWarning(logElement) << "element event" << event->kind << "failed";
              })
{
}

ElementDispatcher::~ElementDispatcher()
{
    stop();
}

void ElementDispatcher::start()
{
    m_queue.start();
}

void ElementDispatcher::stop()
{
    // One pair of lines per element whose events were still going: the debug log keeps
    // them, the terminal of a show with thousands of elements would scroll with nothing
    // else. Dropped events may hold other elements; they are released outside every lock.
    const auto stopped = m_queue.stop([] { WriteDebugLog("dispatcher stopping..."); });
    if (stopped.busy) WriteDebugLog("over......");
}

bool ElementDispatcher::isRunning() const
{
    return m_queue.isRunning();
}

void ElementDispatcher::post(std::shared_ptr<ZvEvent> event)
{
    if (event) m_queue.post(std::move(event));
}
