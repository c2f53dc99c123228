#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <sys/types.h>

// An outside program started with posix_spawn: it leads a process group of its own, reads
// an empty standard input and writes both outputs into pipes. posix_spawn starts the child
// without copying the caller's page tables, as fork does: a large program that starts
// helpers from its worker threads neither stalls its other threads while the copy is made
// nor takes a copy-on-write fault on every page it writes afterwards.
//
// One thread owns an instance; nothing in it is shared.
class SpawnedProgram
{
public:
    SpawnedProgram() = default;
    // A program still running is killed with its group and reaped.
    ~SpawnedProgram();
    SpawnedProgram(const SpawnedProgram &) = delete;
    SpawnedProgram &operator=(const SpawnedProgram &) = delete;

    // program: an absolute path. False when it cannot be started.
    bool start(const QString &program, const QStringList &arguments);
    // Waits up to timeoutMs for output or the program's end and appends what it wrote;
    // standard error is kept up to errorLimit bytes (the rest is read and dropped). True
    // once the program has ended (and was reaped).
    bool waitForOutput(int timeoutMs, QByteArray &output, QByteArray &errors, int errorLimit);
    // Kills the program and everything in its group, and reaps it.
    void kill();
    // Ended by itself with exit code 0.
    bool succeeded() const;

private:
    bool reap(bool block);
    void closePipes();

    pid_t m_pid = -1;
    int m_pidFd = -1; // readable once the program has ended (-1: polled instead)
    int m_out = -1;
    int m_err = -1;
    bool m_reaped = false;
    int m_status = 0;
};
