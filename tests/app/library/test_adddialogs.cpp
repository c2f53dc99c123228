// The add list's entries that open a dialog, chosen from the panel's add menu as a
// person does: the file dialogs list every kind their filters name, the caption editor
// and the two capture choosers put what they made into the library and announce it.
#include "librarytestsupport.h"

#include "support/livecountwatch.h"

#include "app/editors/audiocapturewidget.h"
#include "app/editors/captioneditorwidget.h"
#include "app/library/fbasetreewidget.h"
#include "app/library/medialibraryform.h"
#include "app/library/medialibrarywidget.h"
#include "app/library/videocapturewidget.h"
#include "zvrender/element/zvelementmanager.h"
#include "zvrender/elements/subtitleelementattri.h"
#include "zvrender/elements/zvexternvideoelement.h"
#include "zvrender/elements/zvsubtitleelement.h"
#include "zvrender/foundation/workspacefolders.h"
#include "zvrender/gpu/zvtexturemanager.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QJsonArray>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <deque>

using namespace librarytest;

namespace {

// Steps that act on windows as they appear: a menu or a modal dialog runs an event loop
// of its own, in which this poll still runs, also while an earlier step's act waits in
// the window it opened. Each step waits for the one before it.
class WindowSteps : public QObject
{
public:
    using Find = std::function<QWidget *()>;
    using Act = std::function<void(QWidget *)>;

    // The poll looks for the front step's window every 20 ms, for as long as some event loop is
    // running.
    WindowSteps()
    {
        connect(&m_timer, &QTimer::timeout, this, &WindowSteps::poll);
        m_timer.start(20);
    }
    void then(Find find, Act act) { m_steps.push_back({std::move(find), std::move(act)}); }
    // Puts a step ahead of those already queued, for a window that must be handled before theirs.
    void before(Find find, Act act) { m_steps.push_front({std::move(find), std::move(act)}); }
    // An empty queue is not enough, because poll removes a step before its act has run. The
    // counter covers acts that are scheduled or still running, and it can reach 2 when a dialog's
    // act runs while the menu click that opened the dialog has not returned.
    bool allDone() const { return m_steps.empty() && m_acting == 0; }

private:
    void poll()
    {
        if (m_steps.empty()) return;
        QWidget *shown = m_steps.front().first();
        // A window that is missing or still hidden leaves the step at the front, to be tried again
        // on the next tick.
        if (!shown || !shown->isVisible()) return;
        // Copied out first, since pop_front destroys the stored one.
        const Act act = m_steps.front().second;
        m_steps.pop_front();
        // Acted on outside this poll: a timer does not fire again while its own handler
        // runs, and the window an act opens needs the next step.
        ++m_acting;
        // The window may be destroyed before the queued call runs. The pointer is then null and
        // the act is skipped, but the counter still goes down, so the step counts as done.
        QPointer<QWidget> target(shown);
        QTimer::singleShot(0, this, [this, act, target] {
            if (target) act(target);
            --m_acting;
        });
    }

    QTimer m_timer;
    std::deque<std::pair<Find, Act>> m_steps;
    int m_acting = 0;
};

// Null when the active popup is something other than a menu, which keeps the step waiting.
QWidget *popupMenu() { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); }
// The cast picks the dialog by its class, so a different modal window does not satisfy the step.
// It also makes the static_cast in each act valid.
template <typename T> QWidget *modal() { return qobject_cast<T *>(QApplication::activeModalWidget()); }

// Clicks the entry of the open menu that carries that text.
void clickEntry(QWidget *shown, const QString &text)
{
    auto *menu = static_cast<QMenu *>(shown);
    for (QAction *action : menu->actions())
        if (action->text().trimmed() == text) {
            // An entry has no widget of its own, so the click goes to the menu at the centre of
            // the entry's rectangle.
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
            return;
        }
    ADD_FAILURE() << "no entry " << text.toStdString();
    // Closing the menu ends its event loop, so a missing entry fails the test and does not leave
    // it stuck in the open menu.
    menu->close();
}

// Adds a visible panel to the library fixture, a way to choose from its add menu, and a check that
// the captions made by a test are released.
class AddDialogs : public LibraryTest
{
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        ZvTextureManager::instance().start();
        panel->reloadLibrary();
        panel->show();
        // The add button is clicked at its place on screen, so the window has to be exposed first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    }
    void TearDown() override
    {
        // The base goes first because it destroys the panel and empties the model, both of which
        // may still hold captions. Waiting for the count before that could not succeed for a
        // caption in the library.
        LibraryTest::TearDown();
        EXPECT_TRUE(m_captions.waitUntilAllGone()) << "a caption outlived its test";
    }

    // The panel's add button, then the entry; the steps queued already do the rest.
    void chooseFromAddMenu(WindowSteps &steps, const QString &entry)
    {
        // The caller has queued the dialog's steps already, but the menu appears before the
        // dialog, so its step goes to the front.
        steps.before(popupMenu, [entry](QWidget *menu) { clickEntry(menu, entry); });
        QPushButton *add = panel->form()->pushButton_add;
        // QTest::mouseClick delivers its events to the button without moving the cursor. Code that
        // asks QCursor for the position gets the button's centre because of this line.
        QCursor::setPos(add->mapToGlobal(add->rect().center()));
        QTest::mouseClick(add, Qt::LeftButton);
    }
    // Every command and notice of that method sent so far.
    std::vector<QJsonObject> announced() const { return sentWith("addelementnotify"); }
    // The tests read the newest element from the back of the top-level list. An empty library
    // gives null, since back() on an empty list is undefined.
    static std::shared_ptr<ZvElement> lastInLibrary()
    {
        const auto &library = ZvElementManager::GetInstance().m_Collections;
        return library.empty() ? nullptr : library.back();
    }

private:
    LiveCountWatch m_captions{liveCaptionCount};
};

// The names the file dialog lists in its folder that can be chosen.
QStringList choosableNames(QFileDialog *dialog)
{
    QStringList names;
    // This is the object name of the detail view in Qt's own file dialog. Without that view the
    // result is an empty list, which fails the comparison in the test.
    auto *view = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!view || !view->model()) return names;
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < view->model()->rowCount(root); ++row) {
        const QModelIndex index = view->model()->index(row, 0, root);
        // A name filter can leave a file listed but greyed out, and such a row cannot be chosen,
        // so it is left out.
        if (view->model()->flags(index) & Qt::ItemIsEnabled) names << index.data().toString();
    }
    // Sorted so that the view's own order does not matter. The lists it is compared with must be
    // in sorted order too.
    names.sort();
    return names;
}

} // namespace

TEST_F(AddDialogs, FileDialogsListEveryKindTheirFilterNames)
{
    const QStringList documents = {"deck.dps", "deck.ppt", "deck.pptx", "letter.doc", "letter.docx", "letter.wps",
                                   "manual.pdf", "sheet.et", "sheet.xls", "sheet.xlsx"};
    const QStringList videos = {"clip.mp4", "clip.wmv"}, pictures = {"anim.gif", "logo.png"},
                      sounds = {"song.mp3", "voice.wav"};
    const QString folder = media("kinds");
    // notes.txt belongs to no expected list, not even the one for "All files": 17 files are
    // written and that filter has to show 16. The content is a single letter because only the
    // names count here.
    for (const QStringList &names : {documents, videos, pictures, sounds, QStringList{"notes.txt"}})
        for (const QString &name : names) ASSERT_TRUE(testenv::writeFile(folder + "/" + name, "x"));
    // Joining four sorted lists does not give a sorted one, so the whole is sorted again to match
    // choosableNames.
    QStringList everything = documents + videos + pictures + sounds;
    everything.sort();

    struct Case
    {
        const char *entry;
        const char *filter;
        QStringList listed;
    };
    for (const Case &c : {Case{"Add office", "Office files", documents},
                          Case{"Add local material", "All files", everything},
                          Case{"Add local material", "Video files", videos},
                          Case{"Add local material", "Image files", pictures},
                          Case{"Add local material", "Audio files", sounds},
                          Case{"Add local material", "Office files", documents}}) {
        SCOPED_TRACE(std::string(c.entry) + " / " + c.filter);
        QStringList listed, filters;
        WindowSteps steps;
        // The act captures locals of this loop pass by reference, which holds because the pass
        // waits for allDone before it reads them.
        steps.then(modal<QFileDialog>, [&](QWidget *shown) {
            auto *dialog = static_cast<QFileDialog *>(shown);
            // Kept for the check after the dialog has closed, when the dialog can no longer be
            // asked.
            filters = dialog->nameFilters();
            for (const QString &filter : filters)
                if (filter.startsWith(QLatin1String(c.filter))) dialog->selectNameFilter(filter);
            dialog->setDirectory(folder);
            // The folder is read in the background: waited for the names expected, a
            // wrong list shows once the wait gives up.
            (void)QTest::qWaitFor([&] { return choosableNames(dialog) == c.listed; }, 20000);
            listed = choosableNames(dialog);
            // Rejecting ends the dialog's event loop without choosing a file, which the checks
            // after the loop rely on.
            dialog->reject();
        });
        chooseFromAddMenu(steps, c.entry);
        ASSERT_TRUE(QTest::qWaitFor([&] { return steps.allDone(); }, 30000)) << "the file dialog did not open";
        // If no filter starts with the label, none is selected and the dialog keeps its default.
        // This check tells a missing filter from one that lists the wrong files.
        EXPECT_TRUE(std::any_of(filters.begin(), filters.end(),
                                [&](const QString &f) { return f.startsWith(QLatin1String(c.filter)); }))
            << filters.join(" | ").toStdString();
        EXPECT_EQ(listed, c.listed);
    }
    EXPECT_TRUE(ZvElementManager::GetInstance().m_Collections.empty()) << "every dialog was cancelled";
    EXPECT_TRUE(sent.empty());
}

TEST_F(AddDialogs, TheCaptionEditorsCaptionJoinsTheLibrary)
{
    WindowSteps steps;
    steps.then(modal<CaptionEditorWidget>, [](QWidget *shown) {
        auto *editor = static_cast<CaptionEditorWidget *>(shown);
        EXPECT_FALSE(editor->pushButton_apply->isVisible()) << "only OK hands the caption over";
        // Cleared first so that the typed text is the whole name, whatever the editor had filled
        // in.
        editor->lineEdit_name->clear();
        QTest::keyClicks(editor->lineEdit_name, "Ticker");
        QTest::keyClick(editor->lineEdit_name, Qt::Key_Return);
        editor->plainTextEdit->clear();
        QTest::keyClicks(editor->plainTextEdit, "Doors open at eight");
        QTest::mouseClick(editor->pushButton_ok, Qt::LeftButton);
    });
    chooseFromAddMenu(steps, "Add subtitlest");
    ASSERT_TRUE(QTest::qWaitFor([&] { return steps.allDone(); }, 30000)) << "the caption editor did not open";

    // The cast gives null both for an empty library and for a last element of another kind, so the
    // one assertion covers both.
    const auto caption = std::dynamic_pointer_cast<ZvSubtitleElement>(lastInLibrary());
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->getName(), L"Ticker");
    EXPECT_EQ(caption->currentAttri().getText(), L"Doors open at eight");
    // Compared as plain text, so the "../" has to stay unresolved in the path.
    EXPECT_EQ(caption->thumb(), programDir() + L"../resource/tool/subtitle_48.png");
    FBaseTreeWidget *tree = panel->materialTree();
    EXPECT_EQ(tree->elementOfItem(tree->currentItem()), caption) << "its row is the current one";
    const auto notices = announced();
    // One caption means one notice with one element in it, and the id in that notice is the guid
    // of the element in the library.
    ASSERT_EQ(notices.size(), 1u);
    const QJsonArray elements = notices.front().value("params").toObject().value("elements").toArray();
    ASSERT_EQ(elements.size(), 1);
    EXPECT_EQ(elements.first().toObject().value("id").toString(), QString::fromStdWString(caption->guid()));

    // Cancelled, the editor leaves nothing behind.
    WindowSteps cancel;
    cancel.then(modal<CaptionEditorWidget>, [](QWidget *shown) {
        QTest::mouseClick(static_cast<CaptionEditorWidget *>(shown)->pushButton_cancel, Qt::LeftButton);
    });
    chooseFromAddMenu(cancel, "Add subtitlest");
    ASSERT_TRUE(QTest::qWaitFor([&] { return cancel.allDone(); }, 30000));
    // Both counts are still 1 from the caption made above, so this part depends on the first one
    // having succeeded.
    EXPECT_EQ(ZvElementManager::GetInstance().m_Collections.size(), 1u);
    EXPECT_EQ(announced().size(), 1u);
}

TEST_F(AddDialogs, TheCaptureChoosersDevicesJoinTheLibraryOnce)
{
    CaptureDeviceInfo camera;
    camera.name = "/dev/video7";
    camera.description = "Video Capture Device";
    camera.isVideo = true;
    // Two formats, so that picking the second shows the choice is carried over: index 1 has to
    // give 1280x720 at 25, not the 1920x1080 at 30 listed first.
    camera.formats = {{1920, 1080, 30}, {1280, 720, 25}};
    CaptureDeviceInfo microphone;
    microphone.name = "Stage mic";
    microphone.description = "Audio Capture Device";
    microphone.isAudio = true;
    // Fixed devices replace the machine's own, so the result does not depend on its hardware. The
    // hooks refer to locals of this test and must not be called once its body has ended.
    panel->hooks().listVideoDevices = [&] { return std::vector<CaptureDeviceInfo>{camera}; };
    panel->hooks().listAudioDevices = [&] { return std::vector<CaptureDeviceInfo>{microphone}; };

    WindowSteps steps;
    steps.then(modal<VideoCaptureWidget>, [](QWidget *shown) {
        auto *chooser = static_cast<VideoCaptureWidget *>(shown);
        chooser->qualityComboBox()->setCurrentIndex(1);
        chooser->materialNameEdit()->clear();
        QTest::keyClicks(chooser->materialNameEdit(), "Stage camera");
        QTest::mouseClick(chooser->confirmButton(), Qt::LeftButton);
    });
    chooseFromAddMenu(steps, "Add video capture");
    ASSERT_TRUE(QTest::qWaitFor([&] { return steps.allDone(); }, 30000)) << "the camera chooser did not open";
    const auto video = std::dynamic_pointer_cast<ZvExternVideoElement>(lastInLibrary());
    ASSERT_TRUE(video);
    EXPECT_EQ(video->getType(), ZV_ELEMENT_VIDEO_CAPTURE);
    EXPECT_EQ(video->getName(), L"Stage camera");
    // The device's name becomes the path, while the name typed into the chooser becomes the
    // element's name.
    EXPECT_EQ(video->getPath(), L"/dev/video7");
    EXPECT_EQ(std::make_tuple(video->resolutionWidth(), video->resolutionHeight(), video->frameRateS()),
              std::make_tuple(1280, 720, 25));
    // The element's own size follows the chosen format as well, not only the stored resolution.
    EXPECT_EQ(std::make_pair(video->getWidth(), video->getHeight()), std::make_pair(1280, 720));

    WindowSteps audio;
    audio.then(modal<AudioCaptureWidget>, [](QWidget *shown) {
        auto *chooser = static_cast<AudioCaptureWidget *>(shown);
        chooser->materialNameEdit->clear();
        QTest::keyClicks(chooser->materialNameEdit, "Host voice");
        QTest::mouseClick(chooser->confirmButton, Qt::LeftButton);
    });
    chooseFromAddMenu(audio, "Add audio capture");
    ASSERT_TRUE(QTest::qWaitFor([&] { return audio.allDone(); }, 30000)) << "the audio chooser did not open";
    // No cast is needed here, as the type, name and path are all read through the base class.
    const auto input = lastInLibrary();
    ASSERT_TRUE(input);
    EXPECT_EQ(input->getType(), ZV_ELEMENT_AUDIO_CAPTURE);
    EXPECT_EQ(input->getName(), L"Host voice");
    EXPECT_EQ(input->getPath(), L"Stage mic");

    std::vector<QString> ids;
    for (const QJsonObject &notice : announced())
        ids.push_back(notice.value("params").toObject().value("elements").toArray().first().toObject().value("id").toString());
    // Compares order and number together: the camera's id, then the microphone's, with no further
    // notice. A notice without an element would add an empty id and fail.
    EXPECT_EQ(ids, (std::vector<QString>{QString::fromStdWString(video->guid()), QString::fromStdWString(input->guid())}));

    // The camera is in the library now: its tile says so, and confirming it adds nothing.
    QString tileState;
    WindowSteps again;
    again.then(modal<VideoCaptureWidget>, [&](QWidget *shown) {
        auto *chooser = static_cast<VideoCaptureWidget *>(shown);
        // The hook reports one camera, so its tile is the first item. If the tile or its label is
        // missing, tileState stays empty and the check below fails.
        if (QWidget *tile = chooser->cameraList()->itemWidget(chooser->cameraList()->item(0)))
            for (QLabel *label : tile->findChildren<QLabel *>())
                if (label->text() == "In Use") tileState = label->text();
        // Confirm is clicked whatever the tile shows, because the dialog has to close for the step
        // to end.
        QTest::mouseClick(chooser->confirmButton(), Qt::LeftButton);
    });
    chooseFromAddMenu(again, "Add video capture");
    ASSERT_TRUE(QTest::qWaitFor([&] { return again.allDone(); }, 30000));
    EXPECT_EQ(tileState, "In Use");
    // The two are the camera and the microphone from above, and the notices stay at two for the
    // same reason.
    EXPECT_EQ(ZvElementManager::GetInstance().m_Collections.size(), 2u);
    EXPECT_EQ(announced().size(), 2u);
}

// A nameless input is not offered: a person sees only the named one, and with nothing
// else to choose Confirm adds nothing.
TEST_F(AddDialogs, TheAudioChooserLeavesOutANamelessInput)
{
    CaptureDeviceInfo nameless;
    nameless.description = "Audio Capture Device";
    nameless.isAudio = true;
    // A copy that differs only in its name, so nothing but the name can explain why one is shown
    // and the other is not.
    CaptureDeviceInfo microphone = nameless;
    microphone.name = "Stage mic";
    const struct
    {
        std::vector<CaptureDeviceInfo> devices;
        QStringList shown;
    } cases[] = {{{nameless, microphone}, {"Stage mic"}}, {{nameless}, {}}};
    for (const auto &c : cases) {
        // The library is not emptied between the cases, so each counts from where the last one
        // ended: the first goes from 0 to 1, the second starts at 1 and has to stay there.
        const size_t before = ZvElementManager::GetInstance().m_Collections.size();
        panel->hooks().listAudioDevices = [&] { return c.devices; };
        QStringList tiles;
        WindowSteps steps;
        steps.then(modal<AudioCaptureWidget>, [&](QWidget *shown) {
            auto *chooser = static_cast<AudioCaptureWidget *>(shown);
            for (int i = 0; i < chooser->audioListWidget->count(); ++i)
                if (QWidget *tile = chooser->audioListWidget->itemWidget(chooser->audioListWidget->item(i))) {
                    // The tile's name line: neither its picture nor its in-use line.
                    QString name;
                    // The name label is found by elimination: it has no picture and neither of the
                    // two state texts. If several labels remain, the last one is taken.
                    for (QLabel *label : tile->findChildren<QLabel *>())
                        if (label->pixmap(Qt::ReturnByValue).isNull() && label->text() != "In Use" &&
                            label->text() != "Unused")
                            name = label->text();
                    // A tile without a name label adds an empty entry, so a nameless input that
                    // was shown would still make the lists differ.
                    tiles << name;
                }
            // No tile is clicked beforehand, so in the first case Confirm has to take the
            // microphone without a selection made by the test.
            QTest::mouseClick(chooser->confirmButton, Qt::LeftButton);
        });
        chooseFromAddMenu(steps, "Add audio capture");
        ASSERT_TRUE(QTest::qWaitFor([&] { return steps.allDone(); }, 30000)) << "the audio chooser did not open";
        EXPECT_EQ(tiles, c.shown);
        const auto &library = ZvElementManager::GetInstance().m_Collections;
        ASSERT_EQ(library.size(), before + c.shown.size());
        // In the second case the last element is still the microphone from the first, so checking
        // it again would prove nothing.
        if (!c.shown.isEmpty()) {
            EXPECT_EQ(library.back()->getPath(), L"Stage mic");
        }
    }
}
