/*
 * Restarts the main program when its single-instance guard is no longer held. checkTimer drives
 * checkProcess, which decides by firstRun, the settings file and autoReStart whether to launch the
 * file at targetPath; a launch that succeeded is followed by one delayed verifyStart, which
 * reports the outcome through setStatus. failedAttempts links the two: checkProcess raises it
 * before a launch, both reset it once the guard is held, and it lengthens the delay and turns on
 * the diagnostics. loadTarget has to run before the first check, since an empty targetPath makes
 * the launch fail.
 */
#include "processsupervisor.h"

#include "logger.h"
#include "processlist.h"

#include "zvrender/foundation/singleinstancelock.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>
#include <QXmlStreamReader>

#include <algorithm>

const char *const kTargetGuardKey = "MyUniqueAppKey";

namespace {

QString configPath(const QString &name)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/TAVIK/ZvRender/config/" + name;
}

} // namespace

// All or nothing: t is overwritten after four values have passed, so "3000,500,200,1000" is taken
// whole, while a missing part, a word or a 0 leaves all the defaults in force.
SupervisionTimings SupervisionTimings::fromEnvironment()
{
    SupervisionTimings t;
    const QStringList parts = qEnvironmentVariable("VELAMOR_DAEMON_TIMINGS").split(',');
    if (parts.size() == 4) {
        int values[4];
        for (int i = 0; i < 4; ++i) {
            bool ok = false;
            values[i] = parts[i].trimmed().toInt(&ok);
            if (!ok || values[i] < 1) return t;
        }
        t = {values[0], values[1], values[2], values[3]};
    }
    return t;
}

ProcessSupervisor::ProcessSupervisor(bool firstRun, const SupervisionTimings &timings, QObject *parent)
    : QObject(parent), timings(timings), settingsPath(configPath("settings.xml")), firstRun(firstRun)
{
    checkTimer.setInterval(timings.checkInterval);
    connect(&checkTimer, &QTimer::timeout, this, &ProcessSupervisor::checkProcess);
}

// A path that names no existing file is still kept here, with an error logged by
// readExecutablePath; reloadTargetIfMissing tests for that case and reads the file again.
void ProcessSupervisor::loadTarget()
{
    targetPath = readExecutablePath();
    if (!targetPath.isEmpty()) {
        targetName = QFileInfo(targetPath).fileName();
        logInfo("Target process name: " + targetName);
    } else {
        logCritical("No target process path configured!");
        targetName = "Unknown";
    }
}

void ProcessSupervisor::reloadTargetIfMissing()
{
    if (targetPath.isEmpty() || !QFileInfo::exists(targetPath)) loadTarget();
}

void ProcessSupervisor::startMonitoring()
{
    checkTimer.start();
    logInfo(QString("Monitoring timer started with interval: %1ms").arg(timings.checkInterval));
}

bool ProcessSupervisor::isTargetRunning() { return SingleInstanceLock::isHeld(kTargetGuardKey); }

QString ProcessSupervisor::readExecutablePath() const
{
    const QString path = configPath("exepath.txt");
    logDebug("Reading executable path from: " + path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        logError("Failed to open exe path file: " + file.errorString());
        return {};
    }
    QTextStream in(&file);
    in.setCodec("UTF-8");
    // The first line alone counts, cut at 4096 characters; trimming lets a path with stray blanks
    // around it still match a file.
    const QString line = in.readLine(4096).trimmed();
    file.close();
    logDebug("Read executable path: " + line);
    if (!line.isEmpty()) {
        if (QFileInfo::exists(line)) logInfo("Executable path verified: " + line);
        else logError("Executable path does not exist: " + line);
    }
    return line;
}

bool ProcessSupervisor::readAutoStartSetting() const
{
    logDebug("Reading autoStart setting from: " + settingsPath);
    QFile file(settingsPath);
    if (!file.open(QIODevice::ReadOnly)) {
        logError("Failed to open settings file: " + file.errorString());
        return false;
    }
    QXmlStreamReader xml(&file);
    bool result = false;
    // The first start element is the root, so autoStart has to be an attribute there. Exactly "1"
    // means on; "true", an absent attribute or an unreadable file all mean off.
    if (xml.readNextStartElement()) {
        const QString value = xml.attributes().value("autoStart").toString();
        result = value == "1";
        logDebug(QString("autoStart attribute value: %1, result: %2").arg(value).arg(result ? 1 : 0));
    } else {
        logWarning("Failed to read start element from settings file");
    }
    file.close();
    return result;
}

// With the defaults, attempt 1 waits 5000 + 2000 = 7000 ms. Attempt 8 would add 16000, which the
// cap cuts to 15000, so the wait stays at 20000 ms from there on.
int SupervisionTimings::verificationDelay(int failedAttempts) const
{
    return verifyBase + std::min(verifyStep * failedAttempts, verifyExtraCap);
}

void ProcessSupervisor::checkProcess()
{
    logDebug("=== Starting process check ===");
    // The guard decides, not the process list or targetPath, so a target that the user started by
    // hand counts as running too.
    if (isTargetRunning()) {
        logInfo("Target process is running and responsive: " + targetName);
        if (firstRun) {
            firstRun = false;
            logInfo("First run: target process verified as running");
        }
        failedAttempts = 0;
        return;
    }
    logWarning("Target process not running or not responsive: " + targetName);

    QString reason;
    // The first check asks the settings file and ignores autoReStart; later checks ask autoReStart
    // and ignore the file. An empty reason means that no start is allowed.
    if (firstRun) {
        if (readAutoStartSetting()) reason = "first run with autoStart enabled";
    } else if (autoReStart == 1) {
        reason = "autoReStart enabled";
    }
    // Used up by the first check even when nothing is started, so autoStart is not consulted a
    // second time.
    firstRun = false;
    if (reason.isEmpty()) {
        logDebug("Not starting process - conditions not met");
        return;
    }

    // Counted before the launch, so the number includes the attempt now under way and the first
    // verification already gets one step of extra delay. When the launch itself fails, the count
    // stays raised, no verification is scheduled, and the next timer check tries again.
    ++failedAttempts;
    logInfo(QString("Attempting to start process (%1). Failed attempts: %2").arg(reason).arg(failedAttempts));
    if (!startTargetProcess()) {
        logError("Process start failed");
        return;
    }
    ++totalRestarts;
    logInfo(QString("Process start command sent. Total restarts: %1, Failed attempts: %2")
                .arg(totalRestarts)
                .arg(failedAttempts));
    setStatus(QString("Background Daemon\nMonitoring: %1\nRestarts: %2\nFailed: %3")
                  .arg(targetName)
                  .arg(totalRestarts)
                  .arg(failedAttempts));
    const int delay = timings.verificationDelay(failedAttempts);
    logInfo(QString("Scheduling verification in %1ms (base: %2ms, extra: %3ms)")
                .arg(delay)
                .arg(timings.verifyBase)
                .arg(delay - timings.verifyBase));
    // With this object as context, the pending call is dropped if the supervisor is destroyed
    // first.
    QTimer::singleShot(delay, this, &ProcessSupervisor::verifyStart);
}

// True means no more than that the process was launched. Whether the program came up and took its
// guard is for verifyStart to find out.
bool ProcessSupervisor::startTargetProcess()
{
    logInfo("=== Attempting to start process ===");
    logInfo("Target: " + targetPath);
    const QFileInfo file(targetPath);
    if (!file.exists()) {
        logError("? Target executable does not exist");
        return false;
    }
    logInfo("? Target file exists");
    logInfo("File path: " + file.absoluteFilePath());
    logInfo("File size: " + QString::number(file.size()));
    logInfo("Working dir: " + file.absolutePath());
    // Started on its own: it must outlive the daemon, and gets no arguments.
    if (QProcess::startDetached(file.absoluteFilePath(), {}, file.absolutePath())) {
        logInfo("? Process start command succeeded using: QProcess with working directory");
        return true;
    }
    logError("? All startup methods failed");
    return false;
}

// Starts nothing itself: after a failure the next checkProcess makes the new attempt. Diagnostics
// are left out while failedAttempts is 1, so a single slow start does not fill the log.
void ProcessSupervisor::verifyStart()
{
    logDebug("=== Starting process verification ===");
    if (isTargetRunning()) {
        onVerificationSucceeded();
        return;
    }
    onVerificationFailed();
    if (failedAttempts >= 2) logDiagnostics();
}

void ProcessSupervisor::onVerificationSucceeded()
{
    // Ends the run of failures, so a later crash begins again with the short delay; totalRestarts
    // goes on counting.
    failedAttempts = 0;
    logInfo("? Process verification SUCCESSFUL: " + targetName + " is running and active");
    setStatus(QString("Background Daemon\nMonitoring: %1\nRestarts: %2\nStatus: Running").arg(targetName).arg(totalRestarts));
}

// Leaves failedAttempts alone, because checkProcess has already counted this attempt.
void ProcessSupervisor::onVerificationFailed()
{
    logError("? Process verification FAILED: " + targetName + " is not running properly");
    setStatus(QString("Background Daemon\nMonitoring: %1\nRestarts: %2\nFailed: %3\nStatus: Error")
                  .arg(targetName)
                  .arg(totalRestarts)
                  .arg(failedAttempts));
}

void ProcessSupervisor::logDiagnostics()
{
    logError("=== Detailed Diagnostics ===");
    logError("Target: " + targetName);
    logError("Path: " + targetPath);
    const QFileInfo info(targetPath);
    if (info.exists()) {
        logInfo("? Target file exists");
        logInfo("File size: " + QString::number(info.size()));
        logInfo("Last modified: " + info.lastModified().toString(Qt::TextDate));
        QFile file(targetPath);
        if (file.open(QIODevice::ReadOnly)) {
            logInfo("? File has read permission");
            file.close();
        } else {
            logError("? File read permission denied: " + file.errorString());
        }
    } else {
        logError("? Target file does not exist");
    }
    const bool inList = findProcessInList();
    isProcessActive();
    // The guard is tested afresh after the list was read, so a target that came up since the
    // failed verification is not reported as inactive.
    const bool running = isTargetRunning();
    logInfo(QString("Process in list: ") + (inList ? "Yes" : "No"));
    if (inList && !running) logError("? Process exists but is not active (may be crashed or hung)");
}

bool ProcessSupervisor::findProcessInList()
{
    QList<ProcessEntry> entries;
    if (!listProcesses(entries)) {
        logError("Failed to create process snapshot. Error code: 0");
        return false;
    }
    for (const ProcessEntry &entry : entries) {
        // Compares file names without their folder and without regard to case, so a program of the
        // same name in another folder matches as well.
        if (entry.name.compare(targetName, Qt::CaseInsensitive) == 0) {
            logDebug(QString("Found in process list: %1 (PID: %2)").arg(entry.name).arg(entry.pid));
            return true;
        }
    }
    logDebug(QString("Process not found in list. Scanned %1 processes").arg(entries.size()));
    return false;
}

bool ProcessSupervisor::isProcessActive()
{
    QList<ProcessEntry> entries;
    if (!listProcesses(entries)) {
        logError("Failed to create process snapshot for strict check. Error code: 0");
        return false;
    }
    int checked = 0;
    bool active = false;
    // The first entry with the target's name decides, as the loop ends there; checked counts the
    // entries looked at up to that point.
    for (const ProcessEntry &entry : entries) {
        ++checked;
        if (entry.name.compare(targetName, Qt::CaseInsensitive) != 0) continue;
        // A zombie has ended; only its exit status waits to be collected.
        if (entry.state == 'Z') {
            logDebug(QString("Process has exited: %1 (PID: %2, code: %3)").arg(entry.name).arg(entry.pid).arg(entry.state));
        } else {
            logDebug(QString("Process is active: %1 (PID: %2)").arg(entry.name).arg(entry.pid));
            active = true;
        }
        break;
    }
    if (!active) logDebug(QString("Strict check: Process not actually running. Checked %1 processes").arg(checked));
    return active;
}

void ProcessSupervisor::setStatus(const QString &text)
{
    // Stored before the signal goes out, so a slot that calls statusText() already gets the new
    // text.
    status = text;
    emit statusChanged(text);
}
