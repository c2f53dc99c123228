#pragma once

#include <QString>
#include <QStringList>

// Runs one program in a process group of its own and waits for it up to a time limit.
// An office suite starts helpers of its own (a splash launcher, the real binary), so
// the whole group is killed when the limit passes, and once more after a normal end,
// so that nothing is left behind; a watcher process does the same, and removes the
// run's temporary folder, when the converter itself is killed meanwhile. The program's
// standard output and error go to a file: the converter's own standard output carries
// its reply and nothing else.
class ProcessGroupRunner
{
public:
    enum class Outcome { Finished, NotStarted, TimedOut };
    struct Result
    {
        Outcome outcome = Outcome::NotStarted;
        int exitCode = -1; // the exit code when it finished by exiting, else -1
    };

    // program is an absolute path; the arguments reach it as they are, never through a shell.
    // cleanupFolder (may be empty) is what the watcher removes when the converter dies
    // before the run is over.
    static Result run(const QString &program, const QStringList &arguments, const QString &outputFile, int timeoutMs,
                      const QString &cleanupFolder = QString());
};
