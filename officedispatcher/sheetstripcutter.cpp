#include "sheetstripcutter.h"

#include "conversionlimits.h"
#include "dispatcherlog.h"
#include "pdfdocument.h"
#include "sheetlayout.h"

#include <QColor>
#include <QImage>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kScreenDpi = 96.0;
// The export gives each page a millimetre more than its chunk.
constexpr double kPageSlackPoints = 72.0 / 25.4;

int toPixels(double points, double dpi) { return std::max(1, int(std::lround(points * dpi / 72.0))); }

// The chunk's part of its page, or a white picture when the page is missing because
// LibreOffice leaves pages without anything to print out.
QImage chunkPicture(const SheetLayout::Chunk &chunk, const QString &pdfPath, double dpi, QSize size, bool &blank)
{
    const PdfDocument document(pdfPath);
    blank = !document.isOpen() || document.pageCount() < 1;
    if (blank) {
        QImage white(size, QImage::Format_RGB32);
        white.fill(Qt::white);
        return white;
    }
    // A page beyond the PDF's limit of 14400 points comes out shrunk; it is drawn larger
    // by as much, so that every strip keeps the sheet's scale.
    const QSizeF page = document.pageSize(0);
    double shrink = 1.0;
    if (page.isValid() && page.width() > 0 && page.height() > 0)
        shrink = std::min({1.0, page.width() / (chunk.width + kPageSlackPoints), page.height() / (chunk.height + kPageSlackPoints)});
    const double renderDpi = dpi / std::max(shrink, 1e-3);
    return document.render(0, renderDpi, renderDpi, 0, 0, size.width(), size.height());
}

// LibreOffice prints each row a little shorter than the range's size says (it rounds every
// row to its own unit, about 0.02 points short), so a strip cut at that size ends in a few
// white lines, which would show as a seam where the strips join. Those are cut off, but
// never more than that rounding can have left: a blank row that ends a strip stays.
QImage withoutRoundingSeam(const QImage &picture, int lines, bool byColumns)
{
    const int limit = std::min(int(std::ceil(lines * 0.03 * 96.0 / 72.0)) + 2, (byColumns ? picture.width() : picture.height()) - 1);
    const QRgb white = qRgb(255, 255, 255);
    int cut = 0;
    if (byColumns) {
        for (; cut < limit; ++cut) {
            const int x = picture.width() - 1 - cut;
            bool blank = true;
            for (int y = 0; y < picture.height() && blank; ++y) blank = picture.pixel(x, y) == white;
            if (!blank) break;
        }
        return cut ? picture.copy(0, 0, picture.width() - cut, picture.height()) : picture;
    }
    for (; cut < limit; ++cut) {
        const QRgb *row = reinterpret_cast<const QRgb *>(picture.constScanLine(picture.height() - 1 - cut));
        if (!std::all_of(row, row + picture.width(), [&](QRgb p) { return p == white; })) break;
    }
    return cut ? picture.copy(0, 0, picture.width(), picture.height() - cut) : picture;
}

} // namespace

double SheetStripCutter::resolutionFor(double acrossPoints)
{
    if (acrossPoints <= 0) return kScreenDpi;
    return std::min(kScreenDpi, conversionlimits::kMaxSide * 72.0 / acrossPoints);
}

int SheetStripCutter::exportSheet(const SheetLayout &layout, const QString &chunkFolder, const QString &destFolder,
                                  int &width, int &height, bool byColumns)
{
    const QString tag = byColumns ? QStringLiteral(" [v]") : QString();
    double across = 0;
    for (const SheetLayout::Chunk &chunk : layout.chunks) across = std::max(across, byColumns ? chunk.height : chunk.width);
    const double dpi = resolutionFor(across);
    if (dpi < kScreenDpi)
        DispatcherLog::writeLine(QStringLiteral("WARN: excel: sheet %1 points across drawn at %2 dpi").arg(across).arg(dpi) + tag);
    if (layout.leftOutLast >= layout.leftOutFirst)
        DispatcherLog::writeLine((byColumns ? QStringLiteral("WARN: excel: sheet cut after %1 pictures, cols %2-%3 left out")
                                            : QStringLiteral("WARN: excel: sheet cut after %1 pictures, rows %2-%3 left out"))
                                     .arg(conversionlimits::kMaxPages).arg(layout.leftOutFirst).arg(layout.leftOutLast) + tag);

    int saved = 0;
    int blanks = 0;
    bool reported = false;
    for (size_t number = 0; number < layout.chunks.size(); ++number) {
        const SheetLayout::Chunk &chunk = layout.chunks[number];
        // Only hidden rows or columns: nothing of them shows.
        if (chunk.width <= 0 || chunk.height <= 0) continue;
        const QSize size(toPixels(chunk.width, dpi), toPixels(chunk.height, dpi));
        bool blank = false;
        QImage picture = conversionlimits::pictureSizeAllowed(size.width(), size.height())
            ? chunkPicture(chunk, chunkFolder + QStringLiteral("/chunk%1.pdf").arg(number), dpi, size, blank)
            : QImage();
        const bool whole = !picture.isNull() && picture.size() == size;
        if (whole && !blank) picture = withoutRoundingSeam(picture, chunk.last - chunk.first + 1, byColumns);
        const QString file = destFolder + QStringLiteral("%1.png").arg(saved);
        if (!whole || !picture.save(file, "PNG")) {
            if (!reported)
                DispatcherLog::writeLine((byColumns ? QStringLiteral("ERROR: excel: CopyPicture failed cols %1-%2")
                                                    : QStringLiteral("ERROR: excel: CopyPicture failed rows %1-%2"))
                                             .arg(chunk.first).arg(chunk.last) + tag);
            reported = true;
            continue;
        }
        if (blank) ++blanks;
        ++saved;
        if (byColumns) {
            width += picture.width();
            height = picture.height();
        } else {
            width = picture.width();
            height += picture.height();
        }
    }
    if (blanks > 0) DispatcherLog::writeLine(QStringLiteral("excel: %1 strips of blank cells drawn white").arg(blanks) + tag);
    return saved;
}
