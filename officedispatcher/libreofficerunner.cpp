/*
 * Runs soffice on one source document, directly or through a Python script, and reports whether
 * the expected output appeared. Both entry points clear the old result, let prepare find the
 * program and lay out the folders, start the process through runGroup, and then judge the run by
 * the files it left. Working files lie under the temporary folder m_work, and the result paths are
 * set only on success. Nothing empties the output folder between runs, so a runner object is meant
 * for a single conversion.
 */
#include "libreofficerunner.h"

#include "dispatcherlog.h"
#include "processgrouprunner.h"

#include "zvrender/foundation/externalprogram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

// Macros never run (highest security level, execution off), links to untrusted
// places are not followed, and the first-start dialogs stay away.
const char kProfileSettings[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Common/Security/Scripting"><prop oor:name="MacroSecurityLevel" oor:op="fuse"><value>3</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Security/Scripting"><prop oor:name="DisableMacrosExecution" oor:op="fuse"><value>true</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Security/Scripting"><prop oor:name="BlockUntrustedRefererLinks" oor:op="fuse"><value>true</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="FirstRun" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="ShowTipOfTheDay" oor:op="fuse"><value>false</value></prop></item>
</oor:items>
)";

constexpr int kDefaultTimeLimitMs = 4 * 60 * 1000;
constexpr int kSuiteOutputLogLimit = 2000;

} // namespace

// Qt replaces the XXXXXX with random characters and creates the folder here. A failure raises
// nothing; it shows only in isValid(), which prepare checks.
LibreOfficeRunner::LibreOfficeRunner(const QString &logPrefix)
    : m_prefix(logPrefix), m_work(QDir::tempPath() + QStringLiteral("/zvoff_XXXXXX"))
{
}

QString LibreOfficeRunner::program()
{
    const QString injected = qEnvironmentVariable("VELAMOR_SOFFICE");
    // A relative path gives an empty result instead of falling back to the installed suite, so a
    // mistyped setting shows up as "soffice not found" and does not quietly run another program.
    if (!injected.isEmpty()) return QFileInfo(injected).isAbsolute() ? injected : QString();
    return findProgram(QStringLiteral("soffice"));
}

int LibreOfficeRunner::timeLimitMs()
{
    bool ok = false;
    const int injected = qEnvironmentVariableIntValue("VELAMOR_SOFFICE_TIMEOUT_MS", &ok);
    // Unset, non-numeric, zero and negative values all select the default: "90000" gives 90
    // seconds, while "0" or "abc" gives 240000 ms.
    return ok && injected > 0 ? injected : kDefaultTimeLimitMs;
}

bool LibreOfficeRunner::writeProfile(const QString &profileFolder) const
{
    // LibreOffice reads its settings from "user/registrymodifications.xcu" below the profile
    // folder, so the file must be there before the suite starts.
    if (!QDir().mkpath(profileFolder + QStringLiteral("/user"))) return false;
    QFile settings(profileFolder + QStringLiteral("/user/registrymodifications.xcu"));
    if (!settings.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    // sizeof counts the closing zero byte of the literal, which must not be expected in the file.
    // A short write fails the whole preparation, since the suite would otherwise start without the
    // complete macro settings.
    return settings.write(kProfileSettings) == qint64(sizeof(kProfileSettings) - 1);
}

void LibreOfficeRunner::logSuiteOutput(const QString &outputFile) const
{
    QFile file(outputFile);
    if (!file.open(QIODevice::ReadOnly)) return;
    // At most the first 2000 bytes are read. Trimming comes before the replacement, so a final
    // line break leaves no dangling separator: "a", "b" and a line break become "a | b" on one log
    // line.
    const QString text = QString::fromLocal8Bit(file.read(kSuiteOutputLogLimit)).trimmed().replace(QLatin1Char('\n'), QStringLiteral(" | "));
    if (!text.isEmpty()) DispatcherLog::writeLine(m_prefix + QStringLiteral(": soffice said: ") + text);
}

QString LibreOfficeRunner::python()
{
    const QString debian = QStringLiteral("/usr/bin/python3");
    return QFileInfo(debian).isExecutable() ? debian : findProgram(QStringLiteral("python3"));
}

// Fills the three paths step by step. After false some of them may be set and others empty, so a
// caller has to stop and use none of them.
bool LibreOfficeRunner::prepare(QString &soffice, QString &profile, QString &outFolder)
{
    soffice = program();
    if (soffice.isEmpty()) {
        DispatcherLog::writeLine(QStringLiteral("ERROR: %1: soffice not found (LibreOffice not installed)").arg(m_prefix));
        return false;
    }
    if (!m_work.isValid()) {
        DispatcherLog::writeLine(QStringLiteral("ERROR: %1: temporary folder not created: %2").arg(m_prefix, m_work.errorString()));
        return false;
    }
    profile = m_work.filePath(QStringLiteral("profile"));
    outFolder = m_work.filePath(QStringLiteral("out"));
    if (!writeProfile(profile) || !QDir().mkpath(outFolder)) {
        DispatcherLog::writeLine(QStringLiteral("ERROR: %1: private profile not written in %2").arg(m_prefix, profile));
        return false;
    }
    return true;
}

// True means only that the process ended by itself, with whatever exit code; the caller still has
// to look for the output. outcome is written only when false is returned, and exitCode is copied
// from the run in either case.
bool LibreOfficeRunner::runGroup(const QString &program, const QStringList &arguments, const QString &sourcePath,
                                 Outcome &outcome, int &exitCode)
{
    const QString suiteOutput = m_work.filePath(QStringLiteral("soffice.txt"));
    const int limit = timeLimitMs();
    const ProcessGroupRunner::Result run = ProcessGroupRunner::run(program, arguments, suiteOutput, limit, m_work.path());
    // Logged before the outcome is judged, so what a killed run printed is kept too. That is often
    // the only hint of why it hung.
    logSuiteOutput(suiteOutput);
    exitCode = run.exitCode;
    switch (run.outcome) {
    case ProcessGroupRunner::Outcome::NotStarted:
        DispatcherLog::writeLine(QStringLiteral("ERROR: %1: %2 could not be started").arg(m_prefix, program));
        outcome = Outcome::Failed;
        return false;
    case ProcessGroupRunner::Outcome::TimedOut:
        DispatcherLog::writeLine(QStringLiteral("ERROR: %1: soffice killed after the time limit of %2 ms src=%3")
                                     .arg(m_prefix).arg(limit).arg(sourcePath));
        outcome = Outcome::TimedOut;
        return false;
    case ProcessGroupRunner::Outcome::Finished: break;
    }
    return true;
}

// Converts the document with the suite's own command line. The profile is passed as a file URL
// because UserInstallation expects one; it keeps this run apart from the user's own LibreOffice
// and from parallel runs.
LibreOfficeRunner::Outcome LibreOfficeRunner::convertToPdf(const QString &sourcePath, const QString &filter)
{
    m_pdfPath.clear();
    QString soffice, profile, outFolder;
    if (!prepare(soffice, profile, outFolder)) return Outcome::Failed;

    // The source goes as a file URL: it can never read as an option or another URL scheme.
    const QStringList arguments{
        QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString(QUrl::FullyEncoded),
        QStringLiteral("--headless"), QStringLiteral("--invisible"), QStringLiteral("--norestore"),
        QStringLiteral("--nolockcheck"), QStringLiteral("--nologo"), QStringLiteral("--nodefault"),
        QStringLiteral("--convert-to"), filter, QStringLiteral("--outdir"), outFolder,
        QUrl::fromLocalFile(QFileInfo(sourcePath).absoluteFilePath()).toString(QUrl::FullyEncoded)};
    Outcome outcome = Outcome::Failed;
    int exitCode = -1;
    if (!runGroup(soffice, arguments, sourcePath, outcome, exitCode)) return outcome;

    // The PDF is looked for by pattern, so the suite's naming need not be predicted. Exactly one
    // must exist. The exit code is only logged: a run that exits with an error but leaves one PDF
    // counts as converted, and one that exits with 0 and leaves none does not.
    const QStringList made = QDir(outFolder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    if (made.size() != 1) {
        DispatcherLog::writeLine(QStringLiteral("ERROR: %1: soffice made no PDF (exit=%2) src=%3")
                                     .arg(m_prefix).arg(exitCode).arg(sourcePath));
        return Outcome::Failed;
    }
    m_pdfPath = outFolder + QLatin1Char('/') + made.first();
    return Outcome::Converted;
}

// Hands the work to the Python script, which receives the program, profile URL, source, output
// folder, layout file and direction as positional arguments. Their order has to match what the
// script reads.
LibreOfficeRunner::Outcome LibreOfficeRunner::exportFirstSheet(const QString &sourcePath, bool byColumns)
{
    m_pdfPath.clear();
    m_layoutPath.clear();
    QString soffice, profile, outFolder;
    if (!prepare(soffice, profile, outFolder)) return Outcome::Failed;
    const QString interpreter = python();
    const QString script = m_work.filePath(QStringLiteral("sheetexport.py"));
    // The script is a Qt resource, and a ":/" path means nothing to Python, so it is first copied
    // to a real file. QFile::copy does not overwrite, so the copy fails if the script is already
    // in this folder.
    if (interpreter.isEmpty() || !QFile::copy(QStringLiteral(":/officedispatcher/sheetexport.py"), script)) {
        DispatcherLog::writeLine(QStringLiteral("ERROR: %1: python3 not found or the sheet export not written").arg(m_prefix));
        return Outcome::Failed;
    }
    const QString layout = m_work.filePath(QStringLiteral("sheet.json"));
    // Python is told to ignore the user's environment and site folder: only Debian's
    // modules and the script run.
    const QStringList arguments{QStringLiteral("-I"), script, soffice,
                                QUrl::fromLocalFile(profile).toString(QUrl::FullyEncoded),
                                QFileInfo(sourcePath).absoluteFilePath(), outFolder, layout,
                                byColumns ? QStringLiteral("1") : QStringLiteral("0")};
    Outcome outcome = Outcome::Failed;
    int exitCode = -1;
    if (!runGroup(interpreter, arguments, sourcePath, outcome, exitCode)) return outcome;
    // Unlike convertToPdf, this needs exit code 0 as well as the layout file. The PDFs are not
    // counted here, because the layout may instead give the reason why there are none.
    if (exitCode != 0 || !QFileInfo::exists(layout)) {
        DispatcherLog::writeLine(QStringLiteral("ERROR: %1: the sheet export failed (exit=%2) src=%3")
                                     .arg(m_prefix).arg(exitCode).arg(sourcePath));
        return Outcome::Failed;
    }
    m_layoutPath = layout;
    // Holds the folder and not a file in this mode; chunkFolder() and pdfPath() return the same
    // member.
    m_pdfPath = outFolder;
    return Outcome::Converted;
}
