/*
 * Transcodes a queue of files with ffmpeg, one process at a time. addTask probes a file and queues
 * it with its encoder and output path fixed; startTasks schedules startNextTask, which takes the
 * first task, builds its arguments and starts the process. Standard output feeds the progress,
 * standard error a short tail for the log. The finish or error slot then reports the result,
 * discards the process, clears currentTask and calls endOfTask, which schedules the next task or
 * emits allTasksCompleted. A non-null currentProcess means busy, and the process slots ignore
 * signals from any other sender.
 */
#include "zvtranscodingtool.h"

#include "programrun.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>

namespace {

constexpr int kStartWaitMs = 3000;
constexpr int kKillWaitMs = 3000;
// Limit for a line that never ends; see onProcessReadyRead.
constexpr int kMaxLineBytes = 64 * 1024;
constexpr int kErrorTailBytes = 4096;

// Automatic and unknown values fall back to H.264 here and to .mp4 below, so the two switches have
// to stay in step.
QString encoderArgument(int encoder)
{
    switch (encoder) {
    case EncoderH265: return "libx265";
    case EncoderVP9: return "libvpx-vp9";
    case EncoderHap: return "hap";
    default: return "libx264";
    }
}

// ffmpeg picks the container from this extension, so it has to be one that can hold the encoder's
// video and the sound chosen in buildFfmpegArguments.
QString outputExtension(int encoder)
{
    switch (encoder) {
    case EncoderVP9: return ".webm";
    case EncoderHap: return ".mov";
    default: return ".mp4";
    }
}

// A lower factor means better quality and a larger file. Unknown values get the middle one.
QString crfOf(int quality)
{
    switch (quality) {
    case 0: return "28";
    case 2: return "18";
    default: return "23";
    }
}

// The first 8 characters are the first group of hex digits, so the id contains no dash.
QString newTaskId() { return QUuid::createUuid().toString(QUuid::WithoutBraces).left(8); }

// HAP compresses 4 x 4 blocks, so its pictures need sides that are multiples of 4.
int hapSide(int side) { return std::max(4, side / 4 * 4); }

} // namespace

ZvTranscodingTool::ZvTranscodingTool(QObject *parent) : QObject(parent) {}

// Ends like stopAllTasks: the running task is reported as failed, waiting tasks get no signal of
// their own, and allTasksCompleted comes last. Receivers must still be alive at this point.
ZvTranscodingTool::~ZvTranscodingTool()
{
    qDebug() << "正在停止所有任务...";
    stopCurrentTask("任务被停止");
    taskQueue.clear();
    qDebug() << "停止操作完成";
    emit allTasksCompleted();
}

// The setters store values unchecked. addTask reads the encoder and the folder; quality, size, bit
// rate and frame rate are read when a task starts, so changing them also affects tasks still
// waiting.
void ZvTranscodingTool::setFfmpegPath(const QString &path) { ffmpegPath = path; }
void ZvTranscodingTool::setOutputDir(const QString &dir) { outputDir = dir; }
void ZvTranscodingTool::setEncoderType(int type) { encoderType = type; }
void ZvTranscodingTool::setQuality(int value) { quality = value; }
void ZvTranscodingTool::setResolution(int width, int height) { resolution = QSize(width, height); }
void ZvTranscodingTool::setBitrate(const QString &value) { bitrate = value; }
void ZvTranscodingTool::setFrameRate(const QString &value) { frameRate = value; }

// Empty means that there is nothing to run. An absolute path is returned without testing that it
// exists.
QString ZvTranscodingTool::resolvedFfmpegPath() const
{
    if (QDir::isAbsolutePath(ffmpegPath)) return ffmpegPath;
    // A bare name is looked up beside the program, then on PATH; a relative path
    // would depend on the current folder and is not run.
    return ffmpegPath.contains('/') ? QString() : findCompanionProgram(ffmpegPath);
}

QString ZvTranscodingTool::ffprobePath() const
{
    const QString ffmpeg = resolvedFfmpegPath();
    if (!ffmpeg.isEmpty() && QFileInfo(ffmpeg).isFile()) {
        // An ffprobe next to the chosen ffmpeg wins over one found elsewhere, so a custom ffmpeg
        // folder supplies both programs.
        const QFileInfo beside(QFileInfo(ffmpeg).absolutePath() + "/ffprobe");
        if (beside.isFile() && beside.isExecutable()) return beside.absoluteFilePath();
    }
    return findCompanionProgram("ffprobe");
}

bool ZvTranscodingTool::isEncoderAvailable(int type) const
{
    // Only HAP is looked up; the other encoders are taken as present, and a lack of one shows up
    // when ffmpeg fails.
    if (type != EncoderHap) return true;
    const QString ffmpeg = resolvedFfmpegPath();
    return !ffmpeg.isEmpty() && ffmpegHasEncoder(ffmpeg, "hap");
}

QString ZvTranscodingTool::addTask(const QString &inputPath)
{
    if (!QFileInfo(inputPath).isFile()) {
        qWarning() << "输入文件不存在:" << inputPath;
        return {};
    }
    TranscodeTask task;
    // Resolved before the availability test and the file name, which both need a concrete encoder.
    task.encoder = encoderType == EncoderAuto ? EncoderH264 : encoderType;
    if (!isEncoderAvailable(task.encoder)) {
        qWarning() << "This ffmpeg has no encoder" << encoderArgument(task.encoder) << "for" << inputPath;
        return {};
    }

    // A failed probe does not refuse the file. Without a positive frame count the task still runs,
    // but readProgressLine reports nothing and the progress goes straight to 100 at the end.
    const MediaInfo info = probeMediaInfo(inputPath, probeTimeoutMs);
    task.taskId = newTaskId();
    task.inputPath = inputPath;
    task.progress = 0;
    task.status = "waiting";
    task.totalFrames = info.totalFrames;

    const QString folder = outputDir.isEmpty() ? QFileInfo(inputPath).absolutePath() : outputDir;
    if (!QDir(folder).exists()) QDir().mkpath(folder);
    // The suffix keeps the output off its own input when both share a folder: clip.mp4 becomes
    // clip_transcoded.mp4, or clip_transcoded.webm with VP9.
    const QString name = QFileInfo(inputPath).baseName() + "_transcoded" + outputExtension(task.encoder);
    // Absolute, so that ffmpeg and the later removal of a failed output mean the same file.
    task.outputPath = QFileInfo(QDir(folder).filePath(name)).absoluteFilePath();

    taskQueue.append(task);
    qDebug() << "任务添加成功:" << task.taskId << inputPath;
    return task.taskId;
}

bool ZvTranscodingTool::startTasks()
{
    if (taskQueue.isEmpty()) {
        qWarning() << "没有任务可执行";
        emit taskErrorOccurred(QString(), "没有任务可执行");
        return false;
    }
    // Queued, so the caller gets its answer before any task signal is sent. The call goes by name,
    // so a rename must change this string too.
    QMetaObject::invokeMethod(this, "startNextTask", Qt::QueuedConnection);
    qDebug() << "开始批量转码，任务数:" << taskQueue.size();
    return true;
}

void ZvTranscodingTool::stopAllTasks()
{
    qDebug() << "正在清空所有任务...";
    // Does not move on to the next task, so the queue can be cleared afterwards. A startNextTask
    // call that is still pending finds the queue empty and returns.
    stopCurrentTask("任务被清除");
    taskQueue.clear();
    mediaInfoCache.clear();
    progressTotal = 0;
    qDebug() << "所有任务已清空";
    emit allTasksCompleted();
}

QStringList ZvTranscodingTool::buildFfprobeArguments(const QString &inputPath)
{
    // The JSON goes to standard output for parseFfprobeJson. With -sexagesimal, times come as
    // hours:minutes:seconds, not as plain seconds, so the parser depends on this option.
    return {"-v", "quiet", "-print_format", "json", "-show_format", "-show_streams", "-show_chapters",
            "-sexagesimal", ffmpegFileArgument(inputPath)};
}

QStringList ZvTranscodingTool::buildFfmpegArguments(const TranscodeTask &task) const
{
    // Progress goes to standard output as key=value lines, which readProgressLine reads. -nostats
    // keeps the running status line out of standard error, so the error tail holds real messages.
    QStringList args{"-i", ffmpegFileArgument(task.inputPath), "-progress", "pipe:1", "-nostats",
                     "-c:v", encoderArgument(task.encoder)};
    const bool hap = task.encoder == EncoderHap;
    // HAP has a fixed quality: neither a rate factor nor a bit rate applies.
    if (!hap) {
        if (bitrate.toLower() == "auto") args << "-crf" << crfOf(quality);
        else args << "-b:v" << bitrate;
    }
    if (frameRate.toLower() != "auto") args << "-r" << frameRate;
    if (resolution.width() > 0 && resolution.height() > 0) {
        // A width of 1918 becomes 1916 for HAP; a height of 1080 already fits and stays.
        const int width = hap ? hapSide(resolution.width()) : resolution.width();
        const int height = hap ? hapSide(resolution.height()) : resolution.height();
        args << "-vf" << QString("scale=%1:%2:flags=lanczos").arg(width).arg(height);
    } else if (hap) {
        // No size was set, so the source size is kept, rounded down by ffmpeg itself: 1366 x 768
        // gives 1364 x 768.
        args << "-vf" << "scale=trunc(iw/4)*4:trunc(ih/4)*4:flags=lanczos";
    }
    // WebM takes Opus sound and QuickTime HAP files carry PCM; everything else AAC.
    if (task.encoder == EncoderVP9) args << "-c:a" << "libopus" << "-b:a" << "128k";
    else if (hap) args << "-c:a" << "pcm_s16le";
    else args << "-c:a" << "aac" << "-b:a" << "128k";
    // -y replaces an existing output without asking; nobody could answer a question from ffmpeg
    // here. The output stays last, because ffmpeg applies the options before a file to that file.
    args << "-y" << ffmpegFileArgument(task.outputPath);
    return args;
}

MediaInfo ZvTranscodingTool::probeMediaInfo(const QString &path, int timeoutMs)
{
    if (!QFileInfo::exists(path)) {
        qWarning() << "Input file does not exist:" << path;
        return {};
    }
    // Keyed by path alone and kept until stopAllTasks, so adding the same file again starts no
    // second ffprobe.
    const auto cached = mediaInfoCache.constFind(path);
    if (cached != mediaInfoCache.constEnd()) return *cached;

    const QString program = ffprobePath();
    ProgramRunOptions options;
    options.timeoutMs = timeoutMs;
    options.terminateFirst = true;
    options.stopWaitMs = 1000;
    const ProgramRun run = program.isEmpty() ? ProgramRun{} : runProgram(program, buildFfprobeArguments(path), options);

    MediaInfo info;
    // The order matters: an exit code says something only about a program that started and did not
    // run out of time.
    if (!run.started) {
        qWarning() << "FFprobe could not be started for file:" << path;
        info.errorString = "FFprobe not found";
        return info;
    }
    if (run.timedOut) {
        qWarning() << "FFprobe timeout for file:" << path;
        info.errorString = "FFprobe timeout";
        return info;
    }
    if (!run.finished || run.exitCode != 0) {
        qWarning() << "FFprobe error for file:" << path << "Exit code:" << run.exitCode << "Error:"
                   << QString::fromUtf8(run.errorOutput);
        info.errorString = QString("FFprobe failed with exit code %1").arg(run.exitCode);
        return info;
    }
    info = parseFfprobeJson(run.output, path);
    // Only a document that was read is remembered; a failed probe is tried again.
    if (info.errorString.isEmpty() || info.errorString == "No video stream found") mediaInfoCache.insert(path, info);
    return info;
}

void ZvTranscodingTool::startNextTask()
{
    // Both startTasks and endOfTask can schedule this call. An extra one returns here, which keeps
    // it to one ffmpeg at a time.
    if (currentProcess || taskQueue.isEmpty()) return;
    currentTask = taskQueue.takeFirst();
    currentTask.status = "processing";
    currentTask.progress = 0;
    const QStringList args = buildFfmpegArguments(currentTask);

    auto *process = new QProcess;
    process->setProcessChannelMode(QProcess::SeparateChannels);
    connect(process, &QProcess::started, this, &ZvTranscodingTool::onProcessStarted);
    connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            &ZvTranscodingTool::onProcessFinished);
    connect(process, &QProcess::errorOccurred, this, &ZvTranscodingTool::onProcessError);
    connect(process, &QProcess::readyReadStandardOutput, this, &ZvTranscodingTool::onProcessReadyRead);
    connect(process, &QProcess::readyReadStandardError, this, &ZvTranscodingTool::onProcessErrorOutput);
    // Set before start(), because the slots compare sender() with it and an early failure would
    // otherwise be ignored.
    currentProcess = process;

    const QString program = resolvedFfmpegPath();
    qDebug() << "启动转码任务:" << currentTask.taskId;
    qDebug() << "命令:" << (program.isEmpty() ? ffmpegPath : program) + " " + args.join(' ');
    // These three belong to one task; leftovers would mix the previous file's output into this
    // one.
    progressTotal = currentTask.totalFrames;
    progressLine.clear();
    errorTail.clear();
    process->start(program, args, QIODevice::ReadWrite);

    // A failure to start may be reported inside start() or inside the wait below; the
    // error handler has then ended the task already, and this one must not touch it.
    if (currentProcess != process) return;
    if (!process->waitForStarted(kStartWaitMs)) {
        if (currentProcess != process) return;
        qWarning() << "启动ffmpeg失败:" << process->errorString();
        // Reached when the start takes longer than the wait without an error signal. The cleanup
        // is the same as in the process slots: report, discard, clear, go on.
        failCurrentTask(QString("无法启动ffmpeg: %1").arg(process->errorString()));
        discardCurrentProcess();
        currentTask = TranscodeTask();
        endOfTask();
        return;
    }
    // Sent only after a successful start, so a task that fails to start yields an error and a
    // completion but no taskStarted.
    emit taskStarted(currentTask.taskId);
    qDebug() << "任务开始处理:" << currentTask.taskId;
}

void ZvTranscodingTool::onProcessStarted() { qDebug() << "进程启动成功:" << currentTask.taskId; }

void ZvTranscodingTool::onProcessReadyRead()
{
    if (!currentProcess || sender() != currentProcess) return;
    progressLine += currentProcess->readAllStandardOutput();
    int end;
    // Output arrives in arbitrary pieces, so only whole lines are read and the rest waits.
    // "frame=12" followed by "0" and a line end is read once, as 120.
    while ((end = progressLine.indexOf('\n')) >= 0) {
        readProgressLine(progressLine.left(end).trimmed());
        progressLine.remove(0, end + 1);
    }
    if (progressLine.size() > kMaxLineBytes) progressLine.clear();
}

void ZvTranscodingTool::readProgressLine(const QByteArray &line)
{
    if (!line.startsWith("frame=") || progressTotal <= 0) return;
    bool ok = false;
    const qlonglong frame = line.mid(6).trimmed().toLongLong(&ok);
    if (!ok) return;
    // Frame 250 of 1000 gives 25. The count may be too low, so frame 1010 of 1000 gives 99.9 and
    // not 101; 100 is left to onProcessFinished.
    const double p = std::min(static_cast<double>(frame) / progressTotal * 100.0, 99.9);
    if (p <= currentTask.progress) return;   // progress never goes back
    currentTask.progress = p;
    emit taskProgressChanged(currentTask.taskId, p);
}

void ZvTranscodingTool::onProcessErrorOutput()
{
    if (!currentProcess || sender() != currentProcess) return;
    errorTail += currentProcess->readAllStandardError();
    // The newest bytes are kept, since ffmpeg usually names the cause of a failure at the end.
    if (errorTail.size() > kErrorTailBytes) errorTail = errorTail.right(kErrorTailBytes);
}

// This slot and onProcessError can both be due for one process. The first to run discards it and
// cuts its connections, so a task is ended once.
void ZvTranscodingTool::onProcessFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    if (!currentProcess || sender() != currentProcess) return;
    bool success = false;
    if (exitStatus != QProcess::NormalExit || exitCode != 0) {
        qWarning() << "任务失败:" << currentTask.taskId << exitCode;
        // Collects what is still unread before logging. As a direct call it keeps the same
        // sender(), so its guard lets it through.
        onProcessErrorOutput();
        if (!errorTail.isEmpty()) qWarning().noquote() << "ffmpeg:" << QString::fromLocal8Bit(errorTail).trimmed();
        failCurrentTask(QString("转码失败，错误码: %1").arg(exitCode));
        QFile::remove(currentTask.outputPath);   // a half-written file is of no use
    } else {
        currentTask.status = "completed";
        currentTask.progress = 100;
        qDebug() << "任务完成:" << currentTask.taskId << "成功";
        emit taskProgressChanged(currentTask.taskId, 100);
        success = true;
        emit taskCompleted(currentTask.taskId, success);
    }
    // The process and task must be cleared before endOfTask: startNextTask refuses to run while
    // currentProcess is set.
    discardCurrentProcess();
    currentTask = TranscodeTask();
    endOfTask();
}

void ZvTranscodingTool::onProcessError(QProcess::ProcessError error)
{
    if (!currentProcess || sender() != currentProcess) return;
    QString message;
    switch (error) {
    case QProcess::FailedToStart: message = "FFmpeg启动失败，请检查路径"; break;
    case QProcess::Crashed: message = "FFmpeg进程崩溃"; break;
    case QProcess::Timedout: message = "FFmpeg操作超时"; break;
    // Read and write errors land here too and end the task, although ffmpeg may still be running;
    // discardCurrentProcess then kills it.
    default: message = "FFmpeg未知错误"; break;
    }
    const bool wasRunning = error != QProcess::FailedToStart;
    if (!currentTask.taskId.isEmpty()) {
        qWarning() << "进程错误:" << currentTask.taskId << message;
        failCurrentTask(message);
    }
    // Comes before the removal below, so that ffmpeg no longer holds the file open.
    discardCurrentProcess();
    // Only a file that this ffmpeg wrote is removed: one that never started touched nothing.
    if (wasRunning && !currentTask.outputPath.isEmpty()) QFile::remove(currentTask.outputPath);
    currentTask = TranscodeTask();
    endOfTask();
}

// Sends the error first and then the completion, so a listener that counts completions sees failed
// tasks as well. currentTask must still hold its id.
void ZvTranscodingTool::failCurrentTask(const QString &message)
{
    currentTask.status = "failed";
    currentTask.errorMessage = message;
    emit taskErrorOccurred(currentTask.taskId, message);
    emit taskCompleted(currentTask.taskId, false);
}

void ZvTranscodingTool::discardCurrentProcess()
{
    QProcess *process = currentProcess;
    // Cleared first, so that a signal sent during the kill and wait below finds no current
    // process.
    currentProcess = nullptr;
    if (!process) return;
    // None of the slots may run for it again, whatever it still reports.
    disconnect(process, nullptr, this, nullptr);
    if (process->state() != QProcess::NotRunning) {
        process->kill();
        process->waitForFinished(kKillWaitMs);
    }
    // Often called from a slot of this very process, so deleting it directly would destroy the
    // sender in the middle of its signal.
    process->deleteLater();
}

void ZvTranscodingTool::endOfTask()
{
    if (taskQueue.isEmpty()) {
        qDebug() << "所有任务处理完成";
        emit allTasksCompleted();
    } else {
        // Queued, so the slot that ended this task returns before the next process is made. A
        // failed task does not stop the batch.
        QMetaObject::invokeMethod(this, "startNextTask", Qt::QueuedConnection);
    }
}

// Does nothing when idle. Unlike the other endings it does not call endOfTask: its callers clear
// the queue and emit allTasksCompleted themselves.
void ZvTranscodingTool::stopCurrentTask(const QString &reason)
{
    if (!currentProcess) return;
    qDebug() << "停止当前进程:" << currentTask.taskId;
    discardCurrentProcess();
    // The stopped ffmpeg leaves an unfinished file behind.
    if (!currentTask.outputPath.isEmpty()) QFile::remove(currentTask.outputPath);
    if (!currentTask.taskId.isEmpty()) failCurrentTask(reason);
    currentTask = TranscodeTask();
}
