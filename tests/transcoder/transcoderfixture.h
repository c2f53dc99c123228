#pragma once

#include "support/testenvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QThread>

#include <functional>
#include <memory>

namespace transcodertest {

inline bool waitFor(const std::function<bool()> &condition, int limitMs = 120000)
{
    return testenv::waitServing(condition, limitMs);
}

// A short generated clip: test pattern and a tone, H.264 and AAC in MP4 unless the
// extra arguments say otherwise. Small and short, so that tests stay quick under the
// sanitizers.
inline bool makeClip(const QString &path, double seconds = 2, const QString &size = "160x120",
                     bool withSound = true, const QStringList &codec = {"-c:v", "libx264", "-preset", "ultrafast",
                                                                        "-pix_fmt", "yuv420p"})
{
    QStringList args{"-v", "error", "-f", "lavfi", "-i",
                     QString("testsrc=size=%1:rate=25:duration=%2").arg(size).arg(seconds)};
    if (withSound) args << "-f" << "lavfi" << "-i" << QString("sine=frequency=440:duration=%1").arg(seconds);
    args << codec;
    if (withSound) args << "-c:a" << "aac" << "-shortest";
    args << "-y" << "file:" + path;
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", args);
    return ffmpeg.waitForFinished(120000) && ffmpeg.exitStatus() == QProcess::NormalExit && ffmpeg.exitCode() == 0;
}

// The real ffprobe's view of a file: its streams and format.
inline QJsonObject probe(const QString &path)
{
    QProcess ffprobe;
    ffprobe.start("ffprobe", {"-v", "error", "-print_format", "json", "-show_format", "-show_streams", "file:" + path});
    if (!ffprobe.waitForFinished(60000)) return {};
    return QJsonDocument::fromJson(ffprobe.readAllStandardOutput()).object();
}

inline QString streamCodec(const QJsonObject &probed, const QString &type)
{
    for (const QJsonValue &s : probed["streams"].toArray())
        if (s.toObject()["codec_type"].toString() == type) return s.toObject()["codec_name"].toString();
    return {};
}

// One two-second clip with sound for the whole test program.
inline QString sharedClip()
{
    static std::unique_ptr<testenv::TempDir> dir;
    static QString path;
    if (!dir) {
        dir = std::make_unique<testenv::TempDir>();
        path = dir->filePath("clip.mp4");
        if (!makeClip(path)) path.clear();
    }
    return path;
}

} // namespace transcodertest
