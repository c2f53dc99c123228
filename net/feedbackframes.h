#pragma once

#include <QByteArray>
#include <QStringList>
#include <QtGlobal>

#include <cstdint>
#include <memory>
#include <vector>

// One read-back picture of the feedback strips, 160 x 1000 BGRA, top row first.
using FeedbackPixels = std::vector<uint8_t>;

// A rendered picture on its way to the encoder. It holds its pixel buffer: the renderer
// does not write a buffer while a frame still holds it.
struct RawFeedbackFrame
{
    std::shared_ptr<FeedbackPixels> pixels;
    QStringList realTimeIds;
    QStringList preCompilationIds;
    qint32 stripHeight = 0;
    qint32 zoneCount = 0;
};

// An encoded picture (a whole WebP file) on its way to the socket.
struct EncodedFeedbackFrame
{
    QByteArray webp;
    QStringList realTimeIds;
    QStringList preCompilationIds;
    qint32 stripHeight = 0;
    qint32 zoneCount = 0;
};
