#include "sheetstripcutter.h"

#include "conversionlimits.h"
#include "dispatcherlog.h"
#include "pdfdocument.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kAreaBudget = 16777216;
constexpr int kLengthBudget = 16383;
constexpr double kScreenDpi = 96.0;
// Across the split a picture is one piece; beyond this the sheet is refused.
constexpr int kMaxAcrossPixels = 4 * conversionlimits::kMaxSide;

int toPixels(double points) { return int(std::lround(points * kScreenDpi / 72.0)); }

} // namespace

int SheetStripCutter::budgetPoints(int acrossPoints)
{
    if (acrossPoints <= 0) return 0;
    return std::min(kAreaBudget / acrossPoints, kLengthBudget);
}

std::vector<std::pair<int, int>> SheetStripCutter::spans(int length, int budget)
{
    std::vector<std::pair<int, int>> result;
    if (length <= 0 || budget <= 0) return result;
    for (int offset = 0; offset < length && int(result.size()) < conversionlimits::kMaxPages; offset += budget)
        result.emplace_back(offset, std::min(budget, length - offset));
    return result;
}

int SheetStripCutter::exportSheet(const PdfDocument &document, int pageIndex, const QString &destFolder, int &width,
                                  int &height, bool byColumns)
{
    const QString tag = byColumns ? QStringLiteral(" [v]") : QString();
    // An empty sheet comes out as a page a fraction of a point high.
    const QSizeF points = document.pageSize(pageIndex);
    const double acrossPoints = points.isValid() ? (byColumns ? points.height() : points.width()) : 0;
    const double alongPoints = points.isValid() ? (byColumns ? points.width() : points.height()) : 0;
    const int across = toPixels(acrossPoints);
    const int along = toPixels(alongPoints);
    if (across <= 0 || along <= 0) {
        DispatcherLog::writeLine(QStringLiteral("ERROR: excel: UsedRange null (sheet empty or protected?)") + tag);
        return 0;
    }
    const int budget = budgetPoints(int(std::lround(acrossPoints)));
    if (budget <= 0 || across > kMaxAcrossPixels) {
        DispatcherLog::writeLine(QStringLiteral("ERROR: excel: sheet of %1x%2 points cannot be cut").arg(points.width()).arg(points.height()) + tag);
        return 0;
    }
    const std::vector<std::pair<int, int>> pieces = spans(along, std::max(1, int(budget * kScreenDpi / 72.0)));
    if (int(pieces.size()) == conversionlimits::kMaxPages && pieces.back().first + pieces.back().second < along)
        DispatcherLog::writeLine(QStringLiteral("WARN: excel: sheet cut after %1 pictures").arg(conversionlimits::kMaxPages));

    int saved = 0;
    bool reported = false;
    for (const auto &[offset, length] : pieces) {
        const QImage picture = byColumns ? document.render(pageIndex, kScreenDpi, kScreenDpi, offset, 0, length, across)
                                         : document.render(pageIndex, kScreenDpi, kScreenDpi, 0, offset, across, length);
        const QString file = destFolder + QStringLiteral("%1.png").arg(saved);
        if (picture.isNull() || !picture.save(file, "PNG")) {
            if (!reported)
                DispatcherLog::writeLine((byColumns ? QStringLiteral("ERROR: excel: CopyPicture failed cols %1-%2")
                                                    : QStringLiteral("ERROR: excel: CopyPicture failed rows %1-%2"))
                                             .arg(offset).arg(offset + length - 1) + tag);
            reported = true;
            continue;
        }
        ++saved;
        if (byColumns) {
            width += picture.width();
            height = picture.height();
        } else {
            width = picture.width();
            height += picture.height();
        }
    }
    return saved;
}
