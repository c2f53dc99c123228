#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

// The times of supervision. Tests shorten them through VELAMOR_DAEMON_TIMINGS
// ("check,base,step,cap" in milliseconds); a show PC runs with the defaults.
struct SupervisionTimings
{
    int checkInterval = 15000;
    int verifyBase = 5000;       // verification delay after a start command ...
    int verifyStep = 2000;       // ... plus this much per failed attempt ...
    int verifyExtraCap = 15000;  // ... up to this much extra

    static SupervisionTimings fromEnvironment();
    // The delay of the verification after the start attempt numbered failedAttempts.
    int verificationDelay(int failedAttempts) const;
};

// Keeps the main program (the target) running: every check interval it tests whether
// the target holds its single-instance guard and, when it does not and a restart is
// allowed, starts it from the path the target left in the data root, then verifies
// the start a little later. Everything runs on the daemon's one thread.
class ProcessSupervisor : public QObject
{
    Q_OBJECT

public:
    ProcessSupervisor(bool firstRun, const SupervisionTimings &timings, QObject *parent = nullptr);

    // Reads the target's path; a path written later counts from the next start.
    void loadTarget();
    // Reads it again when the one held names no file: the program writes its path as it
    // starts, and a daemon started before that (at log-on, or before the program's first
    // start) would otherwise have nothing to restart.
    void reloadTargetIfMissing();
    // Starts the check timer: the first check runs one interval later, not at once.
    void startMonitoring();

    // 1 after the control word "start", -1 after "close".
    void setAutoReStart(int value) { autoReStart = value; }
    int autoReStartValue() const { return autoReStart; }
    bool isFirstRun() const { return firstRun; }
    int restarts() const { return totalRestarts; }
    int failures() const { return failedAttempts; }
    int interval() const { return timings.checkInterval; }
    const QString &target() const { return targetName; }
    const QString &targetFile() const { return targetPath; }
    const QString &settingsFile() const { return settingsPath; }

    // The target runs while its guard is held. Testing takes nothing, so the target
    // can start at any moment.
    static bool isTargetRunning();
    bool readAutoStartSetting() const;
    QString readExecutablePath() const;

    // The status text after a start command or a verification.
    QString statusText() const { return status; }

public slots:
    void checkProcess();

signals:
    void statusChanged(const QString &text);

private:
    bool startTargetProcess();
    void verifyStart();
    void onVerificationSucceeded();
    void onVerificationFailed();
    void logDiagnostics();
    bool findProcessInList();
    bool isProcessActive();
    void setStatus(const QString &text);

    SupervisionTimings timings;
    QString targetPath;
    QString targetName = "Unknown";
    QString settingsPath;
    QTimer checkTimer;
    bool firstRun;
    int autoReStart = -1;
    int totalRestarts = 0;
    int failedAttempts = 0;
    QString status;
};

// The main program's single-instance key, shared with its guard.
extern const char *const kTargetGuardKey;
