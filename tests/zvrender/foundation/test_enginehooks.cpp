/*
 * Tests the file type lookup, the image size and frame count reader, the scaled copies and the
 * contact sheets on files made on the spot. Pictures come from QImage, moving pictures and sound
 * from the ffmpeg program, and office archives from a short Python script, so both programs must
 * be installed at the paths used here. Each test works in its own temporary directory and reads
 * results back with Qt, comparing sizes and sampled colours rather than bytes.
 */
#include "zvrender/foundation/enginehooks.h"
#include "support/testenvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QProcess>

#include <functional>

namespace {

// A program that does not start, runs longer than a minute or exits with an error gives false,
// which callers turn into a failed ASSERT. The -y option lets it overwrite without waiting for an
// answer on the console.
bool ffmpeg(const QStringList &args)
{
    QProcess p;
    p.start("/usr/bin/ffmpeg", QStringList{"-v", "error", "-y"} + args);
    return p.waitForFinished(60000) && p.exitCode() == 0;
}

// Only the member names matter: every member gets the same tiny body, so whatever tells a docx
// from a pptx in the test cannot come from the contents.
bool zip(const QString &path, const QStringList &members)
{
    QProcess p;
    p.start("/usr/bin/python3", QStringList{"-c",
                                            "import sys, zipfile\n"
                                            "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                                            "    for m in sys.argv[2:]: z.writestr(m, '<x/>')",
                                            path} + members);
    return p.waitForFinished(30000) && p.exitCode() == 0;
}

QImage solid(int w, int h, QColor c)
{
    QImage i(w, h, QImage::Format_RGB32);
    i.fill(c);
    return i;
}

} // namespace

TEST(EngineHooks, FileTypesFromTheMimeDatabase)
{
    testenv::TempDir tmp;
    const auto f = [&](const char *name) { return tmp.filePath(name); };
    // The two GIFs differ only in their frame count, 3 against 1, and that alone must move the
    // type from 2 to 3.
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "testsrc=size=32x32:rate=4", "-frames:v", "3", f("multi.gif")}));
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "testsrc=size=32x32:rate=4", "-frames:v", "1", f("single.gif")}));
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "testsrc=size=64x48:rate=10", "-t", "0.5", "-pix_fmt", "yuv420p", f("clip.mp4")}));
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440:duration=0.5", f("tone.mp3")}));
    ASSERT_TRUE(solid(8, 8, Qt::red).save(f("pic.png")));
    testenv::writeFile(f("text.png"), "this is not a picture");
    testenv::writeFile(f("notes.txt"), "plain text\n");
    testenv::writeFile(f("doc.pdf"), "%PDF-1.4\n1 0 obj<<>>endobj\ntrailer<<>>\n%%EOF\n");
    ASSERT_TRUE(zip(f("doc.docx"), {"[Content_Types].xml", "word/document.xml"}));
    ASSERT_TRUE(zip(f("show.pptx"), {"[Content_Types].xml", "ppt/presentation.xml"}));
    // The explicit length makes the array take exactly these eight bytes; the 504 zeros after them
    // fill the file up to 512.
    QByteArray ole("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    ole.append(QByteArray(504, '\0'));
    testenv::writeFile(f("sheet.xls"), ole);

    // The extension does not decide alone: text.png holds plain text and gets 27, the same type as
    // notes.txt and as a file that does not exist.
    const struct { const char *name; int type; } cases[] = {
        {"multi.gif", 3}, {"single.gif", 2}, {"pic.png", 2}, {"text.png", 27}, {"clip.mp4", 5},
        {"doc.docx", 18}, {"sheet.xls", 19}, {"show.pptx", 20}, {"doc.pdf", 21}, {"tone.mp3", 4},
        {"notes.txt", 27}, {"missing.bin", 27}};
    for (const auto &c : cases) EXPECT_EQ(elementTypeOfFile(f(c.name).toStdWString()), c.type) << c.name;

    int frames = 0, w = 0, h = 0;
    readImageSizeAndFrames(f("multi.gif").toStdWString(), &frames, &w, &h);
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(w, 32);
    // The variables still hold 3 and 32 from the GIF, so the values below show that an unreadable
    // file overwrites them with one frame and a size of -1 x -1, instead of leaving them alone.
    readImageSizeAndFrames(f("text.png").toStdWString(), &frames, &w, &h);
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(w, -1);
    EXPECT_EQ(h, -1);
}

TEST(EngineHooks, ScaledCopiesHaveExactlyTheAskedSize)
{
    testenv::TempDir tmp;
    ASSERT_TRUE(solid(300, 100, Qt::blue).save(tmp.filePath("wide.png")));
    // A 3:1 picture goes into 50 x 80, so the copy is stretched to the asked size and does not
    // keep its proportions.
    scaleAndSaveImageFile(tmp.widePath("wide.png"), tmp.widePath("thumb.png"), 50, 80);
    EXPECT_EQ(QImage(tmp.filePath("thumb.png")).size(), QSize(50, 80));

    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "testsrc=size=32x32:rate=4", "-frames:v", "3", tmp.filePath("a.gif")}));
    scaleAndSaveImageFile(tmp.widePath("a.gif"), tmp.widePath("first.jpg"), 16, 16);
    EXPECT_EQ(QImage(tmp.filePath("first.jpg")).size(), QSize(16, 16));

    // A source that cannot be read must not leave an empty or broken target behind.
    scaleAndSaveImageFile(tmp.widePath("missing.png"), tmp.widePath("none.png"), 16, 16);
    EXPECT_FALSE(QFile::exists(tmp.filePath("none.png")));
}

TEST(EngineHooks, ContactSheetRows)
{
    testenv::TempDir tmp;
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::magenta};
    std::list<std::wstring> files;
    for (int i = 0; i < 5; ++i) {
        const QString p = tmp.filePath(QString("%1.png").arg(i));
        solid(40, 40, colours[i]).save(p);
        files.push_back(p.toStdWString());
    }
    // The sheets are stored as JPEG, which shifts colours a little, so each channel may be off by
    // up to 39.
    auto near = [](QRgb a, QColor b) {
        return std::abs(qRed(a) - b.red()) < 40 && std::abs(qGreen(a) - b.green()) < 40 && std::abs(qBlue(a) - b.blue()) < 40;
    };

    // Three pictures: one on top at full width, two below.
    std::list<std::wstring> three(files.begin(), std::next(files.begin(), 3));
    composeImageSheet(three, 800, 600, tmp.widePath("sheet.png"));
    QImage sheet(tmp.filePath("sheet.png"));
    ASSERT_EQ(sheet.size(), QSize(800, 600));
    EXPECT_EQ(QImageReader(tmp.filePath("sheet.png")).format(), "jpeg"); // JPEG whatever the extension
    // The two rows are 300 high and the lower cells 400 wide; each sample sits in the middle of
    // its cell, away from the seams.
    EXPECT_TRUE(near(sheet.pixel(400, 150), Qt::red));
    EXPECT_TRUE(near(sheet.pixel(200, 450), Qt::green));
    EXPECT_TRUE(near(sheet.pixel(600, 450), Qt::blue));

    // Five at 85 x 65: 42 + 43 on top (32 high), 28 + 28 + 29 below from y = 32.
    composeImageSheet(files, 85, 65, tmp.widePath("small.jpg"));
    QImage small(tmp.filePath("small.jpg"));
    ASSERT_EQ(small.size(), QSize(85, 65));
    // The samples keep clear of the seams at x = 42 above and at x = 28 and 56 below.
    EXPECT_TRUE(near(small.pixel(20, 15), Qt::red));
    EXPECT_TRUE(near(small.pixel(64, 15), Qt::green));
    EXPECT_TRUE(near(small.pixel(14, 50), Qt::blue));
    EXPECT_TRUE(near(small.pixel(42, 50), Qt::yellow));
    EXPECT_TRUE(near(small.pixel(75, 50), Qt::magenta));

    // Nothing readable: an existing target stays as it was.
    testenv::writeFile(tmp.filePath("keep.jpg"), "old");
    composeImageSheet({tmp.widePath("missing.png")}, 85, 65, tmp.widePath("keep.jpg"));
    EXPECT_EQ(testenv::readFile(tmp.filePath("keep.jpg")), "old");
}

// A picture is written whole beside its target and renamed over it: a reader that has
// the old file open keeps reading the old file, never a half-written one, and nothing
// is left beside it.
TEST(EngineHooks, PicturesReplaceTheirTargetWhole)
{
    testenv::TempDir tmp;
    ASSERT_TRUE(solid(64, 64, Qt::red).save(tmp.filePath("red.png")));
    // Filler that is plainly no picture, so the old content and a new image cannot be mistaken for
    // each other.
    const QByteArray old(4096, 'o');
    struct Case
    {
        const char *target;
        std::function<void(const std::wstring &)> write;
    };
    const Case cases[] = {
        {"thumb.jpg", [&](const std::wstring &t) { scaleAndSaveImageFile(tmp.widePath("red.png"), t, 32, 32); }},
        {"sheet.jpg", [&](const std::wstring &t) { composeImageSheet({tmp.widePath("red.png")}, 85, 65, t); }},
    };
    for (const Case &c : cases) {
        const QString target = tmp.filePath(c.target);
        testenv::writeFile(target, old);
        QFile reader(target);
        // Opened before the write but not read until after it. Rewriting the same file in place
        // would show through this handle, while a rename leaves the handle on the old file.
        ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
        c.write(target.toStdWString());
        EXPECT_EQ(reader.readAll(), old) << c.target;
        EXPECT_FALSE(QImage(target).isNull()) << c.target;
    }
    // The three are red.png and the two targets. Hidden files are listed as well, so a leftover
    // whose name starts with a dot would count.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden).size(), 3) << "no temporary files left";
}
