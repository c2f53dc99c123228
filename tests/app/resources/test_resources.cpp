// Every picture the program names is there and shows something: the resource paths the
// code and its style sheets name (":/...", "url(:/...)"), read through the resources
// the program registers; the files it names beside itself ("../resource/...",
// "../source/...") in the build tree, which has the install layout; and the companion
// programs' pictures in their own resource lists. A picture that Qt cannot read, or
// one without a single visible pixel, is a blank button to the user.
//
// The paths are gathered from the sources, so a new name is checked without touching
// this file. A path the code builds at run time is checked for every value it can take:
// a folder prefix ("...collection/" + "bold_24.png") with each picture name written in
// the same source file, and "%1" patterns and names from other files with the values
// listed in kBuiltPaths below, which a new pattern must join.
#include "app/common/shellresources.h"
#include "app/layout/layoutresources.h"
#include "app/library/libraryresources.h"
#include "app/programeditor/programeditorresources.h"
#include "app/programs/programsresources.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

namespace {

QString sourceDir() { return qEnvironmentVariable("VELAMOR_SOURCE_DIR"); }
QString buildDir() { return qEnvironmentVariable("VELAMOR_BUILD_DIR"); }

// One source file's text and where it lies (relative to the source tree).
struct SourceFile
{
    QString relative;
    QString text;
};

std::vector<SourceFile> sourcesBelow(const QStringList &folders, const QStringList &patterns)
{
    std::vector<SourceFile> files;
    for (const QString &folder : folders) {
        QDirIterator it(sourceDir() + "/" + folder, patterns, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) continue;
            files.push_back({QDir(sourceDir()).relativeFilePath(path), QString::fromUtf8(file.readAll())});
        }
    }
    return files;
}

// The string literals of a source (narrow, wide or inside QStringLiteral). Character
// literals go first: a '"' would otherwise open a string.
QStringList literals(const QString &text)
{
    static const QRegularExpression character(QStringLiteral(R"re('(?:\\.|[^'\\\n])')re"));
    static const QRegularExpression literal(QStringLiteral(R"re("((?:[^"\\\n]|\\.)*)")re"));
    QString code = text;
    code.replace(character, QStringLiteral("' '"));
    QStringList found;
    for (auto it = literal.globalMatch(code); it.hasNext();) found << it.next().captured(1);
    return found;
}

// Values the code gives a path that it builds at run time, by the file that builds it.
struct BuiltPath
{
    const char *file;     // where the pattern or the names are written
    const char *pattern;  // with %1 for the value
    QStringList values;
};

const BuiltPath kBuiltPaths[] = {
    // The eight split buttons of the display panel, "url(:/resource/Output/%1.png)" with i + 1.
    {"app/layout/displayvirtualwidget.cpp", ":/resource/Output/%1.png", {"1", "2", "3", "4", "5", "6", "7", "8"}},
    // catalogueFor's four languages.
    {"app/common/shellvalues.cpp", ":/translation/%1.qm", {"english", "chinese", "korean", "vietnamese"}},
    // The rate digits and the slash of the output windows.
    {"app/canvas/overlaytextures.cpp", "../resource/numbers32x20/%1.png",
     {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "slash"}},
    // OfficeConversion::iconPath with each document kind's iconName().
    {"zvrender/elements/officeconversion.cpp", "../source/%1", {"word.png", "pdf.png", "ppt.png", "excel.png"}},
    // The editors' spin-box arrows, in the theme's shade.
    {"app/editors/spinboxstyle.cpp", ":/resource/zvicon/spin_up_%1.svg", {"dark", "light"}},
    {"app/editors/spinboxstyle.cpp", ":/resource/zvicon/spin_down_%1.svg", {"dark", "light"}},
    // A new project's sample pictures (addSampleMaterials), made by the build.
    {"zvrender/element/zvelementmanager.cpp", "../source/test%1.png", {"1", "2", "3"}},
};

// Whether kBuiltPaths expands what the code writes: a "%1" pattern itself, or the first
// part of one (a folder or the start of a file name that the code completes).
bool isExpanded(const QString &written)
{
    for (const BuiltPath &built : kBuiltPaths) {
        const QString pattern = QString::fromLatin1(built.pattern);
        if (written.contains(QLatin1String("%1")) ? pattern == written : pattern.startsWith(written)) return true;
    }
    return false;
}

// A name the main program reads: from its resources (":/...") or beside it ("../...").
struct NamedPath
{
    QString path;
    QString where;  // the source file that names it
};

bool isResourcePath(const QString &path) { return path.startsWith(QLatin1String(":/")) || path.startsWith(QLatin1String(":resource/")); }

// "../resource/x.png" from "/../resource/x.png", "../resource/x.png" and the like.
QString shippedPart(const QString &literal)
{
    for (const char *root : {"../resource/", "../source/"}) {
        const int at = literal.indexOf(QLatin1String(root));
        if (at >= 0) return literal.mid(at);
    }
    return QString();
}

// Gathers what the sources name. Problems with the gathering itself (a run-time
// pattern that kBuiltPaths does not list) go into `unexpanded`.
std::vector<NamedPath> namedPaths(const std::vector<SourceFile> &sources, QStringList &unexpanded)
{
    static const QRegularExpression url(QStringLiteral(R"re(url\((:[^)]*)\))re"));
    static const QRegularExpression pictureName(QStringLiteral(R"re(^[A-Za-z0-9 _.\-]+\.png$)re"));
    std::vector<NamedPath> named;
    for (const SourceFile &source : sources) {
        QStringList paths;
        QStringList prefixes;
        QStringList names;
        for (const QString &literal : literals(source.text)) {
            if (pictureName.match(literal).hasMatch()) names << literal;
            for (auto it = url.globalMatch(literal); it.hasNext();) paths << it.next().captured(1);
            if (literal.contains(QLatin1String("url("))) continue;
            QString path = isResourcePath(literal) ? literal : shippedPart(literal);
            // Mentions in comments and messages ("...") and bare scheme separators name nothing.
            if (path.isEmpty() || path.contains(QLatin1String("...")) || path.startsWith(QLatin1String("://")) ||
                path == QLatin1String(":/"))
                continue;
            paths << path;
        }
        for (const QString &path : paths) {
            const bool isFolder = path.endsWith('/');
            const bool namesAFile = !isFolder && path.section('/', -1).contains('.');
            if (isExpanded(path)) continue;
            if (isFolder) prefixes << path;
            else if (namesAFile && !path.contains(QLatin1String("%1"))) named.push_back({path, source.relative});
            else unexpanded << source.relative + ": " + path;
        }
        for (const QString &prefix : prefixes) {
            if (names.isEmpty()) unexpanded << source.relative + ": " + prefix + " with no picture names beside it";
            for (const QString &name : names) named.push_back({prefix + name, source.relative});
        }
    }
    for (const BuiltPath &built : kBuiltPaths)
        for (const QString &value : built.values)
            named.push_back({QString::fromLatin1(built.pattern).arg(value), QString::fromLatin1(built.file)});
    return named;
}

bool isPicture(const QString &path)
{
    static const QStringList kinds = {".png", ".gif", ".ico", ".jpg", ".svg"};
    for (const QString &kind : kinds)
        if (path.endsWith(kind, Qt::CaseInsensitive)) return true;
    return false;
}

bool hasVisiblePixel(const QImage &image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(row[x]) > 0) return true;
    }
    return false;
}

// Why the picture or file at `path` fails the user, or an empty text when it is fine.
QString fault(const QString &path, QImage *picture)
{
    if (!QFileInfo::exists(path)) return QStringLiteral("missing");
    if (!isPicture(path)) return QFileInfo(path).size() > 0 ? QString() : QStringLiteral("empty");
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull()) return QStringLiteral("unreadable: ") + reader.errorString();
    if (!hasVisiblePixel(image)) return QStringLiteral("no visible pixel");
    if (picture) *picture = image;
    return QString();
}

// Every picture that loaded, on the two themes' backgrounds, for a person to look at:
// <build>/test-output/resources/pictures.png.
void saveContactSheet(const std::map<QString, QImage> &pictures)
{
    const int cell = 72;
    const int columns = 16;
    const int rows = int(pictures.size() + columns - 1) / columns;
    QImage sheet(columns * cell, rows * cell * 2, QImage::Format_ARGB32);
    sheet.fill(QColor("#2b333d"));
    QPainter painter(&sheet);
    painter.fillRect(0, rows * cell, sheet.width(), rows * cell, QColor("#f0f0f0"));
    int index = 0;
    for (const auto &entry : pictures) {
        const QImage shown = entry.second.scaled(cell - 8, cell - 8, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        const int x = (index % columns) * cell + (cell - shown.width()) / 2;
        const int y = (index / columns) * cell + (cell - shown.height()) / 2;
        painter.drawImage(x, y, shown);
        painter.drawImage(x, y + rows * cell, shown);
        ++index;
    }
    painter.end();
    QDir().mkpath(buildDir() + "/test-output/resources");
    sheet.save(buildDir() + "/test-output/resources/pictures.png");
}

// The main program's resources, registered as the program and its panels do.
void registerProgramResources()
{
    initShellResources();
    initLibraryResources();
    initProgramsResources();
    initProgramEditorResources();
    initLayoutResources();
}

TEST(Resources, EveryPictureTheProgramNamesLoadsAndShowsSomething)
{
    ASSERT_FALSE(sourceDir().isEmpty());
    ASSERT_FALSE(buildDir().isEmpty());
    registerProgramResources();

    std::vector<SourceFile> sources = sourcesBelow({"app", "zvrender", "net"}, {"*.cpp", "*.h"});
    const std::vector<SourceFile> styleTable = sourcesBelow({"resources/compiled/resource/style"}, {"*.xml"});
    sources.insert(sources.end(), styleTable.begin(), styleTable.end());
    ASSERT_GT(sources.size(), 100u);

    QStringList unexpanded;
    const std::vector<NamedPath> named = namedPaths(sources, unexpanded);
    EXPECT_TRUE(unexpanded.isEmpty()) << "paths built at run time that kBuiltPaths does not expand:\n"
                                      << unexpanded.join('\n').toStdString();

    const QString programFolder = buildDir() + "/bin/";
    std::set<QString> failures;
    std::map<QString, QImage> pictures;
    size_t checked = 0;
    for (const NamedPath &name : named) {
        const QString path = isResourcePath(name.path) ? name.path : programFolder + name.path;
        QImage picture;
        const QString why = fault(path, &picture);
        if (!why.isEmpty()) failures.insert(name.path + "  (" + name.where + "): " + why);
        else if (!picture.isNull()) pictures[name.path] = picture;
        ++checked;
    }
    saveContactSheet(pictures);
    // The gathering itself works: the program names well over a hundred pictures.
    EXPECT_GT(checked, 150u);
    QStringList list(failures.begin(), failures.end());
    EXPECT_TRUE(failures.empty()) << failures.size() << " named pictures or files fail:\n"
                                  << list.join('\n').toStdString();
}

// A resource list's names and the files behind them.
std::map<QString, QString> resourceList(const QString &qrcPath)
{
    std::map<QString, QString> entries;
    QFile file(qrcPath);
    if (!file.open(QIODevice::ReadOnly)) return entries;
    QXmlStreamReader xml(&file);
    QString prefix;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QLatin1String("qresource")) {
            prefix = xml.attributes().value("prefix").toString();
            if (!prefix.endsWith('/')) prefix += '/';
        } else if (xml.name() == QLatin1String("file")) {
            const QString alias = xml.attributes().value("alias").toString();
            const QString target = xml.readElementText().trimmed();
            const QString name = ":" + prefix + (alias.isEmpty() ? target : alias);
            entries[name] = QFileInfo(target).isAbsolute() ? target : QFileInfo(qrcPath).dir().filePath(target);
        }
    }
    return entries;
}

// Qt serves a name from the first registered list that holds it, and the panels
// register theirs when first made: a name in two lists would show one picture or the
// other by which panel the user opened first.
TEST(Resources, EachPictureNameIsServedByOneResourceList)
{
    QStringList lists;
    for (const QString &folder : {QStringLiteral("resources/compiled"), QStringLiteral("app"), QStringLiteral("zvrender")}) {
        QDirIterator it(sourceDir() + "/" + folder, {"*.qrc"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) lists << it.next();
    }
    ASSERT_GE(lists.size(), 5);
    std::map<QString, QString> servedBy;
    QStringList twice;
    for (const QString &list : lists) {
        for (const auto &entry : resourceList(list)) {
            const QString relative = QDir(sourceDir()).relativeFilePath(list);
            const auto [it, added] = servedBy.emplace(entry.first, relative);
            if (!added) twice << entry.first + " in " + it->second + " and " + relative;
        }
    }
    EXPECT_TRUE(twice.isEmpty()) << twice.join('\n').toStdString();
}

// The interface's pictures are drawings listed under raster names. Built in as drawings,
// each read made Qt ask every image plug-in whether it knew the content, and parse the
// drawing, at every picture of the start. The build draws them as the rasters their
// names say: each reads with the reader its name picks, and shows what the drawing
// shows, at the size Qt drew it.
TEST(Resources, APictureUnderARasterNameIsThatRasterOfItsDrawing)
{
    registerProgramResources();
    QStringList lists;
    for (const QString &folder : {QStringLiteral("resources/compiled"), QStringLiteral("app")}) {
        QDirIterator it(sourceDir() + "/" + folder, {"*.qrc"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) lists << it.next();
    }
    QStringList faults;
    int drawings = 0;
    for (const QString &list : lists) {
        for (const auto &[name, file] : resourceList(list)) {
            const QString format = QFileInfo(name).suffix().toLower();
            if (QFileInfo(file).suffix().toLower() != QLatin1String("svg")) continue;
            if (format != QLatin1String("png") && format != QLatin1String("ico")) continue;
            ++drawings;
            QImageReader raster(name);
            if (raster.format() != format.toLatin1()) {
                faults << name + ": read as \"" + QString::fromLatin1(raster.format()) + "\"";
                continue;
            }
            const QImage shown = raster.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            const QImage drawn = QImageReader(file, "svg").read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            if (shown.size() != drawn.size()) {
                faults << QStringLiteral("%1: %2 x %3, drawn %4 x %5")
                              .arg(name).arg(shown.width()).arg(shown.height()).arg(drawn.width()).arg(drawn.height());
                continue;
            }
            // A raster keeps its colours unpremultiplied: faint edges may round by a step.
            int worst = 0;
            for (int y = 0; y < drawn.height(); ++y) {
                const auto *a = reinterpret_cast<const QRgb *>(shown.constScanLine(y));
                const auto *b = reinterpret_cast<const QRgb *>(drawn.constScanLine(y));
                for (int x = 0; x < drawn.width(); ++x)
                    for (int shift : {0, 8, 16, 24})
                        worst = std::max(worst, std::abs(int((a[x] >> shift) & 0xff) - int((b[x] >> shift) & 0xff)));
            }
            if (worst > 2) faults << name + ": differs from its drawing by " + QString::number(worst);
        }
    }
    EXPECT_GT(drawings, 100);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// The companion programs compile their own lists (configured into the build tree);
// each name their code gives is in their list and its file loads.
TEST(Resources, CompanionProgramsFindTheirPictures)
{
    struct Companion
    {
        const char *folder;
        const char *list;
    } companions[] = {{"transcoder", "transcoder/transcoder.qrc"},
                      {"daemon", "daemon/daemon.qrc"},
                      {"ndicast", "ndicast/ndicast.qrc"}};
    for (const Companion &companion : companions) {
        SCOPED_TRACE(companion.folder);
        const std::map<QString, QString> served = resourceList(buildDir() + "/" + companion.list);
        ASSERT_FALSE(served.empty()) << companion.list;
        QStringList failures;
        int named = 0;
        for (const SourceFile &source : sourcesBelow({companion.folder}, {"*.cpp", "*.h"})) {
            for (const QString &literal : literals(source.text)) {
                if (!isResourcePath(literal) || !isPicture(literal)) continue;
                ++named;
                const auto it = served.find(literal);
                const QString why = it == served.end() ? QStringLiteral("not in the list") : fault(it->second, nullptr);
                if (!why.isEmpty()) failures << literal + " (" + source.relative + "): " + why;
            }
        }
        EXPECT_GT(named, 0);
        EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
    }
}

} // namespace
