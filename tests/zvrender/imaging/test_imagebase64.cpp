// Pictures as base64 text in a named format: JPEG flattened on white, failures that
// warn and leave the caller's sizes alone, picture files that are missing or broken.
#include "support/imaging/imagetestsupport.h"
#include "support/testenvironment.h"
#include "zvrender/imaging/imagebase64.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

namespace {

// Shared by the handler and the tests: Qt takes a plain function pointer as message handler, so
// the handler has no object to keep its texts in.
QStringList warnings;

void keepWarning(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    // Messages of other types are dropped here, not passed to the previous handler.
    if (type == QtWarningMsg) warnings << text;
}

// Warnings are caught while one lives.
struct WarningCatch
{
    // The install call returns the handler it replaces, which the destructor puts back even when a
    // failed ASSERT leaves the test early.
    WarningCatch() : previous(qInstallMessageHandler(keepWarning)) { warnings.clear(); }
    ~WarningCatch() { qInstallMessageHandler(previous); }
    QtMessageHandler previous;
};

// The reader is given no format name, so the reported format comes from the bytes themselves: a
// picture asked for as "JPG" reads back as "jpeg".
QImage decoded(const QString &base64, QByteArray *format = nullptr)
{
    QByteArray bytes = QByteArray::fromBase64(base64.toLatin1());
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    // Asked before read(), because QImageReader only promises a format until the picture is read.
    if (format) *format = reader.format();
    return reader.read();
}

// Left half opaque blue, right half fully transparent.
QImage halfTransparent()
{
    QImage picture(40, 20, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, and the loop writes columns 0 to 19 only, so the right
    // half needs this fill.
    picture.fill(Qt::transparent);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) picture.setPixel(x, y, qRgba(0, 0, 255, 255));
    return picture;
}

} // namespace

TEST(ImageBase64, EncodesInTheNamedFormatAndFlattensJpegOntoWhite)
{
    struct Case
    {
        const char *format;
        QByteArray readAs;
        bool flattened;
    };
    for (const Case &c : {Case{"JPG", "jpeg", true}, Case{"jpeg", "jpeg", true}, Case{"png", "png", false},
                          Case{"webp", "webp", false}}) {
        SCOPED_TRACE(c.format);
        QImage picture = halfTransparent();
        int w = -1, h = -1;
        const QString text = imageToBase64(picture, w, h, 90, c.format);
        ASSERT_FALSE(text.isEmpty());
        EXPECT_EQ(QSize(w, h), QSize(40, 20));
        // Decoding skips characters outside the alphabet, so a line break in the text would be
        // missing after re-encoding and the two would differ.
        EXPECT_EQ(text, QString::fromLatin1(QByteArray::fromBase64(text.toLatin1()).toBase64())) << "standard base64";
        QByteArray format;
        const QImage back = decoded(text, &format);
        EXPECT_EQ(format, c.readAs);
        ASSERT_EQ(back.size(), QSize(40, 20));
        // Column 30 lies ten pixels from the edge at 20, out of reach of lossy smearing. Its
        // source pixel is 0,0,0,0, so merely dropping the alpha would give black and fail the
        // checks above 240.
        const QColor right = back.pixelColor(30, 10);
        if (c.flattened) {
            EXPECT_FALSE(picture.hasAlphaChannel()) << "the caller's picture is the flattened one";
            EXPECT_GT(right.red(), 240);
            EXPECT_GT(right.green(), 240);
            EXPECT_GT(right.blue(), 240);
        } else {
            EXPECT_TRUE(picture.hasAlphaChannel());
            EXPECT_LT(right.alpha(), 16) << "other formats keep the transparency";
        }
        EXPECT_GT(back.pixelColor(10, 10).blue(), 200);
    }
}

TEST(ImageBase64, FailuresWarnAndLeaveTheSizesAlone)
{
    testenv::TempDir dir;
    ASSERT_TRUE(testenv::writeFile(dir.filePath("broken.png"), "not a picture"));
    ASSERT_TRUE(imagetest::makeSolidPng(dir.filePath("good.png"), 12, 8, 0xff336699));

    WarningCatch caught;
    // These stay -7 through the failed encode and all three file cases; only the good file at the
    // end may change them.
    int w = -7, h = -7;
    QImage picture = halfTransparent();
    EXPECT_TRUE(imageToBase64(picture, w, h, 90, "no-such-format").isEmpty());
    EXPECT_TRUE(warnings.join('\n').contains("Failed to save image to buffer with format:"));
    EXPECT_TRUE(warnings.join('\n').contains("no-such-format"));
    EXPECT_EQ(QSize(w, h), QSize(-7, -7));

    struct Case
    {
        QString path;
        const char *warning;
    };
    for (const Case &c : {Case{dir.filePath("missing.png"), "File does not exist:"},
                          Case{dir.filePath("broken.png"), "Failed to load image:"},
                          Case{QString(), "File does not exist:"}}) {
        SCOPED_TRACE(c.path.toStdString());
        // The first and third cases expect the same text, so a message left from the first would
        // satisfy the third.
        warnings.clear();
        EXPECT_TRUE(imageFileToBase64(c.path, w, h, 90, "webp").isEmpty());
        EXPECT_TRUE(warnings.join('\n').contains(c.warning)) << warnings.join('\n').toStdString();
        EXPECT_EQ(QSize(w, h), QSize(-7, -7));
    }

    warnings.clear();
    const QString good = imageFileToBase64(dir.filePath("good.png"), w, h, 90, "webp");
    EXPECT_EQ(decoded(good).size(), QSize(12, 8));
    EXPECT_EQ(QSize(w, h), QSize(12, 8));
    EXPECT_TRUE(warnings.isEmpty());
}
