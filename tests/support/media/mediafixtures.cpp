/*
 * Makes media files in a test's folder and returns their paths. Clips and tones are generated by
 * ffmpeg's built-in sources through one helper, while the joined, cut and random files are written
 * with QFile. The path comes back even when making the file failed, so a test learns of a failure
 * only from the file itself. A second call with the same folder and file name overwrites the first
 * result.
 */
#include "mediafixtures.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>

namespace mediafix {

bool ffmpeg(const QStringList &arguments, const QString &output)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral("/usr/bin/ffmpeg"),
                  QStringList{"-nostdin", "-y", "-v", "error"} + arguments + QStringList{output});
    if (!process.waitForFinished(120000)) return false;
    // ffmpeg can exit with 0 and still write nothing, so an empty output counts as a failure too.
    return process.exitCode() == 0 && QFileInfo(output).size() > 0;
}

QString redClip(const QString &folder, double seconds, const QString &name)
{
    const QString out = folder + "/" + name;
    const QString d = QString::number(seconds);
    ffmpeg({"-f", "lavfi", "-i", "color=c=red:s=320x240:r=25:d=" + d, "-f", "lavfi", "-i",
            "sine=frequency=440:sample_rate=48000:duration=" + d, "-c:v", "libx264", "-preset", "ultrafast",
            "-pix_fmt", "yuv420p", "-g", "25", "-c:a", "aac", "-ac", "2", "-shortest"},
           out);
    return out;
}

QString counterClip(const QString &folder, double seconds)
{
    const QString out = folder + "/counter.mp4";
    const QString d = QString::number(seconds);
    // Each frame's luma is its own number, and qp 0 keeps it exact through the encoder: the frame
    // at 2 seconds is number 50 and has luma 50. Eight bits tell 256 frames apart, which is 10.24
    // seconds.
    ffmpeg({"-f", "lavfi", "-i", "color=c=black:s=64x64:r=25:d=" + d + ",format=yuv420p,geq=lum='N':cb=128:cr=128",
            "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=" + d, "-c:v", "libx264", "-preset",
            "ultrafast", "-qp", "0", "-pix_fmt", "yuv420p", "-g", "25", "-c:a", "aac", "-ac", "2", "-shortest"},
           out);
    return out;
}

QString resolutionChangeClip(const QString &folder)
{
    const QString first = folder + "/part1.ts";
    const QString second = folder + "/part2.ts";
    ffmpeg({"-f", "lavfi", "-i", "color=c=red:s=320x240:r=25:d=1", "-c:v", "libx264", "-preset", "ultrafast",
            "-pix_fmt", "yuv420p", "-g", "25"},
           first);
    // The offset starts this part's times at the point where the first part's 25 frames end, so
    // time runs on across the join.
    ffmpeg({"-f", "lavfi", "-i", "color=c=blue:s=640x480:r=25:d=1", "-c:v", "libx264", "-preset", "ultrafast",
            "-pix_fmt", "yuv420p", "-g", "25", "-output_ts_offset", "1"},
           second);
    const QString out = folder + "/sizes.ts";
    QFile a(first), b(second), c(out);
    if (a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly) && c.open(QIODevice::WriteOnly)) {
        // An MPEG-TS stream has no file-wide header or index, so the parts can be joined byte
        // after byte.
        c.write(a.readAll());
        c.write(b.readAll());
    }
    return out;
}

QString toneFile(const QString &folder, const QString &extension, double seconds, int channels)
{
    const QString out = folder + "/tone" + QString::number(channels) + "." + extension;
    QStringList args{"-f", "lavfi", "-i",
                     "sine=frequency=440:sample_rate=48000:duration=" + QString::number(seconds), "-ac",
                     QString::number(channels)};
    // For other extensions ffmpeg picks the encoder itself.
    if (extension == "m4a") args << "-c:a" << "aac";
    ffmpeg(args, out);
    return out;
}

QString nv12Clip(const QString &folder)
{
    const QString out = folder + "/nv12.nut";
    ffmpeg({"-f", "lavfi", "-i", "color=c=red:s=320x240:r=25:d=1", "-pix_fmt", "nv12", "-c:v", "rawvideo"}, out);
    return out;
}

QString truncatedCopy(const QString &source, const QString &folder, int bytes)
{
    const QString out = folder + "/truncated.mp4";
    QFile in(source), file(out);
    // A source shorter than the given size is copied whole.
    if (in.open(QIODevice::ReadOnly) && file.open(QIODevice::WriteOnly)) file.write(in.read(bytes));
    return out;
}

QString garbageFile(const QString &folder)
{
    const QString out = folder + "/garbage.mp4";
    QFile file(out);
    if (file.open(QIODevice::WriteOnly)) {
        QByteArray bytes(64 * 1024, '\0');
        // The fixed seed gives the same bytes on every run, so a failure can be repeated.
        QRandomGenerator generator(7);
        for (char &c : bytes) c = char(generator.bounded(256));
        file.write(bytes);
    }
    return out;
}

} // namespace mediafix
