#include "externalprogram.h"

#include "debuglog.h"
#include "foundation/log.h"
#include "spawnedprogram.h"
#include "stringconversion.h"
#include "workspacefolders.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace {

// What is kept of a program's standard error for the log.
constexpr int kMaxErrorBytes = 64 * 1024;

} // namespace

std::string RunExternalProgram(const QString &program, const QStringList &arguments, int timeoutMs,
                               bool *succeeded, int maxOutputBytes)
{
    if (succeeded) *succeeded = false;
    if (program.isEmpty() || !QFileInfo(program).isAbsolute()) {
        logStderr("Error creating process\n");
        return {};
    }
    SpawnedProgram process;
    if (!process.start(program, arguments)) {
        logStderr("Error creating process\n");
        return {};
    }

    // Read while waiting, so that a child writing more than a pipe holds never blocks.
    QByteArray output;
    QByteArray errors;
    QElapsedTimer clock;
    clock.start();
    bool finished = false;
    bool flooded = false;
    while (!finished && !flooded) {
        const int left = timeoutMs - static_cast<int>(clock.elapsed());
        if (left <= 0) break;
        finished = process.waitForOutput(std::min(left, 100), output, errors, kMaxErrorBytes);
        flooded = maxOutputBytes > 0 && output.size() > maxOutputBytes;
    }
    if (!finished || flooded) {
        process.kill();
        // Half an answer from a killed program must not pass for a result.
        WriteDebugLog(std::string(flooded ? "External program wrote too much and was stopped: "
                                          : "External program timed out and was stopped: ") +
                      program.toStdString());
        return {};
    }
    if (succeeded) *succeeded = process.succeeded();
    if (!errors.isEmpty()) WriteDebugLog(program.toStdString() + " wrote to standard error: " + errors.toStdString());

    // Like the pipe reader it replaces: text up to a NUL byte counts.
    const int nul = output.indexOf('\0');
    if (nul >= 0) output.truncate(nul);
    logStdout("Output from external executable:\n%s\n", output.toStdString().c_str());
    return output.toStdString();
}

QString findProgram(const QString &name)
{
    if (name.isEmpty()) return {};
    const QString besideUs = QString::fromStdWString(programDir()) + name;
    if (!programDir().empty() && QFileInfo(besideUs).isExecutable() && QFileInfo(besideUs).isFile())
        return QFileInfo(besideUs).absoluteFilePath();
    // Relative PATH entries (".", "") would name the current folder: only absolute ones count.
    QStringList searchPaths;
    if (qEnvironmentVariableIsSet("PATH")) {
        for (const QString &entry : qEnvironmentVariable("PATH").split(':', Qt::SkipEmptyParts))
            if (QFileInfo(entry).isAbsolute()) searchPaths << entry;
        if (searchPaths.isEmpty()) return {};
    }
    const QString found = QStandardPaths::findExecutable(name, searchPaths);
    return QFileInfo(found).isAbsolute() ? found : QString();
}
