/*
 * Turns a presentation into a PDF with LibreOffice and draws its slides into PNG files numbered
 * from 0. The job entry passes the conversion as a callback to SuiteFallback, which supplies the
 * office word and receives the slide count and a timeout flag. width and height work in both
 * directions: they bring in a requested size, or take out the size of the first slide written when
 * they arrive as 0. The count covers only the slides that were really written.
 */
#include "presentationconversion.h"

#include "conversionlimits.h"
#include "dispatcherlog.h"
#include "libreofficerunner.h"
#include "pdfdocument.h"
#include "presentationslidecount.h"
#include "sourcecheck.h"
#include "suitefallback.h"

#include <QImage>

namespace {

// Impress leaves hidden slides out of a PDF by default. Each picture after a hidden slide would
// then carry a number lower than its slide's place in the deck.
const char kImpressFilter[] = R"(pdf:impress_pdf_Export:{"ExportHiddenSlides":{"type":"boolean","value":"true"}})";

// Converts points to pixels at 96 per inch, rounded to the nearest: a slide of 960 by 540 points
// becomes 1280 by 720.
int nativePixels(double points) { return int(points / 72.0 * 96.0 + 0.5); }

} // namespace

// Each axis gets its own resolution, so the slide fills the requested size even when the
// proportions differ. A slide of 960 by 540 points asked for at 1280 by 960 is drawn at 96 dots
// per inch across and 128 down, and so appears stretched.
bool PresentationConversion::exportSlide(const PdfDocument &document, int index, const QString &target, int width,
                                         int height)
{
    if (!conversionlimits::pictureSizeAllowed(width, height)) return false;
    const QSizeF points = document.pageSize(index);
    // Zero sizes are refused because both are divisors in the next step.
    if (!points.isValid() || points.width() <= 0 || points.height() <= 0) return false;
    QImage image = document.render(index, width * 72.0 / points.width(), height * 72.0 / points.height());
    if (image.isNull()) return false;
    // Rounding inside Poppler can leave the picture a pixel off, and the caller was promised the
    // exact size.
    if (image.width() != width || image.height() != height)
        image = image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image.save(target, "PNG");
}

int PresentationConversion::convertPresentation(const QString &sourcePath, const QString &destFolder, int &width,
                                                int &height, const QString &officeWord, bool &timedOut)
{
    if (!SourceCheck::usable(QStringLiteral("ppt"), sourcePath)) return 0;
    // Impress would give it one blank slide of its own.
    if (PresentationSlideCount::read(sourcePath) == 0) return 0;
    LibreOfficeRunner office(QStringLiteral("ppt"));
    const LibreOfficeRunner::Outcome outcome = office.convertToPdf(sourcePath, QString::fromLatin1(kImpressFilter));
    // Set before the PDF is looked at, so the caller learns of a timeout although the count
    // returned is 0.
    timedOut = outcome == LibreOfficeRunner::Outcome::TimedOut;
    const PdfDocument document(outcome == LibreOfficeRunner::Outcome::Converted ? office.pdfPath() : QString());
    if (!document.isOpen()) {
        DispatcherLog::writeLine(QStringLiteral("ERROR: ppt: Open failed path=%1 type=%2").arg(sourcePath, officeWord));
        return 0;
    }

    int count = document.pageCount();
    if (count > conversionlimits::kMaxPages) {
        DispatcherLog::writeLine(QStringLiteral("WARN: ppt: exporting only the first %1 of %2 slides")
                                     .arg(conversionlimits::kMaxPages).arg(count));
        count = conversionlimits::kMaxPages;
    }
    // Copies are needed because width and height may be filled in after the first slide. Read
    // directly, they would then look like a request and force that slide's size on all the others.
    const int requestedWidth = width;
    const int requestedHeight = height;
    int exported = 0;
    for (int n = 1; n <= count; ++n) {
        const QString target = destFolder + QString::number(n - 1) + QStringLiteral(".png");
        const QSizeF points = document.pageSize(n - 1);
        // An unreadable page gives 0 by 0, which exportSlide refuses, so it ends in the error line
        // below like any other failure.
        const int nativeWidth = points.isValid() ? nativePixels(points.width()) : 0;
        const int nativeHeight = points.isValid() ? nativePixels(points.height()) : 0;
        bool ok = false;
        // One missing dimension is enough to fall back to the native size; the other is not used
        // alone to scale the slide.
        if (requestedWidth < 1 || requestedHeight < 1) {
            ok = exportSlide(document, n - 1, target, nativeWidth, nativeHeight);
        } else {
            ok = exportSlide(document, n - 1, target, requestedWidth, requestedHeight);
            if (!ok) {
                DispatcherLog::writeLine(QStringLiteral("WARN: ppt: Export %1x%2 failed slide=%3, retry slide native %4x%5")
                                             .arg(requestedWidth).arg(requestedHeight).arg(n).arg(nativeWidth).arg(nativeHeight));
                // A requested size beyond the limits fails above without drawing anything, so the
                // slide still gets a picture at its own size. That picture then differs from the
                // size reported.
                ok = exportSlide(document, n - 1, target, nativeWidth, nativeHeight);
            }
        }
        if (!ok) {
            DispatcherLog::writeLine(QStringLiteral("ERROR: ppt: slide Export failed slide=%1 path=%2 type=%3")
                                         .arg(n).arg(target, officeWord));
            continue;
        }
        // Read back from the file, so the size reported is that of the picture really saved. Later
        // slides leave it alone once both values are set.
        if (width == 0 || height == 0) {
            const QImage written(target);
            width = written.width();
            height = written.height();
        }
        ++exported;
    }
    if (exported < count)
        DispatcherLog::writeLine(QStringLiteral("WARN: ppt: exported %1/%2 slides type=%3").arg(exported).arg(count).arg(officeWord));
    return exported;
}

int PresentationConversion::convertPresentationJob(const QString &sourcePath, QString destFolder, int &width,
                                                   int &height, const QString &officeWord)
{
    if (!destFolder.endsWith(QLatin1Char('/'))) destFolder += QLatin1Char('/');
    DispatcherLog::writeLine(QStringLiteral("ppt: try comType=%1 src=%2").arg(officeWord, sourcePath));
    // The callback refers to the caller's width and height directly, so a size found inside it
    // needs no copying back.
    const int count = SuiteFallback::run(QStringLiteral("ppt"), officeWord, [&](const QString &word, bool &timedOut) {
        return convertPresentation(sourcePath, destFolder, width, height, word, timedOut);
    });
    if (count == 0) DispatcherLog::writeLine(QStringLiteral("ERROR: ppt: no slides exported src=%1").arg(sourcePath));
    DispatcherLog::writeLine(QStringLiteral("ppt: pagecount=%1").arg(count));
    return count;
}
