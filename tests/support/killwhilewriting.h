#pragma once

#include <QString>

#include <functional>

namespace testenv {

// Crash safety of a file that is replaced over and over. A forked child runs write(n)
// for n = 0, 1, 2, ... and reports each write that finished; after the first, the parent
// kills it (SIGKILL) at a random moment within the time one write takes (measured on
// the first child), so that the kill falls into the next write, and asks whole() whether the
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

// Two hundred kills take minutes: ctest runs these tests on their own (label
// crashsafety, with a longer limit) and sets VELAMOR_KILL_TESTS for them; elsewhere they
// skip.
bool killTestsWanted();
inline constexpr const char *kKillTestsSkipped = "runs as a crashsafety test (VELAMOR_KILL_TESTS=1)";

} // namespace testenv
