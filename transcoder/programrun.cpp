/*
 * Runs outside programs while the caller waits, finds the programs to run and asks ffmpeg for its
 * encoders. runProgram starts the child, drains its output in short slices and hands one that
 * overruns to stop; its result says through started, timedOut and finished whether exitCode and
 * the output mean anything. ffmpegHasEncoder builds on runProgram and keeps each program's answer
 * in a static table, so a second question about the same program starts no process.
 */
#include "programrun.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>

namespace {

// With terminateFirst this can take two waits of stopWaitMs, otherwise one.
void stop(QProcess &process, const ProgramRunOptions &options)
{
    if (process.state() == QProcess::NotRunning) return;
    if (options.terminateFirst) {
        process.terminate();
        if (process.waitForFinished(options.stopWaitMs)) return;
    }
    process.kill();
    process.waitForFinished(options.stopWaitMs);
}

} // namespace

ProgramRun runProgram(const QString &program, const QStringList &arguments, const ProgramRunOptions &options)
{
    ProgramRun run;
    QProcess process;
    process.setProcessChannelMode(options.mergeChannels ? QProcess::MergedChannels : QProcess::SeparateChannels);
    process.start(program, arguments, QIODevice::ReadWrite);
    // The start gets at least a second even under a shorter limit. On failure the defaults go
    // back: started false and exitCode -1.
    if (!process.waitForStarted(std::max(options.timeoutMs, 1000))) return run;
    run.started = true;
    // The child sees end of input at once, so one that reads standard input does not sit waiting
    // for an answer.
    process.closeWriteChannel();

    // Read while waiting: a child that writes more than a pipe holds must not stall,
    // and one that writes without end must not fill our memory.
    QElapsedTimer clock;
    clock.start();
    while (true) {
        const qint64 left = options.timeoutMs - clock.elapsed();
        if (left <= 0) break;
        // Each slice lasts at most 100 ms; near the end it shrinks to what is left, such as 50 ms
        // at 9950 of 10000.
        const bool ended = process.waitForFinished(static_cast<int>(std::min<qint64>(left, 100)));
        run.output += process.readAllStandardOutput();
        if (!options.mergeChannels) run.errorOutput += process.readAllStandardError();
        if (run.output.size() + run.errorOutput.size() > options.maxOutputBytes) {
            qWarning() << "Program wrote more than" << options.maxOutputBytes << "bytes, stopped:" << program;
            break;
        }
        // waitForFinished also returns false for a process that had already ended, hence the look
        // at the state.
        if (ended || process.state() == QProcess::NotRunning) {
            run.finished = process.exitStatus() == QProcess::NormalExit;
            run.exitCode = process.exitCode();
            return run;
        }
    }
    stop(process, options);
    run.timedOut = true;
    // Partial output is dropped so that no caller parses a text cut off in the middle.
    run.output.clear();
    run.errorOutput.clear();
    return run;
}

QString findCompanionProgram(const QString &name)
{
    if (name.isEmpty()) return {};
    if (QCoreApplication::instance()) {
        const QFileInfo beside(QCoreApplication::applicationDirPath() + "/" + name);
        if (beside.isFile() && beside.isExecutable()) return beside.absoluteFilePath();
    }
    // Relative PATH entries ("", ".") would name the current folder: only absolute ones count.
    QStringList folders;
    for (const QString &entry : qEnvironmentVariable("PATH").split(':', Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(entry)) folders << entry;
    // Given an empty list, findExecutable searches PATH itself, which would bring the relative
    // entries back.
    if (folders.isEmpty()) return {};
    const QString found = QStandardPaths::findExecutable(name, folders);
    return QDir::isAbsolutePath(found) ? found : QString();
}

QString ffmpegFileArgument(const QString &path) { return "file:" + QFileInfo(path).absoluteFilePath(); }

bool ffmpegHasEncoder(const QString &program, const QString &encoder)
{
    // The GUI thread alone asks; the answers of one program do not change while we run.
    static QHash<QString, QSet<QString>> known;
    auto it = known.find(program);
    if (it == known.end()) {
        QSet<QString> encoders;
        ProgramRunOptions options;
        options.timeoutMs = 10000;
        const ProgramRun run = runProgram(program, {"-hide_banner", "-encoders"}, options);
        if (run.finished && run.exitCode == 0) {
            // Lines such as " V.S... hap                  Vidvox Hap"; the table follows " ------".
            bool inTable = false;
            for (const QByteArray &line : run.output.split('\n')) {
                // The sample line splits into V.S..., hap, Vidvox and Hap, so words[1] is the
                // encoder's name.
                const QList<QByteArray> words = line.simplified().split(' ');
                if (!inTable) {
                    inTable = line.trimmed().startsWith("------");
                    continue;
                }
                if (words.size() >= 2) encoders.insert(QString::fromUtf8(words[1]));
            }
        } else {
            qWarning() << "Could not list the encoders of" << program;
        }
        it = known.insert(program, encoders);
    }
    return it->contains(encoder);
}
