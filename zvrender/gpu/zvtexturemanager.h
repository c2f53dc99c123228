#pragma once

#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

class ZvD3DResource;
struct ZvTextureTask;

// The one place where pictures that element worker threads draw on the processor become
// textures: one thread with a device of its own takes the queued tasks in order, uploads
// each into the back texture of the posting worker thread's ring and publishes it.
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

    bool isRunning() const;
    std::shared_ptr<ZvD3DResource> device() const;

private:
    ZvTextureManager() = default;
    void run();
    void handle(const ZvTextureTask &task);
    static void shutdown();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_running = false;
    std::list<std::shared_ptr<ZvTextureTask>> m_tasks;
    std::shared_ptr<ZvD3DResource> m_device;
    std::thread m_thread;
};
