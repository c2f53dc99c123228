// The converter's command line, reply and exit status, with PDFs drawn here: no office
// suite is needed.
#include "officefixture.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>

#include <gtest/gtest.h>

namespace {

using officetest::b64;
using officetest::convert;
using officetest::logText;
using officetest::runConverter;

// Page i is dark in its top half when i is even, in its bottom half when odd.
bool drawPdf(const QString &path, const QList<QSizeF> &pagesInPoints)
{
    // 72 points are 25.4 mm, so a side of 200 points becomes about 70.56 mm.
    const auto pageSize = [](const QSizeF &points) { return QPageSize(points * 25.4 / 72.0, QPageSize::Millimeter); };
    QPdfWriter writer(path);
    // At 72 dots an inch one painter unit is one point, so the sizes in points serve directly as
    // drawing coordinates. Zero margins put the origin in the page's corner.
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // The painter opens the first page as it begins, so the first size must be set before it
    // exists. The list must hold at least one page.
    writer.setPageSize(pageSize(pagesInPoints.first()));
    QPainter painter(&writer);
    for (int i = 0; i < pagesInPoints.size(); ++i) {
        if (i > 0) {
            // A new size takes effect with the next page, so it is set before newPage().
            writer.setPageSize(pageSize(pagesInPoints[i]));
            writer.newPage();
        }
        const QSizeF size = pagesInPoints[i];
        painter.fillRect(QRectF(0, i % 2 == 0 ? 0 : size.height() / 2, size.width(), size.height() / 2), Qt::black);
    }
    // False when the painter never became active, for example because the file could not be opened
    // for writing.
    return painter.end();
}

// A4 pages of 595.3 x 841.9 points written out by hand (a PDF writer would round them),
// page 1 dark in its top half, page 2 in its bottom half.
QByteArray handWrittenA4Pdf()
{
    // PDF coordinates start at the bottom left and rise, so the top half begins at y = 420.95,
    // half of 841.9.
    const QByteArray top = "0 0 0 rg 0 420.95 595.3 420.95 re f";
    const QByteArray bottom = "0 0 0 rg 0 0 595.3 420.95 re f";
    // An object's number is its place in this list plus one, and the references rely on it: pages
    // 3 and 4 draw the contents 5 and 6. Inserting an object means renumbering them.
    const QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595.3 841.9] /Contents 5 0 R >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595.3 841.9] /Contents 6 0 R >>",
        "<< /Length " + QByteArray::number(top.size()) + " >>\nstream\n" + top + "\nendstream",
        "<< /Length " + QByteArray::number(bottom.size()) + " >>\nstream\n" + bottom + "\nendstream",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<int> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        // The cross-reference table needs the byte where "N 0 obj" starts, so the offset is taken
        // before the object is appended.
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const int xref = pdf.size();
    // The table has one entry more than there are objects, because entry 0 heads the free list:
    // six objects give "0 7". Each entry must be exactly 20 bytes, which is why a space stands
    // before the line feed.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (int offset : offsets) pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
           + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

TEST(CommandLine, UsageErrorsEndWithMinusOneAndNoReply)
{
    testenv::TempDir dir;
    const QString src = QString::fromLatin1(b64(dir.filePath("a.pdf")));
    const QString dst = QString::fromLatin1(b64(dir.filePath("out/")));
    const QList<QStringList> cases = {
        {},
        {src, dst, "zvpdf"},
        {src, dst, "zvexcel", "ms"},   // no split direction
        {"!!!!", dst, "zvpdf", "ms"},  // not base64
        {src, "Q=QQ", "zvpdf", "ms"},  // padding in a group's second place
        {"", dst, "zvpdf", "ms"},      // decodes to an empty path
        {src, "", "zvword", "ms"},
    };
    // All cases share one sandbox, so the log read after the loop covers every run.
    for (const QStringList &arguments : cases) {
        const officetest::Run run = runConverter(arguments, dir.path());
        // An exit status keeps only the low eight bits, so -1 arrives as 255.
        EXPECT_EQ(run.status, 255) << arguments.join(' ').toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    }
    const QString log = logText(dir.path());
    // argc counts the program itself: the empty argument list gives 1, and the case without a
    // split direction gives 5.
    EXPECT_TRUE(log.contains("ERROR: insufficient argc=1 (need at least 5: exe + 4 args)"));
    EXPECT_TRUE(log.contains("ERROR: zvexcel requires argc>=6 (direction argv[5])"));
    EXPECT_TRUE(log.contains("ERROR: base64 decode argv[1] produced empty path (raw len=0)"));
    EXPECT_TRUE(log.contains("ERROR: base64 decode argv[2] produced empty path (raw len=0)"));
    EXPECT_TRUE(log.contains("Input is not valid base64-encoded data."));
}

TEST(CommandLine, UnknownJobWordEndsWithZeroAndNoReply)
{
    testenv::TempDir dir;
    const officetest::Run run = convert(dir.filePath("a.pdf"), dir.filePath("out/"), {"zvdoc", "ms"}, dir.path());
    // The status is the same as for a finished job, so only the missing reply and the log line
    // tell the two apart.
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(logText(dir.path()).contains("WARN: unknown fileType=zvdoc"));
}

TEST(CommandLine, PdfPagesBecomeNumberedPicturesAtOnePixelAPoint)
{
    testenv::TempDir dir;
    const QString pdf = dir.filePath("two.pdf");
    ASSERT_TRUE(testenv::writeFile(pdf, handWrittenA4Pdf()));
    // Without the trailing "/" the pictures still go inside the folder, which is made.
    const officetest::Run run = convert(pdf, dir.filePath("deep/out"), {"zvpdf", "wps"}, dir.path());
    EXPECT_EQ(run.status, 0);
    // The reply is page count, width and height. Fractions are cut, not rounded: 841.9 points give
    // 841 pixels, not 842.
    EXPECT_EQ(run.out, QByteArray("2,595,841"));
    EXPECT_EQ(QDir(dir.filePath("deep/out")).entryList(QDir::Files), QStringList({"0.png", "1.png"}));
    const QImage first(dir.filePath("deep/out/0.png"));
    const QImage second(dir.filePath("deep/out/1.png"));
    ASSERT_EQ(first.size(), QSize(595, 841));
    ASSERT_EQ(second.size(), QSize(595, 841));
    EXPECT_FALSE(first.hasAlphaChannel());
    // Page 2 is page 2: dark below, white above.
    EXPECT_GT(officetest::darkPixels(first, QRect(0, 0, 595, 400)), 595 * 390);
    EXPECT_EQ(officetest::darkPixels(first, QRect(0, 440, 595, 400)), 0);
    EXPECT_EQ(officetest::darkPixels(second, QRect(0, 0, 595, 400)), 0);
    EXPECT_GT(officetest::darkPixels(second, QRect(0, 440, 595, 400)), 595 * 390);
    // The temporary folder is left as it was found.
    EXPECT_TRUE(QDir(dir.filePath("tmp")).isEmpty());
}

TEST(CommandLine, FolderThatCannotBeMadeLeavesThePdfCountAsTheDocumentsOwn)
{
    testenv::TempDir dir;
    const QString pdf = dir.filePath("a4.pdf");
    ASSERT_TRUE(testenv::writeFile(pdf, handWrittenA4Pdf()));
    // A plain file in the folder's place makes creating "taken/sub" fail whatever rights the test
    // runs with.
    ASSERT_TRUE(testenv::writeFile(dir.filePath("taken"), QByteArray("a file")));
    const officetest::Run run = convert(pdf, dir.filePath("taken/sub"), {"zvpdf", "ms"}, dir.path());
    // A PDF job reports the document's pages even when none could be saved.
    EXPECT_EQ(run.out, QByteArray("2,595,841"));
    const QString log = logText(dir.path());
    EXPECT_TRUE(log.contains("ERROR: dest: mkpath failed " + dir.filePath("taken/sub")));
    EXPECT_TRUE(log.contains("ERROR: pdf: QImage::save failed path=" + dir.filePath("taken/sub/0.png")));
}

TEST(CommandLine, UnreadablePdfStillRepliesWithZeros)
{
    testenv::TempDir dir;
    ASSERT_TRUE(testenv::writeFile(dir.filePath("garbage.pdf"), QByteArray("%PDF-1.4\nnot really\n")));
    // One source does not exist; the other has a PDF header but no objects after it. Both must
    // give the same reply.
    for (const QString &source : {dir.filePath("missing.pdf"), dir.filePath("garbage.pdf")}) {
        const officetest::Run run = convert(source, dir.filePath("out/"), {"zvpdf", "ms"}, dir.path());
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, QByteArray("0,0,0"));
    }
    EXPECT_TRUE(QDir(dir.filePath("out")).isEmpty());
    EXPECT_TRUE(logText(dir.path()).contains("ERROR: pdf: FPDF_LoadDocument failed path=" + dir.filePath("garbage.pdf")));
    EXPECT_TRUE(logText(dir.path()).contains("ERROR: zvpdf finished with pages=0"));
}

TEST(CommandLine, OversizedPageIsSkippedAndTheRestRendered)
{
    testenv::TempDir dir;
    const QString pdf = dir.filePath("mixed.pdf");
    ASSERT_TRUE(drawPdf(pdf, {QSizeF(200, 100), QSizeF(14400, 14400), QSizeF(300, 150)}));
    // 14400 points a side is the largest a PDF page may be, but the limit is lower.
    const officetest::Run run = convert(pdf, dir.filePath("out/"), {"zvpdf", "ms"}, dir.path());
    // The skipped page still counts towards the 3, and the size is that of page 3, not of the
    // first page (200 x 100).
    EXPECT_EQ(run.out, QByteArray("3,300,150"));
    // Pictures are named after the page's index, so a skipped page leaves a gap and 2.png keeps
    // its number.
    EXPECT_EQ(QDir(dir.filePath("out")).entryList(QDir::Files), QStringList({"0.png", "2.png"}));
    EXPECT_TRUE(logText(dir.path()).contains("ERROR: pdf: page size 14400x14400 out of range index=1"));
}

TEST(CommandLine, ThousandsOfPagesAreRenderedUpToTheLimit)
{
    testenv::TempDir dir;
    const QString pdf = dir.filePath("long.pdf");
    QList<QSizeF> pages;
    // Small pages keep 1000 pictures quick to render and save.
    for (int i = 0; i < 1500; ++i) pages << QSizeF(40, 30);
    ASSERT_TRUE(drawPdf(pdf, pages));
    const officetest::Run run = convert(pdf, dir.filePath("out/"), {"zvpdf", "ms"}, dir.path());
    // Here the reply gives the number of pages up to the limit, not the document's 1500. Numbering
    // starts at 0, so 999.png is the last picture.
    EXPECT_EQ(run.out, QByteArray("1000,40,30"));
    EXPECT_TRUE(QFile::exists(dir.filePath("out/999.png")));
    EXPECT_FALSE(QFile::exists(dir.filePath("out/1000.png")));
    EXPECT_TRUE(logText(dir.path()).contains("WARN: pdf: rendering only the first 1000 of 1500 pages"));
}

TEST(CommandLine, LogsArgumentsCutAfterTheirFirst1024Characters)
{
    testenv::TempDir dir;
    // zvpdf needs only four arguments; the long fifth one is logged and does not stop the job,
    // which answers with zeros because x.pdf was never written.
    const officetest::Run run = runConverter(
        {QString::fromLatin1(b64(dir.filePath("x.pdf"))), QString::fromLatin1(b64(dir.filePath("o/"))), "zvpdf", "ms", QString(5000, 'z')},
        dir.path());
    EXPECT_EQ(run.out, QByteArray("0,0,0"));
    const QString log = logText(dir.path());
    EXPECT_TRUE(log.contains("argc=6"));
    EXPECT_TRUE(log.contains("argv[5]=" + QString(1024, 'z') + "...[truncated, 5000 chars total]"));
    // The path follows from XDG_DATA_HOME, which runConverter points at the sandbox's xdg folder;
    // logText looks in the same place.
    EXPECT_TRUE(log.contains("INFO: ZvOfficeDispatcher start, log directory: " + dir.path() + "/xdg/TAVIK/ZvRender/log"));
}

} // namespace
