// A build step: the user interface loads its pictures by raster names (".png", ".ico"),
// and the pictures are SVG drawings. Read under a raster name, a drawing failed the
// reader its name picked, Qt then asked every image plug-in in turn whether it knew the
// content, and the SVG plug-in parsed the drawing to answer and again to draw it: at
// every picture of the first frame. This writes each drawing as the raster its name
// says, at the size Qt drew it at run time, so that the program reads it with the reader
// its name picks.
//
// Usage: iconraster DRAWING RASTER [DRAWING RASTER ...]
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

#include <cstdio>

namespace {

bool rasterise(const QString &drawing, const QString &raster)
{
    QImageReader reader(drawing, "svg");
    const QImage picture = reader.read();
    if (picture.isNull()) {
        std::fprintf(stderr, "iconraster: %s: %s\n", qPrintable(drawing), qPrintable(reader.errorString()));
        return false;
    }
    QDir().mkpath(QFileInfo(raster).absolutePath());
    // Written whole or not at all: a build stopped halfway leaves no torn picture.
    QSaveFile file(raster);
    if (!file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "iconraster: %s: %s\n", qPrintable(raster), qPrintable(file.errorString()));
        return false;
    }
    QImageWriter writer(&file, QFileInfo(raster).suffix().toLower().toLatin1());
    if (!writer.write(picture)) {
        std::fprintf(stderr, "iconraster: %s: %s\n", qPrintable(raster), qPrintable(writer.errorString()));
        return false;
    }
    if (!file.commit()) {
        std::fprintf(stderr, "iconraster: %s: %s\n", qPrintable(raster), qPrintable(file.errorString()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Drawings with text need fonts, and fonts a platform; no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.isEmpty() || arguments.size() % 2 != 0) {
        std::fprintf(stderr, "usage: iconraster DRAWING RASTER [DRAWING RASTER ...]\n");
        return 2;
    }
    for (int i = 0; i < arguments.size(); i += 2)
        if (!rasterise(arguments.at(i), arguments.at(i + 1))) return 1;
    return 0;
}
