#pragma once

#include <QString>
#include <QStringList>

// Test media made with /usr/bin/ffmpeg into a test's temporary folder.
namespace mediafix {

// Runs ffmpeg with these arguments (after "-y -v error"); true when it wrote output.
bool ffmpeg(const QStringList &arguments, const QString &output);

// A red 320 x 240 H.264 clip at 25 fps with a 440 Hz tone (AAC, 48 kHz stereo).
QString redClip(const QString &folder, double seconds = 1.0, const QString &name = QStringLiteral("red.mp4"));
// A lossless H.264 64 x 64 clip at 25 fps whose luma is the frame number, with a tone.
QString counterClip(const QString &folder, double seconds = 10.0);
// H.264 in MPEG-TS: 320 x 240 for the first second, then 640 x 480 for the next.
QString resolutionChangeClip(const QString &folder);
// Sound only: a 440 Hz tone in the given container (wav, mp3, m4a), channels as given.
QString toneFile(const QString &folder, const QString &extension, double seconds, int channels = 2);
// Raw NV12 pictures (red) in a NUT container: frames that arrive in two planes.
QString nv12Clip(const QString &folder);
// The first bytes of a file / random bytes named as a video.
QString truncatedCopy(const QString &source, const QString &folder, int bytes);
QString garbageFile(const QString &folder);

} // namespace mediafix
