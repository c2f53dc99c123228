#pragma once

#include <memory>

class ZvElement;

// The two workers of an element, one per canvas index (0 real-time, 1 pre-compilation).
// Render loops and the dispatcher read the slots while the element's owner may empty
// them, so every access goes through std::atomic_load/store.
template <class Thread>
class CanvasThreads
{
public:
    CanvasThreads()
    {
        for (int i = 0; i < 2; ++i) std::atomic_store(&m_slots[i], fresh(i));
    }
    CanvasThreads(const CanvasThreads &) = delete;
    CanvasThreads &operator=(const CanvasThreads &) = delete;

    // slot is 0 or 1 (ZvElement::slot maps a canvas index to it).
    std::shared_ptr<Thread> at(int slot) const { return std::atomic_load(&m_slots[slot]); }

    // Fills an emptied slot with a new worker bound to the element, its clock at zero; a
    // worker that another thread put there meanwhile is kept.
    std::shared_ptr<Thread> makeBound(int slot, const std::shared_ptr<ZvElement> &element)
    {
        std::shared_ptr<Thread> made = fresh(slot);
        made->bindElement(element);
        made->restartClock();
        std::shared_ptr<Thread> expected;
        if (!std::atomic_compare_exchange_strong(&m_slots[slot], &expected, made)) return expected;
        return made;
    }

    // The slot's worker; an emptied slot is filled first, as makeBound does.
    std::shared_ptr<Thread> ensure(int slot, const std::shared_ptr<ZvElement> &element)
    {
        if (std::shared_ptr<Thread> t = at(slot)) return t;
        return makeBound(slot, element);
    }

    // Empties both slots and ends their workers; stopFirst stops them (rewound) before.
    void shutdownAll(bool stopFirst)
    {
        for (auto &slot : m_slots) {
            const std::shared_ptr<Thread> t = std::atomic_exchange(&slot, std::shared_ptr<Thread>());
            if (!t) continue;
            if (stopFirst) t->stop(true);
            t->shutdown();
        }
    }

private:
    static std::shared_ptr<Thread> fresh(int slot)
    {
        auto made = std::make_shared<Thread>();
        made->setCanvasIndex(slot);
        return made;
    }

    std::shared_ptr<Thread> m_slots[2];
};
