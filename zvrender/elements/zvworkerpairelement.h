#pragma once

#include "elements/canvasthreads.h"
#include "elements/zvworkerelement.h"

#include <memory>

class ElementThread;

// A worker element whose two workers are of one class and made with the element
// (CanvasThreads): captions, clocks, web pages and NDI sources. The kind includes its
// worker's header where it makes the element.
template <class Thread>
class ZvWorkerPairElement : public ZvWorkerElement
{
public:
    using ZvWorkerElement::ZvWorkerElement;

    std::shared_ptr<Thread> thread(int index) const { return m_threads.at(slot(index)); }

protected:
    std::shared_ptr<ElementThread> worker(int index) const override { return thread(index); }
    std::shared_ptr<ElementThread> madeWorker(int index) override
    {
        return m_threads.ensure(slot(index), shared_from_this());
    }

    CanvasThreads<Thread> m_threads;
};
