// The transcoding tool's window in each of its four languages, empty and with files of
// every kind imported, and the warning it gives: every text whole and apart, none in
// Chinese in the English window. Pictures go to the build's
// test-output/gallery/transcoder-<language>/.
#include "support/testenvironment.h"
#include "support/textfit.h"

#include "languagecatalogue.h"
#include "zvtranscodewidget.h"

#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Opens the transcoding window once per language and collects what is wrong with its texts,
// instead of stopping at the first fault. SetUp points the data folder at a temporary one and
// installs the language's translator, which has to happen before the test body builds the window.
// The body then shows the window empty, with imported files and with its warning box, and hands
// each state to look(), which saves a picture and adds to one shared list. That list is judged
// once, at the end.
struct Language
{
    const char *name;
    const char *number; // the tool's command-line argument
};

// True when ffmpeg starts, ends within 120 seconds and returns 0. The "file:" prefix keeps a colon
// in the path from being read as a protocol, and -y keeps ffmpeg from asking before it overwrites.
bool makeMedia(const QString &path, const QStringList &input)
{
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", QStringList{"-v", "error"} + input + QStringList{"-y", "file:" + path});
    return ffmpeg.waitForFinished(120000) && ffmpeg.exitCode() == 0;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Language's namespace.
// Without it a failing case would print the raw bytes of two pointers.
void PrintTo(const Language &language, std::ostream *out)
{
    *out << language.name;
}

class TranscoderGallery : public ::testing::TestWithParam<Language>
{
protected:
    void SetUp() override
    {
        m_savedData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", m_home.path().toLocal8Bit());
        const QString catalogue = languageCatalogue({"ZvTranscodingTool", GetParam().number});
        if (!catalogue.isEmpty()) {
            ASSERT_TRUE(m_translator.load(catalogue));
            QCoreApplication::installTranslator(&m_translator);
        }
        // Number "0" is English, the one language in which CJK characters count as findings.
        rules.englishOnly = QLatin1String(GetParam().number) == QLatin1String("0");
    }
    void TearDown() override
    {
        QCoreApplication::removeTranslator(&m_translator);
        qputenv("XDG_DATA_HOME", m_savedData);
    }

    // The name serves twice: as the picture's file name and as a prefix, so that a finding in the
    // first state reads "empty: " and then the widget's path. The picture is saved first and is
    // there whatever the check finds.
    void look(QWidget *widget, const QString &name)
    {
        textfit::saveShot(widget, QStringLiteral("gallery/transcoder-%1").arg(QLatin1String(GetParam().name)), name);
        for (textfit::Finding f : textfit::check(widget, rules)) {
            f.where = name + QStringLiteral(": ") + f.where;
            findings << f;
        }
    }

    testenv::TempDir m_home;
    QByteArray m_savedData;
    QTranslator m_translator;
    textfit::Rules rules;
    QList<textfit::Finding> findings;
};

} // namespace

TEST_P(TranscoderGallery, WindowAndItsWarning)
{
    const QString video = m_home.filePath("clip.mp4"), sound = m_home.filePath("tone.m4a");
    ASSERT_TRUE(makeMedia(video, {"-f", "lavfi", "-i", "testsrc=size=320x180:rate=25:duration=1", "-pix_fmt",
                                  "yuv420p", "-c:v", "libx264", "-preset", "ultrafast"}));
    ASSERT_TRUE(makeMedia(sound, {"-f", "lavfi", "-i", "sine=duration=1", "-c:a", "aac"}));

    // The imported paths are the user's data: the table may elide them.
    rules.dataTexts << video << sound;
    auto window = std::make_unique<ZvTranscodeWidget>();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QTest::qWait(100);
    look(window.get(), "empty");
    window->importFiles({video, sound});
    QTest::qWait(100);
    look(window.get(), "imported");

    // Start without a frame rate for "Custom": the warning box.
    auto *fps = window->findChild<QComboBox *>("comboBox_fps");
    ASSERT_TRUE(fps);
    // The last entry is taken to be "Custom", so this depends on the order of the combo box.
    fps->setCurrentIndex(fps->count() - 1);
    bool seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || seen) return;
        // Set before the wait below, because qWait runs the event loop and the timer can fire
        // again inside it; the flag turns that second call away.
        seen = true;
        QTest::qWait(50);
        look(box, "warning");
        box->accept();
    });
    // The timer has to run before the click: a box with an event loop of its own keeps mouseClick
    // from returning until the timer's function accepts it.
    poll.start(50);
    QTest::mouseClick(window->findChild<QPushButton *>("pushButton_start"), Qt::LeftButton);
    EXPECT_TRUE(testenv::waitServing([&] { return seen; }, 30000)) << "no warning for a missing frame rate";
    poll.stop();
    window.reset();
    EXPECT_TRUE(findings.isEmpty()) << textfit::describe(findings).toStdString();
}

// The number picks the catalogue, while the name goes into the picture folder and the test's own
// name, so it must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Languages, TranscoderGallery,
                         ::testing::Values(Language{"English", "0"}, Language{"Chinese", "1"},
                                           Language{"Korean", "2"}, Language{"Vietnamese", "3"}),
                         [](const ::testing::TestParamInfo<Language> &info) { return std::string(info.param.name); });
