#pragma once

#include "mediainfo.h"
#include "transcodetask.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QStringList>

// The transcoding engine: a queue of tasks, run one at a time by ffmpeg, with every
// step reported through signals. It lives on the GUI thread and has no thread of its
// own; ffmpeg and ffprobe are separate processes. Signals are emitted from inside its
// own calls, so their receivers must not call back into the runner.
class ZvTranscodingTool : public QObject
{
    Q_OBJECT

public:
    explicit ZvTranscodingTool(QObject *parent = nullptr);
    ~ZvTranscodingTool() override;

    void setFfmpegPath(const QString &path);
    void setOutputDir(const QString &dir);
    void setEncoderType(int type);          // for tasks queued from now on
    void setQuality(int quality);           // 0 low, 1 mid, 2 high
    void setResolution(int width, int height);
    void setBitrate(const QString &bitrate);   // "auto" or a value such as 4000k
    void setFrameRate(const QString &frameRate);
    // How long addTask lets ffprobe run; 5000 ms unless a slow machine needs more.
    void setProbeTimeout(int milliseconds) { probeTimeoutMs = milliseconds; }

    // Queues the file; the new task id, or empty when the file does not exist or the
    // chosen encoder is not in this ffmpeg.
    QString addTask(const QString &inputPath);
    bool startTasks();
    void stopAllTasks();

    // HAP is offered only where this ffmpeg has the encoder; the others always are.
    bool isEncoderAvailable(int type) const;
    QString resolvedFfmpegPath() const;
    QString ffprobePath() const;

    QList<TranscodeTask> queuedTasks() const { return taskQueue; }
    QStringList buildFfmpegArguments(const TranscodeTask &task) const;
    static QStringList buildFfprobeArguments(const QString &inputPath);
    MediaInfo probeMediaInfo(const QString &path, int timeoutMs);

signals:
    void taskStarted(const QString &taskId);
    void taskProgressChanged(const QString &taskId, double progress);
    void taskCompleted(const QString &taskId, bool success);
    void allTasksCompleted();
    void taskErrorOccurred(const QString &taskId, const QString &errorMessage);

private slots:
    void startNextTask();
    void onProcessStarted();
    void onProcessFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void onProcessError(QProcess::ProcessError error);
    void onProcessReadyRead();
    void onProcessErrorOutput();

private:
    void stopCurrentTask(const QString &reason);
    void failCurrentTask(const QString &message);
    void discardCurrentProcess();
    void endOfTask();
    void readProgressLine(const QByteArray &line);

    QString ffmpegPath = "ffmpeg";
    QString outputDir;
    int encoderType = EncoderAuto;
    int quality = 1;
    QSize resolution{0, 0};
    QString bitrate = "auto";
    QString frameRate = "auto";
    int probeTimeoutMs = 5000;

    QList<TranscodeTask> taskQueue;
    TranscodeTask currentTask;
    QProcess *currentProcess = nullptr;
    int progressTotal = 0;
    QByteArray progressLine;       // an incomplete line of ffmpeg's progress output
    QByteArray errorTail;          // the last of ffmpeg's messages, for the log on failure
    QMap<QString, MediaInfo> mediaInfoCache;
};
