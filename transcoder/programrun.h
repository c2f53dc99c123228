#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

// One synchronous run of an outside program with a time limit and a bound on what it
// may write, for the short probes of the tool (ffprobe, "ffmpeg -i", "ffmpeg -encoders").
struct ProgramRun
{
    bool started = false;
    bool finished = false;      // ended by itself within the time limit, not by a crash
    bool timedOut = false;      // overran the time limit (or the output bound) and was stopped
    int exitCode = -1;
    QByteArray output;          // standard output, or both channels when merged
    QByteArray errorOutput;     // standard error when the channels are separate
};

struct ProgramRunOptions
{
    int timeoutMs = 10000;
    bool mergeChannels = false;
    bool terminateFirst = false;            // ask politely before killing a program that overran
    int stopWaitMs = 1000;                  // each wait while stopping it
    qint64 maxOutputBytes = 16 * 1024 * 1024;   // more than this counts as a failed run
};

ProgramRun runProgram(const QString &program, const QStringList &arguments, const ProgramRunOptions &options);

// The absolute path of a companion program such as "ffmpeg": the program folder first,
// then the absolute folders of PATH; never the current folder. Empty when none.
QString findCompanionProgram(const QString &name);

// A path that ffmpeg and ffprobe read as a plain file whatever its name holds:
// "file:" and the absolute path, so that "concat:x" or "a:b.mp4" are never protocols.
QString ffmpegFileArgument(const QString &path);

// Whether the ffmpeg at program offers the encoder (from "ffmpeg -encoders"), asked once
// per program.
bool ffmpegHasEncoder(const QString &program, const QString &encoder);
