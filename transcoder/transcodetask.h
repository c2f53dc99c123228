#pragma once

#include <QString>

// The video encoder of a task; the window passes the index of its codec box.
enum EncoderType {
    EncoderAuto = 0,   // stored in a task as EncoderH264
    EncoderH264 = 1,
    EncoderH265 = 2,
    EncoderVP9 = 3,
    EncoderHap = 4,
};

// One transcoding job, copied by value between the queue and the current task.
// An empty taskId marks the absence of a task.
struct TranscodeTask
{
    QString taskId;
    QString inputPath;
    QString outputPath;
    int encoder = EncoderH264;
    double progress = 0;        // percent; at most 99.9 while ffmpeg runs, 100 on success
    QString status;             // "waiting", "processing", "completed" or "failed"
    QString errorMessage;
    int totalFrames = 1;        // what progress is measured against
};
