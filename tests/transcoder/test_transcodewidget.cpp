// The transcoding window driven as a user drives it: imports, options, checks before
// a start, a batch with real ffmpeg, progress texts, closing. Screenshots for a person
// to look at go to the build folder's screenshots/.
#include "zvtranscodewidget.h"

#include "languagecatalogue.h"
#include "transcoderfixture.h"
#include "zvtranscodingtool.h"

#include "zvrender/foundation/singleinstancelock.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTranslator>

using namespace transcodertest;

namespace {

// Answers the modal dialogs that the window opens, noting their texts.
class DialogAnswerer : public QObject
{
public:
    // answer: the text of the button to press ("" presses the default).
    explicit DialogAnswerer(const QString &answer = QString()) : m_answer(answer)
    {
        // The timer keeps firing while a modal box runs its own event loop, which is what lets a
        // box be answered from inside the click that opened it. Other modal windows, such as a
        // file dialog, fail the cast and are left alone. If no button carries the wanted text, the
        // box stays open and its text is noted again on the next tick.
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box) return;
            texts << box->windowTitle() + ": " + box->text();
            for (QAbstractButton *button : box->buttons())
                if (m_answer.isEmpty() || button->text() == m_answer) {
                    // One press per tick, then out: the click may close the box, so the rest of
                    // its button list is no longer of interest.
                    button->click();
                    return;
                }
        });
        m_timer.start(20);
    }
    QStringList texts;

private:
    QString m_answer;
    QTimer m_timer;
};

// Pending events are run first so that layout and repaint requests are done before the grab. The
// result of save() is not looked at, so a picture that cannot be written does not fail a test.
void saveScreenshot(QWidget *widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("VELAMOR_BUILD_DIR", QDir::tempPath()) + "/screenshots";
    QDir().mkpath(folder);
    QApplication::processEvents();
    widget->grab().save(folder + "/" + name);
}

// Gives each test its own data folder, settings and shown window. The window is torn down
// explicitly in TearDown, while the environment still points into the temporary home; m_home is
// declared before it and so outlives it in any case.
class TranscodeWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedData = qgetenv("XDG_DATA_HOME");
        // Has to come before openSettings() and the window's constructor, so that both work under
        // the temporary home and not in the account of whoever runs the tests.
        qputenv("XDG_DATA_HOME", m_home.path().toLocal8Bit());
        QDir().mkpath(out());
        // Stored before the window is built, because the window shows this folder in its path
        // field from the start.
        ZvTranscodeWidget::openSettings()->setValue("ZvSavePath", out());
        window = std::make_unique<ZvTranscodeWidget>();
        window->show();
        // A fatal failure here makes gtest skip the test body but still run TearDown, so no test
        // goes on with table unset.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        table = window->findChild<QTableWidget *>("tableWidget");
    }
    void TearDown() override
    {
        window.reset();
        for (const char *name : {"FAKE_FFMPEG_MODE", "FAKE_FFMPEG_LOG"}) qunsetenv(name);
        qputenv("XDG_DATA_HOME", m_savedData);
    }

    QString out() const { return m_home.filePath("out"); }
    template <class T> T *child(const char *name) const { return window->findChild<T *>(name); }
    QString cell(int row, int column) const { return table->item(row, column) ? table->item(row, column)->text() : "<none>"; }
    // Unlike cell(), this needs the item to exist.
    QColor colour(int row, int column) const { return table->item(row, column)->foreground().color(); }
    // Toggles the check of a file row by a click in the middle of its format cell. Row 0 is the
    // header, so the first file is row 1. The click goes to a place in the viewport, so the row
    // has to be in view.
    void clickRow(int row)
    {
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(row, 2)).center());
    }
    // Start pressed with the modal dialogs answered; what they said.
    QStringList pressStart()
    {
        // The answerer must exist before the click: with a box open, mouseClick() does not return
        // until the box is closed. An empty list as the result therefore means that no message box
        // appeared.
        DialogAnswerer answers;
        QTest::mouseClick(child<QPushButton>("pushButton_start"), Qt::LeftButton);
        return answers.texts;
    }
    void useFakeFfmpeg(const char *mode)
    {
        qputenv("FAKE_FFMPEG_MODE", mode);
        qputenv("FAKE_FFMPEG_LOG", m_home.filePath("ffmpeg-args.txt").toLocal8Bit());
        window->transcodingRunner()->setFfmpegPath(QString(VELAMOR_FAKE_FFMPEG_DIR) + "/ffmpeg");
    }
    // The shared clip imported and chosen, for the stand-in ffmpeg in that mode; false
    // without the clip.
    bool chooseSharedClip(const char *mode)
    {
        const QString clip = sharedClip();
        if (clip.isEmpty()) return false;
        window->importFiles({clip});
        // Row 1 is the clip only if the table held no files before, and a second call would click
        // the first row again and uncheck it.
        clickRow(1);
        useFakeFfmpeg(mode);
        return true;
    }

    testenv::TempDir m_home;
    QByteArray m_savedData;
    std::unique_ptr<ZvTranscodeWidget> window;
    QTableWidget *table = nullptr;
};

} // namespace

TEST_F(TranscodeWindow, OpensWithItsHeaderRowAndOptions)
{
    EXPECT_EQ(window->windowTitle(), "ZvTranscodingTool");
    // 961 x 500, wider where this language's captions and headers need more room (the
    // gallery checks that they show whole).
    EXPECT_EQ(window->height(), 500);
    EXPECT_GE(window->width(), 961);
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->columnCount(), 7);
    const QStringList headers{"Import Path", "Encoding Format", "Frame Rate", "Resolution", "Duration", "Progress"};
    // The header is an ordinary table row, row 0. Column 0 has no entry in the list, hence the
    // shift by one: column 1 is "Import Path" and column 6 is "Progress".
    for (int c = 1; c < 7; ++c) {
        EXPECT_EQ(cell(0, c), headers[c - 1]);
        // Compared for equality, so a header cell that could also be selected, edited or checked
        // would fail.
        EXPECT_EQ(table->item(0, c)->flags(), Qt::ItemIsEnabled);
    }
    EXPECT_EQ(child<QLabel>("label_title")->text(), " Transcoding Tool");

    auto items = [&](const char *name) {
        QStringList list;
        auto *box = child<QComboBox>(name);
        for (int i = 0; i < box->count(); ++i) list << box->itemText(i);
        return list;
    };
    EXPECT_EQ(items("comboBox_code"), (QStringList{"Self Adaptive", "h264", "h265", "vp9", "hap"}));
    EXPECT_EQ(items("comboBox_quality"), (QStringList{"Low", "Mid", "High"}));
    EXPECT_EQ(child<QComboBox>("comboBox_quality")->currentIndex(), 1);
    EXPECT_EQ(items("comboBox_fps"), (QStringList{"Self Adaptive", "24", "30", "60", "Custom"}));
    // HAP is offered where this ffmpeg has it; the index stays 4 either way.
    auto *codes = qobject_cast<QStandardItemModel *>(child<QComboBox>("comboBox_code")->model());
    EXPECT_EQ(codes->item(4)->isEnabled(), window->transcodingRunner()->isEncoderAvailable(EncoderHap));

    EXPECT_FALSE(child<QLineEdit>("lineEdit_path")->isEnabled());
    EXPECT_EQ(child<QLineEdit>("lineEdit_path")->text(), out());
    EXPECT_EQ(child<QLineEdit>("lineEdit_w")->text(), "1920");
    EXPECT_EQ(child<QLineEdit>("lineEdit_h")->text(), "1080");
    EXPECT_FALSE(child<QLineEdit>("lineEdit_rate")->isEnabled());

    // Custom bit rate and frame rate open their fields; going back empties them.
    auto *rate = child<QComboBox>("comboBox_rate");
    auto *rateEdit = child<QLineEdit>("lineEdit_rate");
    rate->setCurrentIndex(1);
    EXPECT_TRUE(rateEdit->isEnabled());
    QTest::keyClicks(rateEdit, "4500");
    rate->setCurrentIndex(0);
    EXPECT_FALSE(rateEdit->isEnabled());
    EXPECT_EQ(rateEdit->text(), QString());
    // Choosing the custom entry once more must not bring the 4500 back: the text has to be gone,
    // not merely hidden while the field was closed.
    rate->setCurrentIndex(1);
    EXPECT_EQ(rateEdit->text(), QString());
    auto *fps = child<QComboBox>("comboBox_fps");
    // Index 4 is "Custom"; index 2, chosen next, is "30", a fixed rate that needs no typing.
    fps->setCurrentIndex(4);
    EXPECT_TRUE(child<QLineEdit>("lineEdit_fps")->isEnabled());
    fps->setCurrentIndex(2);
    EXPECT_FALSE(child<QLineEdit>("lineEdit_fps")->isEnabled());
    saveScreenshot(window.get(), "transcoder_empty.png");
}

TEST_F(TranscodeWindow, ImportedFilesFillRowsAndChecksCopyTheResolution)
{
    const QString clip = sharedClip();
    ASSERT_FALSE(clip.isEmpty());
    const QString sound = m_home.filePath("tone.m4a");
    QProcess ffmpeg;
    // One second of a generated tone gives a file with sound and no video stream.
    // waitForFinished() tells only that ffmpeg ended; the duration expected in row 2 further down
    // shows that the file is usable.
    ffmpeg.start("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "sine=duration=1", "-c:a", "aac", "-y", sound});
    ASSERT_TRUE(ffmpeg.waitForFinished(60000));
    const QString wide = m_home.filePath("wide.mp4");
    ASSERT_TRUE(makeClip(wide, 1, "320x180", false));

    // A missing file gets no row and no message box; the others keep their order.
    window->importFiles({clip, m_home.filePath("missing.mp4"), sound, wide});
    // The header and three of the four paths: clip in row 1, sound in row 2, wide in row 3. The
    // missing file leaves no gap.
    ASSERT_EQ(table->rowCount(), 4);
    EXPECT_EQ(cell(1, 1), clip);
    // The path is kept in three places: the text, the tool tip and the item's user data.
    EXPECT_EQ(table->item(1, 1)->toolTip(), clip);
    EXPECT_EQ(table->item(1, 1)->data(Qt::UserRole).toString(), clip);
    EXPECT_EQ(cell(1, 2), "H.264");
    EXPECT_EQ(cell(1, 3), "25");
    EXPECT_EQ(cell(1, 4), "160*120");
    EXPECT_EQ(cell(1, 5), "00:00:02");
    EXPECT_EQ(cell(1, 6), "--");
    // A sound file has an empty format, while frame rate and resolution carry a fixed text for an
    // unknown value. Its duration is still read.
    EXPECT_EQ(cell(2, 2), QString());
    EXPECT_EQ(cell(2, 3), "未知");
    EXPECT_EQ(cell(2, 4), "未知");
    EXPECT_EQ(cell(2, 5), "00:00:01");
    EXPECT_EQ(cell(3, 4), "320*180");
    saveScreenshot(window.get(), "transcoder_imported.png");

    auto *width = child<QLineEdit>("lineEdit_w");
    auto *height = child<QLineEdit>("lineEdit_h");
    // Checking a row copies its size into the two fields. The clicks run 3, 2, 1, 1, so at the end
    // rows 2 and 3 are checked and row 1 is not, which the deletion below relies on.
    clickRow(3);
    EXPECT_EQ(width->text() + "*" + height->text(), "320*180");
    clickRow(2);   // unknown resolution: the fields stay
    EXPECT_EQ(width->text() + "*" + height->text(), "320*180");
    clickRow(1);
    EXPECT_EQ(width->text() + "*" + height->text(), "160*120");
    clickRow(1);   // unchecking changes nothing
    EXPECT_EQ(width->text() + "*" + height->text(), "160*120");
    // A click on the header row must not mark it for deletion. That shows in the row count after
    // the delete button: 4 rows less the two checked ones leaves 2, the header and clip.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(0, 3)).center());

    // Delete the checked rows (2 and 3); then the same file twice gives two rows.
    QTest::mouseClick(child<QPushButton>("pushButton_delete"), Qt::LeftButton);
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(cell(1, 1), clip);
    window->importFiles({wide, wide});
    // Two rows were left and the same path came in twice, so 4: rows 2 and 3 both hold the wide
    // clip.
    EXPECT_EQ(table->rowCount(), 4);
    // After rows above were deleted, a row still copies its own resolution.
    clickRow(1);
    // Row 1 is checked and unchecked again, which leaves 160*120 in the fields. The 320*180
    // expected after row 3 can then not be left over from earlier.
    clickRow(1);
    clickRow(3);
    EXPECT_EQ(width->text() + "*" + height->text(), "320*180");

    // Select-all checks every file row; deleting them all leaves the header row.
    window->findChild<QCheckBox *>("checkBox_all")->setChecked(true);
    QTest::mouseClick(child<QPushButton>("pushButton_delete"), Qt::LeftButton);
    EXPECT_EQ(table->rowCount(), 1);
    // Importing into the emptied table has to start at row 1 again, right below the header.
    window->importFiles({clip});
    EXPECT_EQ(table->rowCount(), 2);
    EXPECT_EQ(cell(1, 1), clip);
}

TEST_F(TranscodeWindow, TheImportDialogRemembersItsFolder)
{
    const QString clip = sharedClip();
    ASSERT_FALSE(clip.isEmpty());
    // The dialog lists its folder in the background: under load that listing can reset the
    // typed name after accept() was asked, which then keeps the dialog open. So the poll
    // answers the dialog for as long as it is there; a box in its place fails the test.
    // The name field gets the whole path, set directly: selectFile() leaves the field alone
    // while it has the focus, so a stale name could stay there and bring up the dialog's own
    // "File not found" box. accept() is queued, so that a box it opens meets this poll
    // instead of blocking it (a direct run once hung there).
    QString unexpectedBox;
    QTimer poll;
    // Set up and started before the click on the import button, since that click does not return
    // until the dialog is closed. The lambda holds local variables by reference, so the timer is
    // stopped before they are judged.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            unexpectedBox = box->text();
            // Closing the box keeps the test from hanging; its text was noted and fails the
            // expectation after the click.
            box->reject();
            return;
        }
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog) return;
        // This object name belongs to the file dialog that Qt draws itself. While the field is not
        // found the poll simply tries again on its next tick.
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!name) return;
        dialog->setDirectory(QFileInfo(clip).absolutePath());
        // A selected entry can write its own name into the field, so the selection is cleared
        // before the path is set.
        if (auto *list = dialog->findChild<QListView *>(QStringLiteral("listView"))) list->clearSelection();
        name->setText(clip);
        // Called by name because accept() is protected in QFileDialog, while the meta-object
        // system can still reach it as a slot.
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    poll.start(50);
    QTest::mouseClick(child<QPushButton>("pushButton_import"), Qt::LeftButton);
    poll.stop();
    EXPECT_EQ(unexpectedBox, QString());
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(cell(1, 1), clip);
    EXPECT_EQ(ZvTranscodeWidget::openSettings()->value("ZvTranscodePath").toString(), QFileInfo(clip).absolutePath());
}

// An account without a desktop folder: the output folder offered at first is the
// desktop's, there by then, and the first Start goes ahead.
TEST_F(TranscodeWindow, TheFirstStartOfAFreshAccountNeedsNoFolderChosen)
{
    // Reads both variables when it is created, so it must stand before the qputenv() calls below.
    // Its destructor puts them back on every way out, also when an ASSERT returns early.
    struct Restore
    {
        QByteArray home = qgetenv("HOME"), config = qgetenv("XDG_CONFIG_HOME");
        ~Restore()
        {
            qputenv("HOME", home);
            qputenv("XDG_CONFIG_HOME", config);
        }
    } restore;
    ASSERT_TRUE(QDir().mkpath(m_home.filePath("user")));
    qputenv("HOME", m_home.filePath("user").toLocal8Bit());
    // On Linux, Qt looks in the configuration folder for the user's own choice of desktop folder.
    // With that folder empty, the default applies: Desktop below HOME.
    qputenv("XDG_CONFIG_HOME", m_home.filePath("config").toLocal8Bit());
    const QString desktop = m_home.filePath("user/Desktop");
    // Shows that the folder found later was made after this point.
    ASSERT_FALSE(QFileInfo::exists(desktop));
    // The window from SetUp was built with a stored output folder. It goes, the stored value is
    // removed, and a new window is built that has to find a folder by itself.
    window.reset();
    ZvTranscodeWidget::openSettings()->remove("ZvSavePath");
    window = std::make_unique<ZvTranscodeWidget>();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // The old pointer died with the first window, and cell() and clickRow() work through this
    // member.
    table = window->findChild<QTableWidget *>("tableWidget");

    EXPECT_EQ(child<QLineEdit>("lineEdit_path")->text(), desktop);
    EXPECT_TRUE(QFileInfo(desktop).isDir());
    ASSERT_TRUE(chooseSharedClip("hang"));
    EXPECT_EQ(pressStart(), QStringList());
    EXPECT_TRUE(waitFor([&] { return QFileInfo::exists(m_home.filePath("ffmpeg-args.txt")); }));
    EXPECT_EQ(ZvTranscodeWidget::openSettings()->value("ZvSavePath").toString(), desktop);
}

TEST_F(TranscodeWindow, StartChecksEachOptionAndLeavesNoTestFile)
{
    const QString clip = sharedClip();
    ASSERT_FALSE(clip.isEmpty());
    window->importFiles({clip});
    useFakeFfmpeg("hang");
    // Each refused start gives exactly one message, so a test step mends one option, presses again
    // and meets the next check. No press up to the last one may start a task.
    EXPECT_EQ(pressStart(), (QStringList{"Warning: Please select at least one video file!"}));
    clickRow(1);

    auto *path = child<QLineEdit>("lineEdit_path");
    // setText() works on this field although it is disabled and a user cannot type into it.
    path->setText(m_home.filePath("gone"));
    EXPECT_EQ(pressStart(), (QStringList{"Warning: Please select a valid output directory!"}));
    // /proc exists and is a folder, but no ordinary file can be created there, not even by root.
    // That reaches the second folder message and not the first.
    path->setText("/proc");
    EXPECT_EQ(pressStart(), (QStringList{"Warning: Output directory is not writable!\nPlease select another directory."}));
    path->setText(out());

    // setText() is not held back by a validator, so the zero gets into the field whatever typing
    // would allow.
    child<QLineEdit>("lineEdit_w")->setText("0");
    EXPECT_EQ(pressStart(), (QStringList{"Warning: Please enter valid resolution!"}));
    child<QLineEdit>("lineEdit_w")->setText("640");
    child<QLineEdit>("lineEdit_h")->clear();
    EXPECT_EQ(pressStart(), (QStringList{"Warning: Please enter valid resolution!"}));
    child<QLineEdit>("lineEdit_h")->setText("360");
    child<QComboBox>("comboBox_rate")->setCurrentIndex(1);
    EXPECT_EQ(pressStart(), (QStringList{"Warning: Please enter bitrate!"}));
    QTest::keyClicks(child<QLineEdit>("lineEdit_rate"), "50");   // below the least, still passed on
    child<QComboBox>("comboBox_fps")->setCurrentIndex(4);
    EXPECT_EQ(pressStart(), (QStringList{"Warning: Please enter frame rate!"}));
    QTest::keyClicks(child<QLineEdit>("lineEdit_fps"), "29.97");
    // Several starts have been refused by now with this output folder set, and none of them may
    // have left a file in it.
    EXPECT_TRUE(QDir(out()).entryList(QDir::Files).isEmpty());

    EXPECT_EQ(pressStart(), QStringList());
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(m_home.filePath("ffmpeg-args.txt")); }));
    EXPECT_TRUE(window->isTranscodingNow());
    EXPECT_FALSE(child<QPushButton>("pushButton_start")->isEnabled());
    // The custom bit rate had opened this field, so finding it closed shows that options are
    // locked during the work. The close button stays usable.
    EXPECT_FALSE(child<QLineEdit>("lineEdit_rate")->isEnabled());
    EXPECT_TRUE(child<QPushButton>("pushButton_close")->isEnabled());
    const QString args = QString::fromUtf8(testenv::readFile(m_home.filePath("ffmpeg-args.txt")));
    // The log holds one argument per line, so this text matches the option directly followed by
    // its value. The 50 typed above arrives as 50k, with nothing raised or rounded.
    EXPECT_TRUE(args.contains("-b:v\n50k\n")) << args.toStdString();
    EXPECT_TRUE(args.contains("-r\n29.97\n"));
    EXPECT_TRUE(args.contains("-vf\nscale=640:360:flags=lanczos\n"));
    EXPECT_EQ(ZvTranscodeWidget::openSettings()->value("ZvSavePath").toString(), out());
    // Only the stand-in's partial output: the write test left nothing behind.
    EXPECT_EQ(QDir(out()).entryList(QDir::Files), QStringList{"clip_transcoded.mp4"});
}

TEST_F(TranscodeWindow, ProgressTextsAndColours)
{
    const QString clip = sharedClip();
    ASSERT_FALSE(clip.isEmpty());
    window->importFiles({clip});
    clickRow(1);
    useFakeFfmpeg("hang");
    ZvTranscodingTool *runner = window->transcodingRunner();
    QString taskId;
    // Connected before Start is pressed, so the id of the first task cannot be missed.
    QObject::connect(runner, &ZvTranscodingTool::taskStarted, window.get(), [&](const QString &id) { taskId = id; });
    EXPECT_EQ(pressStart(), QStringList());
    ASSERT_TRUE(waitFor([&] { return !taskId.isEmpty(); }));

    // Texts have one decimal, so 42.46 shows as 42.5%. 99.96 rounds to 100.0% but keeps the colour
    // of running work: only the value 100 itself turns into "Completed". -1 stands for a failure,
    // and 0 has a colour of its own.
    const struct { double progress; const char *text; QColor colour; } cases[] = {
        {0, "0.0%", QColor(255, 255, 0)},       {42.46, "42.5%", QColor(255, 200, 0)},
        {99.96, "100.0%", QColor(255, 200, 0)}, {100, "Completed", QColor(0, 200, 0)},
        {-1, "Failed", QColor(255, 0, 0)},
    };
    for (const auto &c : cases) {
        // The runner's signal is emitted by hand in place of real progress. The cells are read
        // right afterwards without running events, so the window has to handle the signal
        // directly.
        emit runner->taskProgressChanged(taskId, c.progress);
        EXPECT_EQ(cell(1, 6), c.text) << c.progress;
        EXPECT_EQ(colour(1, 6), c.colour) << c.progress;
    }
    emit runner->taskProgressChanged(taskId, 12.5);
    saveScreenshot(window.get(), "transcoder_progress.png");

    // Close while transcoding asks first: No keeps everything going, Yes stops and closes.
    {
        // The braces matter: this answerer must be gone before the next one is made, or its timer
        // could press No in the second dialog as well.
        DialogAnswerer no("No");
        QTest::mouseClick(child<QPushButton>("pushButton_close"), Qt::LeftButton);
        EXPECT_EQ(no.texts, (QStringList{"Confirm: Transcoding is in progress. Stop all tasks and close?"}));
    }
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isTranscodingNow());
    DialogAnswerer yes("Yes");
    QTest::mouseClick(child<QPushButton>("pushButton_close"), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    // Closing takes the runner away, while the window object itself stays alive in the fixture and
    // can still be asked.
    EXPECT_EQ(window->transcodingRunner(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(out() + "/clip_transcoded.mp4"));
}

TEST_F(TranscodeWindow, ASystemCloseWhileTranscodingAsksNothingAndStopsTheWork)
{
    ASSERT_TRUE(chooseSharedClip("hang"));
    EXPECT_EQ(pressStart(), QStringList());
    // Waits for the partial output itself, so that its absence at the end shows it was removed and
    // not that it never existed.
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(out() + "/clip_transcoded.mp4"); }));
    // Present in case a box does open: it would be noted and answered, and close() would not
    // block.
    DialogAnswerer answers;
    window->close();
    EXPECT_TRUE(answers.texts.isEmpty());
    EXPECT_EQ(window->transcodingRunner(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(out() + "/clip_transcoded.mp4"));
}

TEST_F(TranscodeWindow, ABatchWithRealFfmpegEndsWithEveryRowCompleted)
{
    const QString clip = sharedClip();
    ASSERT_FALSE(clip.isEmpty());
    // The space in the name checks that the path reaches ffmpeg as one argument and that the
    // output keeps it.
    const QString second = m_home.filePath("second clip.mp4");
    ASSERT_TRUE(makeClip(second, 1, "160x120"));
    window->importFiles({clip, second});
    window->findChild<QCheckBox *>("checkBox_all")->setChecked(true);
    child<QComboBox>("comboBox_code")->setCurrentIndex(3);   // vp9
    // Set after the rows were checked, since checking a row can write that row's size into these
    // fields.
    child<QLineEdit>("lineEdit_w")->setText("160");
    child<QLineEdit>("lineEdit_h")->setText("120");
    EXPECT_EQ(pressStart(), QStringList());
    // The work counts as running as soon as the press returns. Without that, the wait below could
    // end at once, before anything had begun.
    EXPECT_TRUE(window->isTranscodingNow());
    ASSERT_TRUE(waitFor([&] { return !window->isTranscodingNow(); }));
    EXPECT_EQ(cell(1, 6), "Completed");
    EXPECT_EQ(cell(2, 6), "Completed");
    EXPECT_EQ(colour(2, 6), QColor(0, 200, 0));
    EXPECT_TRUE(child<QPushButton>("pushButton_start")->isEnabled());
    // Choosing vp9 also decides the container and the sound: the outputs end in .webm and their
    // sound is opus.
    EXPECT_EQ(streamCodec(probe(out() + "/clip_transcoded.webm"), "video"), "vp9");
    EXPECT_EQ(streamCodec(probe(out() + "/second clip_transcoded.webm"), "audio"), "opus");
    saveScreenshot(window.get(), "transcoder_completed.png");
}

TEST_F(TranscodeWindow, TextsFollowTheInstalledLanguage)
{
    const struct { const char *argument; const char *start; const char *header; const char *kbps; } cases[] = {
        {"0", "Start", "Import Path", "Kbps"},
        {"1", "开始转码", "导入路径", "Kbps"},
        {"2", "시작", "가져오기 경로", "Kbps"},
        {"3", "Bắt đầu", "Đường dẫn nhập", "Kbps"},
    };
    for (const auto &c : cases) {
        QTranslator translator;
        // The list is shaped like a command line, with the program's name first and the language
        // number second.
        const QString catalogue = languageCatalogue({"ZvTranscodingTool", c.argument});
        if (!catalogue.isEmpty()) {
            ASSERT_TRUE(translator.load(catalogue)) << catalogue.toStdString();
            QApplication::installTranslator(&translator);
        }
        // Built after the translator is installed, because its texts are looked up while it is
        // being constructed. The fixture's own window stays as it was opened.
        ZvTranscodeWidget translated;
        EXPECT_EQ(translated.findChild<QPushButton *>("pushButton_start")->text(), QString::fromUtf8(c.start));
        EXPECT_EQ(translated.findChild<QTableWidget *>("tableWidget")->item(0, 1)->text(), QString::fromUtf8(c.header));
        EXPECT_EQ(translated.findChild<QLabel *>("label_kbps")->text(), QString::fromUtf8(c.kbps));
        // Both sides would be plain char pointers without the std::string, and == would compare
        // addresses.
        if (std::string(c.argument) == "2") {
            translated.show();
            saveScreenshot(&translated, "transcoder_korean.png");
        }
        // Taken out before the next round: Qt asks the translators in turn, newest first, so a
        // text absent from one language could otherwise come from the one before.
        QApplication::removeTranslator(&translator);
    }
}

TEST(TranscoderStartUp, LanguageNumberChoosesTheCatalogue)
{
    // The argument after the program's name decides, and later ones are ignored: "2", "0" gives
    // Korean. A number outside 0 to 3, a word or no argument gives Chinese.
    const struct { QStringList arguments; const char *catalogue; } cases[] = {
        {{"tool", "0"}, ":/english.qm"},
        {{"tool", "1"}, ":/chinese.qm"},
        {{"tool", "2"}, ":/korean.qm"},
        {{"tool", "3"}, ":/vietnamese.qm"},
        {{"tool", "5"}, ":/chinese.qm"},
        {{"tool", "-1"}, ":/chinese.qm"},
        {{"tool", "abc"}, ":/chinese.qm"},
        {{"tool"}, ":/chinese.qm"},
        {{"tool", "2", "0"}, ":/korean.qm"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(languageCatalogue(c.arguments), QString(c.catalogue)) << c.arguments.join(' ').toStdString();
}

TEST(TranscoderStartUp, ASecondStartEndsAtOnceAndLeavesTheFirstAlone)
{
    testenv::TempDir home;
    QDir().mkpath(home.filePath("runtime"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A runtime folder of its own keeps this test apart from a tool that the person running the
    // tests may have open.
    env.insert("XDG_RUNTIME_DIR", home.filePath("runtime"));
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    QProcess first;
    first.setProcessEnvironment(env);
    first.start(VELAMOR_TRANSCODER_PROGRAM, {"0"});
    ASSERT_TRUE(first.waitForStarted(30000));
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    // isHeld() runs in the test's own process, so that process needs the same runtime folder as
    // the two programs to look at the same lock.
    qputenv("XDG_RUNTIME_DIR", home.filePath("runtime").toLocal8Bit());
    // waitForStarted() says only that the process exists. Starting the second one before the first
    // holds the lock would leave open which of them gives way.
    ASSERT_TRUE(waitFor([] { return SingleInstanceLock::isHeld("zvtranscodingtool"); }));

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(VELAMOR_TRANSCODER_PROGRAM, {"2"});
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
    // kill() gives the program no chance to tidy up, so the check after it shows that the lock
    // does not outlive a process that ended that way.
    first.kill();
    first.waitForFinished(30000);
    EXPECT_FALSE(SingleInstanceLock::isHeld("zvtranscodingtool"));
    // Put back after the last isHeld(), which still needs the test's folder.
    qputenv("XDG_RUNTIME_DIR", saved);
}
