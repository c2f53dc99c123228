/*
 * Turns the JSON that ffprobe prints for one media file into a MediaInfo. parseFfprobeJson checks
 * the text first, then reads the container values, then passes each video or audio stream to its
 * reader, and these fill the same MediaInfo. Failures are reported through errorString, not by
 * exceptions, so callers must look at it before using the rest.
 */
#include "mediainfo.h"

#include "zvrender/foundation/outsidejson.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace {

// Accepts a value written either as a number or as a quoted number. Text that is not a whole
// number gives 0.
int number(const QJsonValue &value) { return value.isString() ? value.toString().toInt() : value.toInt(); }

// Rates come as fractions: "30000/1001" gives about 29.97 and plain "25" gives 25. A zero
// denominator, as in "0/0", gives 0 instead of a division by zero.
double frameRateOf(const QString &text)
{
    if (!text.contains('/')) return text.toDouble();
    const QStringList parts = text.split('/');
    if (parts.size() != 2) return 0;
    const double denominator = parts[1].toDouble();
    return denominator > 0 ? parts[0].toDouble() / denominator : 0;
}

bool hasAlphaChannel(const QString &pixelFormat)
{
    // The names are matched as parts of the format, so "yuva420p" counts as having alpha and
    // "yuv420p" does not.
    for (const char *alpha : {"rgba", "yuva", "argb", "bgra", "abgr", "gbra"})
        if (pixelFormat.contains(QLatin1String(alpha))) return true;
    return false;
}

void readVideoStream(const QJsonObject &stream, MediaInfo &info)
{
    info.hasVideo = true;
    // Each key is tested first so that an absent one keeps the value already in info.
    if (stream.contains("codec_name")) info.videoCodec = stream["codec_name"].toString();
    if (stream.contains("width")) info.width = number(stream["width"]);
    if (stream.contains("height")) info.height = number(stream["height"]);
    if (stream.contains("pix_fmt")) {
        info.pixelFormat = stream["pix_fmt"].toString();
        info.hasAlpha = hasAlphaChannel(info.pixelFormat);
    }
    if (stream.contains("r_frame_rate")) info.frameRate = frameRateOf(stream["r_frame_rate"].toString());
    if (stream.contains("display_aspect_ratio")) info.displayAspectRatio = stream["display_aspect_ratio"].toString();
    // A missing or unreadable count ends up as 0 and is raised to 1 at the end of
    // parseFfprobeJson.
    if (stream.contains("nb_frames")) info.totalFrames = stream["nb_frames"].toString().toInt();
}

void readAudioStream(const QJsonObject &stream, MediaInfo &info)
{
    info.hasAudio = true;
    if (stream.contains("codec_name")) info.audioCodec = stream["codec_name"].toString();
    if (stream.contains("sample_rate")) info.sampleRate = stream["sample_rate"].toString().toInt();
    if (stream.contains("channels")) info.channels = number(stream["channels"]);
}

} // namespace

double parseSexagesimal(const QString &text)
{
    const QStringList parts = text.trimmed().split(':');
    double seconds = 0;
    // Each colon moves the sum up by a factor of 60: "01:02:03.5" runs 1, 62, 3723.5. Text without
    // a colon is taken as plain seconds.
    for (const QString &part : parts) seconds = seconds * 60 + part.toDouble();
    return seconds;
}

MediaInfo parseFfprobeJson(const QByteArray &json, const QString &path)
{
    MediaInfo info;
    if (json.trimmed().isEmpty()) {
        qWarning() << "FFprobe returned empty output for file:" << path;
        info.errorString = "Empty output from FFprobe";
        return info;
    }
    // FFprobe repeats what the media file holds (tags, names): outside text.
    QString problem;
    const QJsonDocument document = parseOutsideJson(json, &problem);
    if (!problem.isEmpty()) {
        qWarning() << "Failed to parse FFprobe JSON output for file:" << path << "Error:" << problem
                   << "Output:" << json.left(500);
        info.errorString = QString("JSON parse error: %1").arg(problem);
        return info;
    }
    // Valid JSON can still be an array at the top level, which has no keys to read.
    if (document.isNull() || !document.isObject()) {
        qWarning() << "Invalid JSON document for file:" << path;
        info.errorString = "Invalid JSON document";
        return info;
    }

    const QJsonObject root = document.object();
    if (root.contains("format")) {
        const QJsonObject format = root["format"].toObject();
        if (format.contains("format_name")) info.formatName = format["format_name"].toString();
        if (format.contains("duration")) info.duration = parseSexagesimal(format["duration"].toString());
        if (format.contains("size")) info.fileSize = format["size"].toString().toLongLong();
        // Bits per second become kilobits: "1500000" is stored as 1500.
        if (format.contains("bit_rate")) info.bitrate = format["bit_rate"].toString().toDouble() / 1000.0;
    }
    // Without a "streams" key the array is empty, the loop does not run, and the result is
    // reported as having no video.
    const QJsonArray streams = root["streams"].toArray();
    for (const QJsonValue &value : streams) {
        const QJsonObject stream = value.toObject();
        if (!stream.contains("codec_type")) continue;
        const QString type = stream["codec_type"].toString();
        if (type == "video") readVideoStream(stream, info);
        else if (type == "audio") readAudioStream(stream, info);
    }
    if (info.totalFrames < 1) info.totalFrames = 1;   // progress divides by it
    // A file with only audio gets this error too, but the values read so far stay in info.
    if (!info.hasVideo) info.errorString = "No video stream found";
    return info;
}
