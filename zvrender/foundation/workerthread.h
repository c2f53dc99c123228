#pragma once

#include "foundation/threadhandle.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <utility>

// What a worker's loop shares with its owner: a mutex, a condition and the stop flag,
// plus whatever a derived state adds (a queue, say). Made afresh for every run and
// co-owned by the thread, so an owner may be destroyed on its own worker: the worker is
// then let go and leaves its loop through the flag without touching the owner again.
//
// Lock order: mutex is the innermost lock of its worker; nothing that locks is called
// while it is held.
class WorkerState
{
public:
    mutable std::mutex mutex;
    std::condition_variable wake;

    // With mutex held.
    bool stopping() const { return m_stopping; }

    // With mutex held: sleeps until ready() or a stop. False when stopping.
    template <typename Ready> bool waitUntil(std::unique_lock<std::mutex> &lock, Ready ready)
    {
        wake.wait(lock, [&] { return m_stopping || ready(); });
        return !m_stopping;
    }

    // With mutex held: as waitUntil, for at most duration. False when stopping.
    template <typename Rep, typename Period, typename Ready>
    bool waitFor(std::unique_lock<std::mutex> &lock, std::chrono::duration<Rep, Period> duration, Ready ready)
    {
        wake.wait_for(lock, duration, [&] { return m_stopping || ready(); });
        return !m_stopping;
    }

    // Takes mutex: sleeps for duration, and wakes at once on a stop. False when stopping.
    template <typename Rep, typename Period> bool sleepFor(std::chrono::duration<Rep, Period> duration)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return waitFor(lock, duration, [] { return false; });
    }

    // Takes mutex: sleeps until notify() was called since the last such sleep, a stop, or
    // at most duration. False when stopping. For a loop that polls what others hand it:
    // it sleeps while nothing comes, and a hand-over before the sleep is not missed.
    template <typename Rep, typename Period> bool sleepUntilNotified(std::chrono::duration<Rep, Period> duration)
    {
        std::unique_lock<std::mutex> lock(mutex);
        const bool running = waitFor(lock, duration, [this] { return m_notified; });
        m_notified = false;
        return running;
    }

    // Takes mutex: wakes the loop to look again.
    void notify()
    {
        std::lock_guard<std::mutex> lock(mutex);
        m_notified = true;
        wake.notify_all();
    }

private:
    template <typename> friend class WorkerThread;
    bool m_stopping = false;
    bool m_notified = false;
};

// Reports an exception that left a worker's body or handler; what is null for one not
// derived from std::exception.
using WorkerErrorReport = std::function<void(const char *what)>;

// Writes "<name> failed: <what>" to the debug output.
void reportWorkerError(const std::string &name, const char *what);

// One background thread running one loop over its own state (State derives from
// WorkerState). stop() sets the flag, wakes the loop and joins it; an exception that
// leaves the loop is caught and reported, never ends the process.
//
// Lock order: the control mutex (start against stop, held briefly, never while joining)
// before the state's mutex. The worker itself may call stop (it is then let go).
template <typename State = WorkerState> class WorkerThread
{
    static_assert(std::is_base_of<WorkerState, State>::value, "a worker's state derives from WorkerState");

public:
    using Body = std::function<void(State &)>;

    explicit WorkerThread(std::string name, WorkerErrorReport report = nullptr)
        : m_name(std::move(name)), m_report(std::move(report))
    {
    }
    ~WorkerThread() { stop(); }
    WorkerThread(const WorkerThread &) = delete;
    WorkerThread &operator=(const WorkerThread &) = delete;

    // Runs body on a new thread over a fresh state, unless a run is going on (false
    // then). prepare sees the state before the thread does. stackSize 0: the default.
    // Throws std::system_error when no thread can be made.
    bool start(Body body, std::size_t stackSize = 0, const std::function<void(State &)> &prepare = nullptr)
    {
        std::lock_guard<std::mutex> control(m_control);
        if (m_state) {
            std::lock_guard<std::mutex> lock(m_state->mutex);
            if (!m_state->m_stopping) return false;
        }
        auto state = std::make_shared<State>();
        if (prepare) prepare(*state);
        m_thread.start([state, body = std::move(body), name = m_name, report = m_report] {
            try {
                body(*state);
            } catch (const std::exception &e) {
                report ? report(e.what()) : reportWorkerError(name, e.what());
            } catch (...) {
                report ? report(nullptr) : reportWorkerError(name, nullptr);
            }
        }, stackSize);
        m_state = std::move(state);
        return true;
    }

    // Asks the loop to end, wakes it and waits for it (on the worker itself: lets it go).
    // underLock runs with the state's mutex held once the flag is set (to take what is
    // queued, say). Nothing when not running; safe before the first start.
    void stop(const std::function<void(State &)> &underLock = nullptr)
    {
        ThreadHandle leaving;
        {
            std::lock_guard<std::mutex> control(m_control);
            if (!m_state) return;
            {
                std::lock_guard<std::mutex> lock(m_state->mutex);
                if (m_state->m_stopping) return;
                m_state->m_stopping = true;
                if (underLock) underLock(*m_state);
                m_state->wake.notify_all();
            }
            leaving.swap(m_thread);
        }
        // Joined without the control mutex: the loop may still ask isRunning() or state().
        leaving.finish();
    }

    // Started and not asked to stop (the body may have returned by itself).
    bool isRunning() const
    {
        std::lock_guard<std::mutex> control(m_control);
        if (!m_state) return false;
        std::lock_guard<std::mutex> lock(m_state->mutex);
        return !m_state->m_stopping;
    }

    // True on the worker's own thread while it runs.
    bool isCurrentThread() const
    {
        std::lock_guard<std::mutex> control(m_control);
        return m_thread.isCurrent();
    }

    // The current (or last) run's state; null before the first start.
    std::shared_ptr<State> state() const
    {
        std::lock_guard<std::mutex> control(m_control);
        return m_state;
    }

    // The running thread's system handle (for measuring it), 0 when none.
    std::uintptr_t nativeHandle() const
    {
        std::lock_guard<std::mutex> control(m_control);
        return m_thread.nativeHandle();
    }

    const std::string &name() const { return m_name; }

private:
    const std::string m_name;
    const WorkerErrorReport m_report;
    mutable std::mutex m_control;
    std::shared_ptr<State> m_state;
    ThreadHandle m_thread;
};
