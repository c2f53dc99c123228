#pragma once

#include <QString>

// What the window shows of one imported file, read from ffmpeg's banner.
struct VideoInfo
{
    QString filePath;
    QString codecName;      // display name, such as "H.264"
    QString codec;          // first word of the video codec text
    QString audioCodec;
    double frameRate = 0;
    int width = 0;
    int height = 0;
    double duration = 0;    // seconds
    double bitrate = 0;     // kb/s, read or estimated
    qint64 fileSize = 0;
    QString format;         // the file's suffix in upper case
    QString errorString;    // empty when probing succeeded
    bool hasVideo = false;
    bool hasAudio = false;
};
