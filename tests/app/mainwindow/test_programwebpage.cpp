// The program itself, started as a person starts it and closed with its close button:
// without a web page it never loads the browser; a web page that plays loads it, shows
// on the real-time canvas while its browser window is parked off the screen, writes
// nothing of the browser outside the data root, and the program still ends with its
// main window, without a leak report from the sanitizer build.
#include "peerclient.h"
#include "programwindows.h"
#include "shelltestsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QUrl>

#include <gtest/gtest.h>

using namespace shelltest;

namespace {

constexpr int kLimitMs = 240000;
const QColor kPage(20, 40, 230);
const QString kProgram = QStringLiteral("3eb00000-0000-4000-8000-000000000030");

// bin/Velamor started on the environment's data root with one project; what it writes
// to its standard output and error is kept.
class RunningProgram
{
public:
    RunningProgram(const ShellEnvironment &env, const QString &project)
    {
        process.setProcessEnvironment(programEnvironment(env));
        QObject::connect(&process, &QProcess::readyReadStandardOutput, [this] { out += process.readAllStandardOutput(); });
        QObject::connect(&process, &QProcess::readyReadStandardError, [this] { err += process.readAllStandardError(); });
        process.start(qEnvironmentVariable("VELAMOR_BUILD_DIR") + "/bin/Velamor", {project});
    }
    ~RunningProgram()
    {
        if (process.state() == QProcess::NotRunning) return;
        process.kill();
        process.waitForFinished(30000);
    }

    bool waitShown() { return waitFor([this] { return out.contains("main window shown"); }, kLimitMs); }
    bool ended() const { return process.state() == QProcess::NotRunning; }
    quint16 port() const
    {
        const QRegularExpressionMatch m = QRegularExpression("command server on port (\\d+)").match(QString::fromUtf8(out));
        return m.hasMatch() ? quint16(m.captured(1).toUInt()) : 0;
    }
    // Whether a library of that name is mapped into the process.
    bool hasLoaded(const char *library) const
    {
        return testenv::readFile(QStringLiteral("/proc/%1/maps").arg(process.processId())).contains(library);
    }
    // The end of the standard error, where a sanitizer report stands.
    std::string errTail() const { return err.right(6000).toStdString(); }

    QProcess process;
    QByteArray out;
    QByteArray err;
};

// The program's own settings, in English.
void seedProgramSettings(const ShellEnvironment &env)
{
    QDir().mkpath(env.folder("home/.local/share/TAVIK/ZvRender/config"));
    testenv::writeFile(env.folder("home/.local/share/TAVIK/ZvRender/config/ZvShow.ini"), "[General]\nlanguage=0\n");
}

// The program's main window on the screen: its largest window.
QRect mainWindowOf(ProgramWindows &windows)
{
    QRect largest;
    for (const ProgramWindows::Window &w : windows.shown())
        if (w.geometry.width() * w.geometry.height() > largest.width() * largest.height()) largest = w.geometry;
    return largest;
}

int pixelsNear(const QImage &image, const QColor &colour, int tolerance = 6)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) <= tolerance && std::abs(c.green() - colour.green()) <= tolerance
                && std::abs(c.blue() - colour.blue()) <= tolerance)
                ++count;
        }
    return count;
}

// The screen's pixels outside rect, in rows; rect's own pixels read as black.
QImage outside(const QImage &screen, const QRect &rect)
{
    QImage copy = screen.convertToFormat(QImage::Format_RGB32);
    for (int y = std::max(0, rect.top()); y <= std::min(copy.height() - 1, rect.bottom()); ++y)
        for (int x = std::max(0, rect.left()); x <= std::min(copy.width() - 1, rect.right()); ++x)
            copy.setPixel(x, y, 0xff000000);
    return copy;
}

// Closes the program as a person does (close button, Return on "Do you need to save the
// project?", whose default is "Yes") and waits for it to end.
void closeAndExpectCleanEnd(RunningProgram &program)
{
    ProgramWindows windows(program.process.processId());
    ASSERT_TRUE(windows.connected());
    QString why;
    ASSERT_TRUE(windows.closeMainWindowWithReturn([&] { return program.ended(); }, kLimitMs, &why))
        << why.toStdString() << "; windows still shown: " << windows.shown().size();
    EXPECT_EQ(program.process.exitStatus(), QProcess::NormalExit) << program.errTail();
    EXPECT_EQ(program.process.exitCode(), 0) << program.errTail();
    EXPECT_FALSE(program.err.contains("LeakSanitizer")) << program.errTail();
}

// Every file and folder below root, as paths relative to it.
QStringList entriesBelow(const QString &root)
{
    QStringList entries;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) entries << QDir(root).relativeFilePath(it.next());
    return entries;
}

} // namespace

TEST(ProgramWebPage, AStartWithoutAWebPageNeverLoadsTheBrowserAndEndsWithItsWindow)
{
    ShellEnvironment env;
    seedProgramSettings(env);
    RunningProgram program(env, env.copySampleProject());
    ASSERT_TRUE(program.waitShown()) << program.errTail();
    EXPECT_TRUE(program.hasLoaded("libQt5Widgets")) << "the maps are read";
    EXPECT_FALSE(program.hasLoaded("libQt5WebEngineCore"));
    EXPECT_FALSE(program.hasLoaded("libQt5Quick"));
    EXPECT_FALSE(program.hasLoaded("libvelamorwebengine"));
    closeAndExpectCleanEnd(program);
}

TEST(ProgramWebPage, APlayingPageShowsWhileItsWindowIsParkedOffTheScreenAndEndsWithTheProgram)
{
    ShellEnvironment env;
    seedProgramSettings(env);
    QDir().mkpath(env.folder("project"));
    const QString page = env.folder("project/page.html");
    testenv::writeFile(page, "<!DOCTYPE html><html><body style=\"margin:0;background:rgb(20,40,230)\"></body></html>");
    const QString project = env.folder("project/webpage.vlprj");
    QByteArray text = testenv::readFile(qEnvironmentVariable("VELAMOR_SOURCE_DIR") + "/tests/app/mainwindow/webpage.vlprj");
    text.replace("@PAGE@", QUrl::fromLocalFile(page).toEncoded());
    ASSERT_TRUE(testenv::writeFile(project, text));

    // Where the browser would write by Qt's own rules, before its profile moves into the
    // data root: a folder named after the application, which is the project.
    const QString beside = env.folder("home/.local/share/webpage/QtWebEngine/WebView2Data");
    ASSERT_TRUE(QDir().mkpath(beside));

    RunningProgram program(env, project);
    ASSERT_TRUE(program.waitShown()) << program.errTail();
    EXPECT_FALSE(program.hasLoaded("libQt5WebEngineCore")) << "no page has played yet";
    ProgramWindows windows(program.process.processId());
    ASSERT_TRUE(windows.connected());
    const QRect main = mainWindowOf(windows);
    QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QImage before = outside(screen->grabWindow(0).toImage(), main);

    // A controller takes the program onto the real-time canvas and plays it.
    PeerClient controller(env.folder("home/.local/share/TAVIK/ZvRender/config/vlserver.crt"));
    ASSERT_TRUE(controller.connectAndLogin(QStringLiteral("page-controller"), program.port()));
    controller.send("scenceaction", QJsonObject{{"type", "0"}, {"id", kProgram}, {"action", "1"}});
    controller.send("scenceaction", QJsonObject{{"type", "0"}, {"id", kProgram}, {"action", "2"}});
    EXPECT_TRUE(waitFor([&] { return program.hasLoaded("libvelamorwebengine"); }, kLimitMs))
        << "the page loads the browser";
    // The plug-in is mapped before the libraries it needs, within the same load.
    EXPECT_TRUE(waitFor([&] { return program.hasLoaded("libQt5WebEngineCore"); }, kLimitMs))
        << "and with it Qt WebEngine";
    int shown = 0;
    EXPECT_TRUE(waitFor([&] {
        shown = pixelsNear(screen->grabWindow(0, main.x(), main.y(), main.width(), main.height()).toImage(), kPage);
        return shown > 10000;
    }, kLimitMs)) << "the canvas shows " << shown << " pixels of the page";

    // The browser window plays parked and is never mapped, so that no window manager
    // can move it onto the screen: no window of the program's but the main one shows.
    QStringList mapped;
    for (const ProgramWindows::Window &w : windows.shown())
        if (w.geometry != main && w.geometry.width() > 400)
            mapped << QStringLiteral("%1x%2+%3+%4").arg(w.geometry.width()).arg(w.geometry.height())
                          .arg(w.geometry.x()).arg(w.geometry.y());
    EXPECT_TRUE(mapped.isEmpty()) << "mapped beside the main window: " << mapped.join(' ').toStdString();
    EXPECT_EQ(outside(screen->grabWindow(0).toImage(), main), before) << "the screen around the main window";

    closeAndExpectCleanEnd(program);
    // Nothing of the browser beside the data root: not in the folder named after the
    // project, not anywhere else in the home folder.
    EXPECT_EQ(entriesBelow(beside), QStringList());
    for (const QString &entry : entriesBelow(env.folder("home"))) {
        SCOPED_TRACE(entry.toStdString());
        if (entry.startsWith(".local/share/webpage") || entry.startsWith(".local/share/TAVIK/ZvRender/")) continue;
        if (entry.startsWith(".local/share/")) {
            EXPECT_TRUE(entry.startsWith(".local/share/TAVIK"));
        }
        EXPECT_FALSE(entry.contains("QtWebEngine", Qt::CaseInsensitive));
        EXPECT_FALSE(entry.contains("webpage"));
    }
    EXPECT_TRUE(QDir(env.folder("home/.local/share/TAVIK/ZvRender/WebView2Data")).exists());
}
