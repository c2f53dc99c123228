// Importing a large folder into the media library panel: 2,000 generated pictures and 50
// short videos. Measures the time until every thumbnail is shown, the picture thumbnails
// per second, and the longest stall of the GUI thread meanwhile (a 2 ms timer whose
// late firings are the stalls). Goals: no stall over 50 ms, at least 100 picture
// thumbnails per second.
//
// Needs an X server (or QT_QPA_PLATFORM=offscreen) and /usr/bin/ffmpeg:
//   bench/bench_library [pictures] [videos]
// BENCH_LIBRARY_VERBOSE=1 lists every stall over 50 ms.
#include "app/library/fbasetreewidget.h"
#include "app/library/materiallist.h"
#include "app/library/medialibrarywidget.h"
#include "zvrender/element/collectionregistry.h"
#include "zvrender/element/installenginehooks.h"
#include "zvrender/element/zvelement.h"
#include "zvrender/element/zvelementmanager.h"
#include "zvrender/foundation/statictables.h"
#include "zvrender/foundation/workspacefolders.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <cstdlib>

namespace {

bool makePictures(const QString &folder, int count)
{
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        QImage image(640, 360, QImage::Format_RGB32);
        image.fill(QColor::fromHsv((i * 7) % 360, 160, 200));
        QPainter painter(&image);
        painter.drawText(20, 40, QString::number(i));
        painter.end();
        if (!image.save(QString("%1/p%2.jpg").arg(folder).arg(i, 4, 10, QLatin1Char('0')), "JPG", 85)) return false;
    }
    return true;
}

bool makeVideos(const QString &folder, int count)
{
    if (count <= 0) return true;
    QDir().mkpath(folder);
    const QString first = folder + "/v0000.mp4";
    QProcess ffmpeg;
    ffmpeg.start("/usr/bin/ffmpeg", {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                     "testsrc=size=320x240:rate=25", "-t", "2", "-c:v", "mpeg4", first});
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0) return false;
    for (int i = 1; i < count; ++i)
        if (!QFile::copy(first, QString("%1/v%2.mp4").arg(folder).arg(i, 4, 10, QLatin1Char('0')))) return false;
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int pictures = argc > 1 ? std::atoi(argv[1]) : 2000;
    const int videos = argc > 2 ? std::atoi(argv[2]) : 50;

    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("bin"));
    InitWorkspaceFolders(dir.filePath("bin/").toStdWString(), dir.filePath("root/").toStdWString());
    installEngineHooks();
    engineLanguage = 1;
    const QString media = dir.filePath("show");
    if (!makePictures(media + "/pictures", pictures) || !makeVideos(media + "/videos", videos)) {
        std::fprintf(stderr, "cannot make the media\n");
        return 1;
    }

    mediaLibraryWidget panel;
    panel.setCommandSender([](const QJsonObject &) {});
    panel.resize(447, 800);
    panel.show();
    panel.reloadLibrary();

    int pictureThumbs = 0;
    int videoThumbs = 0;
    qint64 lastPictureMs = 0;
    QElapsedTimer clock;
    QObject::connect(&panel, &mediaLibraryWidget::show_thumbnail,
                     [&](FBaseTreeWidget *, QString, std::shared_ptr<ZvElement> element, bool, QString) {
                         if (element->getType() == ZV_ELEMENT_VIDEO) {
                             ++videoThumbs;
                         } else {
                             ++pictureThumbs;
                             lastPictureMs = clock.elapsed();
                         }
                     });

    // The GUI thread's stalls: how late a 2 ms timer fires.
    qint64 longestStall = 0;
    qint64 stallsOver50 = 0;
    QElapsedTimer tick;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(2);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 gap = tick.restart() - 2;
        longestStall = std::max(longestStall, gap);
        if (gap > 50) ++stallsOver50;
        // Each stall over the goal, ending at a CLOCK_MONOTONIC time (as perf record -k
        // CLOCK_MONOTONIC stamps its events), to find what the GUI thread did meanwhile.
        if (gap > 50 && std::getenv("BENCH_LIBRARY_VERBOSE")) {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            std::fprintf(stderr, "stall %lld ms at %.2f s (monotonic %.3f): %d picture and %d video thumbnails shown\n",
                         static_cast<long long>(gap), clock.elapsed() / 1000.0, now.tv_sec + now.tv_nsec / 1e9,
                         pictureThumbs, videoThumbs);
        }
    });

    clock.start();
    tick.start();
    probe.start();
    // The user's way in: "Add local folder" with no row current (the folder dialog answered).
    panel.hooks().chooseFolder = [&media] { return media; };
    panel.addLocalFolder();
    QTimer done;
    done.setInterval(20);
    QObject::connect(&done, &QTimer::timeout, [&] {
        if (panel.isIdle() && pictureThumbs + videoThumbs >= pictures + videos) app.quit();
        if (clock.elapsed() > 600000) app.exit(2);
    });
    done.start();
    const int result = app.exec();
    const qint64 total = clock.elapsed();
    probe.stop();

    std::printf("imported %d pictures and %d videos\n", pictures, videos);
    std::printf("every thumbnail shown after %.2f s (pictures done after %.2f s)\n", total / 1000.0,
                lastPictureMs / 1000.0);
    std::printf("picture thumbnails per second: %.1f\n", lastPictureMs > 0 ? pictureThumbs * 1000.0 / lastPictureMs : 0.0);
    std::printf("longest GUI-thread stall: %lld ms; stalls over 50 ms: %lld\n", static_cast<long long>(longestStall),
                static_cast<long long>(stallsOver50));
    // Shown means in its row: the row's picture in place of the loading animation.
    int rows = 0;
    int shown = 0;
    FBaseTreeWidget *tree = panel.materialTree();
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if (tree->isFolderItem(*it)) continue;
        ++rows;
        const MaterialList *row = tree->rowWidget(*it);
        if (row && !row->movie() && !row->picture().isNull()) ++shown;
    }
    std::printf("rows showing their thumbnail: %d of %d\n", shown, rows);
    panel.hide();
    ZvElementManager::GetInstance().m_Collections.clear();
    CollectionRegistry::instance().clear();
    return result != 0 ? result : (shown == pictures + videos && rows == shown ? 0 : 3);
}
