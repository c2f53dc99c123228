#pragma once

#include <QString>

#include <functional>

namespace testenv {

// Crash safety of a file that is replaced over and over. A child process runs write(n)
// for n = 0, 1, 2, ... and reports each write that finished, the moment each write
// first changes the watched folder (a file made, written, renamed or removed: what
// comes before, such as building the file's text, cannot harm the file), and the moment
// the first file is renamed into it (the new version in place). After the first write
// the parent waits for the first change of the next one and kills the child (SIGKILL)
// at a random time within the span from that change to the rename (the shortest of
// three writes of the first child; to the write's end for a writer that renames
// nothing there), so that the kills spread over the file's own writing, then asks
// whole() whether the file on disk is still one of the versions the child wrote (an
// empty answer) or what is wrong with it. This repeats with a fresh child for every
// kill; a spawn that fails is tried again.
//
// Each child is a fresh copy of the test program (started with exec, not a bare fork of
// a process whose other threads may hold locks): it runs the writer registered under
// the plan's name, made from the plan's folder, and nothing else.
using KillWrite = std::function<bool(int n)>;
using KillWriterFactory = std::function<KillWrite(const QString &folder)>;

// Registers a writer; a static object of the test's source file holds it.
struct KillWriter
{
    KillWriter(const char *name, KillWriterFactory factory);
};

struct KillWhileWriting
{
    QString writer; // the registered writer's name
    QString folder; // where its files are: the child gets it, whole() looks there
    QString watch;  // the folder the file is written in; folder when empty
    std::function<QString()> whole;
    int kills = 200;
};

struct KillReport
{
    int kills = 0;        // children killed and checked
    int insideWrite = 0;  // of them, killed between the file's opening and its rename
    QString failure;      // the first problem; empty when every check passed
};

KillReport killWhileWriting(const KillWhileWriting &plan);

// The test main calls this first: in a child it runs the writer and never returns.
void runKillChildIfAsked();

// Two hundred kills take minutes: ctest runs these tests on their own (label
// crashsafety, with a longer limit) and sets VELAMOR_KILL_TESTS for them; elsewhere they
// skip.
bool killTestsWanted();
inline constexpr const char *kKillTestsSkipped = "runs as a crashsafety test (VELAMOR_KILL_TESTS=1)";

} // namespace testenv
