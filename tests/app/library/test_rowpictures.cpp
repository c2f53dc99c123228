// The pictures in library rows: thumbnails decoded ahead by the workers, and the loading
// animation shared by the rows that wait.
#include "librarytestsupport.h"

#include "app/library/loadinganimation.h"
#include "app/library/materiallist.h"
#include "app/library/thumbnailpicturecache.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMovie>
#include <QPixmap>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <vector>

using namespace librarytest;

namespace {

const char *const kLoading = ":/resource/zvicon/loading.gif";
const char *const kLoadFail = ":/resource/zvicon/loadfail.png";

QImage filled(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A corner: writePicture paints the middle white.
QRgb cornerOf(const QPixmap &picture) { return picture.toImage().pixel(0, 0); }

} // namespace

TEST(ThumbnailPictureCache, AKeptPictureServesOnlyTheFileVersionItWasDecodedFrom)
{
    testenv::TempDir tmp;
    const QString path = tmp.filePath("thumb.png");
    ASSERT_TRUE(writePicture(path, 20, 10, 0xff0000));
    const QString key = ThumbnailPictureCache::keyOf(QFileInfo(path));
    ASSERT_FALSE(key.isEmpty());
    EXPECT_TRUE(ThumbnailPictureCache::keyOf(QFileInfo(tmp.filePath("missing.png"))).isEmpty());

    // The worker's picture stands for the file while the file is unchanged.
    ThumbnailPictureCache::keep(key, filled(20, 10, qRgb(0, 0, 255)));
    EXPECT_EQ(cornerOf(ThumbnailPictureCache::load(path)), qRgb(0, 0, 255));

    // Written anew (another size, so another version even within one clock tick): the file
    // itself is read.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(writePicture(path, 24, 12, 0x00ff00));
    const QPixmap fresh = ThumbnailPictureCache::load(path);
    EXPECT_EQ(fresh.size(), QSize(24, 12));
    EXPECT_EQ(cornerOf(fresh), qRgb(0, 255, 0));

    // Nothing kept, nothing readable: no picture.
    EXPECT_TRUE(ThumbnailPictureCache::load(tmp.filePath("missing.png")).isNull());
    ThumbnailPictureCache::keep(QString(), filled(4, 4, qRgb(1, 2, 3))); // ignored
}

TEST(MaterialRow, ShowsTheWorkersPictureOfItsThumbnail)
{
    testenv::TempDir tmp;
    const QString path = tmp.filePath("row.png");
    ASSERT_TRUE(writePicture(path, 65, 55, 0xff0000));
    ThumbnailPictureCache::keep(ThumbnailPictureCache::keyOf(QFileInfo(path)), filled(65, 55, qRgb(0, 0, 255)));
    MaterialList row;
    row.setContent(kLoading, "row", "", "", false);
    row.setThumbnail(path);
    EXPECT_EQ(row.movie(), nullptr);
    EXPECT_EQ(cornerOf(row.picture()), qRgb(0, 0, 255));
}

TEST(LoadingAnimation, FramesGoToTheWaitingRowsInSightAndNeverToRowsGone)
{
    // A list of rows taller than its window: the first rows are in sight, the last are not.
    QScrollArea window;
    auto *list = new QWidget;
    auto *layout = new QVBoxLayout(list);
    std::vector<MaterialList *> rows;
    for (int i = 0; i < 40; ++i) {
        auto *row = new MaterialList;
        row->setContent(kLoading, QString::number(i), "", "", false);
        layout->addWidget(row);
        rows.push_back(row);
    }
    window.setWidget(list);
    window.resize(300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    LoadingAnimation *animation = LoadingAnimation::shared(kLoading, QSize(65, 55));
    ASSERT_NE(rows.front()->movie(), nullptr);
    EXPECT_EQ(rows.front()->movie(), animation->movie()); // one movie for every waiting row
    const int waiting = animation->labelCount();
    EXPECT_GE(waiting, 40);

    // Rows that show a picture or are deleted leave the animation.
    rows[1]->setThumbnail(kLoadFail);
    delete rows[2];
    EXPECT_EQ(animation->labelCount(), waiting - 2);

    const qint64 firstKey = rows.front()->iconLabel()->pixmap(Qt::ReturnByValue).cacheKey();
    const qint64 lastKey = rows.back()->iconLabel()->pixmap(Qt::ReturnByValue).cacheKey();
    // A frame reaches the row in sight (and none reaches the deleted row, which ASan would see).
    ASSERT_TRUE(testenv::waitServing([&] { return rows.front()->iconLabel()->pixmap(Qt::ReturnByValue).cacheKey() != firstKey; }, 30000));
    EXPECT_EQ(rows.back()->iconLabel()->pixmap(Qt::ReturnByValue).cacheKey(), lastKey);
    EXPECT_FALSE(rows[1]->picture().isNull());
}
