// The start page's recent projects and their menu, the new-project dialog's checks in
// their order, and the packaging dialog's size text and the package it leads to.
#include "../mainwindow/shelltestsupport.h"

#include "app/mainwindow/startpage.h"
#include "app/programs/newproject.h"
#include "app/programs/projectpackaging.h"
#include "support/testenvironment.h"
#include "zvrender/element/collectionregistry.h"
#include "zvrender/element/installenginehooks.h"
#include "zvrender/element/zvelement.h"
#include "zvrender/element/zvelementmanager.h"
#include "zvrender/foundation/recentprojects.h"
#include "zvrender/foundation/workspacefolders.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvscence.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QUrl>
#include <QtTest>

#include <gtest/gtest.h>

namespace {

// Gives a test a temporary workspace with no current project, plus a folder for project files.
// What the dialogs touch beyond that is kept in process-wide stores, namely the current project,
// the element collections and their registry, so TearDown clears them to keep one test's library
// out of the next.
class ProjectDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(dir.filePath("bin"));
        // The space and the "#" are there on purpose: in a URL put together from plain text, "#"
        // would start the fragment and cut the path short.
        QDir().mkpath(dir.filePath("shows #1"));
        InitWorkspaceFolders(dir.widePath("bin/"), dir.widePath("root/"));
        installEngineHooks();
        setCurScheme(nullptr);
    }
    void TearDown() override
    {
        setCurScheme(nullptr);
        ZvElementManager::GetInstance().m_Collections.clear();
        CollectionRegistry::instance().clear();
    }
    // A project file listed as recent.
    QString recent(const QString &name)
    {
        const QString path = dir.filePath("shows #1/" + name + ".vlprj");
        // The file is really written, because the start page test goes on to check that forgetting
        // keeps it and deleting removes it.
        testenv::writeFile(path, "<project/>");
        updateProjectListEntry(path.toStdWString(), L"");
        return path;
    }

    testenv::TempDir dir;
};

} // namespace

TEST_F(ProjectDialogs, StartPageListsRecentProjectsAndActsOnThem)
{
    {
        // This page is built before any project is recorded and shows the view for an empty list,
        // index 1. It has its own scope so that it is gone before the second page exists.
        StartPage empty;
        EXPECT_EQ(empty.pages()->currentIndex(), 1);
        EXPECT_TRUE(empty.openCurrentButton()->isHidden());
        EXPECT_EQ(empty.emptyLabel()->text(), "No project, please build a new project.");
    }
    const QString a = recent("a");
    const QString b = recent("b");
    // The recent projects have to be recorded before this line: the page reads them when it is
    // built, and nothing here asks it to refresh.
    StartPage page;
    QSignalSpy opened(&page, &StartPage::openRequested);
    EXPECT_EQ(page.pages()->currentIndex(), 0);
    ASSERT_EQ(page.projectList()->count(), 2);
    EXPECT_EQ(page.projectList()->currentRow(), 0);
    const QString first = page.recordPath(0);
    // The test accepts either order of the two records and remembers which one came first, so the
    // checks below do not depend on it.
    EXPECT_TRUE(first == a || first == b);
    page.openCurrentButton()->click();
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.at(0).at(0).toString(), first);

    // "View file location": a local-file URL, whatever the folder's name holds.
    QUrl asked;
    // Replaces the opening of a file manager by a function that keeps the URL and reports success.
    page.setFolderOpener([&asked](const QUrl &url) {
        asked = url;
        return true;
    });
    page.projectMenuAction(3);
    EXPECT_EQ(asked.toLocalFile(), QFileInfo(first).absolutePath());
    EXPECT_EQ(asked.scheme(), "file");

    // Forget the first; delete the file of the other.
    page.projectMenuAction(1);
    EXPECT_EQ(page.projectList()->count(), 1);
    EXPECT_TRUE(QFileInfo::exists(first)) << "forgetting keeps the file";
    const QString second = page.recordPath(0);
    // The first entry is gone, so the remaining one is made current before the action that deletes
    // its file.
    page.projectList()->setCurrentRow(0);
    page.projectMenuAction(2);
    EXPECT_EQ(page.projectList()->count(), 0);
    EXPECT_FALSE(QFileInfo::exists(second));
    EXPECT_EQ(page.pages()->currentIndex(), 0) << "the page stays until the next refresh";

    // Two files chosen: the message, and nothing opens.
    page.setFileChooser([&] { return QStringList{a, b}; });
    // The answerer has to exist before the click, since the message box would otherwise wait for a
    // user. The count of 1 checked below is the opening from the earlier button click.
    shelltest::BoxAnswerer answer("OK");
    page.on_toolButton_open_project_clicked();
    EXPECT_TRUE(answer.answered());
    EXPECT_EQ(answer.text(), "Only one path can be selected or the selection path is empty!");
    EXPECT_EQ(opened.count(), 1);
}

TEST_F(ProjectDialogs, NewProjectChecksInOrder)
{
    // Gives the "taken" row an existing project file to collide with.
    testenv::writeFile(dir.filePath("shows #1/taken.vlprj"), "<project/>");
    struct Case
    {
        const char *name;
        QString path;
        const char *message; // null: accepted
    };
    const QString folder = dir.filePath("shows #1");
    // The first row breaks two rules at once, a "?" in the name and a missing folder, and expects
    // the message about the name; that is what fixes the order of those two checks. The later rows
    // break one rule each, and the last none.
    const Case cases[] = {
        {"what?", dir.filePath("missing"), "The file name cannot contain any of the following characters.\\/:*?\"<>|"},
        {"fine", dir.filePath("missing"), "The path does not exist, please reselect."},
        {"taken", folder, "The name has been used, please change a name!"},
        {"", folder, "Please enter complete engineering information!"},
        {"fresh", folder, nullptr},
    };
    for (const Case &c : cases) {
        // The dialog is made on the heap because an accepted one deletes itself. A refused one
        // stays open and is deleted by the test.
        auto *dialog = new NewProject;
        QSignalSpy closed(dialog, &NewProject::NewProjectClose);
        // Becomes null when the dialog is destroyed, so the test can ask whether it still exists
        // without touching freed memory.
        QPointer<NewProject> alive(dialog);
        dialog->nameEdit()->setText(c.name);
        dialog->pathEdit()->setText(c.path);
        dialog->show();
        shelltest::BoxAnswerer answer("OK");
        dialog->okButton()->click();
        if (c.message) {
            EXPECT_TRUE(answer.answered()) << c.name;
            EXPECT_EQ(answer.text(), c.message) << c.name;
            EXPECT_EQ(closed.count(), 0) << c.name;
            EXPECT_TRUE(alive && alive->isVisible()) << "the dialog stays open";
            delete dialog;
        } else {
            EXPECT_FALSE(answer.answered());
            ASSERT_EQ(closed.count(), 1);
            EXPECT_EQ(closed.at(0).at(0).toString(), folder);
            EXPECT_EQ(closed.at(0).at(1).toString(), "fresh");
            // The deletion is expected while events are processed, not necessarily by the time the
            // click returns, so this polls for up to 20 seconds.
            EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 20000)) << "deletes itself on close";
        }
    }
    // A cancelled chooser gives the default folder, which becomes the path.
    NewProject dialog;
    dialog.setFolderChooser([] { return QStringLiteral("/tmp/"); });
    // The button is found by its object name, so renaming it in the form makes this lookup return
    // null.
    QTest::mouseClick(dialog.findChild<QPushButton *>("pushButton_choose"), Qt::LeftButton);
    EXPECT_EQ(dialog.pathEdit()->text(), "/tmp/");
    EXPECT_TRUE(dialog.nameEdit()->text().startsWith("Project-"));
}

TEST_F(ProjectDialogs, PackagingShowsTheSizeAndLeadsToAPackage)
{
    EXPECT_EQ(ProjectPackaging::sizeText(nullptr, true), "0.00B") << "no project, no crash";
    // A project whose library holds one picture that no program uses.
    const QString picture = dir.filePath("pic.png");
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture));
    auto scheme = std::make_shared<ZvScheme>();
    setCurScheme(scheme);
    std::shared_ptr<ZvElement> element;
    // 0 is the success result. The picture enters the library but is placed in no program, which
    // makes the two media choices differ in size.
    ASSERT_EQ(ZvElementManager::GetInstance().addLibraryMediaFile(picture.toStdWString(), element, nullptr), 0);
    const qint64 bytes = QFileInfo(picture).size();

    auto *dialog = new ProjectPackaging(scheme);
    QPointer<ProjectPackaging> alive(dialog);
    dialog->show();
    EXPECT_TRUE(dialog->allMedia()->isChecked());
    const QString all = dialog->sizeLabel()->text();
    // Up to and including 1024 bytes the text is the whole number with ".00B"; above that it is
    // divided by 1024 with two decimals. 500 gives "500.00B" and 2048 gives "2.00KB".
    EXPECT_EQ(all, bytes > 1024 ? QString::number(bytes / 1024.0, 'f', 2) + "KB" : QString::number(bytes) + ".00B");
    // Switching the choice has to recompute the label at once, and switching back must give the
    // first text again.
    dialog->usedOnly()->click();
    EXPECT_EQ(dialog->sizeLabel()->text(), "0.00B") << "no program uses the picture";
    dialog->allMedia()->click();
    EXPECT_EQ(dialog->sizeLabel()->text(), all);

    // A "*" in the name is refused first; a good name hands back folder, name and choice.
    dialog->nameEdit()->setText("bad*name");
    dialog->pathEdit()->setText(dir.filePath("shows #1"));
    {
        // The scope ends the answerer before the second click, which is expected to go through
        // without a message.
        shelltest::BoxAnswerer answer("OK");
        dialog->packButton()->click();
        EXPECT_TRUE(answer.answered());
        EXPECT_EQ(answer.title(), "Warning ");
    }
    QString folder, name;
    bool allMaterial = false;
    // Does the packaging in answer to the signal. The connection is direct, so the lambda runs
    // inside the click, and folder, name and choice are filled in when the click returns.
    QObject::connect(dialog, &ProjectPackaging::PackProjectClose, [&](const QString &f, const QString &n, bool a) {
        folder = f;
        name = n;
        allMaterial = a;
        EXPECT_TRUE(scheme->packageProject(f.toStdWString(), n.toStdWString(), a));
    });
    dialog->nameEdit()->setText("pack");
    dialog->packButton()->click();
    EXPECT_EQ(name, "pack");
    // The variable began as false, so true shows that the choice of all media was handed over.
    EXPECT_TRUE(allMaterial);
    EXPECT_TRUE(QFileInfo::exists(folder + "/pack/pack.vlprj"));
    // The one file is the picture that no program uses; it is packed because all media were
    // chosen.
    EXPECT_EQ(QDir(folder + "/pack/sources").entryList(QDir::Files).size(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 20000));
}
