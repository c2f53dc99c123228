#pragma once

#include <QByteArray>
#include <QString>

// What ffprobe tells about one input, read from its JSON output.
struct MediaInfo
{
    QString formatName;
    int width = 0;
    int height = 0;
    double duration = 0;        // seconds
    double frameRate = 0;
    QString videoCodec;
    QString audioCodec;
    QString pixelFormat;
    bool hasAlpha = false;
    bool hasVideo = false;
    bool hasAudio = false;
    qint64 fileSize = 0;        // bytes
    double bitrate = 0;         // kb/s
    QString displayAspectRatio;
    int sampleRate = 0;
    int channels = 0;
    QString errorString;
    int totalFrames = 1;
};

// Reads ffprobe's "-print_format json -show_format -show_streams -sexagesimal" output.
// A failure leaves errorString set; path only names the file in the warnings.
MediaInfo parseFfprobeJson(const QByteArray &json, const QString &path);

// ffprobe's "-sexagesimal" time, such as 0:01:30.500000, in seconds; plain seconds too.
double parseSexagesimal(const QString &text);
