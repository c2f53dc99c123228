// Pictures as peers receive them, from files that the program rewrites while peers keep
// asking: each answer holds the picture the file holds now.
#include "nettestsupport.h"

#include "net/webpthumbnail.h"
#include "net/webpthumbnailcache.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <functional>

using namespace nettest;

namespace {

// Undoes the encoding a peer receives: base64 text to WebP bytes to pixels. An empty or
// undecodable text gives a null image.
QImage decoded(const WebpThumbnail &picture)
{
    return QImage::fromData(QByteArray::fromBase64(picture.base64.toLatin1()), "WEBP");
}

bool writePicture(const QString &path, QSize size, QRgb colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path, "PNG");
}

} // namespace

// Asks for the same path after each kind of change, so a picture remembered from an earlier state
// would show up as a wrong size or colour.
TEST(WebpThumbnail, AFileThatChangedOnDiskIsSentAsItIsNow)
{
    testenv::TempDir dir;
    WebpThumbnailCache::instance().clear();
    const QString path = dir.filePath(QStringLiteral("thumb.png"));
    const QString other = dir.filePath(QStringLiteral("other.png"));

    // What the program does to a thumbnail between two copies a peer asks for.
    const struct
    {
        const char *what;
        QSize size;
        QRgb colour;
        std::function<bool(QSize, QRgb)> change;
    } cases[] = {
        {"written again at another size", {40, 30}, qRgb(0, 0, 255),
         [&](QSize s, QRgb c) { return writePicture(path, s, c); }},
        {"written again at the same size", {40, 30}, qRgb(0, 255, 0),
         [&](QSize s, QRgb c) { return writePicture(path, s, c); }},
        {"replaced by another file", {24, 16}, qRgb(255, 255, 0),
         [&](QSize s, QRgb c) { return writePicture(other, s, c) && QFile::remove(path) && QFile::rename(other, path); }},
    };
    ASSERT_TRUE(writePicture(path, {64, 48}, qRgb(255, 0, 0)));
    // The second round repeats the request on an unchanged file, when the cache may answer.
    for (int round = 0; round < 2; ++round) {
        const QImage first = decoded(WebpThumbnail::fromFile(path));
        ASSERT_EQ(first.size(), QSize(64, 48));
        EXPECT_EQ(qRed(first.pixel(32, 24)), 255) << "the same picture, asked again";
    }
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.change(c.size, c.colour));
        const WebpThumbnail sent = WebpThumbnail::fromFile(path);
        EXPECT_EQ(QSize(sent.width, sent.height), c.size);
        const QImage image = decoded(sent);
        ASSERT_EQ(image.size(), c.size);
        const QRgb middle = image.pixel(c.size.width() / 2, c.size.height() / 2);
        // Adds up the differences of the three channels to allow for encoding loss. Green sent as
        // (4, 250, 6) gives 4 + 5 + 6 = 15 and passes.
        EXPECT_LE(std::abs(qRed(middle) - qRed(c.colour)) + std::abs(qGreen(middle) - qGreen(c.colour)) +
                      std::abs(qBlue(middle) - qBlue(c.colour)),
                  30);
    }

    ASSERT_TRUE(QFile::remove(path));
    const WebpThumbnail gone = WebpThumbnail::fromFile(path);
    EXPECT_TRUE(gone.base64.isEmpty()) << "a file that went is not sent from memory";
    EXPECT_EQ(gone.width, 0);
}

TEST(WebpThumbnail, WhatIsKeptIsBoundedByItsCount)
{
    testenv::TempDir dir;
    WebpThumbnailCache &cache = WebpThumbnailCache::instance();
    cache.clear();
    // Twenty more distinct paths than the cache may hold, so it has to evict.
    const int files = WebpThumbnailCache::kMaxEntries + 20;
    for (int i = 0; i < files; ++i) {
        const QString path = dir.filePath(QStringLiteral("p%1.png").arg(i));
        // The modulo keeps red within 0 to 255; file 256 repeats the colour of file 0 under
        // another path.
        ASSERT_TRUE(writePicture(path, {2, 2}, qRgb(i % 256, 0, 0)));
        ASSERT_FALSE(WebpThumbnail::fromFile(path).base64.isEmpty());
    }
    // Equality shows both that the limit holds and that the cache fills up to it.
    EXPECT_EQ(cache.size(), WebpThumbnailCache::kMaxEntries);
}
