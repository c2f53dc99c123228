// A stand-in for the office converter, so that the document elements can be tested
// without an office suite. It speaks the converter's command line (base64 source and
// folder, job word, office word, extra numbers) and writes solid-coloured page pictures
// 0.png, 1.png, ... into the folder, then the reply "count,width,height".
//
// The environment steers it:
//   VELAMOR_FAKE_OFFICE_MODE   pages (default) | garbage | newline | hang | crash |
//                              silent | empty | absurd | short | chatter
//   VELAMOR_FAKE_OFFICE_RUNS   a file that gets one line per run: the arguments
//   VELAMOR_FAKE_OFFICE_PAGES  how many pages (default 3)
//   VELAMOR_FAKE_OFFICE_SIZE   WxH of a page (default 64x48)
//   VELAMOR_FAKE_OFFICE_STRIP  for "zvexcel": the strip images' extents along the split
//                              direction, e.g. "100,100,100" (default: one image per page)
//   VELAMOR_FAKE_OFFICE_REPLY  the reply to give after writing the pictures, in place of
//                              the true one
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QStringList>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

// Page n is filled with colour n of this list (cycling), so a test can tell pages apart.
const QRgb kPageColours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 0),
                             qRgb(0, 255, 255), qRgb(255, 0, 255)};

QByteArray env(const char *name, const char *fallback)
{
    const QByteArray value = qgetenv(name);
    return value.isEmpty() ? QByteArray(fallback) : value;
}

void reply(const QByteArray &text)
{
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    std::fflush(stdout);
}

bool writePicture(const QString &folder, int index, int width, int height)
{
    QImage page(width, height, QImage::Format_ARGB32);
    page.fill(kPageColours[index % 6]);
    return page.save(folder + QString::number(index) + QStringLiteral(".png"), "PNG");
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 5) return 255;
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const QByteArray runs = qgetenv("VELAMOR_FAKE_OFFICE_RUNS");
    if (!runs.isEmpty()) {
        QFile log(QString::fromLocal8Bit(runs));
        if (log.open(QIODevice::Append)) log.write(arguments.join(QLatin1Char(' ')).toUtf8() + '\n');
    }
    const QString source = QString::fromUtf8(QByteArray::fromBase64(argv[1]));
    QString folder = QString::fromUtf8(QByteArray::fromBase64(argv[2]));
    const QByteArray job = argv[3];
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');

    const QByteArray mode = env("VELAMOR_FAKE_OFFICE_MODE", "pages");
    if (mode == "hang") {
        std::this_thread::sleep_for(std::chrono::hours(1));
        return 0;
    }
    if (mode == "crash") std::abort();
    if (mode == "silent") return 0;
    if (mode == "garbage") {
        reply("Warning: fontconfig says hello\n3,64,48");
        return 0;
    }
    if (mode == "absurd") {
        reply("2000000000,64,48");
        return 0;
    }
    if (mode == "empty" || !QFile::exists(source) || !QDir().mkpath(folder)) {
        reply("0,0,0");
        return 0;
    }

    const int pages = env("VELAMOR_FAKE_OFFICE_PAGES", "3").toInt();
    const QList<QByteArray> size = env("VELAMOR_FAKE_OFFICE_SIZE", "64x48").split('x');
    int width = size.value(0).toInt(), height = size.value(1).toInt();
    if (job == "zvppt" && argc == 7 && std::atoi(argv[5]) > 0 && std::atoi(argv[6]) > 0) {
        width = std::atoi(argv[5]);
        height = std::atoi(argv[6]);
    }
    int count = 0;
    if (job == "zvexcel") {
        const bool byRows = argc < 6 || std::atoi(argv[5]) == 0;
        QList<QByteArray> extents = qgetenv("VELAMOR_FAKE_OFFICE_STRIP").split(',');
        if (extents.value(0).isEmpty()) extents = QList<QByteArray>();
        for (int i = 0; extents.isEmpty() && i < pages; ++i) extents << QByteArray::number(byRows ? height : width);
        int total = 0;
        for (const QByteArray &extent : extents) {
            const int w = byRows ? width : extent.toInt(), h = byRows ? extent.toInt() : height;
            if (!writePicture(folder, count, w, h)) break;
            total += extent.toInt();
            ++count;
        }
        if (byRows) height = total; else width = total;
    } else {
        const int written = mode == "short" ? pages - 1 : pages;
        for (int i = 0; i < written; ++i)
            if (writePicture(folder, i, width, height)) ++count;
        if (mode == "short") count = pages;
    }
    if (mode == "chatter") std::fprintf(stderr, "XDG_RUNTIME_DIR not set\nsome office chatter\n");
    const QByteArray answer = QByteArray::number(count) + ',' + QByteArray::number(width) + ',' + QByteArray::number(height);
    const QByteArray given = qgetenv("VELAMOR_FAKE_OFFICE_REPLY");
    reply(!given.isEmpty() ? given : mode == "newline" ? answer + '\n' : answer);
    return 0;
}
