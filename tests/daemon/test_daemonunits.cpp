// The daemon's pieces in this process: reading what the main program leaves, the
// verification delays, the log's safe text and the autostart command line.
#include "autostartentry.h"
#include "daemonlanguage.h"
#include "logger.h"
#include "processsupervisor.h"

#include "support/testenvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QIcon>
#include <QTranslator>

namespace {

// The data root of a user of its own: the supervisor reads its files from there.
class SupervisorFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Kept so TearDown can put it back: the environment belongs to the whole process, and
        // later tests share it.
        m_saved = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", m_home.path().toLocal8Bit());
        QDir().mkpath(config());
    }
    // Runs before m_home is destroyed, so the variable does not go on naming a deleted folder.
    void TearDown() override { qputenv("XDG_DATA_HOME", m_saved); }
    QString config() const { return m_home.filePath("TAVIK/ZvRender/config"); }

    testenv::TempDir m_home;
    QByteArray m_saved;
};

} // namespace

TEST_F(SupervisorFiles, TargetPathIsTheTrimmedFirstLine)
{
    // One supervisor serves the whole test while the file changes beneath it, so each read must go
    // back to the disk; a remembered path would fail here.
    ProcessSupervisor supervisor(false, SupervisionTimings());
    EXPECT_EQ(supervisor.readExecutablePath(), QString());   // no file yet

    // Blanks at both ends and the \r of a Windows line end must go, while the space inside the
    // folder name stays.
    testenv::writeFile(config() + "/exepath.txt", "  /opt/Velamor Show/bin/Velamor  \r\n/second/line\n");
    EXPECT_EQ(supervisor.readExecutablePath(), "/opt/Velamor Show/bin/Velamor");
    supervisor.loadTarget();
    // The target is the last part of the path that loadTarget read, without its folders.
    EXPECT_EQ(supervisor.target(), "Velamor");

    // The file's bytes are taken as UTF-8, so a folder name outside ASCII comes through whole.
    testenv::writeFile(config() + "/exepath.txt", "/opt/\xe6\xbc\x94\xe7\xa4\xba/Velamor\n");
    EXPECT_EQ(supervisor.readExecutablePath(), QString::fromUtf8("/opt/\xe6\xbc\x94\xe7\xa4\xba/Velamor"));
}

TEST_F(SupervisorFiles, AutoStartIsOnlyTheRootAttributeOne)
{
    ProcessSupervisor supervisor(true, SupervisionTimings());
    // Only the exact text "1" on the outermost element counts: "true" is refused, and so is a "1"
    // on a nested element.
    const struct { const char *xml; bool enabled; } cases[] = {
        {"<settings autoStart=\"1\" language=\"2\"><soundMaps/></settings>", true},
        {"<?xml version=\"1.0\"?>\n<settings autoStart=\"1\"><unclosed", true},   // the rest is not read
        {"<settings autoStart=\"0\"/>", false},
        {"<settings autoStart=\"true\"/>", false},
        {"<settings/>", false},
        {"<settings><inner autoStart=\"1\"/></settings>", false},
        {"", false},
        {"not xml at all", false},
    };
    for (const auto &c : cases) {
        testenv::writeFile(config() + "/settings.xml", c.xml);
        EXPECT_EQ(supervisor.readAutoStartSetting(), c.enabled) << c.xml;
    }
    // Unlike the empty file above, here there is nothing to open, and the answer must still be
    // false.
    QFile::remove(config() + "/settings.xml");
    EXPECT_FALSE(supervisor.readAutoStartSetting());
}

TEST(SupervisionTimings, VerificationWaitsLongerAfterEachFailureUpToACap)
{
    const SupervisionTimings timings;
    // Each failed attempt adds 2000 ms to a base of 5000: the first gives 7000, the seventh 19000.
    // The eighth would give 21000 and is held at 20000.
    const int expected[] = {7000, 9000, 11000, 13000, 15000, 17000, 19000, 20000, 20000, 20000};
    for (int attempts = 1; attempts <= 10; ++attempts)
        EXPECT_EQ(timings.verificationDelay(attempts), expected[attempts - 1]) << attempts;
    EXPECT_EQ(timings.checkInterval, 15000);
}

TEST(SupervisionTimings, TestsMayShortenThemThroughTheEnvironment)
{
    // The first number is the check interval and the second the verification base. The value is
    // taken whole or not at all: in "200,x,50,400" the valid 200 is dropped too, and a zero
    // interval is refused like a non-number.
    const struct { const char *value; int check; int base; } cases[] = {
        {"200,300,50,400", 200, 300},
        {"200,300,50", 15000, 5000},       // incomplete: the defaults
        {"200,x,50,400", 15000, 5000},
        {"0,300,50,400", 15000, 5000},
    };
    const QByteArray saved = qgetenv("VELAMOR_DAEMON_TIMINGS");
    for (const auto &c : cases) {
        qputenv("VELAMOR_DAEMON_TIMINGS", c.value);
        const SupervisionTimings t = SupervisionTimings::fromEnvironment();
        EXPECT_EQ(t.checkInterval, c.check) << c.value;
        EXPECT_EQ(t.verifyBase, c.base) << c.value;
    }
    qputenv("VELAMOR_DAEMON_TIMINGS", saved);
}

TEST(DaemonLog, OutsideTextStaysOnOneBoundedLine)
{
    EXPECT_EQ(printableForLog("start"), "start");
    EXPECT_EQ(printableForLog("start\n"), "start\\n");
    // Line ends and other control bytes become visible escapes, so a sender cannot begin a log
    // line of its own. Readable text outside ASCII, as in the next case, is left as it is.
    EXPECT_EQ(printableForLog("a\r\n[x] [CRITICAL] b\x01"), "a\\r\\n[x] [CRITICAL] b\\x01");
    EXPECT_EQ(printableForLog(QString::fromUtf8("\xe5\x90\xaf\xe5\x8a\xa8").toUtf8()), QString::fromUtf8("\xe5\x90\xaf\xe5\x8a\xa8"));
    // The first 64 characters are kept, and the note gives the full size of the input, not the
    // size of what was cut.
    const QString flood = printableForLog(QByteArray(100000, 'x'));
    EXPECT_EQ(flood, QString(64, 'x') + "...(100000 bytes)");
    EXPECT_EQ(Logger::levelName(LogCritical), "CRITICAL");
    EXPECT_EQ(Logger::levelName(7), "UNKNOWN");
}

TEST(AutoStartEntry, CommandLineQuotesThePathAsDesktopEntriesRequire)
{
    // Two layers of escaping add up: a quote in the path first becomes \" and then, with the
    // backslash doubled for the file, \\". A backslash in the path therefore ends up as four. The
    // C++ literals below double each of them once more.
    const struct { const char *program; const char *exec; } cases[] = {
        {"/opt/velamor/bin/daemon", "\"/opt/velamor/bin/daemon\" --self--start--"},
        // A space needs nothing more inside the quotes.
        {"/opt/Program Files/App/daemon", "\"/opt/Program Files/App/daemon\" --self--start--"},
        // ", `, $ and \ are escaped inside the quotes, and the file doubles the backslash;
        // % would start a field code.
        {"/opt/a\"b/$HOME/`x`/c\\d/50%/daemon",
         "\"/opt/a\\\\\"b/\\\\$HOME/\\\\`x\\\\`/c\\\\\\\\d/50%%/daemon\" --self--start--"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(autoStartCommandLine(c.program, {"--self--start--"}), c.exec) << c.program;
    // The program is quoted even when its path has no space; an argument is quoted only when it
    // needs it.
    EXPECT_EQ(autoStartCommandLine("/d", {"two words", "plain"}), "\"/d\" \"two words\" plain");
}

TEST(DaemonTexts, CataloguesHoldTheTrayTexts)
{
    // The Vietnamese name equals the source text, yet the case still proves something: a
    // translator asked directly returns an empty string for a missing entry, not the source text.
    const struct { const char *catalogue; const char *name; const char *exit; } cases[] = {
        {":/chinese.qm", "Velamor守护进程", "退出"},
        {":/korean.qm", "Velamor 데몬", "출구"},
        {":/vietnamese.qm", "Velamor Daemon", "Ra"},
    };
    for (const auto &c : cases) {
        QTranslator translator;
        ASSERT_TRUE(translator.load(c.catalogue)) << c.catalogue;
        EXPECT_EQ(translator.translate("DaemonApp", "Velamor Daemon"), QString::fromUtf8(c.name)) << c.catalogue;
        EXPECT_EQ(translator.translate("DaemonApp", "Exit"), QString::fromUtf8(c.exit)) << c.catalogue;
    }
    // An icon that is missing or cannot be decoded reports no sizes, so this checks both the
    // resource and its reading.
    EXPECT_TRUE(QIcon(":/zv_128.ico").availableSizes().contains(QSize(128, 128)));
}

TEST_F(SupervisorFiles, LanguageComesFromTheMainProgramsSettings)
{
    EXPECT_EQ(configuredLanguage(), 1);   // no settings yet
    // 0 selects no catalogue, and the unknown 7 ends at the same one as the default 1.
    const struct { const char *value; const char *catalogue; } cases[] = {
        {"0", ""}, {"1", ":/chinese.qm"}, {"2", ":/korean.qm"}, {"3", ":/vietnamese.qm"}, {"7", ":/chinese.qm"},
    };
    int round = 0;
    for (const auto &c : cases) {
        // Qt re-reads a settings file whose size or time changed: within one second only
        // the size tells, so each round's file has a size of its own.
        const QByteArray pad(++round, 'x');
        // The values are all one character long, so without the pad every round would write a file
        // of the same size.
        testenv::writeFile(config() + "/ZvShow.ini", QByteArray("[General]\nlanguage=") + c.value + "\npad=" + pad + "\n");
        EXPECT_EQ(daemonCatalogue(configuredLanguage()), QString(c.catalogue)) << c.value;
    }
}
