/*
 * Logs the raw command line, decodes the two paths, prepares the destination folder and hands over
 * to one of four converters chosen by the job word. Arguments 1 to 4 are source, destination, job
 * and office word; later ones belong to the job. The chosen converter returns the count and fills
 * width and height, which for a presentation can also carry a requested size in. The reply is
 * built in one place after the converter returns, so a refused command line or an unknown job word
 * leaves it empty.
 */
#include "officedispatcher.h"

#include "base64decoder.h"
#include "dispatcherlog.h"
#include "pdfpagerenderer.h"
#include "presentationconversion.h"
#include "wordconversion.h"
#include "workbookconversion.h"

#include <QDir>
#include <QFileInfo>

namespace {

// main returns this as the exit status, of which a POSIX parent sees only the low eight bits: 255.
constexpr int kUsageError = -1;

int bit(bool value) { return value ? 1 : 0; }

// An empty or unreadable path is refused outright: going on would put pages into the
// file system's root.
bool decodePath(char **argv, int index, QString &path)
{
    QByteArray bytes;
    try {
        bytes = Base64Decoder::decode(QByteArray(argv[index]));
    } catch (const Base64Decoder::InvalidInput &error) {
        DispatcherLog::writeLine(QStringLiteral("ERROR: base64 decode argv[%1] failed: %2").arg(index).arg(error.what()));
        return false;
    }
    // The decoded bytes are read as UTF-8 whatever the locale, so names outside ASCII survive a
    // process started with a plain C locale.
    path = QString::fromUtf8(bytes);
    if (path.isEmpty()) {
        DispatcherLog::writeLine(QStringLiteral("ERROR: base64 decode argv[%1] produced empty path (raw len=%2)")
                                     .arg(index)
                                     .arg(QString::fromLocal8Bit(argv[index]).size()));
        return false;
    }
    return true;
}

// Only records what the file system shows, for a later look at a failed job. Nothing is decided
// here: a missing source is left for the converter to deal with.
void logChecks(const QString &source, const QString &dest)
{
    DispatcherLog::writeLine(QStringLiteral("decoded paths: src=%1 dest=%2").arg(source, dest));
    const QFileInfo src(source);
    DispatcherLog::writeLine(QStringLiteral("source check: exists=%1 isFile=%2 size=%3")
                                 .arg(bit(src.exists())).arg(bit(src.isFile())).arg(src.size()));
    const QFileInfo folder(dest);
    DispatcherLog::writeLine(QStringLiteral("dest check: absolute=%1 exists=%2 readable=%3 writable=%4")
                                 .arg(folder.absoluteFilePath())
                                 .arg(bit(folder.exists())).arg(bit(folder.isReadable())).arg(bit(folder.isWritable())));
}

void logDone(const QString &job, const QString &countName, int count, int width, int height)
{
    // The two lines may use different words for the same number. A workbook without pictures logs
    // "zvexcel finished with imageCount=0" as an error and then "zvexcel done sheets=0".
    if (count < 1) DispatcherLog::writeLine(QStringLiteral("ERROR: %1 finished with %2=%3").arg(job, countName).arg(count));
    DispatcherLog::writeLine(QStringLiteral("%1 done %2=%3 width=%4 height=%5")
                                 .arg(job, countName == QLatin1String("imageCount") ? QStringLiteral("sheets") : countName)
                                 .arg(count).arg(width).arg(height));
}

} // namespace

// Text with trailing letters or a value beyond int gives 0, just as "0" does: "800" is 800,
// "800px" is 0. Callers cannot tell the cases apart.
int OfficeDispatcher::parseNumber(const char *text)
{
    bool ok = false;
    const int value = QByteArray(text).toInt(&ok, 10);
    return ok ? value : 0;
}

int OfficeDispatcher::run(int argc, char **argv, QByteArray &reply)
{
    reply.clear();
    DispatcherLog::writeLine(QStringLiteral("argc=%1").arg(argc));
    for (int i = 0; i < argc; ++i)
        DispatcherLog::writeLine(QStringLiteral("argv[%1]=%2").arg(i).arg(DispatcherLog::formatArgument(argv[i])));
    // argc counts the program itself, so argv[4] exists only from 5 upwards. Everything below
    // relies on this check.
    if (argc < 5) {
        DispatcherLog::writeLine(QStringLiteral("ERROR: insufficient argc=%1 (need at least 5: exe + 4 args)").arg(argc));
        return kUsageError;
    }

    QString source;
    QString dest;
    // The destination is not decoded when the source already failed, so the log then names only
    // the first bad path.
    if (!decodePath(argv, 1, source) || !decodePath(argv, 2, dest)) return kUsageError;
    logChecks(source, dest);
    if (!QFileInfo(dest).exists()) {
        if (QDir().mkpath(dest))
            DispatcherLog::writeLine(QStringLiteral("dest: mkpath ok %1").arg(QFileInfo(dest).absoluteFilePath()));
        else
            DispatcherLog::writeLine(QStringLiteral("ERROR: dest: mkpath failed %1").arg(dest));
    }
    const QString job = QString::fromUtf8(argv[3]);
    const QString office = QString::fromUtf8(argv[4]);
    DispatcherLog::writeLine(QStringLiteral("job type=%1 office=%2 src=%3 dest=%4").arg(job, office, source, dest));
    // File names are appended by plain concatenation: without the slash, "/tmp/a" and "0.png"
    // would become "/tmp/a0.png" beside the folder. This comes after the folder checks, which work
    // with either form.
    if (!dest.endsWith(QLatin1Char('/'))) dest += QLatin1Char('/');

    int count = 0;
    int width = 0;
    int height = 0;
    if (job == QLatin1String("zvexcel")) {
        // The direction is mandatory for workbooks; without it argv[5] would be read past the last
        // argument.
        if (argc < 6) {
            DispatcherLog::writeLine(QStringLiteral("ERROR: zvexcel requires argc>=6 (direction argv[5])"));
            return kUsageError;
        }
        DispatcherLog::writeLine(QStringLiteral("zvexcel argv[5] raw=%1").arg(DispatcherLog::formatArgument(argv[5])));
        const int direction = parseNumber(argv[5]);
        DispatcherLog::writeLine(QStringLiteral("zvexcel direction=%1").arg(direction));
        count = WorkbookConversion::convertWorkbookJob(source, dest, width, height, office, direction);
        logDone(job, QStringLiteral("imageCount"), count, width, height);
    } else if (job == QLatin1String("zvword")) {
        count = WordConversion::convertWord(source, dest, width, height, office);
        logDone(job, QStringLiteral("pages"), count, width, height);
    } else if (job == QLatin1String("zvppt")) {
        // The size is taken only when both numbers are there and nothing follows them. With any
        // other argument count it stays 0 by 0, which asks for each slide's native size.
        if (argc == 7) {
            DispatcherLog::writeLine(QStringLiteral("zvppt argv[5]=%1 argv[6]=%2")
                                         .arg(DispatcherLog::formatArgument(argv[5]), DispatcherLog::formatArgument(argv[6])));
            width = parseNumber(argv[5]);
            height = parseNumber(argv[6]);
        }
        count = PresentationConversion::convertPresentationJob(source, dest, width, height, office);
        logDone(job, QStringLiteral("pages"), count, width, height);
    } else if (job == QLatin1String("zvpdf")) {
        count = PdfPageRenderer::renderPdfToPng(source, dest, width, height);
        logDone(job, QStringLiteral("pages"), count, width, height);
    } else {
        // The exit status is 0 here as well, so only the empty reply tells the caller that nothing
        // was converted.
        DispatcherLog::writeLine(QStringLiteral("WARN: unknown fileType=%1").arg(job));
        return 0;
    }
    // Three A4 pages from the zvpdf job give "3,595,841". A job that ran but produced nothing
    // still gets a reply, with count 0.
    reply = QByteArray::number(count) + ',' + QByteArray::number(width) + ',' + QByteArray::number(height);
    return 0;
}
