/*
 * Defines the hook variables, which start empty, and the image functions meant for some of them.
 * Those functions classify a file by its MIME type, read picture sizes, write scaled copies and
 * join several pictures into one sheet. They work on their arguments and local objects; only the
 * scaling also takes a permit from a shared semaphore.
 */
#include "enginehooks.h"

#include "picturefile.h"
#include "statictables.h"

#include <QImageReader>
#include <QMimeDatabase>
#include <QPainter>
#include <QString>

#include <vector>

std::function<int(const std::wstring &)> elementTypeFromFile;
std::function<void(const std::wstring &, int *, int *, int *)> imageSizeAndFrames;
std::function<void(const std::wstring &, const std::wstring &, int, int)> scaleAndSaveImage;
std::function<void(const std::list<std::wstring> &, int, int, const std::wstring &)> composeImages;
std::function<void(std::shared_ptr<ZvElement>, EVENT_ACTION, int)> elementSignalHook;
std::function<void(std::shared_ptr<ZvScence>, std::shared_ptr<ZvZone>, EVENT_ACTION)> zoneEventHook;
std::function<void(std::shared_ptr<ZvScence>, EVENT_ACTION, int)> scenceEventHook;
std::function<void(int)> zoneSignalHook;
std::function<void(int)> scenceSignalHook;
std::function<void(std::shared_ptr<ZvElement>)> startWebViewHook;
std::function<void(std::shared_ptr<ZvElement>)> eraseWebViewHook;

QImage checkedMenuIcon;
QImage uncheckedMenuIcon;

int elementTypeOfFile(const std::wstring &path)
{
    const QString file = QString::fromStdWString(path);
    const QString mime = QMimeDatabase().mimeTypeForFile(file).name();
    if (mime.startsWith("image/")) {
        QImageReader reader(file);
        // An image type that Qt has no reader for gets the same number as an unknown file.
        if (!reader.canRead()) return 27;
        return reader.imageCount() > 1 ? 3 : 2;
    }
    if (mime.startsWith("video/")) return 5;
    if (mime.contains("msword") || mime.contains("wordprocessingml")) return 18;
    // The generic OLE container type also counts as 19, so an old office file whose exact kind was
    // not recognised ends up here.
    if (mime.contains("excel") || mime.contains("spreadsheetml") || mime.contains("x-ole-storage")) return 19;
    if (mime.contains("powerpoint") || mime.contains("presentationml")) return 20;
    if (mime == "application/pdf") return 21;
    if (mime.startsWith("audio/")) return 4;
    return 27;
}

void readImageSizeAndFrames(const std::wstring &path, int *frames, int *width, int *height)
{
    QImageReader reader(QString::fromStdWString(path));
    const int count = reader.imageCount();
    const QSize size = reader.size();
    // A reader that cannot tell the count gives 0, which is reported as one frame. An unknown size
    // is reported as -1, and a null pointer skips that value.
    if (frames) *frames = count > 1 ? count : 1;
    if (width) *width = size.isValid() ? size.width() : -1;
    if (height) *height = size.isValid() ? size.height() : -1;
}

void scaleAndSaveImageFile(const std::wstring &source, const std::wstring &target, int width, int height)
{
    // The permit is held until the function returns, so it covers loading, scaling and saving.
    SemaphorePermit permit(imageScaleSemaphore);
    QImageReader reader(QString::fromStdWString(source));
    QImage picture;
    // With two or more frames only the first is read and saved.
    if (reader.imageCount() < 2) {
        picture.load(QString::fromStdWString(source));
    } else {
        reader.jumpToImage(0);
        picture = reader.read();
    }
    if (picture.isNull() || width < 1 || height < 1) return;
    savePictureFile(picture.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation), target);
}

void composeImageSheet(const std::list<std::wstring> &paths, int width, int height, const std::wstring &target)
{
    std::vector<QImage> pictures;
    for (const std::wstring &path : paths) {
        if (path.empty()) continue; // an element without a thumbnail: QImage would open ""
        QImage image(QString::fromStdWString(path));
        // Unreadable pictures are left out before the layout is worked out, so they leave no gap
        // in the sheet.
        if (!image.isNull()) pictures.push_back(image);
    }
    if (pictures.empty() || width < 1 || height < 1) return;

    QImage sheet(width, height, QImage::Format_ARGB32);
    sheet.fill(Qt::transparent);
    QPainter painter(&sheet);
    const size_t n = pictures.size();
    // The top row gets the smaller half: 5 pictures split into 2 above and 3 below. A single
    // picture leaves the top row empty and takes the full height.
    const size_t topCount = n / 2;
    const int topHeight = topCount == 0 ? 0 : height / 2;
    auto drawRow = [&](size_t first, size_t count, int y, int rowHeight) {
        if (count == 0 || rowHeight < 1) return;
        // Whole-number division leaves a remainder: width 100 with 3 pictures gives cells of 33,
        // 33 and 34.
        const int cell = width / static_cast<int>(count);
        for (size_t i = 0; i < count; ++i) {
            // The last picture takes the remainder so that the row ends at the right edge.
            const int w = i + 1 == count ? cell + width % static_cast<int>(count) : cell;
            // With more pictures than pixels the cell is 0 wide, so only the last picture is
            // drawn, over the whole row.
            if (w < 1) continue;
            painter.drawImage(static_cast<int>(i) * cell, y,
                              pictures[first + i].scaled(w, rowHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        }
    };
    drawRow(0, topCount, 0, topHeight);
    // The bottom row takes the odd pixel: height 101 gives 50 above and 51 below.
    drawRow(topCount, n - topCount, topHeight, height - topHeight);
    // Painting must be finished before the sheet is read for saving.
    painter.end();
    savePictureFile(sheet, target, "jpg");
}
