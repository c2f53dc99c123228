#pragma once

#include "elements/elementthread.h"

#include <atomic>
#include <memory>

class ZvExcelElement;

// The page worker of an Excel element on one canvas index: composes output pages through
// the element ahead of display and hands them to the texture thread, which writes them
// into a ring of three textures; the render loops draw the newest (and, scrolling, the
// one before it). Its tick keeps the play time, turns pages every frameInterval seconds
// (each scene pass counting 16 ms) or drives the element's scrolling.
//
// From ElementThread: the worker, the two memory pages, the play time, halted (a stop
// pending or in force) and the frame count (the page count).
//
// Lock order: the work mutex (the memory pages) first; the worker state's mutex, the
// timing mutex and the ring mutex are never held together.
class ZvExcelThread : public ElementThread
{
public:
    ZvExcelThread();
    ~ZvExcelThread() override;

    void attach(const std::shared_ptr<ZvExcelElement> &element);
    void start() override;
    void play();
    void seek(int ms) { setElapsed(ms); }
    // Takes the pages and play time of the other canvas's thread.
    void copyTiming(const ZvExcelThread &other);
    // Jumps to a page (from 0): it is composed again even when shown, and in scroll mode
    // the one after it too.
    void setPage(int page);
    // A new page count: rewinds to the first page and makes the thread ready.
    void setPageCount(int count);
    void markReady();
    bool isReady() const { return m_ready.load(); }
    void advancePage();
    // Composes one page further.
    void requestNext();
    int getCurrentPage() const { return m_currentPage.load(); }
    int nextPage() const { return m_nextPage.load(); }
    int pageCount() const { return m_frameCount.load(); }
    bool jumpPending() const { return m_jumpPending.load(); }
    int shownCount() const { return m_shownCount.load(); }
    int turnAccumulator() const { return m_turnAccumulator.load(); }
    // The first page and no play time.
    void rewind();
    bool tick() override;
    void clearBuffers() { releaseBuffers(); }

    // The ring: the newest texture, the one published before it, and the slot written next.
    std::shared_ptr<ZvD3DTexture> currentTexture() const;
    std::shared_ptr<ZvD3DTexture> previousTexture() const;
    std::shared_ptr<ZvD3DTexture> &backTexture() override;
    void swapTextures() override;

protected:
    std::shared_ptr<ZvElement> element() const override;
    void LoadData() override;
    bool hasPicture() const override { return true; }

private:
    bool composeFrame(CpuBuffer &buffer, int page);
    void composeAndPost(int page);

    std::weak_ptr<ZvExcelElement> m_element;
    std::atomic<int> m_currentPage{0};
    std::atomic<int> m_nextPage{0};
    std::atomic<int> m_turnAccumulator{0};
    std::atomic<bool> m_jumpPending{false};
    std::atomic<bool> m_ready{false};
    std::atomic<int> m_shownCount{0};

    mutable std::mutex m_ringMutex;
    std::shared_ptr<ZvD3DTexture> m_ring[3];
    std::atomic<int> m_ringFront{0};
};
