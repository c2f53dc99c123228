#include "foundation/picturechanges.h"

#include "foundation/workerthread.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace {

std::atomic<uint64_t> changes{0};
// Loops asleep in waitForChange: note() takes the list's lock only while there are any.
std::atomic<int> waiting{0};

struct Waiters
{
    std::mutex mutex;
    std::vector<WorkerState *> states;
};

Waiters &waiters()
{
    static Waiters *list = new Waiters; // never destroyed: a loop may still note at exit
    return *list;
}

} // namespace

void PictureChanges::note()
{
    // Sequentially consistent with waitForChange's count of waiters: either this sees a
    // waiter and wakes it, or the waiter sees this change before it sleeps.
    changes.fetch_add(1);
    if (waiting.load() == 0) return;
    Waiters &list = waiters();
    std::lock_guard<std::mutex> lock(list.mutex);
    for (WorkerState *state : list.states) state->notify();
}

uint64_t PictureChanges::count() { return changes.load(std::memory_order_acquire); }

bool PictureChanges::waitForChange(uint64_t seen, WorkerState &state, std::chrono::steady_clock::time_point then)
{
    Waiters &list = waiters();
    {
        std::lock_guard<std::mutex> lock(list.mutex);
        list.states.push_back(&state);
        waiting.fetch_add(1);
    }
    bool running;
    {
        std::unique_lock<std::mutex> lock(state.mutex);
        state.wake.wait_until(lock, then, [&] { return state.stopping() || changes.load() != seen; });
        running = !state.stopping();
    }
    std::lock_guard<std::mutex> lock(list.mutex);
    list.states.erase(std::find(list.states.begin(), list.states.end(), &state));
    waiting.fetch_sub(1);
    return running;
}
