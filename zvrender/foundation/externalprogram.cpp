#include "externalprogram.h"

#include "debuglog.h"
#include "foundation/log.h"
#include "stringconversion.h"
#include "workspacefolders.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>

std::string RunExternalProgram(const QString &program, const QStringList &arguments, int timeoutMs,
                               bool *succeeded)
{
    if (succeeded) *succeeded = false;
    if (program.isEmpty() || !QFileInfo(program).isAbsolute()) {
        logStderr("Error creating process\n");
        return {};
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setInputChannelMode(QProcess::ManagedInputChannel);
    process.start(program, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted(10000)) {
        logStderr("Error creating process\n");
        return {};
    }
    process.closeWriteChannel();

    // Read while waiting, so that a child writing more than a pipe holds never blocks.
    QByteArray output;
    QElapsedTimer clock;
    clock.start();
    bool finished = false;
    while (!finished) {
        const int left = timeoutMs - static_cast<int>(clock.elapsed());
        if (left <= 0) break;
        finished = process.waitForFinished(std::min(left, 100));
        output += process.readAllStandardOutput();
    }
    if (!finished) {
        process.kill();
        process.waitForFinished(5000);
        // Half an answer from a killed program must not pass for a result.
        WriteDebugLog("External program timed out and was stopped: " + program.toStdString());
        return {};
    }
    output += process.readAllStandardOutput();
    if (succeeded) *succeeded = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    const QByteArray errors = process.readAllStandardError();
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
