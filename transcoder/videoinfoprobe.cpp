/*
 * Finds the ffmpeg program, runs it once for each existing input file and picks the media data out
 * of the text it prints. probeVideoInfos passes the text captured by runProgram to
 * parseFfmpegOutput, which reads the duration from the whole text and the rest line by line, with
 * readVideoLine for the video streams. A failure is noted in that file's errorString and does not
 * stop the batch. The runs follow one another while the caller waits, so their times add up.
 */
#include "videoinfoprobe.h"

#include "programrun.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

constexpr int kProbeTimeoutMs = 10000;
// The wait after a kill, which comes on top of the probe's own limit. terminateFirst stays off, so
// there is just this one wait.
constexpr int kKillWaitMs = 30000;

// Looks for parts of the name, so hevc and h265 both give H.265. A codec not listed shows in
// capitals, such as prores as PRORES.
QString displayCodecName(const QString &codec)
{
    const QString c = codec.toLower();
    if (c.contains("h264") || c.contains("avc")) return "H.264";
    if (c.contains("h265") || c.contains("hevc")) return "H.265";
    if (c.contains("vp9")) return "VP9";
    if (c.contains("vp8")) return "VP8";
    if (c.contains("av1")) return "AV1";
    if (c.contains("mpeg4")) return "MPEG-4";
    if (c.contains("mpeg2")) return "MPEG-2";
    return codec.toUpper();
}

// "h264 (High)" gives h264; an empty text gives an empty string.
QString firstWord(const QString &text) { return text.trimmed().split(' ').value(0); }

// Reads a line such as "Video: h264 (High), yuv420p, 1920x1080, 25 fps, 25 tbr" into codec h264,
// 1920 by 1080 and 25. A value whose pattern does not match keeps what info already held.
void readVideoLine(const QString &line, VideoInfo &info)
{
    static const QRegularExpression codecPattern("Video:\\s*([^,]+)");
    // At least three digits on each side, so that a codec tag such as 0x31637661 does not pass for
    // a size.
    static const QRegularExpression sizePattern("(\\d{3,})x(\\d{3,})");
    static const QRegularExpression fpsPattern("(\\d+(?:\\.\\d+)?)\\s*fps");
    static const QRegularExpression tbrPattern(",\\s*(\\d+(?:\\.\\d+)?)\\s*tbr");

    const QRegularExpressionMatch codec = codecPattern.match(line);
    if (codec.hasMatch()) {
        info.codec = firstWord(codec.captured(1));
        qDebug() << "Video codec:" << info.codec;
        info.codecName = displayCodecName(info.codec);
    }
    const QRegularExpressionMatch size = sizePattern.match(line);
    if (size.hasMatch()) {
        info.width = size.captured(1).toInt();
        info.height = size.captured(2).toInt();
        qDebug() << "Resolution:" << info.width << "x" << info.height;
    }
    QRegularExpressionMatch fps = fpsPattern.match(line);
    // tbr stands in only when the line states no fps.
    if (!fps.hasMatch()) fps = tbrPattern.match(line);
    if (fps.hasMatch()) info.frameRate = fps.captured(1).toDouble();
    if (info.frameRate > 0) qDebug() << "FPS:" << info.frameRate;
}

} // namespace

// Tries the base folder, then its ffmpeg subfolder, then findCompanionProgram; an empty result
// means that none was found.
QString findFfmpegExecutable()
{
    const QString base = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    const QString beside = QDir::toNativeSeparators(base + "/" + "ffmpeg");
    if (QFileInfo(beside).isFile()) return beside;
    qWarning() << "FFmpeg not found at:" << beside;
    const QString inFolder = QDir::toNativeSeparators(base + "/ffmpeg/" + "ffmpeg");
    if (QFileInfo(inFolder).isFile()) return inFolder;
    // A stock installation has ffmpeg on the system's path, not beside us.
    return findCompanionProgram("ffmpeg");
}

// Returns one entry per path, in the order given. A failed one carries errorString, by which
// TranscodeFileTable::addFile skips it.
QList<VideoInfo> probeVideoInfos(const QStringList &paths)
{
    QList<VideoInfo> infos;
    const QString ffmpeg = findFfmpegExecutable();
    if (ffmpeg.isEmpty()) {
        qCritical() << "FFmpeg executable not found in application directory!";
        for (const QString &path : paths) {
            VideoInfo info;
            info.filePath = path;
            info.errorString = "FFmpeg not found";
            infos.append(info);
        }
        return infos;
    }
    qDebug() << "Using FFmpeg at:" << ffmpeg;

    ProgramRunOptions options;
    options.timeoutMs = kProbeTimeoutMs;
    options.mergeChannels = true;   // the banner is on the error channel
    options.stopWaitMs = kKillWaitMs;
    for (const QString &path : paths) {
        VideoInfo info;
        info.filePath = path;
        if (!QFileInfo(path).isFile()) {
            info.errorString = "File does not exist or is not accessible";
            infos.append(info);
            continue;
        }
        // With no output file named, ffmpeg describes the input and then exits with an error, so
        // the exit code says nothing here and is not tested.
        const ProgramRun run = runProgram(ffmpeg, {"-hide_banner", "-i", ffmpegFileArgument(path)}, options);
        if (!run.started || run.timedOut) {
            info.errorString = "FFmpeg timeout or failed to start";
            infos.append(info);
            continue;
        }
        const QString text = QString::fromLocal8Bit(run.output);
        qDebug() << "output:" << text;
        // One of these marks is enough to go on parsing. Without them the first three lines go
        // into the error, as they tend to hold ffmpeg's reason.
        if (!text.contains("Duration:", Qt::CaseInsensitive) && !text.contains("Video:", Qt::CaseInsensitive)
            && !text.contains("Stream", Qt::CaseInsensitive)) {
            info.errorString = "No video information found in FFmpeg output. First lines: "
                               + text.split('\n').mid(0, 3).join(' ');
            infos.append(info);
            continue;
        }
        // Replaces info as a whole, so the parser has to set filePath again.
        info = parseFfmpegOutput(text, path);
        // An error only when both are missing: a sound file has a duration but no size, and a
        // picture may have a size but no duration.
        if (!(info.duration > 0) && info.width < 1) info.errorString = "Failed to parse video information";
        infos.append(info);
    }
    return infos;
}

VideoInfo parseFfmpegOutput(const QString &output, const QString &path)
{
    VideoInfo info;
    const QFileInfo file(path);
    info.filePath = path;
    info.fileSize = file.size();
    info.format = file.suffix().toUpper();
    if (output.isEmpty()) {
        info.errorString = "FFmpeg returned empty output";
        return info;
    }
    qDebug() << "FFmpeg output length:" << output.size() << "characters";

    // "00:01:30.50" gives 0 + 60 + 30.5 = 90.5 seconds. "Duration: N/A" does not match and leaves
    // 0.
    static const QRegularExpression durationPattern("Duration:\\s*(\\d{1,}):(\\d{2}):(\\d{2}\\.\\d+)");
    const QRegularExpressionMatch duration = durationPattern.match(output);
    if (duration.hasMatch()) {
        info.duration = duration.captured(1).toDouble() * 3600 + duration.captured(2).toDouble() * 60
                        + duration.captured(3).toDouble();
        qDebug() << "Found duration:" << info.duration << "seconds";
    } else {
        qDebug() << "No duration found in output";
    }

    static const QRegularExpression audioPattern("Audio:\\s*([^,]+)");
    static const QRegularExpression bitratePattern("bitrate:\\s*(\\d+)\\s*kb/s");
    const QStringList lines = output.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (line.contains("Video:", Qt::CaseInsensitive)) {
            info.hasVideo = true;
            qDebug() << "Found video stream at line" << i << ":" << line;
            readVideoLine(line, info);
        }
        if (line.contains("Audio:", Qt::CaseInsensitive)) {
            info.hasAudio = true;
            qDebug() << "Found audio stream at line" << i << ":" << line;
            const QRegularExpressionMatch audio = audioPattern.match(line);
            if (audio.hasMatch()) {
                info.audioCodec = firstWord(audio.captured(1));
                qDebug() << "Audio codec:" << info.audioCodec;
            }
        }
        if (line.contains("bitrate:", Qt::CaseInsensitive)) {
            // "bitrate: N/A" does not match and leaves the value for the estimate after the loop.
            const QRegularExpressionMatch bitrate = bitratePattern.match(line);
            if (bitrate.hasMatch()) {
                info.bitrate = bitrate.captured(1).toDouble();
                qDebug() << "Bitrate:" << info.bitrate << "kbps";
            }
        }
    }
    // Used only when no rate was read; the tests also keep the divisor above zero. 15000000 bytes
    // over 60 seconds give 120000000 / 60000 = 2000 kb/s.
    if (!(info.bitrate > 0) && info.duration > 0 && info.fileSize > 0) {
        info.bitrate = info.fileSize * 8.0 / (info.duration * 1000.0);
        qDebug() << "Estimated bitrate:" << info.bitrate << "kbps";
    }
    return info;
}
