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

LibreOfficeRunner::LibreOfficeRunner(const QString &logPrefix)
    : m_prefix(logPrefix), m_work(QDir::tempPath() + QStringLiteral("/zvoff_XXXXXX"))
{
}

QString LibreOfficeRunner::program()
{
    const QString injected = qEnvironmentVariable("VELAMOR_SOFFICE");
    if (!injected.isEmpty()) return QFileInfo(injected).isAbsolute() ? injected : QString();
    return findProgram(QStringLiteral("soffice"));
}

int LibreOfficeRunner::timeLimitMs()
{
    bool ok = false;
    const int injected = qEnvironmentVariableIntValue("VELAMOR_SOFFICE_TIMEOUT_MS", &ok);
    return ok && injected > 0 ? injected : kDefaultTimeLimitMs;
}

bool LibreOfficeRunner::writeProfile(const QString &profileFolder) const
{
    if (!QDir().mkpath(profileFolder + QStringLiteral("/user"))) return false;
    QFile settings(profileFolder + QStringLiteral("/user/registrymodifications.xcu"));
    if (!settings.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return settings.write(kProfileSettings) == qint64(sizeof(kProfileSettings) - 1);
}

void LibreOfficeRunner::logSuiteOutput(const QString &outputFile) const
{
    QFile file(outputFile);
    if (!file.open(QIODevice::ReadOnly)) return;
    const QString text = QString::fromLocal8Bit(file.read(kSuiteOutputLogLimit)).trimmed().replace(QLatin1Char('\n'), QStringLiteral(" | "));
    if (!text.isEmpty()) DispatcherLog::writeLine(m_prefix + QStringLiteral(": soffice said: ") + text);
}

LibreOfficeRunner::Outcome LibreOfficeRunner::convertToPdf(const QString &sourcePath, const QString &filter)
{
    m_pdfPath.clear();
    const QString soffice = program();
    if (soffice.isEmpty()) {
        DispatcherLog::writeLine(QStringLiteral("ERROR: %1: soffice not found (LibreOffice not installed)").arg(m_prefix));
        return Outcome::Failed;
    }
    if (!m_work.isValid()) {
        DispatcherLog::writeLine(QStringLiteral("ERROR: %1: temporary folder not created: %2").arg(m_prefix, m_work.errorString()));
        return Outcome::Failed;
    }
    const QString profile = m_work.filePath(QStringLiteral("profile"));
    const QString outFolder = m_work.filePath(QStringLiteral("out"));
    if (!writeProfile(profile) || !QDir().mkpath(outFolder)) {
        DispatcherLog::writeLine(QStringLiteral("ERROR: %1: private profile not written in %2").arg(m_prefix, profile));
        return Outcome::Failed;
    }

    // The source goes as a file URL: it can never read as an option or another URL scheme.
    const QStringList arguments{
        QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString(QUrl::FullyEncoded),
        QStringLiteral("--headless"), QStringLiteral("--invisible"), QStringLiteral("--norestore"),
        QStringLiteral("--nolockcheck"), QStringLiteral("--nologo"), QStringLiteral("--nodefault"),
        QStringLiteral("--convert-to"), filter, QStringLiteral("--outdir"), outFolder,
        QUrl::fromLocalFile(QFileInfo(sourcePath).absoluteFilePath()).toString(QUrl::FullyEncoded)};
    const QString suiteOutput = m_work.filePath(QStringLiteral("soffice.txt"));
    const int limit = timeLimitMs();
    const ProcessGroupRunner::Result run = ProcessGroupRunner::run(soffice, arguments, suiteOutput, limit, m_work.path());
    logSuiteOutput(suiteOutput);

    switch (run.outcome) {
    case ProcessGroupRunner::Outcome::NotStarted:
        DispatcherLog::writeLine(QStringLiteral("ERROR: %1: soffice could not be started: %2").arg(m_prefix, soffice));
        return Outcome::Failed;
    case ProcessGroupRunner::Outcome::TimedOut:
        DispatcherLog::writeLine(QStringLiteral("ERROR: %1: soffice killed after the time limit of %2 ms src=%3")
                                     .arg(m_prefix).arg(limit).arg(sourcePath));
        return Outcome::TimedOut;
    case ProcessGroupRunner::Outcome::Finished: break;
    }

    const QStringList made = QDir(outFolder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    if (made.size() != 1) {
        DispatcherLog::writeLine(QStringLiteral("ERROR: %1: soffice made no PDF (exit=%2) src=%3")
                                     .arg(m_prefix).arg(run.exitCode).arg(sourcePath));
        return Outcome::Failed;
    }
    m_pdfPath = outFolder + QLatin1Char('/') + made.first();
    return Outcome::Converted;
}
