/*
 * Supplies the converter tests with input documents and with ways to run the converter and look at
 * what it did. The documents start as text or flat OpenDocument XML assembled in memory, are
 * turned into the wanted format by LibreOffice, and are then kept in a build folder where later
 * calls find them by name. A converter run is a child process whose data and temporary folders lie
 * in the caller's sandbox, so its log can be read back from there afterwards. The remaining
 * helpers count pixels in pictures and search the running processes.
 */
#include "officefixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

namespace officetest {

namespace {

// Goes inside the root element's start tag, which it leaves open: each user adds office:mimetype
// and the closing bracket. The literals join into one string, so the space ending each of the
// first three keeps neighbouring attributes apart.
const char kNamespaces[] =
    R"(xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" )"
    R"(xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0" xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" )"
    R"(xmlns:presentation="urn:oasis:names:tc:opendocument:xmlns:presentation:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" )"
    R"(xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2")";

QByteArray twoPageText()
{
    // The form feed makes the second page, so the 44 lines must go on fitting on one page; more of
    // them could spill over and add a page.
    QByteArray text;
    for (int i = 1; i <= 44; ++i) text += "Line " + QByteArray::number(i) + " of the first page, written out in full.\n";
    return text + "\fSecond page\n";
}

QByteArray showXml()
{
    QByteArray slides;
    QByteArray styles;
    const char *colours[] = {"#ff0000", "#00ff00", "#0000ff"};
    // Style and slide are built in the same pass because the slide finds its style by name: i = 1
    // gives style "dp1", green and hidden, and slide "s1" that refers to it.
    for (int i = 0; i < 3; ++i) {
        const QByteArray name = "dp" + QByteArray::number(i);
        styles += "<style:style style:name=\"" + name + "\" style:family=\"drawing-page\"><style:drawing-page-properties "
                  "draw:background-size=\"full\" draw:fill=\"solid\" draw:fill-color=\"" + colours[i] + "\""
                  + (i == 1 ? " presentation:visibility=\"hidden\"" : "") + "/></style:style>";
        slides += "<draw:page draw:name=\"s" + QByteArray::number(i) + "\" draw:style-name=\"" + name
                  + "\" draw:master-page-name=\"Default\"/>";
    }
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document ") + kNamespaces
           + " office:mimetype=\"application/vnd.oasis.opendocument.presentation\"><office:automatic-styles>" + styles
           + "</office:automatic-styles><office:master-styles><style:master-page style:name=\"Default\"/>"
             "</office:master-styles><office:body><office:presentation>" + slides
           + "</office:presentation></office:body></office:document>";
}

// A first sheet large enough to need two pictures either way, and a red second sheet
// that must never show.
QByteArray bookXml()
{
    QByteArray rows;
    for (int r = 0; r < 120; ++r) {
        rows += "<table:table-row>";
        for (int c = 0; c < 200; ++c) {
            // Since c stays below 1000, each cell gets a number of its own that also tells its
            // place: row 3, column 17 holds 3017, and the last cell 119199.
            const QByteArray v = QByteArray::number(r * 1000 + c);
            rows += "<table:table-cell office:value-type=\"float\" office:value=\"" + v + "\"><text:p>" + v + "</text:p></table:table-cell>";
        }
        rows += "</table:table-row>";
    }
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document ") + kNamespaces
           + " office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\"><office:automatic-styles>"
             "<style:style style:name=\"red\" style:family=\"table-cell\"><style:table-cell-properties fo:background-color=\"#ff0000\"/>"
             "</style:style></office:automatic-styles><office:body><office:spreadsheet><table:table table:name=\"First\">" + rows
           + "</table:table><table:table table:name=\"Second\"><table:table-row><table:table-cell table:style-name=\"red\" "
             "office:value-type=\"string\"><text:p>second</text:p></table:table-cell></table:table-row></table:table>"
             "</office:spreadsheet></office:body></office:document>";
}

// A sheet longer than LibreOffice draws on one page: 1100 rows of three numbered cells,
// with three rows marked by their background far down it: blue (row 601), green (row
// 1051) and, last, red (row 1100, 40 points high).
QByteArray tallXml()
{
    QByteArray rows;
    for (int r = 1; r <= 1100; ++r) {
        // Rows count from 1 here, unlike in bookXml. A null style means an unmarked row, whose
        // cells get no style attribute at all; row 601 gives cells such as "row601c2" with style
        // "blue".
        const char *style = r == 601 ? "blue" : r == 1051 ? "green" : r == 1100 ? "red" : nullptr;
        rows += r == 1100 ? "<table:table-row table:style-name=\"tall\">" : "<table:table-row>";
        for (int c = 0; c < 3; ++c) {
            const QByteArray v = "row" + QByteArray::number(r) + "c" + QByteArray::number(c);
            rows += "<table:table-cell" + (style ? " table:style-name=\"" + QByteArray(style) + "\"" : QByteArray())
                    + " office:value-type=\"string\"><text:p>" + v + "</text:p></table:table-cell>";
        }
        rows += "</table:table-row>";
    }
    QByteArray styles;
    const std::pair<const char *, const char *> colours[] = {{"blue", "#0000ff"}, {"green", "#00ff00"}, {"red", "#ff0000"}};
    for (const auto &[name, colour] : colours)
        styles += "<style:style style:name=\"" + QByteArray(name) + "\" style:family=\"table-cell\"><style:table-cell-properties "
                  "fo:background-color=\"" + colour + "\"/></style:style>";
    // Turning the optimal height off keeps the 40 points; otherwise the row could be fitted to its
    // text again.
    styles += "<style:style style:name=\"tall\" style:family=\"table-row\"><style:table-row-properties "
              "style:row-height=\"40pt\" style:use-optimal-row-height=\"false\"/></style:style>";
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document ") + kNamespaces
           + " office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\"><office:automatic-styles>" + styles
           + "</office:automatic-styles><office:body><office:spreadsheet><table:table table:name=\"Tall\">" + rows
           + "</table:table></office:spreadsheet></office:body></office:document>";
}

// LibreOffice itself turns the text into the document, with a profile of its own.
bool makeWithSoffice(const QString &sourceName, const QByteArray &source, const QString &format, const QString &target)
{
    // Source, profile and output all live in this folder, which is deleted on every return, so the
    // result has to be moved out before the function ends.
    QTemporaryDir work;
    if (!work.isValid() || !testenv::writeFile(work.filePath(sourceName), source)) return false;
    QProcess soffice;
    // Nothing reads the program's output; success is judged below by the file it leaves.
    soffice.setProcessChannelMode(QProcess::MergedChannels);
    // The separate profile keeps this run apart from a LibreOffice that is already open or started
    // by another test, which would otherwise take over the request or hold the profile's lock.
    soffice.start(QStringLiteral("soffice"),
                  {"-env:UserInstallation=" + QUrl::fromLocalFile(work.filePath("profile")).toString(), "--headless",
                   "--norestore", "--convert-to", format, "--outdir", work.filePath("out"), work.filePath(sourceName)});
    // Also false when soffice could not be started. After kill() the second wait lets the process
    // end before its QProcess object and the folder go away.
    if (!soffice.waitForFinished(300000)) {
        soffice.kill();
        soffice.waitForFinished();
        return false;
    }
    const QStringList made = QDir(work.filePath("out")).entryList(QDir::Files);
    // The output's name is taken from the folder, so callers need not know how soffice names it.
    // QFile::rename does not replace an existing file, which is why a failed rename still counts
    // when the target is there.
    if (made.size() != 1) return false;
    // Renamed into place whole: test programs running side by side may make it too.
    return QFile::rename(work.filePath("out/" + made.first()), target) || QFile::exists(target);
}

} // namespace

// Encodes the UTF-8 bytes, so paths outside ASCII survive the command line: "A" becomes "QQ==",
// and an empty text stays empty.
QByteArray b64(const QString &text) { return text.toUtf8().toBase64(); }

Run runConverter(const QStringList &arguments, const QString &sandbox, const QProcessEnvironment &extra)
{
    QDir().mkpath(sandbox + "/xdg");
    QDir().mkpath(sandbox + "/tmp");
    // Later entries replace earlier ones: the test's own environment first, then the sandbox
    // folders, and extra last, so a caller can override even XDG_DATA_HOME or TMPDIR.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_DATA_HOME", sandbox + "/xdg");
    environment.insert("TMPDIR", sandbox + "/tmp");
    environment.insert(extra);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(VELAMOR_OFFICE_PROGRAM), arguments);
    Run run;
    // A converter that cannot start or runs over ten minutes leaves run as constructed: status -2
    // and no output.
    if (!process.waitForFinished(600000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    // The exit code means something only after a normal end. A crash gives -3, which no real exit
    // status (0 to 255) can equal.
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -3;
    return run;
}

Run convert(const QString &source, const QString &dest, const QStringList &words, const QString &sandbox,
            const QProcessEnvironment &extra)
{
    return runConverter(QStringList{QString::fromLatin1(b64(source)), QString::fromLatin1(b64(dest))} + words, sandbox, extra);
}

QString logText(const QString &sandbox)
{
    // Joins the text of all matching logs in no fixed order, so tests should look for single lines
    // and not for their sequence across files. Without a log folder the result is empty.
    QString text;
    QDirIterator files(sandbox + "/xdg/TAVIK/ZvRender/log", {"ZvOfficeDispatcher_*.log"}, QDir::Files);
    while (files.hasNext()) text += QString::fromUtf8(testenv::readFile(files.next()));
    return text;
}

QString document(const QString &name)
{
    const QString folder = QStringLiteral(VELAMOR_OFFICE_FIXTURE_DIR);
    QDir().mkpath(folder);
    const QString path = folder + "/" + name;
    // An existing file is returned without a look at its content. After a change to one of the
    // generators above, delete the old document from the folder or the tests go on using it.
    if (QFile::exists(path)) return path;
    bool made = false;
    // The format is the file extension, optionally followed by a colon and the export filter with
    // its options. A name without a branch here leaves made false and yields an empty path.
    if (name == "two-pages.docx") made = makeWithSoffice("two-pages.txt", twoPageText(), "docx:MS Word 2007 XML", path);
    else if (name == "two-pages.odt") made = makeWithSoffice("two-pages.txt", twoPageText(), "odt", path);
    else if (name == "two-pages.pdf") made = makeWithSoffice("two-pages.txt", twoPageText(), "pdf", path);
    else if (name == "show.pptx") made = makeWithSoffice("show.fodp", showXml(), "pptx", path);
    else if (name == "book.xlsx") made = makeWithSoffice("book.fods", bookXml(), "xlsx", path);
    else if (name == "tall.xlsx") made = makeWithSoffice("tall.fods", tallXml(), "xlsx", path);
    else if (name == "locked.pdf")
        made = makeWithSoffice("locked.txt", "secret\n",
                               R"(pdf:writer_pdf_Export:{"EncryptFile":{"type":"boolean","value":"true"},)"
                               R"("DocumentOpenPassword":{"type":"string","value":"secret"}})",
                               path);
    return made ? path : QString();
}

int darkPixels(const QImage &image, const QRect &rect)
{
    int dark = 0;
    // Clipping keeps pixel() inside the image; a rect wholly outside gives an empty area and a
    // count of 0. bottom() and right() are the last row and column inside, hence the <= in the
    // loops.
    const QRect area = rect.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128) ++dark;
    return dark;
}

int pixelsNear(const QImage &image, QRgb colour)
{
    int near = 0;
    // Looks at every second pixel of every second row, so the count is about a quarter of the real
    // area: a 100 x 100 patch gives 2500. Thresholds in tests must allow for that.
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            const QRgb p = image.pixel(x, y);
            // Each channel may differ by at most 39, which absorbs small shifts in colour: for
            // pure red, red must be 216 or more and the others 39 or less.
            if (qAbs(qRed(p) - qRed(colour)) < 40 && qAbs(qGreen(p) - qGreen(colour)) < 40 && qAbs(qBlue(p) - qBlue(colour)) < 40)
                ++near;
        }
    return near;
}

QStringList processesMentioning(const QString &text)
{
    QStringList found;
    const QByteArray needle = text.toLocal8Bit();
    for (const QString &entry : QDir("/proc").entryList(QDir::Dirs)) {
        bool numeric = false;
        // Only entries with a numeric name are processes; this drops ".", "self" and the like.
        entry.toInt(&numeric);
        if (!numeric) continue;
        QFile cmdline("/proc/" + entry + "/cmdline");
        // A process that has ended since the listing cannot be opened and is passed over.
        // Arguments are separated by null bytes here, so a text spanning two arguments with a
        // space is not found.
        if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(needle)) found << entry;
    }
    return found;
}

} // namespace officetest
