/*
 * Opens a PDF, caps its page count and draws each page at 72 dots per inch into a PNG numbered
 * from 0. A page that cannot be measured, breaks the size bounds or fails to draw is logged and
 * skipped, which leaves a gap in the numbers. The result therefore counts the pages gone through,
 * not the files written.
 */
#include "pdfpagerenderer.h"

#include "conversionlimits.h"
#include "dispatcherlog.h"
#include "pdfdocument.h"

int PdfPageRenderer::renderPdfToPng(const QString &pdfPath, const QString &destFolder, int &width, int &height)
{
    DispatcherLog::writeLine(QStringLiteral("pdf: render begin src=%1 dest=%2").arg(pdfPath, destFolder));
    const PdfDocument document(pdfPath);
    if (!document.isOpen()) {
        DispatcherLog::writeLine(QStringLiteral("ERROR: pdf: FPDF_LoadDocument failed path=%1").arg(pdfPath)
                                 + (document.wasLocked() ? QStringLiteral(" (password protected)") : QString()));
        // width and height keep the caller's values on this path.
        return 0;
    }
    int count = document.pageCount();
    if (count <= 0) DispatcherLog::writeLine(QStringLiteral("ERROR: pdf: pageCount=%1 path=%2").arg(count).arg(pdfPath));
    if (count > conversionlimits::kMaxPages) {
        DispatcherLog::writeLine(QStringLiteral("WARN: pdf: rendering only the first %1 of %2 pages path=%3")
                                     .arg(conversionlimits::kMaxPages).arg(count).arg(pdfPath));
        count = conversionlimits::kMaxPages;
    }

    for (int i = 0; i < count; ++i) {
        const QSizeF points = document.pageSize(i);
        if (!points.isValid()) {
            DispatcherLog::writeLine(QStringLiteral("ERROR: pdf: FPDF_LoadPage failed index=%1 path=%2").arg(i).arg(pdfPath));
            continue;
        }
        // Fractions are cut off: an A4 page of 595.28 by 841.89 points is to be 595 by 841 pixels.
        // Rounding would make it 842 high, and the crop below then removes the last row.
        const int w = int(points.width());
        const int h = int(points.height());
        // Checked before drawing, so that an enormous page size never leads to a picture of that
        // size being allocated.
        if (!conversionlimits::pictureSizeAllowed(w, h)) {
            DispatcherLog::writeLine(QStringLiteral("ERROR: pdf: page size %1x%2 out of range index=%3 path=%4")
                                         .arg(w).arg(h).arg(i).arg(pdfPath));
            continue;
        }
        // Overwritten for each page within the bounds, so in a PDF of mixed sizes the later pages
        // decide what is reported.
        width = w;
        height = h;
        QImage image = document.render(i, 72.0, 72.0);
        if (image.isNull()) {
            DispatcherLog::writeLine(QStringLiteral("ERROR: pdf: FPDF_LoadPage failed index=%1 path=%2").arg(i).arg(pdfPath));
            continue;
        }
        // Poppler rounds where the page size is truncated; keep the truncated size.
        if (image.width() != w || image.height() != h)
            image = image.width() >= w && image.height() >= h ? image.copy(0, 0, w, h) : image.scaled(w, h);
        const QString file = destFolder + QString::number(i) + QStringLiteral(".png");
        if (!image.save(file, "PNG")) DispatcherLog::writeLine(QStringLiteral("ERROR: pdf: QImage::save failed path=%1").arg(file));
    }
    DispatcherLog::writeLine(QStringLiteral("pdf: render done pages=%1").arg(count));
    return count;
}
