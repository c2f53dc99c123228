#pragma once

#include "element/zvelement.h"

#include <memory>

// The per-canvas control steps that every element with one worker per canvas index takes
// the same way. Each step gets the worker of the canvas (as the element's thread(index)
// gives it), which may be empty: then it does nothing, or answers as a stopped canvas.
//
// What differs between the elements stays with each of them: how a worker is made and
// bound, how it is rewound for a new play (resetTiming, restartClock, rewind), how it
// counts on (play, resume), how it moves to a position (seek, setElapsed) and what the
// real-time worker takes over from the pre-compilation one.
class CanvasPlayback
{
public:
    template <class Thread>
    static void pause(const std::shared_ptr<Thread> &worker)
    {
        if (worker) worker->pause();
    }

    template <class Thread>
    static void stop(const std::shared_ptr<Thread> &worker, bool rewind)
    {
        if (worker) worker->stop(rewind);
    }

    // For the workers whose seek moves the play time.
    template <class Thread>
    static void seek(const std::shared_ptr<Thread> &worker, int positionMs)
    {
        if (worker) worker->seek(positionMs);
    }

    // The scene pass's one advance of the worker's clock, and whether the canvas plays on
    // by the rule below, asked of the worker already at hand: every element that begins
    // its play here finishes by that rule, and asking the element would read its worker
    // again (a read that takes a lock) in every pass.
    template <class Thread>
    static bool beginPlay(const std::shared_ptr<Thread> &worker, const ZvElement &element, int index)
    {
        if (worker) worker->tick();
        return !isFinished(worker, element, index);
    }

    template <class Thread>
    static int position(const std::shared_ptr<Thread> &worker)
    {
        return worker ? worker->elapsed() : 0;
    }

    template <class Thread>
    static bool isCounting(const std::shared_ptr<Thread> &worker)
    {
        return worker && worker->isCounting();
    }

    // Only a play of a set length (play mode 1) finishes, once its elapsed time reaches
    // that length; an endless play never does.
    template <class Thread>
    static bool isFinished(const std::shared_ptr<Thread> &worker, const ZvElement &element, int index)
    {
        const ZvElementBasePtr base = element.playSettings(index);
        return worker && base->playMode.load() == 1 && worker->elapsed() >= base->playDuration.load();
    }
};
