// The transcoding runner: its command lines, its task life cycle against a scripted
// stand-in ffmpeg, and real transcodes with the system's ffmpeg.
#include "zvtranscodingtool.h"

#include "programrun.h"
#include "transcoderfixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTest>
#include <QFileInfo>

using namespace transcodertest;

namespace {

// Every signal of one runner, in order, as text. Its connections end with it.
struct Recorder : QObject
{
    // Passing this as the context object ends the connections with the recorder, which matters
    // where one runner serves several recorders in turn. Signals sent before it is built are lost,
    // so it has to exist before startTasks().
    explicit Recorder(ZvTranscodingTool &runner)
    {
        connect(&runner, &ZvTranscodingTool::taskStarted, this, [this](const QString &id) { events << "started " + id; });
        // Kept twice: as text to check its place among the other signals, and as a number to
        // compare values.
        connect(&runner, &ZvTranscodingTool::taskProgressChanged, this, [this](const QString &id, double p) {
            events << QString("progress %1 %2").arg(id).arg(p);
            progress << p;
        });
        // The flag is written as a number, so the tests look for "completed <id> 1" or "completed
        // <id> 0".
        connect(&runner, &ZvTranscodingTool::taskCompleted, this, [this](const QString &id, bool ok) {
            events << QString("completed %1 %2").arg(id).arg(ok);
        });
        connect(&runner, &ZvTranscodingTool::allTasksCompleted, this, [this] { events << "all"; ++batchesEnded; });
        connect(&runner, &ZvTranscodingTool::taskErrorOccurred, this, [this](const QString &id, const QString &m) {
            events << QString("error %1 %2").arg(id, m);
        });
    }
    // The count is a total since the recorder was built, not a number of further ends. A batch
    // that ended before this call therefore still satisfies it.
    bool waitForBatchEnd(int count = 1) { return waitFor([&] { return batchesEnded >= count; }); }
    QStringList events;
    QList<double> progress;
    int batchesEnded = 0;
};

// Gives each test a runner that starts the scripted ffmpeg, plus a temporary folder and an input
// file. The script is steered through environment variables, which a child process inherits when
// it starts, so they have to be set before the call that starts it.
class FakeFfmpeg : public ::testing::Test
{
protected:
    void SetUp() override
    {
        runner.setFfmpegPath(QString(VELAMOR_FAKE_FFMPEG_DIR) + "/ffmpeg");
        runner.setProbeTimeout(120000);   // a busy machine must not turn the frame count into 1
        runner.setOutputDir(dir.filePath("out"));
        // Two dots on purpose: the output is named "clip_transcoded", so the base name ends at the
        // first dot, not the last.
        input = dir.filePath("clip.final.mov");
        // The contents do not matter to the scripted programs, but the file has to exist, since
        // addTask() refuses a missing one.
        testenv::writeFile(input, "not really a film");
        qputenv("FAKE_FFPROBE_LOG", dir.filePath("probes.txt").toLocal8Bit());
    }
    void TearDown() override
    {
        // The environment belongs to the whole process. A mode such as "hang" left set would reach
        // the programs started by later tests.
        for (const char *name : {"FAKE_FFMPEG_MODE", "FAKE_FFPROBE_LOG", "FAKE_FFPROBE_NO_FRAMES", "FAKE_FFMPEG_LOG"})
            qunsetenv(name);
    }
    static void mode(const char *m) { qputenv("FAKE_FFMPEG_MODE", m); }

    // Declared before the runner and so destroyed after it: the folder is still there while the
    // runner shuts down.
    testenv::TempDir dir;
    ZvTranscodingTool runner;
    QString input;
};

QString expectedOutput(const QString &folder, const QString &name) { return QDir(folder).absoluteFilePath(name); }

} // namespace

TEST(RunnerArguments, CommandLinesForEachEncoderAndOption)
{
    // Only builds argument lists, no program is started. Quality, rate, size and bit rate are
    // settings of the runner, while encoder and paths come from the task, so each step below
    // changes one side or the other and builds again.
    ZvTranscodingTool runner;
    TranscodeTask task;
    task.inputPath = "/media/in:put.mov";
    task.outputPath = "/out/in_transcoded.mp4";
    // The part common to all the command lines. "-progress pipe:1" makes ffmpeg write its progress
    // as key=value lines to standard output, and the colon inside "in:put" shows why the path has
    // its "file:" prefix.
    const QStringList head{"-i", "file:/media/in:put.mov", "-progress", "pipe:1", "-nostats"};
    EXPECT_EQ(runner.buildFfmpegArguments(task),
              (head + QStringList{"-c:v", "libx264", "-crf", "23", "-c:a", "aac", "-b:a", "128k", "-y",
                                 "file:/out/in_transcoded.mp4"}));

    // Quality 2 turns into a rate factor of 18 for H.265; the default above gave 23 for H.264.
    runner.setQuality(2);
    runner.setFrameRate("30");
    runner.setResolution(1280, 720);
    task.encoder = EncoderH265;
    EXPECT_EQ(runner.buildFfmpegArguments(task),
              (head + QStringList{"-c:v", "libx265", "-crf", "18", "-r", "30", "-vf", "scale=1280:720:flags=lanczos",
                                 "-c:a", "aac", "-b:a", "128k", "-y", "file:/out/in_transcoded.mp4"}));

    // A bit rate replaces the rate factor; one side of 0 means no scaling; WebM gets Opus.
    runner.setQuality(0);
    runner.setBitrate("4000k");
    // "AUTO" leaves the option out: no -r appears in the list below although the step before had
    // set 30.
    runner.setFrameRate("AUTO");
    runner.setResolution(1920, 0);
    task.encoder = EncoderVP9;
    task.outputPath = "/out/in_transcoded.webm";
    EXPECT_EQ(runner.buildFfmpegArguments(task),
              (head + QStringList{"-c:v", "libvpx-vp9", "-b:v", "4000k", "-c:a", "libopus", "-b:a", "128k", "-y",
                                 "file:/out/in_transcoded.webm"}));

    // HAP: fixed quality, sides in multiples of 4, PCM sound in QuickTime.
    runner.setBitrate("AUTO");
    // Rounded down, not to the nearest: 1922 becomes 480 * 4 = 1920 and 1081 becomes 270 * 4 =
    // 1080.
    runner.setResolution(1922, 1081);
    task.encoder = EncoderHap;
    task.outputPath = "/out/in_transcoded.mov";
    EXPECT_EQ(runner.buildFfmpegArguments(task),
              (head + QStringList{"-c:v", "hap", "-vf", "scale=1920:1080:flags=lanczos", "-c:a", "pcm_s16le", "-y",
                                 "file:/out/in_transcoded.mov"}));
    runner.setResolution(0, 0);
    // The head has five entries and "-c:v hap" two more, so the filter starts at index 7. Without
    // a chosen size ffmpeg itself rounds the input's sides down to multiples of 4.
    EXPECT_EQ(runner.buildFfmpegArguments(task).mid(7, 2),
              (QStringList{"-vf", "scale=trunc(iw/4)*4:trunc(ih/4)*4:flags=lanczos"}));

    // A relative path is made absolute before it gets the prefix. -sexagesimal asks for times such
    // as "0:01:30.500000", the form parseSexagesimal() reads.
    EXPECT_EQ(ZvTranscodingTool::buildFfprobeArguments("rel/a b.mp4"),
              (QStringList{"-v", "quiet", "-print_format", "json", "-show_format", "-show_streams", "-show_chapters",
                           "-sexagesimal", "file:" + QDir::current().absoluteFilePath("rel/a b.mp4")}));
}

TEST_F(FakeFfmpeg, OutputNamesFollowTheEncoder)
{
    // Auto is settled when the task is added: the stored encoder is already H.264, so a later
    // change of the runner's setting does not touch a queued task.
    const struct { int encoder; const char *name; int stored; } cases[] = {
        {EncoderAuto, "clip_transcoded.mp4", EncoderH264},
        {EncoderH264, "clip_transcoded.mp4", EncoderH264},
        {EncoderH265, "clip_transcoded.mp4", EncoderH265},
        {EncoderVP9, "clip_transcoded.webm", EncoderVP9},
    };
    for (const auto &c : cases) {
        runner.setEncoderType(c.encoder);
        EXPECT_FALSE(runner.addTask(input).isEmpty());
        EXPECT_EQ(runner.queuedTasks().last().outputPath, expectedOutput(dir.filePath("out"), c.name)) << c.encoder;
        EXPECT_EQ(runner.queuedTasks().last().encoder, c.stored);
    }
    EXPECT_TRUE(QFileInfo(dir.filePath("out")).isDir());   // made when missing

    // Without an output folder the file's own folder; a.mov and a.mp4 meet in one name.
    runner.setOutputDir(QString());
    runner.setEncoderType(EncoderAuto);
    testenv::writeFile(dir.filePath("a.mp4"), "x");
    testenv::writeFile(dir.filePath("a.mov"), "x");
    // These two new paths add two probes to the one for clip.final.mov, which makes the 3 counted
    // below for six tasks.
    runner.addTask(dir.filePath("a.mov"));
    runner.addTask(dir.filePath("a.mp4"));
    // The table above queued four tasks, so the two new ones are at indexes 4 and 5. Equal output
    // names are accepted, not numbered apart.
    EXPECT_EQ(runner.queuedTasks().at(4).outputPath, runner.queuedTasks().at(5).outputPath);
    EXPECT_EQ(runner.queuedTasks().at(5).outputPath, expectedOutput(dir.path(), "a_transcoded.mp4"));

    const TranscodeTask task = runner.queuedTasks().first();
    EXPECT_EQ(task.taskId.size(), 8);
    EXPECT_TRUE(QRegExp("[0-9a-f]{8}").exactMatch(task.taskId));
    EXPECT_EQ(task.status, "waiting");
    // Already known while the task waits, since addTask() does the probing, not startTasks().
    EXPECT_EQ(task.totalFrames, 50);
    // The same path is probed once.
    EXPECT_EQ(testenv::readFile(dir.filePath("probes.txt")).count("probe"), 3);

    // No file, no task; and this stand-in ffmpeg has no HAP encoder.
    EXPECT_TRUE(runner.addTask(dir.filePath("missing.mov")).isEmpty());
    EXPECT_FALSE(runner.isEncoderAvailable(EncoderHap));
    // Choosing the missing encoder is accepted here; it is addTask() that refuses, with an empty
    // id.
    runner.setEncoderType(EncoderHap);
    EXPECT_TRUE(runner.addTask(input).isEmpty());
}

TEST_F(FakeFfmpeg, ProgressRisesToOneHundredInOrder)
{
    mode("progress");
    const QString id = runner.addTask(input);
    Recorder r(runner);
    ASSERT_TRUE(runner.startTasks());
    ASSERT_TRUE(r.waitForBatchEnd());
    EXPECT_EQ(r.events.first(), "started " + id);
    // Measured against 50 frames, so frame 10 is 20 percent. Reports stop at 99.9, and 100 comes
    // with the successful end of the process.
    EXPECT_EQ(r.progress, (QList<double>{20, 40, 60, 80, 99.9, 100}));
    EXPECT_EQ(r.events.mid(r.events.size() - 2), (QStringList{"completed " + id + " 1", "all"}));
    EXPECT_TRUE(QFileInfo::exists(expectedOutput(dir.filePath("out"), "clip_transcoded.mp4")));
}

TEST_F(FakeFfmpeg, WithoutAFrameCountTheFirstReportShowsAlmostDone)
{
    mode("progress");
    // Has to be set before addTask(), which runs the probe.
    qputenv("FAKE_FFPROBE_NO_FRAMES", "1");
    runner.addTask(input);
    Recorder r(runner);
    runner.startTasks();
    ASSERT_TRUE(r.waitForBatchEnd());
    // With a total of 1 the first reported frames already reach the limit of 99.9. Later reports
    // would give the same value and are not sent again, so one step remains before 100.
    EXPECT_EQ(r.progress, (QList<double>{99.9, 100}));
}

TEST_F(FakeFfmpeg, FailuresEndEachTaskOnceAndTheBatchGoesOn)
{
    const struct { const char *mode; const char *message; bool leavesOutput; } cases[] = {
        {"fail", "转码失败，错误码: 1", false},
        {"crash", "FFmpeg进程崩溃", false},
    };
    for (const auto &c : cases) {
        mode(c.mode);
        const QString first = runner.addTask(input);
        const QString second = runner.addTask(input);
        // A new recorder for each mode starts with an empty list, while the runner stays the same:
        // it has to take a new batch after one in which both tasks failed.
        Recorder r(runner);
        ASSERT_TRUE(runner.startTasks());
        ASSERT_TRUE(r.waitForBatchEnd()) << c.mode;
        // The whole list is compared, which fixes the order: a task's error comes before its
        // completed signal, the next task starts after both, and "all" comes once at the end.
        EXPECT_EQ(r.events, (QStringList{"started " + first, QString("error %1 %2").arg(first, c.message),
                                         "completed " + first + " 0", "started " + second,
                                         QString("error %1 %2").arg(second, c.message), "completed " + second + " 0",
                                         "all"}))
            << c.mode;
        EXPECT_FALSE(QFileInfo::exists(expectedOutput(dir.filePath("out"), "clip_transcoded.mp4"))) << c.mode;
    }
}

TEST_F(FakeFfmpeg, StopAllEndsTheRunningTaskDropsTheQueueAndRemovesThePartialFile)
{
    mode("hang");
    const QString first = runner.addTask(input);
    runner.addTask(input);
    Recorder r(runner);
    runner.startTasks();
    const QString output = expectedOutput(dir.filePath("out"), "clip_transcoded.mp4");
    // Waits for a report and for the file. Stopping earlier could find no output yet, and the
    // check for its removal would then prove nothing.
    ASSERT_TRUE(waitFor([&] { return !r.progress.isEmpty() && QFileInfo::exists(output); }));

    runner.stopAllTasks();
    // Checked right after the call with no event loop in between: stopAllTasks() returns when the
    // process has ended, the file is gone and the signals are sent.
    EXPECT_FALSE(QFileInfo::exists(output));
    // The second task never started, and it is dropped without an error or a completed signal of
    // its own.
    EXPECT_EQ(r.events.mid(r.events.size() - 3),
              (QStringList{"error " + first + " 任务被清除", "completed " + first + " 0", "all"}));
    // Nothing else starts afterwards.
    const int count = r.events.size();
    // Runs the event loop for half a second, so that a start still waiting in it would show up as
    // a further event.
    QTest::qWait(500);
    EXPECT_EQ(r.events.size(), count);
    EXPECT_TRUE(runner.queuedTasks().isEmpty());
}

TEST_F(FakeFfmpeg, MissingFfmpegFailsClearlyWithoutHanging)
{
    // Three ways to miss: an absolute path to nothing, a bare name that is looked up, and a
    // relative path with a folder.
    const QStringList paths{dir.filePath("nowhere/ffmpeg"), "no-such-ffmpeg-program", "relative/ffmpeg"};
    for (const QString &path : paths) {
        ZvTranscodingTool lost;
        lost.setFfmpegPath(path);
        lost.setOutputDir(dir.filePath("out"));
        const QString id = lost.addTask(input);
        // Adding still works, because the missing program shows itself when the task is started.
        ASSERT_FALSE(id.isEmpty()) << path.toStdString();
        const QString second = lost.addTask(input);
        Recorder r(lost);
        ASSERT_TRUE(lost.startTasks());
        ASSERT_TRUE(r.waitForBatchEnd()) << path.toStdString();
        // No "started" signal appears, as the process never ran. Each task still gets its error
        // and its completed signal, and the batch moves on to the next one and ends.
        EXPECT_EQ(r.events, (QStringList{"error " + id + " FFmpeg启动失败，请检查路径", "completed " + id + " 0",
                                         "error " + second + " FFmpeg启动失败，请检查路径",
                                         "completed " + second + " 0", "all"}))
            << path.toStdString();
    }
}

TEST_F(FakeFfmpeg, NothingToStart)
{
    Recorder r(runner);
    EXPECT_FALSE(runner.startTasks());
    // The two spaces are right: the error belongs to no task, so its id is empty. No "all"
    // follows, as no batch began.
    EXPECT_EQ(r.events, (QStringList{"error  没有任务可执行"}));
}

TEST_F(FakeFfmpeg, StoppingInTheDestructorEndsTheTask)
{
    mode("hang");
    // A runner of its own, since the fixture's cannot be destroyed inside the test. It has no
    // output folder, so the file lands beside the input in dir.path().
    auto doomed = std::make_unique<ZvTranscodingTool>();
    doomed->setFfmpegPath(QString(VELAMOR_FAKE_FFMPEG_DIR) + "/ffmpeg");
    const QString id = doomed->addTask(input);
    const QString output = expectedOutput(dir.path(), "clip_transcoded.mp4");
    // Declared after the runner but outlives it through the reset() below, so it still hears the
    // signals sent from the destructor.
    Recorder r(*doomed);
    doomed->startTasks();
    ASSERT_TRUE(waitFor([&] { return !r.progress.isEmpty() && QFileInfo::exists(output); }));
    doomed.reset();
    // The text differs from the one stopAllTasks() gives, which tells the two ways of stopping
    // apart.
    EXPECT_EQ(r.events.mid(r.events.size() - 3),
              (QStringList{"error " + id + " 任务被停止", "completed " + id + " 0", "all"}));
    EXPECT_FALSE(QFileInfo::exists(output));
}

// The system's ffmpeg turns a clip into each offered encoder's format.
TEST(RealFfmpeg, EachEncoderGivesItsCodecWithTheSameDuration)
{
    const QString clip = sharedClip();
    ASSERT_FALSE(clip.isEmpty());
    testenv::TempDir out;
    ZvTranscodingTool runner;
    runner.setOutputDir(out.path());
    const struct { int encoder; const char *file; const char *video; const char *audio; } cases[] = {
        {EncoderAuto, "clip_transcoded.mp4", "h264", "aac"},
        {EncoderH265, "clip_transcoded.mp4", "hevc", "aac"},
        {EncoderVP9, "clip_transcoded.webm", "vp9", "opus"},
        {EncoderHap, "clip_transcoded.mov", "hap", "pcm_s16le"},
    };
    for (const auto &c : cases) {
        // HAP is an optional part of ffmpeg, so a system without it skips this case instead of
        // failing.
        if (c.encoder == EncoderHap && !runner.isEncoderAvailable(EncoderHap)) continue;
        runner.setEncoderType(c.encoder);
        const QString id = runner.addTask(clip);
        ASSERT_FALSE(id.isEmpty());
        Recorder r(runner);
        ASSERT_TRUE(runner.startTasks());
        ASSERT_TRUE(r.waitForBatchEnd()) << c.video;
        EXPECT_TRUE(r.events.contains("completed " + id + " 1")) << r.events.join('\n').toStdString();
        ASSERT_FALSE(r.progress.isEmpty());
        EXPECT_EQ(r.progress.last(), 100);
        // Strictly greater: a repeated value is as wrong as a falling one.
        for (int i = 1; i < r.progress.size(); ++i) EXPECT_GT(r.progress[i], r.progress[i - 1]);

        const QJsonObject probed = probe(out.filePath(c.file));
        EXPECT_EQ(streamCodec(probed, "video"), c.video);
        EXPECT_EQ(streamCodec(probed, "audio"), c.audio);
        // This probe gives plain decimal seconds. The 0.1 leaves room for the padding that sound
        // encoders add and for rounding to whole frames.
        EXPECT_NEAR(probed["format"].toObject()["duration"].toString().toDouble(), 2.0, 0.1) << c.video;
        // The first two cases write the same name. Without the removal the second could be checked
        // against the file of the first.
        QFile::remove(out.filePath(c.file));
    }
}

TEST(RealFfmpeg, NamesWithColonsAndSpacesAreFiles)
{
    const QString clip = sharedClip();
    ASSERT_FALSE(clip.isEmpty());
    testenv::TempDir dir;
    const QString folder = dir.filePath("show media: part 1");
    QDir().mkpath(folder);
    // "concat:" would be a protocol to ffmpeg if handed over as it stands.
    const QString input = folder + "/concat:my clip.mp4";
    ASSERT_TRUE(QFile::copy(clip, input));
    ZvTranscodingTool runner;
    runner.setProbeTimeout(120000);   // the frame count below must come from the probe, however busy the machine
    runner.setOutputDir(dir.filePath("out put"));
    // A relative name must still find the file; the next test starts where this began.
    struct RestoreCurrent
    {
        // Takes the folder at the moment the object is built, so it has to stand before
        // setCurrent(). The destructor also runs when an ASSERT leaves the test early.
        QString path = QDir::currentPath();
        ~RestoreCurrent() { QDir::setCurrent(path); }
    } restore;
    QDir::setCurrent(folder);
    const QString id = runner.addTask("concat:my clip.mp4");
    ASSERT_FALSE(id.isEmpty());
    // The clip lasts 2 seconds and has 50 frames. A probe that missed the file would leave the
    // count at 1.
    EXPECT_EQ(runner.queuedTasks().first().totalFrames, 50);
    Recorder r(runner);
    runner.startTasks();
    ASSERT_TRUE(r.waitForBatchEnd());
    QDir::setCurrent(QDir::rootPath());
    EXPECT_TRUE(r.events.contains("completed " + id + " 1")) << r.events.join('\n').toStdString();
    // The colon and the space stay in the output's name; just the extension is replaced.
    EXPECT_NEAR(probe(dir.filePath("out put/concat:my clip_transcoded.mp4"))["format"].toObject()["duration"].toString().toDouble(),
                2.0, 0.1);
}

TEST(RealFfmpeg, CancelStopsFfmpegAndRemovesThePartialOutput)
{
    testenv::TempDir dir;
    const QString input = dir.filePath("long.mp4");
    // Long enough that H.265 is still at work when the stop comes.
    ASSERT_TRUE(makeClip(input, 60, "640x360", false, {"-c:v", "mpeg4", "-q:v", "5"}));
    ZvTranscodingTool runner;
    runner.setOutputDir(dir.path());
    runner.setEncoderType(EncoderH265);
    const QString id = runner.addTask(input);
    Recorder r(runner);
    runner.startTasks();
    const QString output = dir.filePath("long_transcoded.mp4");
    ASSERT_TRUE(waitFor([&] { return !r.progress.isEmpty() && QFileInfo(output).size() > 0; }));
    // Below 100 the task has not finished, so the stop really interrupts a running ffmpeg.
    ASSERT_LT(r.progress.last(), 100);

    runner.stopAllTasks();
    EXPECT_FALSE(QFileInfo::exists(output));
    EXPECT_TRUE(r.events.contains("completed " + id + " 0"));
    // No ffmpeg is left writing to that name.
    QProcess pgrep;
    // -f matches whole command lines, so the output's name finds an ffmpeg that is still writing
    // to it. pgrep does not list itself, and no match means empty output.
    pgrep.start("pgrep", {"-f", "long_transcoded"});
    pgrep.waitForFinished(10000);
    EXPECT_EQ(pgrep.readAllStandardOutput(), QByteArray());
}

TEST(ProgramLookup, ProgramFolderThenAbsolutePathEntriesOnly)
{
    testenv::TempDir dir;
    // PATH and the current folder belong to the whole process, so both are set back before the
    // test ends.
    const QByteArray saved = qgetenv("PATH");
    QDir().mkpath(dir.filePath("bin"));
    testenv::writeFile(dir.filePath("bin/fakeprog"), "#!/bin/sh\n");
    QFile(dir.filePath("bin/fakeprog")).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    QDir::setCurrent(dir.filePath("bin"));
    // The program lies in the current folder, and "." would find it there; "relative" is not an
    // absolute entry either, and the one absolute entry does not exist. An empty result shows that
    // all three were passed over.
    qputenv("PATH", ".:relative:" + dir.filePath("nothing").toLocal8Bit());
    EXPECT_EQ(findCompanionProgram("fakeprog"), QString());   // the current folder never counts
    qputenv("PATH", dir.filePath("bin").toLocal8Bit());
    EXPECT_EQ(findCompanionProgram("fakeprog"), dir.filePath("bin/fakeprog"));
    qputenv("PATH", saved);
    QDir::setCurrent(QDir::rootPath());
    // An absolute path is kept as it is, colon and space included, with no quoting, and gets just
    // the prefix.
    EXPECT_EQ(ffmpegFileArgument("/a:b/c d.mp4"), "file:/a:b/c d.mp4");
}
