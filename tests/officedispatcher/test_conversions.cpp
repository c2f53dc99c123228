// Real conversions through LibreOffice, of documents LibreOffice made from text. Slow:
// each run starts the suite.
#include "officefixture.h"

#include "pdfdocument.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>

#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace {

using officetest::convert;
using officetest::logText;

// Names come back sorted as text, so the exact lists compared below depend on that order, and
// "10.png" would come before "2.png". A folder that was never created gives an empty list, so an
// emptiness check passes for it too.
QStringList files(const QString &folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }

// Nothing of the run is left: no suite process, no temporary file.
void expectCleanAfterwards(const QString &sandbox)
{
    // The sandbox path belongs to one test, so a suite started by another test running at the same
    // time is not taken for a leftover.
    EXPECT_TRUE(officetest::processesMentioning(sandbox + "/tmp").isEmpty());
    EXPECT_TRUE(QDir(sandbox + "/tmp").isEmpty()) << QDir(sandbox + "/tmp").entryList().join(' ').toStdString();
}

// A macro because it declares the variable in the test itself and GTEST_FAIL returns from the
// enclosing function. It therefore works only in functions that return void, and it expands to two
// statements, so it cannot be the unbraced body of an if or a loop.
#define REQUIRE_DOCUMENT(var, name)                                             \
    const QString var = officetest::document(name);                            \
    if (var.isEmpty()) GTEST_FAIL() << "LibreOffice did not make " << name

TEST(WordConversion, DocxAndOdtBecomeTwoPagesThroughOnePdf)
{
    // Both formats run through the same checks in a sandbox of their own. A document that could
    // not be made ends the whole test, not just its round.
    for (const char *name : {"two-pages.docx", "two-pages.odt"}) {
        REQUIRE_DOCUMENT(source, name);
        testenv::TempDir dir;
        const QString dest = dir.filePath("cache/");
        const officetest::Run run = convert(source, dest, {"zvword", "wps"}, dir.path());
        EXPECT_EQ(run.status, 0);
        const PdfDocument pdf(dest + "1.pdf");
        ASSERT_TRUE(pdf.isOpen()) << name;
        const QSizeF page = pdf.pageSize(1);
        // The reply is the page count, width and height, with fractions cut off, not rounded: two
        // pages of 595.3 by 841.9 would read "2,595,841".
        const QByteArray expected = "2," + QByteArray::number(int(page.width())) + "," + QByteArray::number(int(page.height()));
        EXPECT_EQ(run.out, expected) << name;
        // The whole listing is compared, so a stray intermediate file in the destination fails the
        // test just as a missing picture does. Pictures count from 0, while the PDF is called
        // "1.pdf" whatever its page count.
        EXPECT_EQ(files(dest), QStringList({"0.png", "1.pdf", "1.pdf.md5", "1.png"}));

        const QImage first(dest + "0.png");
        const QImage second(dest + "1.png");
        ASSERT_EQ(first.size(), QSize(int(page.width()), int(page.height())));
        // Integer halving: for a height of 841 the half is 420, the lower rectangle covers rows
        // 420 to 839, and the very last row is not looked at.
        const int half = first.height() / 2;
        // Page 1 is full of lines down to its lower half; page 2 holds one line at the top.
        EXPECT_GT(officetest::darkPixels(first, QRect(0, half, first.width(), half)), 500) << name;
        EXPECT_GT(officetest::darkPixels(second, QRect(0, 0, second.width(), half)), 20) << name;
        // Exactly zero here, while the other checks use loose minimums: one dark pixel in the
        // lower half would mean that text of the first page ran over into the second.
        EXPECT_EQ(officetest::darkPixels(second, QRect(0, half, second.width(), half)), 0) << name;
        expectCleanAfterwards(dir.path());
    }
}

TEST(WordConversion, ExistingPdfIsRenderedAgainWithoutTheSuite)
{
    // The fixture's document is only read. The test works on a copy because it deletes its source
    // later.
    REQUIRE_DOCUMENT(original, "two-pages.odt");
    testenv::TempDir dir;
    // An awkward name: a leading minus, a space, shell text and a non-ASCII letter.
    const QString source = dir.filePath(QString::fromUtf8("-copy \xc3\xa4 $(x).odt"));
    ASSERT_TRUE(QFile::copy(original, source));
    const QString dest = dir.filePath("cache/");
    // The first run fills the destination with the PDF and both pictures, and its reply is kept as
    // the measure for the second run.
    const QByteArray first = convert(source, dest, {"zvword", "ms"}, dir.path()).out;
    ASSERT_TRUE(first.startsWith("2,"));

    // A lost page is made again from "1.pdf", even with the source gone.
    ASSERT_TRUE(QFile::remove(dest + "1.png"));
    // With the source gone the suite has nothing to convert, so a correct second reply can only
    // come from the PDF already in the destination.
    ASSERT_TRUE(QFile::remove(source));
    const officetest::Run again = convert(source, dest, {"zvword", "ms"}, dir.path());
    EXPECT_EQ(again.out, first);
    EXPECT_TRUE(QFile::exists(dest + "1.png"));
    // The log covers both runs, so one occurrence is the export of the first run. A second start
    // of the suite that saved a PDF would make it two.
    EXPECT_EQ(logText(dir.path()).count("word: PDF saved via temp then copied to"), 1);
}

TEST(WordConversion, APdfOfThatNameFromElsewhereIsConvertedOver)
{
    REQUIRE_DOCUMENT(source, "two-pages.odt");
    // The stranger is a password-protected PDF that cannot be opened without its password. That is
    // what makes the isOpen check below telling: it succeeds only once the file has been replaced.
    REQUIRE_DOCUMENT(unrelated, "locked.pdf");
    testenv::TempDir dir;
    const QString dest = dir.filePath("cache/");
    QDir().mkpath(dest);
    // Placed before any run, under the name the converter uses for its own PDF and without a
    // "1.pdf.md5" beside it.
    ASSERT_TRUE(QFile::copy(unrelated, dest + "1.pdf"));

    const officetest::Run run = convert(source, dest, {"zvword", "ms"}, dir.path());
    EXPECT_TRUE(run.out.startsWith("2,")) << run.out.toStdString();
    EXPECT_TRUE(PdfDocument(dest + "1.pdf").isOpen()) << "the document's own PDF took the name";
    EXPECT_TRUE(logText(dir.path()).contains("WARN: word: " + dest + "1.pdf was not made from this document"));

    // Its own PDF is taken again as it is: the suite does not run a second time.
    const officetest::Run again = convert(source, dest, {"zvword", "ms"}, dir.path());
    EXPECT_EQ(again.out, run.out);
    // One export over two runs: the first run replaced the foreign file, the second accepted what
    // the first had left.
    EXPECT_EQ(logText(dir.path()).count("word: PDF saved via temp then copied to"), 1);
}

TEST(PdfConversion, PdfMadeByTheSuiteRendersPageByPage)
{
    REQUIRE_DOCUMENT(source, "two-pages.pdf");
    testenv::TempDir dir;
    const officetest::Run run = convert(source, dir.filePath("out/"), {"zvpdf", "ms"}, dir.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.startsWith("2,")) << run.out.toStdString();
    // Unlike a Word job, a PDF job leaves only pictures in the destination: no copy of the PDF and
    // no checksum file.
    EXPECT_EQ(files(dir.filePath("out")), QStringList({"0.png", "1.png"}));
}

// Source and destination count as arguments. The five words of the first run therefore make seven,
// and the four words of the second and third runs make six, which is the form that asks for a
// size.
TEST(PresentationConversion, SlidesIncludingHiddenOnesAtTheirOwnOrTheRequestedSize)
{
    REQUIRE_DOCUMENT(source, "show.pptx");
    testenv::TempDir dir;
    // The expected fill of slides 1 to 3, indexed by file number. Green is the hidden slide, so
    // leaving it out or moving it to the end would put blue in "1.png" and fail.
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};

    // Four or five arguments after the program, or seven: the slides' own size.
    const officetest::Run native = convert(source, dir.filePath("native/"), {"zvppt", "ms", "640", "360", "1"}, dir.path());
    const QImage slide0(dir.filePath("native/0.png"));
    // Fatal, because the size of this picture is the yardstick for the reply here and for the
    // negative width further down.
    ASSERT_FALSE(slide0.isNull());
    EXPECT_EQ(native.out, "3," + QByteArray::number(slide0.width()) + "," + QByteArray::number(slide0.height()));
    // Wider than the 640 that was passed, which shows that the size words were ignored in the
    // seven-argument form.
    EXPECT_GT(slide0.width(), 640);

    // Exactly six: the requested size.
    const officetest::Run sized = convert(source, dir.filePath("sized/"), {"zvppt", "wps", "640", "360"}, dir.path());
    EXPECT_EQ(sized.out, QByteArray("3,640,360"));
    // The minimum is 320 * 180 * 9 / 10 = 51840 pixels of the slide's colour. That is 90 percent
    // of a quarter of the 640 x 360 picture, so scaling blur at the edges does no harm.
    for (int i = 0; i < 3; ++i) {
        const QImage slide(dir.filePath(QString("sized/%1.png").arg(i)));
        ASSERT_EQ(slide.size(), QSize(640, 360)) << i;
        // Slide n is file n - 1, the hidden second slide included.
        EXPECT_GT(officetest::pixelsNear(slide, colours[i]), 320 * 180 * 9 / 10) << i;
    }
    // A negative requested width exports at the slides' own size but is reported as asked.
    const officetest::Run negative = convert(source, dir.filePath("negative/"), {"zvppt", "ms", "-5", "360"}, dir.path());
    // The reply repeats the requested numbers, so for a negative width it does not match the size
    // of the files. A caller has to measure the pictures themselves in that case.
    EXPECT_EQ(negative.out, QByteArray("3,-5,360"));
    EXPECT_EQ(QImage(dir.filePath("negative/2.png")).size(), slide0.size());
    expectCleanAfterwards(dir.path());
}

// A presentation without slides: Impress would give it one blank slide of its own. The
// job exports nothing, tries the other suite and says so; the reply counts 0.
TEST(PresentationConversion, APresentationWithoutSlidesExportsNothing)
{
    REQUIRE_DOCUMENT(show, "show.pptx");
    testenv::TempDir dir;
    // The three-slide show with its slide list emptied and its slides taken out.
    const QString empty = dir.filePath("empty.pptx");
    QProcess python;
    // After "-c" the two paths are sys.argv[1] and sys.argv[2]. Dropping the slide parts alone
    // would leave dangling references, so the slide list, the relationships and the content types
    // are cleared as well. The patterns ask for "slides/", which keeps slide layouts and masters
    // in the package.
    python.start("/usr/bin/python3", {"-c", R"(
import re, sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as src, zipfile.ZipFile(sys.argv[2], "w", zipfile.ZIP_DEFLATED) as dst:
    for item in src.infolist():
        if re.match(r"ppt/slides/", item.filename):
            continue
        data = src.read(item.filename)
        if item.filename == "ppt/presentation.xml":
            data = re.sub(rb"<p:sldIdLst>.*?</p:sldIdLst>", b"<p:sldIdLst/>", data, flags=re.S)
        if item.filename == "ppt/_rels/presentation.xml.rels":
            data = re.sub(rb"<Relationship [^>]*slides/slide[^>]*/>", b"", data)
        if item.filename == "[Content_Types].xml":
            data = re.sub(rb"<Override [^>]*/ppt/slides/slide[^>]*/>", b"", data)
        dst.writestr(item, data)
)", show, empty});
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    // A flat OpenDocument presentation of no pages.
    const QString flat = dir.filePath("empty.fodp");
    ASSERT_TRUE(testenv::writeFile(flat, R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0" office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.presentation"><office:body><office:presentation/></office:body></office:document>)"));

    // Two ways to have no slides: an Office package robbed of them and an OpenDocument file that
    // never had any.
    for (const QString &source : {empty, flat}) {
        SCOPED_TRACE(source.toStdString());
        // A fresh sandbox for each source, because the log is searched: lines of the first round
        // would otherwise satisfy the checks of the second.
        testenv::TempDir sandbox;
        const QString dest = sandbox.filePath("out/");
        const officetest::Run run = convert(source, dest, {"zvppt", "ms"}, sandbox.path());
        EXPECT_EQ(run.status, 0);
        // Nothing was exported, so there is no picture to measure, and width and height are 0
        // along with the count. The exit status is still 0.
        EXPECT_EQ(run.out, QByteArray("0,0,0"));
        EXPECT_TRUE(files(dest).isEmpty()) << files(dest).join(' ').toStdString();
        const QString log = logText(sandbox.path());
        // The job was started with "ms", so the second attempt goes to "wps".
        EXPECT_TRUE(log.contains("ppt: fallback comType=wps")) << log.toStdString();
        EXPECT_TRUE(log.contains("ERROR: ppt: no slides exported src=" + source)) << log.toStdString();
        EXPECT_TRUE(log.contains("ppt: pagecount=0")) << log.toStdString();
        EXPECT_FALSE(log.contains("exported 0/")) << log.toStdString();
    }
}

// The first sheet covers 12800 * 1536 = 19,660,800 square points. That is more than the 16,777,216
// one picture may cover but less than twice as much, hence two strips in either direction.
TEST(WorkbookConversion, FirstSheetIsCutByRowsOrByColumns)
{
    REQUIRE_DOCUMENT(source, "book.xlsx");
    testenv::TempDir dir;
    for (const char *direction : {"0", "1"}) {
        // "0" cuts by rows and "1" by columns.
        const bool byColumns = QByteArray(direction) != "0";
        const QString dest = dir.filePath(QString("strips%1/").arg(direction));
        const officetest::Run run = convert(source, dest, {"zvexcel", "ms", direction}, dir.path());
        EXPECT_EQ(run.status, 0);
        // The first sheet is 12800 x 1536 points: too large for one picture either way.
        ASSERT_EQ(files(dest), QStringList({"0.png", "1.png"})) << direction;
        const QImage a(dest + "0.png");
        const QImage b(dest + "1.png");
        // Strips cut by columns lie side by side, so their widths add up and the height is shared.
        // Strips cut by rows are stacked, so the heights add up and the width is shared. The reply
        // gives the size of the joined sheet, not of one picture.
        const QByteArray expected = byColumns
            ? "2," + QByteArray::number(a.width() + b.width()) + "," + QByteArray::number(b.height())
            : "2," + QByteArray::number(b.width()) + "," + QByteArray::number(a.height() + b.height());
        EXPECT_EQ(run.out, expected) << direction;
        if (byColumns) EXPECT_EQ(a.height(), b.height());
        else EXPECT_EQ(a.width(), b.width());
        // A picture covers at most 16,777,216 square points at 96 pixels per inch.
        EXPECT_LE(qint64(a.width()) * a.height(), qint64(16777216) * 16 / 9 + a.width() + a.height());
        // Both strips must have content of their own: a cut that put everything into the first
        // picture and left the second blank would still pass the size checks above.
        for (const QImage &strip : {a, b}) {
            EXPECT_GT(officetest::darkPixels(strip, strip.rect()), 1000);
            // The red second sheet never shows.
            EXPECT_EQ(officetest::pixelsNear(strip, qRgb(255, 0, 0)), 0);
        }
    }
    expectCleanAfterwards(dir.path());
}

// Joins the strips again by adding up their heights and coloured pixels, then compares the sums
// with the known make-up of the sheet. Rows lost at a page break would show in the height or in
// the missing marks.
TEST(WorkbookConversion, EveryRowOfASheetLongerThanOnePageReachesThePictures)
{
    REQUIRE_DOCUMENT(source, "tall.xlsx");
    testenv::TempDir dir;
    const QString dest = dir.filePath("strips/");
    const officetest::Run run = convert(source, dest, {"zvexcel", "ms", "0"}, dir.path());
    EXPECT_EQ(run.status, 0);
    const QStringList pictures = files(dest);
    // With fewer than two strips there is no seam to test, and the last picture used below might
    // not exist.
    ASSERT_GE(pictures.size(), 2) << run.out.toStdString();
    int width = 0;
    int height = 0;
    int blue = 0, green = 0;
    QImage last;
    for (int i = 0; i < pictures.size(); ++i) {
        // The name is built from the index and not taken from the list, whose text order would put
        // strip 10 before strip 2.
        const QImage strip(dest + QString("%1.png").arg(i));
        ASSERT_FALSE(strip.isNull()) << i;
        if (i > 0) {
            // At this point "width" still holds the value of the previous strip, so each strip is
            // compared with its neighbour. The first has none and is skipped.
            EXPECT_EQ(strip.width(), width) << "strips of one width join again";
        }
        width = strip.width();
        height += strip.height();
        blue += officetest::pixelsNear(strip, qRgb(0, 0, 255));
        green += officetest::pixelsNear(strip, qRgb(0, 255, 0));
        last = strip;
    }
    // Strips cut by rows: the width of one strip, the heights of all of them.
    EXPECT_EQ(run.out, QByteArray::number(pictures.size()) + "," + QByteArray::number(width) + "," + QByteArray::number(height));
    // 1099 rows of the default height and one of 40 points, at 96 pixels per inch, less
    // what the suite's rounding of each printed row takes (0.02 points a row).
    const double rowPoints = 12.8;
    // Worked out: (1099 * 12.8 + 40) * 96 / 72 is about 18810 pixels, with a tolerance of 1100 *
    // 0.04 + 8 = 52. A single default row is about 17 pixels, so the loss of four rows or more
    // shows here.
    EXPECT_NEAR(height, (1099 * rowPoints + 40) * 96 / 72, 1100 * 0.04 + 8);
    // The marked rows are all there; the last one, 40 points high, ends the last strip.
    EXPECT_GT(blue, 100);
    EXPECT_GT(green, 100);
    // Walks up one pixel column from the bottom until the colour is no longer red, and takes the
    // distance as the number of red rows. In a strip 100 pixels high, a stop at y = 46 gives 99 -
    // 46 = 53.
    const int redRows = last.height() - 1 - [&] {
        int y = last.height() - 1;
        const int x = last.width() - 3; // right of the short, left-aligned text
        while (y > 0 && qRed(last.pixel(x, y)) > 200 && qGreen(last.pixel(x, y)) < 60) --y;
        return y;
    }();
    // Integer arithmetic: 40 * 96 / 72 is 53, the height of the 40-point row in pixels. A blank
    // margin below the row would give 0, since the walk would stop at once.
    EXPECT_NEAR(redRows, 40 * 96 / 72, 6) << "the red last row closes the last picture";
    expectCleanAfterwards(dir.path());
}

// The conversion itself can succeed here and only the saving fails. The reply must count the
// pictures that were written, not the strips that were cut.
TEST(WorkbookConversion, PicturesThatCannotBeSavedAreNotCounted)
{
    REQUIRE_DOCUMENT(source, "book.xlsx");
    testenv::TempDir dir;
    // The destination is a file, so no picture can be saved in it.
    ASSERT_TRUE(testenv::writeFile(dir.filePath("taken"), QByteArray("a file")));
    const officetest::Run run = convert(source, dir.filePath("taken"), {"zvexcel", "ms", "0"}, dir.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, QByteArray("0,0,0"));
    const QString log = logText(dir.path());
    // The message is matched only up to the dash, because the last row of the strip depends on
    // where the sheet is cut.
    EXPECT_TRUE(log.contains("ERROR: excel: CopyPicture failed rows 0-"));
    // The file in the way keeps its content: it is neither replaced by a folder nor overwritten.
    EXPECT_EQ(testenv::readFile(dir.filePath("taken")), QByteArray("a file"));
}

TEST(BadDocuments, MissingEmptyCorruptAndLockedGiveZeroPages)
{
    REQUIRE_DOCUMENT(locked, "locked.pdf");
    testenv::TempDir dir;
    ASSERT_TRUE(testenv::writeFile(dir.filePath("empty.docx"), QByteArray()));
    QByteArray noise;
    // Fixed pseudo-noise, the same on each run: byte i is i * 7919 mod 251, so 0, 138, 25 and so
    // on. The largest product, 19999 * 7919, still fits an int.
    for (int i = 0; i < 20000; ++i) noise += char((i * 7919) % 251);
    // The four bytes in front are the signature of a ZIP entry, so the file looks like an Office
    // package at its start and fails only when it is read further.
    ASSERT_TRUE(testenv::writeFile(dir.filePath("corrupt.docx"), "PK\x03\x04" + noise));
    ASSERT_TRUE(testenv::writeFile(dir.filePath("corrupt.xlsx"), "PK\x03\x04" + noise));
    // A workbook whose first sheet is empty and whose second is not.
    ASSERT_TRUE(testenv::writeFile(dir.filePath("empty-first.fods"), QByteArray(
        R"(<?xml version="1.0" encoding="UTF-8"?><office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )"
        R"(xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" )"
        R"(office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet"><office:body><office:spreadsheet>)"
        R"(<table:table table:name="Empty"><table:table-row><table:table-cell/></table:table-row></table:table>)"
        R"(<table:table table:name="Full"><table:table-row><table:table-cell office:value-type="string"><text:p>full</text:p>)"
        R"(</table:table-cell></table:table-row></table:table></office:spreadsheet></office:body></office:document>)")));
    struct Case
    {
        QString source;
        QStringList words;
        // A piece of the log and not a whole line, since each line has a date and process id in
        // front.
        QString logged;
    };
    const Case cases[] = {
        {dir.filePath("missing.docx"), {"zvword", "ms"}, "ERROR: word: source file not found: " + dir.filePath("missing.docx")},
        {dir.filePath("empty.docx"), {"zvword", "ms"}, "ERROR: word: source file is empty: " + dir.filePath("empty.docx")},
        {dir.filePath("corrupt.docx"), {"zvword", "ms"}, "ERROR: word: PDF export failed for src=" + dir.filePath("corrupt.docx")},
        {dir.filePath("corrupt.xlsx"), {"zvexcel", "ms", "0"}, "ERROR: excel: conversion failed both office types src=" + dir.filePath("corrupt.xlsx")},
        {dir.filePath("empty-first.fods"), {"zvexcel", "wps", "1"}, "ERROR: excel: UsedRange null (sheet empty or protected?) [v]"},
        {dir.filePath("missing.pptx"), {"zvppt", "ms"}, "ERROR: ppt: source file not found: " + dir.filePath("missing.pptx")},
        {locked, {"zvpdf", "ms"}, "ERROR: pdf: FPDF_LoadDocument failed path=" + locked + " (password protected)"},
    };
    // All cases share one sandbox and therefore one log and one "out/" folder. A picture left by
    // one case would fail the next ones too, and most messages carry the path of the source so
    // that they can be told apart.
    for (const Case &c : cases) {
        const QString dest = dir.filePath("out/");
        const officetest::Run run = convert(c.source, dest, c.words, dir.path());
        // A document that cannot be converted is a normal outcome for the program: the status
        // stays 0, and only the zero count tells the caller.
        EXPECT_EQ(run.status, 0) << c.source.toStdString();
        EXPECT_EQ(run.out, QByteArray("0,0,0")) << c.source.toStdString();
        EXPECT_TRUE(files(dest).isEmpty()) << c.source.toStdString();
        EXPECT_TRUE(logText(dir.path()).contains(c.logged)) << c.logged.toStdString();
    }
    expectCleanAfterwards(dir.path());
}

// A source file of the given name converted with one of the stand-in suites of fakes/.
officetest::Run convertWithFakeSuite(const QString &suite, const QString &sourceName, const QStringList &words,
                                     const QString &sandbox, QProcessEnvironment environment = QProcessEnvironment())
{
    const QString source = sandbox + "/" + sourceName;
    // The empty result returned here is not "0,0,0", so a file that could not be written fails the
    // caller's check of the reply and does not pass for a failed conversion.
    if (!testenv::writeFile(source, QByteArray("any content"))) return {};
    // Set after the caller's own variables, so it wins over a VELAMOR_SOFFICE among them. The
    // environment is passed by value and the caller's copy stays as it was.
    environment.insert("VELAMOR_SOFFICE", QStringLiteral(VELAMOR_OFFICE_FAKES_DIR) + "/" + suite);
    return convert(source, sandbox + "/out/", words, sandbox, environment);
}

TEST(BadDocuments, HangingSuiteIsKilledWholeAtTheTimeLimit)
{
    testenv::TempDir dir;
    QProcessEnvironment limits;
    limits.insert("VELAMOR_SOFFICE_TIMEOUT_MS", "5000"); // time for a loaded machine to start the fake
    limits.insert("FAKE_SOFFICE_PIDS", dir.filePath("pids"));
    const officetest::Run run = convertWithFakeSuite("soffice-hangs", "doc.odt", {"zvword", "ms"}, dir.path(), limits);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, QByteArray("0,0,0"));
    const QString log = logText(dir.path());
    EXPECT_TRUE(log.contains("ERROR: word: soffice killed after the time limit of 5000 ms"));
    // A second attempt would only wait as long again.
    EXPECT_FALSE(log.contains("word: fallback comType="));
    const QList<QByteArray> pids = testenv::readFile(dir.filePath("pids")).trimmed().split(' ');
    ASSERT_EQ(pids.size(), 2);
    // Both recorded processes must go, not just the one the converter started itself. A process
    // that is gone has no such file, and one that is dead but not yet reaped has an empty command
    // line, so both count as ended.
    for (const QByteArray &pid : pids)
        EXPECT_TRUE(testenv::waitUntil([&] { return testenv::readFile("/proc/" + pid + "/cmdline").isEmpty(); }, 20000))
            << "process " << pid.toStdString() << " left behind";
    expectCleanAfterwards(dir.path());
}

TEST(BadDocuments, KilledOrStoppedConverterTakesTheSuiteAndItsFilesWithIt)
{
    // The soft round sends SIGTERM, which a program can handle. The hard round sends SIGKILL,
    // which it cannot, so there the clean-up cannot depend on code the converter runs on its way
    // out.
    for (const bool hard : {false, true}) {
        testenv::TempDir dir;
        ASSERT_TRUE(testenv::writeFile(dir.filePath("doc.pptx"), QByteArray("any content")));
        QDir().mkpath(dir.filePath("tmp"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("VELAMOR_SOFFICE", QStringLiteral(VELAMOR_OFFICE_FAKES_DIR) + "/soffice-hangs");
        environment.insert("FAKE_SOFFICE_PIDS", dir.filePath("pids"));
        environment.insert("XDG_DATA_HOME", dir.filePath("xdg"));
        environment.insert("TMPDIR", dir.filePath("tmp"));
        // Started directly and not through convert(), because the test has to step in while the
        // converter is still running.
        QProcess converter;
        converter.setProcessEnvironment(environment);
        converter.start(QStringLiteral(VELAMOR_OFFICE_PROGRAM),
                        {officetest::b64(dir.filePath("doc.pptx")), officetest::b64(dir.filePath("out/")), "zvppt", "ms"});
        // The signal may be sent only once both processes have been recorded. Sent earlier, it
        // could hit the converter before the suite was up, and the test would pass without having
        // tested anything.
        ASSERT_TRUE(testenv::waitServing([&] { return testenv::readFile(dir.filePath("pids")).trimmed().split(' ').size() == 2; }, 120000));
        // The caller's own time limit ends the converter the hard way.
        if (hard) converter.kill();
        else converter.terminate();
        ASSERT_TRUE(converter.waitForFinished(60000));
        // A converter that was stopped gives no reply at all, which sets it apart from the "0,0,0"
        // of a failed conversion.
        EXPECT_TRUE(converter.readAllStandardOutput().isEmpty());
        for (const QByteArray &pid : testenv::readFile(dir.filePath("pids")).trimmed().split(' '))
            EXPECT_TRUE(testenv::waitUntil([&] { return testenv::readFile("/proc/" + pid + "/cmdline").isEmpty(); }, 20000))
                << "process " << pid.toStdString() << " left behind";
        // Polled and not checked once, because the files may go a little after the converter
        // itself has ended.
        EXPECT_TRUE(testenv::waitUntil([&] { return QDir(dir.filePath("tmp")).isEmpty(); }, 20000))
            << QDir(dir.filePath("tmp")).entryList().join(' ').toStdString();
    }
}

TEST(SuiteStart, PrivateProfileWithMacrosOffAndTheSourceAsAFileUrl)
{
    testenv::TempDir dir;
    // Two converters at once, as parallel tests and elements run them.
    const QString name = QString::fromUtf8("-r\xc3\xa4t $(touch x) name.docx");
    ASSERT_TRUE(testenv::writeFile(dir.filePath(name), QByteArray("any content")));
    // QProcess can be neither copied nor moved, so the vector holds pointers to the two.
    std::vector<std::unique_ptr<QProcess>> converters;
    // Both are started before either is waited for, so that their runs can overlap. They share the
    // source, the log folder and TMPDIR, and differ only in the record file and the destination.
    for (int i = 0; i < 2; ++i) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("VELAMOR_SOFFICE", QStringLiteral(VELAMOR_OFFICE_FAKES_DIR) + "/soffice-records");
        environment.insert("FAKE_SOFFICE_RECORD", dir.filePath(QString("record%1").arg(i)));
        environment.insert("XDG_DATA_HOME", dir.filePath("xdg"));
        environment.insert("TMPDIR", dir.path());
        converters.push_back(std::make_unique<QProcess>());
        converters.back()->setProcessEnvironment(environment);
        converters.back()->start(QStringLiteral(VELAMOR_OFFICE_PROGRAM),
                                 {officetest::b64(dir.filePath(name)), officetest::b64(dir.filePath(QString("out%1/").arg(i))),
                                  "zvword", "ms"});
    }
    QStringList profiles;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(converters[i]->waitForFinished(120000));
        EXPECT_EQ(converters[i]->readAllStandardOutput(), QByteArray("0,0,0"));
        const QStringList record = QString::fromUtf8(testenv::readFile(dir.filePath(QString("record%1").arg(i)))).split('\n');
        ASSERT_GT(record.size(), 12);
        EXPECT_TRUE(record[0].startsWith("-env:UserInstallation=file://" + dir.path() + "/zvoff_")) << record[0].toStdString();
        profiles << record[0];
        EXPECT_TRUE(record.contains("--headless"));
        // The source is one argument, a file URL: never an option, never shell text.
        EXPECT_TRUE(record.contains(QUrl::fromLocalFile(dir.filePath(name)).toString(QUrl::FullyEncoded)));
        // Only the part from the profile heading onwards is searched, so the macro settings must
        // stand in the profile the suite was given and not merely among its arguments.
        const QString settings = record.mid(record.indexOf(QRegularExpression("^--- profile .*"))).join('\n');
        EXPECT_TRUE(settings.contains(R"(<prop oor:name="MacroSecurityLevel" oor:op="fuse"><value>3</value></prop>)"));
        EXPECT_TRUE(settings.contains(R"(<prop oor:name="DisableMacrosExecution" oor:op="fuse"><value>true</value></prop>)"));
    }
    // LibreOffice allows one running instance per profile. With a shared one, the second start
    // would hand its work to the first or fail.
    EXPECT_NE(profiles[0], profiles[1]);
    EXPECT_FALSE(QFile::exists(dir.filePath("x")));
    // The profiles went with their runs.
    EXPECT_TRUE(QDir(dir.path()).entryList({"zvoff_*"}, QDir::Dirs).isEmpty());
}

// The converter's standard output is its reply, so a line the suite prints there would be read as
// part of the numbers. What the suite says belongs in the log.
TEST(BadDocuments, SuiteOutputNeverReachesTheReply)
{
    testenv::TempDir dir;
    const officetest::Run run = convertWithFakeSuite("soffice-prints", "doc.xlsx", {"zvexcel", "wps", "1"}, dir.path());
    EXPECT_EQ(run.out, QByteArray("0,0,0"));
    const QString log = logText(dir.path());
    EXPECT_TRUE(log.contains("excel: soffice said: convert garbage -> nowhere | some error text"));
    // The job began with "wps", so the fallback goes the other way than in the presentation test.
    EXPECT_TRUE(log.contains("excel: fallback comType=ms"));
    EXPECT_TRUE(log.contains("ERROR: zvexcel finished with imageCount=0"));
}

} // namespace
