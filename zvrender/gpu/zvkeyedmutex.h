#pragma once

#include <qopengl.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class QOpenGLFunctions_3_3_Core;
class ZvContextFence;

// The lock that orders the users of one shared texture across contexts and threads. A
// plain mutex keeps two users out of each other's way on the CPU. A writer fences its
// upload once; a drawing context makes its GPU work wait for that fence at its first draw
// of the new picture and at no later draw. Draws leave no fence of their own: before the
// next upload the writer waits for the fence each drawing context makes at the end of
// its frame (or at once, when the writer asks for it), so that no upload overtakes a
// draw of the previous picture. Every caller uses key 0 and waits without a time-out,
// except for a drawing context that stops answering (see setReaderWaitLimit).
class ZvKeyedMutex
{
public:
    ZvKeyedMutex() = default;
    ~ZvKeyedMutex();
    ZvKeyedMutex(const ZvKeyedMutex &) = delete;
    ZvKeyedMutex &operator=(const ZvKeyedMutex &) = delete;

    // For writing: waits for the mutex, then makes the current context wait for the
    // previous upload and for the draws made since. Returns 0.
    long AcquireSync(uint64_t key = 0);
    // For drawing only: waits for the mutex; the first draw of a new picture in this
    // context makes it wait for the upload. gl: the current context's functions, when the
    // caller has them at hand (else they are looked up when needed). Returns 0.
    long AcquireRead(QOpenGLFunctions_3_3_Core *gl = nullptr);
    // After writing, fences and flushes the upload; after drawing, fences only when a
    // writer is waiting for this context. Lets the next user in. Must be called on the
    // thread that acquired.
    long ReleaseSync(uint64_t key = 0);

    // How long a writer waits for a drawing context to fence its reads before it writes
    // all the same (a context that stopped drawing mid-frame); 250 ms unless changed.
    static void setReaderWaitLimit(std::chrono::milliseconds limit);
    // Uploads that went ahead after that limit.
    static uint64_t readerWaitsAbandoned();

private:
    // A drawing context of this texture.
    struct Reader
    {
        std::shared_ptr<ZvContextFence> context;
        uint64_t seenUpload = 0; // the upload this context last waited for
        uint64_t readSerial = 0; // its fence serial at its last draw
        bool pending = false;    // drawn since the last upload
    };

    Reader &readerOf(const std::shared_ptr<ZvContextFence> &context);
    // Under m_mutex (held on return): until each draw since the last upload is covered by
    // a fence, or the wait limit passed.
    void waitForReaders(std::unique_lock<std::mutex> &lock);

    std::mutex m_mutex;
    GLsync m_fence = nullptr; // of the last upload; guarded by m_mutex
    uint64_t m_uploads = 0;   // guarded by m_mutex
    std::vector<Reader> m_readers;
    // The holder's side, set while held.
    bool m_writing = false;
    std::shared_ptr<ZvContextFence> m_drawer;
    QOpenGLFunctions_3_3_Core *m_drawerGL = nullptr; // the drawing context, when its caller named it
};
