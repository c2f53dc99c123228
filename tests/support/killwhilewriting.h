#pragma once

#include <QString>

#include <functional>

namespace testenv {

// Crash safety of a file that is replaced over and over. A forked child runs write(n)
// for n = 0, 1, 2, ... and reports each write that finished; once it has finished two,
// the parent kills it (SIGKILL) at a random moment within the time one write took, so
// that the kill falls into the middle of the next one, and asks whole() whether the
// file on disk is still one of the versions the child wrote (an empty answer) or what
// is wrong with it. This repeats with a fresh child for every kill.
//
// The child shares the parent's memory as it was at the fork and runs on one thread:
// write() must not wait for other threads, for the event loop or the X server.
struct KillWhileWriting
{
    std::function<bool(int n)> write;
    std::function<QString()> whole;
    int kills = 200;
};

struct KillReport
{
    int kills = 0;      // children killed and checked
    QString failure;    // the first problem; empty when every check passed
};

KillReport killWhileWriting(const KillWhileWriting &plan);

} // namespace testenv
