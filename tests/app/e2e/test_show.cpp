// The whole program as a show relies on it: bin/Velamor started on a seeded data root
// and a project with two displays, driven by an outside controller over TLS while a
// second controller listens; after each step the output windows are read back from the
// X server, and at the end the program is closed as a person would close it (close
// button, "Yes" to saving) and the saved project is opened again and compared. And a
// program of live streams played the way a controller plays it.
#include "../canvas/canvastestsupport.h"
#include "../mainwindow/programwindows.h"
#include "../mainwindow/shelltestsupport.h"

#include "zvrender/element/zvelement.h"
#include "zvrender/element/zvelementmanager.h"
#include "zvrender/foundation/installationconfig.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvarearect.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvzone.h"

#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <map>

using namespace shelltest;

namespace {

// Where the seeded project's two displays stand on the virtual screen: clear of the
// places other suites' windows take.
const QRect kDisplays[2] = {QRect(1213, 903, 320, 176), QRect(1543, 903, 320, 176)};
const QColor kVideo(40, 80, 220);
const QColor kPicture(200, 40, 40);
const QColor kCaption(0, 160, 80);   // the caption's background in the seeded project
const QColor kClock(224, 192, 0);    // the clock's background in the seeded project
const QColor kBlack(0, 0, 0);
const QString kCaptionId = QStringLiteral("e2e00000-0000-4000-8000-0000000000e6");
const QString kClockId = QStringLiteral("e2e00000-0000-4000-8000-0000000000eb");
constexpr int kLimitMs = 240000;

// A rectangle of one display, in that display's pixels, that shows a colour: nearly
// all of its pixels (fraction) within the tolerance.
struct Expect
{
    int display;
    QRect area;
    QColor colour;
    double fraction;
    int tolerance;
};

bool showsAll(const QList<Expect> &expected, QString *why)
{
    for (const Expect &e : expected) {
        const QRect screenArea = e.area.translated(kDisplays[e.display].topLeft());
        const QImage picture = canvastest::grabScreen(screenArea);
        const int wanted = int(e.fraction * e.area.width() * e.area.height());
        const int found = canvastest::countColour(picture, picture.rect(), e.colour, e.tolerance);
        if (found < wanted) {
            *why = QStringLiteral("display %1 area %2,%3 %4x%5: %6 of %7 pixels near %8")
                       .arg(e.display + 1).arg(e.area.x()).arg(e.area.y()).arg(e.area.width()).arg(e.area.height())
                       .arg(found).arg(wanted).arg(e.colour.name());
            return false;
        }
    }
    return true;
}

// The inner part of a zone's rectangle: its edges may blend with the neighbours.
QRect inner(int x, int y, int w, int h)
{
    return QRect(x + 4, y + 4, w - 8, h - 8);
}

bool makeMedia(const QString &folder)
{
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(kPicture);
    if (!picture.save(folder + "/picture.png")) return false;
    const QString ffmpeg = QStandardPaths::findExecutable("ffmpeg");
    if (ffmpeg.isEmpty()) return false;
    const QStringList commands[] = {
        {"-f", "lavfi", "-i", QStringLiteral("color=c=0x%1:s=320x176:r=10:d=600").arg(kVideo.rgb() & 0xffffff, 6, 16, QChar('0')),
         "-c:v", "mpeg4", "-q:v", "2", "-pix_fmt", "yuv420p", folder + "/clip.mp4"},
        {"-f", "lavfi", "-i", "sine=frequency=440:duration=5", "-c:a", "pcm_s16le", folder + "/sound.wav"}};
    for (const QStringList &arguments : commands) {
        QProcess process;
        process.start(ffmpeg, QStringList{"-nostdin", "-loglevel", "error", "-y"} + arguments);
        if (!process.waitForFinished(300000) || process.exitCode() != 0) return false;
    }
    return true;
}

// The program under test, started on the seeded data root with one argument, the
// project; its standard output is kept.
class RunningProgram
{
public:
    RunningProgram(const ShellEnvironment &env, const QString &project)
    {
        QProcessEnvironment vars = programEnvironment(env);
        // Two monitors where the project's displays stand.
        QStringList monitors;
        for (const QRect &r : kDisplays)
            monitors << QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
        vars.insert("VELAMOR_FAKE_MONITORS", monitors.join(','));
        process.setProcessEnvironment(vars);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(qEnvironmentVariable("VELAMOR_BUILD_DIR") + "/bin/Velamor", {project});
    }
    ~RunningProgram()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(30000);
        }
    }
    // Waits for the window with the project and the line that names the port.
    bool waitShown()
    {
        port = waitForCommandPort(process, output, "main window shown with the project", kLimitMs);
        return port > 0;
    }

    QProcess process;
    QByteArray output;
    int port = 0;
};

// A controller script of this folder: one "STEP name json" line at a time, answered
// with "GO".
class Controller
{
public:
    Controller(const QString &script, int port, const QString &cert, const QStringList &arguments)
    {
        const InstallationConfig &install = InstallationConfig::instance();
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.start("/usr/bin/python3",
                      QStringList{QStringLiteral(VELAMOR_E2E_TESTS_DIR "/") + script, "--port", QString::number(port),
                                  "--cert", cert, "--user", QString::fromStdWString(install.defaultLoginUser),
                                  "--password", QString::fromStdWString(install.defaultLoginPassword)} +
                          arguments);
    }
    ~Controller()
    {
        process.closeWriteChannel();
        if (!process.waitForFinished(30000)) process.kill();
    }
    // The next step's details; an empty name when the script ended instead.
    QString nextStep(QJsonObject *details)
    {
        QString name;
        waitFor([&] {
            said += process.readAllStandardOutput() + process.readAllStandardError();
            const int end = said.indexOf('\n', m_read);
            if (end >= 0) {
                const QByteArray line = said.mid(m_read, end - m_read);
                m_read = end + 1;
                if (line.startsWith("STEP ")) {
                    const int space = line.indexOf(' ', 5);
                    name = QString::fromUtf8(line.mid(5, space - 5));
                    *details = QJsonDocument::fromJson(line.mid(space + 1)).object();
                    return true;
                }
            }
            return process.state() == QProcess::NotRunning && said.indexOf('\n', m_read) < 0;
        }, kLimitMs);
        return name;
    }
    void go() { process.write("GO\n"); }
    bool finishedOk()
    {
        process.closeWriteChannel();
        const bool ended = waitFor([&] { return process.state() == QProcess::NotRunning; }, kLimitMs);
        said += process.readAll();
        return ended && process.exitCode() == 0 && said.contains("\nOK");
    }

    QProcess process;
    QByteArray said;

private:
    int m_read = 0;
};

// The zones of a reopened program: element id -> rectangle and mute.
struct ZoneSeen
{
    QRect rect;
    bool muted;
};

std::map<QString, ZoneSeen> zonesOf(const std::shared_ptr<ZvScence> &program)
{
    std::map<QString, ZoneSeen> zones;
    for (const ZvZonePtr &zone : program->getDrawList()) {
        const ZvRectValues r = zone->getRect();
        zones[QString::fromStdWString(zone->getElement()->guid())] = {
            QRect(r.x, r.y, int(r.width), int(r.height)), zone->isSoundOff()};
    }
    return zones;
}

// The data root the program starts on, in English; nothing plays or opens by itself:
// the controller does it. Also makes the folders "project" and "media".
QString seedDataRoot(const ShellEnvironment &env)
{
    const QString root = env.folder("home/.local/share/TAVIK/ZvRender/");
    QDir().mkpath(root + "config");
    testenv::writeFile(root + "config/ZvShow.ini", "[General]\nlanguage=0\nautosave=true\n");
    testenv::writeFile(root + "config/settings.xml",
                       "<settings canvasPlayDefault=\"0\" openOutputDefault=\"0\" fps=\"30\"/>\n");
    QDir().mkpath(env.folder("project"));
    QDir().mkpath(env.folder("media"));
    return root;
}

} // namespace

TEST(ShowEndToEnd, AnOutsideControllerBuildsAndPlaysAShowThatIsSavedAndReopened)
{
    ShellEnvironment env;
    const QString root = seedDataRoot(env);
    const QString project = env.folder("project/show.vlprj");
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELAMOR_E2E_TESTS_DIR "/show.vlprj"), project));
    ASSERT_TRUE(makeMedia(env.folder("media")));

    RunningProgram program(env, project);
    ASSERT_TRUE(program.process.waitForStarted(30000));
    ASSERT_TRUE(program.waitShown()) << program.output.constData();
    const qint64 pid = program.process.processId();
    for (const QRect &display : kDisplays)
        EXPECT_EQ(viewableWindowsAt(display, pid), 0) << "the outputs wait\n" << program.output.constData();

    Controller controller("show_e2e.py", program.port, root + "config/vlserver.crt",
                          {"--data-dir", root + "data", "--media-dir", env.folder("media")});
    const QList<std::pair<QString, QList<Expect>>> steps = {
        {"opening",
         {{0, inner(0, 0, 160, 176), kVideo, 0.95, 16}, {0, inner(160, 0, 160, 176), kPicture, 0.95, 8},
          {1, inner(0, 0, 320, 88), kCaption, 0.5, 8}, {1, inner(0, 88, 320, 88), kClock, 0.5, 8}}},
        // The picture moved left over the video; where it stood the display is black.
        {"moved",
         {{0, inner(0, 0, 80, 176), kVideo, 0.95, 16}, {0, inner(80, 0, 160, 176), kPicture, 0.95, 8},
          {0, inner(240, 0, 80, 176), kBlack, 0.95, 8}}},
        {"switched", {{0, inner(0, 0, 320, 176), kVideo, 0.95, 16}, {1, inner(0, 0, 320, 176), kPicture, 0.95, 8}}},
    };
    QJsonObject built;
    for (const auto &step : steps) {
        SCOPED_TRACE(step.first.toStdString());
        QJsonObject details;
        const QString name = controller.nextStep(&details);
        ASSERT_EQ(name, step.first) << controller.said.constData();
        for (const QRect &display : kDisplays)
            ASSERT_TRUE(waitFor([&] { return viewableWindowsAt(display, pid) == 1; }, kLimitMs)) << "an output window";
        QString why;
        const bool shown = waitFor([&] { return showsAll(step.second, &why); }, kLimitMs);
        canvastest::savePicture(canvastest::grabScreen(kDisplays[0].united(kDisplays[1])), "e2e-" + step.first);
        ASSERT_TRUE(shown) << why.toStdString();
        controller.go();
    }
    QJsonObject details;
    ASSERT_EQ(controller.nextStep(&details), "closed") << controller.said.constData();
    for (const QRect &display : kDisplays)
        EXPECT_TRUE(waitFor([&] { return viewableWindowsAt(display, pid) == 0; }, kLimitMs)) << "the outputs closed";
    controller.go();
    ASSERT_EQ(controller.nextStep(&built), "done") << controller.said.constData();
    controller.go();
    ASSERT_TRUE(controller.finishedOk()) << controller.said.constData();

    // Closed as a person closes it: the close button, then Return on "Do you need to
    // save the project?", whose default is "Yes".
    const QDateTime saved = QFileInfo(project).lastModified();
    ProgramWindows windows(program.process.processId());
    ASSERT_TRUE(windows.connected());
    QString why;
    ASSERT_TRUE(windows.closeMainWindowWithReturn(
        [&] { return program.process.state() == QProcess::NotRunning; }, kLimitMs, &why))
        << why.toStdString();
    QByteArray dumps;
    for (const QFileInfo &dump : QDir(root + "crashes").entryInfoList({"crash-*.txt"}, QDir::Files))
        dumps += testenv::readFile(dump.filePath());
    EXPECT_EQ(program.process.exitStatus(), QProcess::NormalExit) << dumps.constData();
    EXPECT_EQ(program.process.exitCode(), 0);
    EXPECT_NE(QFileInfo(project).lastModified(), saved) << "the project was saved";

    // Opened again, the project holds what the controller built.
    const auto reopened = ZvScheme::LoadProject(project.toStdWString());
    ASSERT_TRUE(reopened);
    const QString video = built.value("video").toString(), picture = built.value("picture").toString(),
                  sound = built.value("sound").toString();
    for (const QString &id : {video, picture, sound, kCaptionId, kClockId}) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_TRUE(ZvElementManager::GetInstance().findElementByGuid(ZvElementManager::GetInstance().m_Collections,
                                                                      id.toStdWString()));
    }
    const auto group = reopened->getScenceGroup(L"Show");
    const std::vector<std::shared_ptr<ZvScence>> programs(group.begin(), group.end());
    ASSERT_EQ(programs.size(), 2u);
    EXPECT_EQ(QString::fromStdWString(programs[0]->getGuid()), built.value("first").toString());
    EXPECT_EQ(QString::fromStdWString(programs[1]->getGuid()), built.value("second").toString());
    const std::map<QString, ZoneSeen> opening = zonesOf(programs[0]);
    const std::map<QString, ZoneSeen> finale = zonesOf(programs[1]);
    ASSERT_EQ(opening.size(), 4u);
    ASSERT_EQ(finale.size(), 2u);
    struct Placed
    {
        const std::map<QString, ZoneSeen> &zones;
        QString element;
        QRect rect;
        bool muted;
    };
    for (const Placed &p : {Placed{opening, video, QRect(0, 0, 160, 176), true},
                            Placed{opening, picture, QRect(80, 0, 160, 176), false},
                            Placed{opening, kCaptionId, QRect(320, 0, 320, 88), false},
                            Placed{opening, kClockId, QRect(320, 88, 320, 88), false},
                            Placed{finale, video, QRect(0, 0, 320, 176), false},
                            Placed{finale, picture, QRect(320, 0, 320, 176), false}}) {
        SCOPED_TRACE(p.element.toStdString());
        ASSERT_EQ(p.zones.count(p.element), 1u);
        EXPECT_EQ(p.zones.at(p.element).rect, p.rect);
        EXPECT_EQ(p.zones.at(p.element).muted, p.muted);
    }
}

namespace {

const QColor kUdp(40, 80, 220);
const QColor kHttp(200, 40, 40);
const QColor kSilent(0, 160, 80);

QString colourArgument(QColor c)
{
    return QStringLiteral("color=c=0x%1:s=160x176:r=10").arg(c.rgb() & 0xffffff, 6, 16, QChar('0'));
}

QString streamElement(const QString &guid, const QString &name, const QString &url)
{
    const QString base = QStringLiteral(
        "<base switchingFromTheBegining=\"1\" playMode=\"0\" modeEnd=\"4\" playTimes=\"1\" playDuration=\"60000\" "
        "volume=\"100\" transparency=\"100\" soundOff=\"0\" keepProportion=\"0\" entryDurtion=\"0\" "
        "exitDuration=\"0\" lock=\"0\"/>");
    return QStringLiteral("<element type=\"25\" name=\"%1\" path=\"%2\" guid=\"%3\" entryEffect=\"0\" exitEffect=\"0\" "
                          "thumb=\"\" previewThumb=\"\" width=\"160\" height=\"176\" totalTime=\"0\" frameRate=\"10\" "
                          "channelCount=\"2\"><bases>%4%4</bases></element>")
        .arg(name, url, guid, base);
}

// The live sources, on loopback: ffmpeg sending to two UDP ports (one stream with sound,
// one without) and Python's web server serving a clip with sound.
class StreamSources
{
public:
    ~StreamSources()
    {
        for (QProcess *p : {&udp, &silent, &http}) {
            p->kill();
            p->waitForFinished(30000);
        }
    }

    bool start(const QString &folder)
    {
        const QString ffmpeg = QStandardPaths::findExecutable("ffmpeg");
        if (ffmpeg.isEmpty()) return false;
        QProcess clip;
        clip.start(ffmpeg, {"-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i", colourArgument(kHttp) + ":d=600",
                            "-f", "lavfi", "-i", "sine=frequency=440:duration=600", "-c:v", "mpeg4", "-q:v", "2",
                            "-c:a", "mp2", "-f", "mpegts", folder + "/clip.ts"});
        if (!clip.waitForFinished(300000) || clip.exitCode() != 0) return false;
        udpPort = freeUdpPort();
        silentPort = freeUdpPort();
        const auto send = [&](QProcess &p, QColor colour, int port, bool sound) {
            QStringList arguments{"-nostdin", "-loglevel", "error", "-re", "-f", "lavfi", "-i", colourArgument(colour)};
            if (sound) arguments << "-f" << "lavfi" << "-i" << "sine=frequency=440" << "-c:a" << "mp2";
            arguments << "-c:v" << "mpeg4" << "-q:v" << "2" << "-f" << "mpegts"
                      << QStringLiteral("udp://127.0.0.1:%1?pkt_size=1316").arg(port);
            p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p.start(ffmpeg, arguments);
            return p.waitForStarted(30000);
        };
        if (!send(udp, kUdp, udpPort, true) || !send(silent, kSilent, silentPort, false)) return false;
        http.setProcessChannelMode(QProcess::MergedChannels);
        http.start("/usr/bin/python3", {"-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", folder});
        QByteArray said;
        const QRegularExpression portLine(QStringLiteral("port (\\d+)"));
        waitFor([&] {
            said += http.readAll();
            const QRegularExpressionMatch match = portLine.match(QString::fromUtf8(said));
            if (match.hasMatch()) httpPort = match.captured(1).toInt();
            return httpPort > 0 || http.state() == QProcess::NotRunning;
        }, kLimitMs);
        return httpPort > 0;
    }

    QString udpUrl() const { return QStringLiteral("udp://127.0.0.1:%1").arg(udpPort); }
    QString silentUrl() const { return QStringLiteral("udp://127.0.0.1:%1").arg(silentPort); }
    QString httpUrl() const { return QStringLiteral("http://127.0.0.1:%1/clip.ts").arg(httpPort); }

private:
    static int freeUdpPort()
    {
        QUdpSocket socket;
        socket.bind(QHostAddress(QHostAddress::LocalHost), 0);
        return socket.localPort();
    }

    QProcess udp, silent, http;
    int udpPort = 0, silentPort = 0, httpPort = 0;
};

} // namespace

// A program of a UDP stream, an HTTP stream and a stream without sound, all serving the
// whole time, played on the real-time canvas by a controller: every zone shows its
// stream on the outputs, none stays on the loading picture.
TEST(StreamsEndToEnd, AProgramsStreamsPlayOnTheRealTimeCanvas)
{
    ShellEnvironment env;
    const QString root = seedDataRoot(env);
    StreamSources sources;
    ASSERT_TRUE(sources.start(env.folder("media")));
    const QString udp = QStringLiteral("e2e00000-0000-4000-8000-0000000000a1");
    const QString http = QStringLiteral("e2e00000-0000-4000-8000-0000000000a2");
    const QString silent = QStringLiteral("e2e00000-0000-4000-8000-0000000000a3");
    QByteArray seeded = testenv::readFile(QStringLiteral(VELAMOR_E2E_TESTS_DIR "/show.vlprj"));
    ASSERT_TRUE(seeded.contains("<elements>"));
    seeded.replace("<elements>", ("<elements>" + streamElement(udp, "udp", sources.udpUrl()) +
                                  streamElement(http, "http", sources.httpUrl()) +
                                  streamElement(silent, "silent", sources.silentUrl()))
                                     .toUtf8());
    const QString project = env.folder("project/streams.vlprj");
    testenv::writeFile(project, seeded);

    RunningProgram program(env, project);
    ASSERT_TRUE(program.process.waitForStarted(30000));
    ASSERT_TRUE(program.waitShown()) << program.output.constData();
    const qint64 pid = program.process.processId();
    Controller controller("streams_e2e.py", program.port, root + "config/vlserver.crt",
                          {"--udp", udp, "--http", http, "--silent", silent});
    QJsonObject details;
    ASSERT_EQ(controller.nextStep(&details), "playing") << controller.said.constData();
    for (const QRect &display : kDisplays)
        ASSERT_TRUE(waitFor([&] { return viewableWindowsAt(display, pid) == 1; }, kLimitMs)) << "an output window";
    const QList<Expect> expected = {{0, inner(0, 0, 160, 176), kUdp, 0.95, 24},
                                    {0, inner(160, 0, 160, 176), kHttp, 0.95, 24},
                                    {1, inner(0, 0, 320, 176), kSilent, 0.95, 24}};
    QString why;
    const bool shown = waitFor([&] { return showsAll(expected, &why); }, kLimitMs);
    canvastest::savePicture(canvastest::grabScreen(kDisplays[0].united(kDisplays[1])), "e2e-streams");
    EXPECT_TRUE(shown) << why.toStdString() << "\n" << program.output.constData();
    controller.go();
    ASSERT_EQ(controller.nextStep(&details), "closed") << controller.said.constData();
    controller.go();
    EXPECT_TRUE(controller.finishedOk()) << controller.said.constData();
}
