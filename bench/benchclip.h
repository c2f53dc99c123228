#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// Writes a 1080p30 H.264 clip of an ffmpeg test source with a stereo AAC tone, keyframes
// every two seconds; false when ffmpeg failed.
inline bool writeBenchClip(const QString &path, const QString &source, double seconds, int toneHz)
{
    QProcess ffmpeg;
    ffmpeg.start("/usr/bin/ffmpeg",
                 {"-nostdin", "-y", "-v", "error", "-f", "lavfi", "-i",
                  QString("%1=s=1920x1080:r=30:d=%2").arg(source).arg(seconds), "-f", "lavfi", "-i",
                  QString("sine=frequency=%1:sample_rate=48000:duration=%2").arg(toneHz).arg(seconds), "-c:v",
                  "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", "-g", "60", "-c:a", "aac", "-ac", "2",
                  "-shortest", path});
    return ffmpeg.waitForFinished(600000) && ffmpeg.exitStatus() == QProcess::NormalExit && ffmpeg.exitCode() == 0;
}
