/*
 * Turns a Word document into a PDF in the destination folder and then into page pictures.
 * convertWord drives the run: it has SuiteFallback call convertWordToPdf up to twice, then hands
 * 1.pdf to PdfPageRenderer, whose count it returns. The PDF stays in the folder, and a later run
 * takes it as it is when PdfOrigin ties it to the same source.
 */
#include "wordconversion.h"

#include "dispatcherlog.h"
#include "libreofficerunner.h"
#include "pdforigin.h"
#include "pdfpagerenderer.h"
#include "sourcecheck.h"
#include "suitefallback.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool WordConversion::convertWordToPdf(const QString &sourcePath, const QString &destFolder, const QString &officeWord,
                                      bool &timedOut)
{
    const QString target = QFileInfo(QDir::cleanPath(destFolder + QStringLiteral("1.pdf"))).absoluteFilePath();
    if (QFileInfo::exists(target)) {
        if (PdfOrigin::madeFrom(target, sourcePath)) return true;
        DispatcherLog::writeLine(QStringLiteral("WARN: word: %1 was not made from this document; converting it again").arg(target));
    }
    if (!SourceCheck::usable(QStringLiteral("word"), sourcePath)) return false;

    LibreOfficeRunner office(QStringLiteral("word"));
    const LibreOfficeRunner::Outcome outcome = office.convertToPdf(sourcePath, QStringLiteral("pdf"));
    // The returns above leave this flag as the caller set it, so an unusable source does not count
    // as a time-out and is tried a second time.
    timedOut = outcome == LibreOfficeRunner::Outcome::TimedOut;
    if (outcome == LibreOfficeRunner::Outcome::Converted) {
        // Copied under a temporary name and renamed, so that a killed run never leaves a
        // half "1.pdf" that later jobs would take as finished.
        const QString partial = target + QStringLiteral(".part");
        // QFile::copy does not overwrite, so a partial file left by a killed run would make the
        // copy below fail.
        QFile::remove(partial);
        // Comes before the swap, while record follows it, so that a run stopped in between does
        // not leave the old origin noted for a new PDF.
        PdfOrigin::forget(target);
        // The old target goes only once the new copy is complete, and it has to go because
        // QFile::rename does not overwrite either.
        if (QFile::copy(office.pdfPath(), partial) && (!QFileInfo::exists(target) || QFile::remove(target))
            && QFile::rename(partial, target)) {
            if (!PdfOrigin::record(target, sourcePath))
                DispatcherLog::writeLine(QStringLiteral("WARN: word: the origin of %1 was not recorded; it will be converted again").arg(target));
            DispatcherLog::writeLine(QStringLiteral("word: PDF saved via temp then copied to %1").arg(target));
            return true;
        }
        QFile::remove(partial);
        DispatcherLog::writeLine(QStringLiteral("ERROR: word: copy PDF failed from=%1 to=%2").arg(office.pdfPath(), target));
    }
    DispatcherLog::writeLine(QStringLiteral("ERROR: word: PDF missing after SaveAs/Export temp=%1 target=%2 type=%3")
                                 .arg(office.pdfPath(), target, officeWord));
    return false;
}

int WordConversion::convertWord(const QString &sourcePath, QString destFolder, int &width, int &height,
                                const QString &officeWord)
{
    // File names are appended directly: without the slash "/out" would give "/out1.pdf" instead of
    // "/out/1.pdf".
    if (!destFolder.endsWith(QLatin1Char('/'))) destFolder += QLatin1Char('/');
    DispatcherLog::writeLine(QStringLiteral("word: try comType=%1").arg(officeWord));
    const bool converted = SuiteFallback::run(QStringLiteral("word"), officeWord,
                                              [&](const QString &word, bool &timedOut) {
                                                  // SuiteFallback expects a count, so success becomes
                                                  // 1 and failure 0.
                                                  return convertWordToPdf(sourcePath, destFolder, word, timedOut) ? 1 : 0;
                                              })
                           > 0;
    int count = 0;
    if (converted) {
        const QString pdf = destFolder + QStringLiteral("1.pdf");
        count = PdfPageRenderer::renderPdfToPng(pdf, destFolder, width, height);
        if (count <= 0) DispatcherLog::writeLine(QStringLiteral("ERROR: word: PDF render produced no pages pdf=%1").arg(pdf));
    } else {
        DispatcherLog::writeLine(QStringLiteral("ERROR: word: PDF export failed for src=%1").arg(sourcePath));
    }
    if (count == 0) DispatcherLog::writeLine(QStringLiteral("ERROR: word: no pages output src=%1").arg(sourcePath));
    DispatcherLog::writeLine(QStringLiteral("word: pagecount=%1").arg(count));
    return count;
}
