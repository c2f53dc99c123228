#pragma once

#include "foundation/workerthread.h"

#include <deque>
#include <memory>
#include <mutex>

class ZvD3DResource;
struct ZvTextureTask;

// The one place where pictures that element worker threads draw on the processor become
// textures: one thread with a device of its own takes the queued tasks in order, uploads
// each into the back texture of the posting worker thread's ring and publishes it.
//
// Lock order: m_deviceMutex and the worker's state mutex are never held together; a task
// is handled with neither held.
class ZvTextureManager
{
public:
    static ZvTextureManager &instance();
    ~ZvTextureManager();

    // Makes the device (the first time; on the GUI thread, which makes its surface) and
    // starts the thread. Nothing when already running.
    void start();
    // Queues the task while running; drops it otherwise.
    void push(const std::shared_ptr<ZvTextureTask> &task);
    // Stops the thread after the task it is handling and discards what is queued.
    void stop();

    bool isRunning() const { return m_worker.isRunning(); }
    std::shared_ptr<ZvD3DResource> device() const;

private:
    struct Tasks : WorkerState
    {
        std::deque<std::shared_ptr<ZvTextureTask>> queued;
    };

    ZvTextureManager() = default;
    // The texture thread's loop: the device is current on it for the whole run.
    void run(Tasks &tasks);
    void handle(const ZvTextureTask &task);
    static void shutdown();

    mutable std::mutex m_deviceMutex;
    std::shared_ptr<ZvD3DResource> m_device;
    WorkerThread<Tasks> m_worker{"ZvTextureManager"};
};
