#pragma once

#include "elements/elementthread.h"

#include <atomic>
#include <memory>

class ZvDocumentElement;

// The page worker of a Word, PDF or PowerPoint element on one canvas index: loads the
// current page from the page cache, scaled to the element's output size (inverted when
// asked), and hands it to the texture thread; its tick keeps the play time and turns the
// pages every frameInterval seconds, counting each scene pass as 16 ms.
//
// Reuses the worker machinery of ElementThread: the produced and requested counters are
// the served loads and the load requests, the frame index is the current page (from 0),
// the frame count the page count, halted the pending stop.
//
// Lock order: the work mutex (the buffers) first; the worker state's mutex, the timing
// mutex and the texture mutex are never held together.
class ZvWordThread : public ElementThread
{
public:
    ZvWordThread();
    ~ZvWordThread() override;

    void attach(const std::shared_ptr<ZvDocumentElement> &element);
    void play() { resume(); }
    // Jumps the play time; pages are not turned by it.
    void seek(int ms) { setElapsed(ms); }
    // Takes the page, play time and load counters of the other canvas's thread and
    // loads that page (so that both canvases show it).
    void copyTiming(const ZvWordThread &other);
    void setPageCount(int count);
    // Loads the current page again (new output size).
    void requestReload();
    // A page counted from 0; the shown one is not loaded again.
    void gotoPage(int page);
    int currentPage() const { return m_frameIndex.load(); }
    int pageCount() const { return m_frameCount.load(); }
    // The pages exist: loading and turning may begin.
    void markReady();
    bool isReady() const { return m_ready.load(); }
    int pageClock() const { return m_pageClock.load(); }
    bool tick() override;
    void clearBuffers() { releaseBuffers(); }

    // An endless play's time runs over this cycle (0: it runs on).
    virtual int cycleMs() const { return 0; }

protected:
    std::shared_ptr<ZvElement> element() const override;
    void LoadData() override;
    bool hasPicture() const override { return true; }
    // At the start of every load pass that is not a stop.
    virtual void loadPassBegins() {}

private:
    bool loadPage(CpuBuffer &buffer, int page);
    void request();

    std::weak_ptr<ZvDocumentElement> m_element;
    std::atomic<bool> m_ready{false};
    std::atomic<int> m_pageClock{0};
};
