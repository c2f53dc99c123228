#pragma once

#include "videoinfo.h"

#include <QList>
#include <QString>
#include <QStringList>

// The media information of imported files, from the banner that "ffmpeg -i" prints.
// Synchronous: one ffmpeg at a time on the caller's thread.

// ffmpeg in the program folder, then in its "ffmpeg" sub-folder, then on PATH.
QString findFfmpegExecutable();

// Exactly one record for each path, in order; a failure only sets that record's errorString.
QList<VideoInfo> probeVideoInfos(const QStringList &paths);

VideoInfo parseFfmpegOutput(const QString &output, const QString &path);
