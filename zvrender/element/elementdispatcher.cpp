#include "element/elementdispatcher.h"

#include "scene/zvevent.h"

#include <QDebug>

#include <condition_variable>
#include <cstdio>
#include <list>
#include <mutex>

struct ElementDispatcher::State
{
    std::mutex mutex;
    std::condition_variable wake;
    std::list<std::shared_ptr<ZvEvent>> queue;
    bool running = false;
};

ElementDispatcher::ElementDispatcher() = default;

ElementDispatcher::~ElementDispatcher()
{
    stop();
}

void ElementDispatcher::run(const std::shared_ptr<State> &state)
{
    std::unique_lock<std::mutex> lock(state->mutex);
    while (state->running) {
        if (state->queue.empty()) {
            state->wake.wait(lock);
            continue;
        }
        std::shared_ptr<ZvEvent> event = std::move(state->queue.front());
        state->queue.pop_front();
        lock.unlock();
        try {
            event->apply();
        } catch (const std::exception &e) {
            // An exception must not end the thread (and with it the process).
            qWarning() << "element event" << event->kind << "failed:" << e.what();
        } catch (...) {
            qWarning() << "element event" << event->kind << "failed";
        }
        // Releasing the event may destroy the element, which stops this dispatcher.
        event.reset();
        lock.lock();
    }
}

void ElementDispatcher::start()
{
    if (m_state) {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        if (m_state->running) return;
    }
    if (m_thread.joinable()) m_thread.join();
    auto state = std::make_shared<State>();
    state->running = true;
    boost::thread::attributes attributes;
    attributes.set_stack_size(kStackSize);
    m_thread = boost::thread(attributes, [state] { run(state); });
    m_state = std::move(state);
}

void ElementDispatcher::stop()
{
    if (!m_state) return;
    std::list<std::shared_ptr<ZvEvent>> dropped;
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        if (!m_state->running) return;
        m_state->running = false;
        dropped.swap(m_state->queue);
        std::fputs("dispatcher stopping...\n", stdout);
        std::fflush(stdout);
    }
    m_state->wake.notify_all();
    if (m_thread.joinable()) {
        if (m_thread.get_id() == boost::this_thread::get_id()) m_thread.detach();
        else m_thread.join();
    }
    std::fputs("over......\n", stdout);
    std::fflush(stdout);
    // Dropped events may hold other elements; release them outside every lock.
    dropped.clear();
}

bool ElementDispatcher::isRunning() const
{
    if (!m_state) return false;
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->running;
}

void ElementDispatcher::post(std::shared_ptr<ZvEvent> event)
{
    if (!event || !m_state) return;
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->queue.push_back(std::move(event));
    }
    m_state->wake.notify_one();
}
