// The play-list editor and its chooser: new and edited play lists, the copies the rows
// hold, the settings controls, the play-list command with its picture, and the keys.
#include "app/common/zvcustomtitlebar.h"
#include "app/library/addmaterial.h"
#include "app/library/editprompts.h"
#include "app/library/fbasetreewidget.h"
#include "app/library/materialcollection.h"
#include "app/library/materiallist.h"
#include "app/library/playtimetext.h"
#include "tooltestsupport.h"

#include "zvrender/element/collectionregistry.h"
#include "zvrender/element/zvcollectionelement.h"
#include "zvrender/element/zvelementmanager.h"
#include "zvrender/element/zvfolderelement.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimeEdit>

using namespace librarytools;

namespace {

// The valid range is one day, 0 to 86399999 ms, and both ends are tried; one step outside either
// end gives an empty text. The parts are hours, minutes, seconds and three-digit milliseconds:
// 3723004 is 3600000 + 120000 + 3000 + 4, so 01:02:03:004.
TEST(PlayTimeText, MillisecondsAsATimeOfDay)
{
    struct Case
    {
        int ms;
        const char *text;
    };
    for (const Case &c : {Case{90500, "00:01:30:500"}, Case{0, "00:00:00:000"}, Case{1000, "00:00:01:000"},
                          Case{3723004, "01:02:03:004"}, Case{86399999, "23:59:59:999"}, Case{86400000, ""},
                          Case{-1, ""}})
        EXPECT_EQ(playTimeText(c.ms), QString(c.text)) << c.ms;
}

// Builds the editor's rows as the library panel does: a row widget holding the element.
class RowBuildingPanel : public FakePanel
{
public:
    // The element hangs on the MaterialList in column 0, not on the tree item. setItemWidget hands
    // the widget to the tree, so nothing here frees it.
    void fillElementRow(QTreeWidget *tree, QTreeWidgetItem *row, std::shared_ptr<ZvElement> element) override
    {
        auto *widget = new MaterialList;
        widget->setTexts(QString::fromStdWString(element->getName()), QString(), QString());
        widget->setElement(element);
        tree->setItemWidget(row, 0, widget);
    }
};

// Runs an editor against a source tree filled by hand, a panel that builds its rows and a vector
// that records its commands. Tests choose pictures through the chooser or load an existing play
// list, then compare the editor's rows, the collection registry and the recorded commands.
class CollectionEditor : public LibraryToolTest
{
protected:
    // Leaves the editor ready for a new play list; tests of an existing one call loadCollection,
    // setEditMode(true) and setEditedCollection themselves. The editor must be shown here, because
    // Qt reports a child control as visible only while its window is.
    void SetUp() override
    {
        LibraryToolTest::SetUp();
        source.setCompactLayout(true);
        editor.setLibraryWidget(&panel);
        editor.setCommandSender([this](const QJsonObject &command) { sent.push_back(command); });
        editor.setSourceTree(&source);
        editor.show();
        editor.initTree();
        editor.resetName();
        editor.setEditMode(false);
    }
    void TearDown() override
    {
        editor.hide();
        LibraryToolTest::TearDown();
    }

    // A picture in the library with its row in the source tree.
    std::shared_ptr<ZvElement> addPicture(const QString &name, Qt::GlobalColor colour,
                                          const std::shared_ptr<ZvFolderElement> &folder = nullptr,
                                          QTreeWidgetItem *folderRow = nullptr)
    {
        // The library is given a path, so the picture is written to disk first. folder and
        // folderRow belong together: one places the element in the library, the other its row in
        // the source tree, and passing just one makes the two disagree.
        QImage picture(160, 90, QImage::Format_RGB32);
        picture.fill(colour);
        const QString path = tmp.filePath(name + ".png");
        EXPECT_TRUE(picture.save(path));
        std::shared_ptr<ZvElement> element;
        EXPECT_EQ(ZvElementManager::GetInstance().addLibraryMediaFile(path.toStdWString(), element, folder), 0);
        addRow(element, folderRow);
        return element;
    }
    QTreeWidgetItem *addRow(const std::shared_ptr<ZvElement> &element, QTreeWidgetItem *parent = nullptr)
    {
        // Without a parent the row is appended at the top level, so its index there is the order
        // of adding; choose() takes these indexes.
        auto *row = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&source);
        auto *widget = new MaterialList;
        widget->setTexts(QString::fromStdWString(element->getName()), QString(), QString());
        widget->setElement(element);
        source.setItemWidget(row, 0, widget);
        return row;
    }
    // Chooses the source rows through the chooser as a user would.
    void choose(const QList<int> &topLevelRows)
    {
        editor.on_pushButton_add_clicked();
        AddMaterial *chooser = editor.chooser();
        // ASSERT leaves just this helper, not the calling test, which goes on with whatever rows
        // the editor then has.
        ASSERT_TRUE(chooser && chooser->isVisible());
        for (int row : topLevelRows) chooser->tree()->topLevelItem(row)->setSelected(true);
        chooser->on_pushButton_ok_clicked();
        EXPECT_FALSE(chooser->isVisible());
    }
    std::vector<std::shared_ptr<ZvElement>> rowElements()
    {
        std::vector<std::shared_ptr<ZvElement>> elements;
        for (int i = 0; i < editor.tree()->topLevelItemCount(); ++i)
            elements.push_back(editor.tree()->elementOfItem(editor.tree()->topLevelItem(i)));
        return elements;
    }
    void select(int row)
    {
        editor.tree()->clearSelection();
        editor.tree()->topLevelItem(row)->setSelected(true);
    }
    template <typename T> T *child(const char *name) { return editor.findChild<T *>(name); }

    // Members are destroyed in reverse order, so the editor goes before the panel and the source
    // tree it was given pointers to. Keep it declared after them.
    FBaseTreeWidget source;
    RowBuildingPanel panel;
    MaterialCollection editor;
    std::vector<QJsonObject> sent;
};

TEST_F(CollectionEditor, ANewPlayListOfCopiesIsSentWithAWebpPicture)
{
    auto red = addPicture("red", Qt::red);
    auto blue = addPicture("blue", Qt::blue);
    QSignalSpy added(&editor, &MaterialCollection::AddCollection);
    const QString name = child<QLineEdit>("lineEdit")->text();
    EXPECT_FALSE(name.isEmpty()) << "the registry's default name";

    // Row 1 is blue and row 0 is red. The copies come in the order of selection, not of the source
    // tree, so blue is expected in rows[0].
    choose({1, 0});
    const auto rows = rowElements();
    ASSERT_EQ(rows.size(), 2u);
    // Rows hold copies: new guids, the library's names and paths.
    EXPECT_NE(rows[0]->guid(), blue->guid());
    EXPECT_EQ(rows[0]->getPath(), blue->getPath());
    EXPECT_EQ(rows[1]->getPath(), red->getPath());

    child<QPushButton>("pushButton_ok")->click();
    EXPECT_FALSE(editor.isVisible());
    auto &collections = CollectionRegistry::instance().collections();
    ASSERT_EQ(collections.size(), 1u);
    const auto collection = collections.front();
    EXPECT_EQ(collection->getName(), name.toStdWString());
    ASSERT_EQ(collection->elements().size(), 2u);
    // The same pointer: confirming a new list hands over the very copies the rows hold, without
    // copying them again.
    EXPECT_EQ(collection->elements()[0], rows[0]);
    ASSERT_EQ(added.count(), 1);
    EXPECT_EQ(ZvElementManager::GetInstance().m_Collections.size(), 2u) << "the library keeps its own elements";

    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["method"].toString(), "playlistaction");
    const QJsonObject params = sent[0]["params"].toObject();
    // QJsonValue::toString gives an empty text for a number, so these checks also require the
    // action and the picture width below to be sent as strings.
    EXPECT_EQ(params["action"].toString(), "0");
    EXPECT_EQ(params["name"].toString(), name);
    EXPECT_EQ(params["id"].toString(), QString::fromStdWString(collection->guid()));
    EXPECT_EQ(params["elearray"].toArray().size(), 2);
    const QByteArray picture = QByteArray::fromBase64(params["image"].toString().toLatin1());
    // A WebP file is a RIFF container: bytes 0 to 3 read RIFF, 4 to 7 hold the size and 8 to 11
    // read WEBP, so a shorter picture cannot hold the header.
    ASSERT_GE(picture.size(), 12);
    EXPECT_EQ(picture.left(4), "RIFF");
    EXPECT_EQ(picture.mid(8, 4), "WEBP");
    EXPECT_GT(params["imagew"].toString().toInt(), 0);
}

TEST_F(CollectionEditor, OkWithoutRowsShowsTheTipAndKeepsTheEditorOpen)
{
    child<QPushButton>("pushButton_ok")->click();
    EXPECT_TRUE(editor.isVisible());
    EditPrompts *tip = nullptr;
    // The tip is a window of its own, found by type among the top-level widgets. The click on OK
    // has returned while the tip is still up, so showing it does not block.
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *prompts = qobject_cast<EditPrompts *>(window)) tip = prompts;
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->findChild<QLabel *>("label_tips")->text(), "At least one file must be included.");
    tip->findChild<QPushButton *>("pushButton_confirm")->click();
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(CollectionRegistry::instance().collections().empty());
}

TEST_F(CollectionEditor, TheChooserTakesMediaRowsOnly)
{
    auto folder = addTopFolder(L"Shots");
    QTreeWidgetItem *folderRow = addRow(folder);
    addPicture("a", Qt::red, folder, folderRow);
    addPicture("b", Qt::green, folder, folderRow);
    editor.on_pushButton_add_clicked();
    AddMaterial *chooser = editor.chooser();
    FBaseTreeWidget *tree = chooser->tree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    tree->topLevelItem(0)->setSelected(true);
    tree->topLevelItem(0)->child(0)->setSelected(true);
    tree->topLevelItem(0)->child(1)->setSelected(true);
    int confirmed = 0;
    // Starting at -1 tells a signal that never came from one that carried an empty list.
    int confirmedRows = -1;
    QObject::connect(chooser, &AddMaterial::Confirm, [&](QList<std::pair<QTreeWidgetItem *, MaterialList *>> rows) {
        ++confirmed;
        confirmedRows = rows.size();
    });
    // Escape leaves the chooser open; Return confirms.
    QTest::keyClick(chooser, Qt::Key_Escape);
    EXPECT_TRUE(chooser->isVisible());
    QTest::keyClick(chooser, Qt::Key_Return);
    ASSERT_EQ(confirmed, 1);
    EXPECT_EQ(confirmedRows, 2) << "the folder row is left out";
    EXPECT_FALSE(chooser->isVisible());
    EXPECT_EQ(editor.tree()->topLevelItemCount(), 2);

    // Closed from its title bar and opened again: a fresh copy of the library tree.
    chooser->close();
    EXPECT_TRUE(editor.chooser());
    // takeTopLevelItem gives up the tree's ownership, so the row is deleted here, along with its
    // two children. With the source now empty, the reopened chooser shows 0 rows only if it did
    // not keep the old copy.
    delete source.takeTopLevelItem(0);
    editor.on_pushButton_add_clicked();
    EXPECT_EQ(editor.chooser()->tree()->topLevelItemCount(), 0);
}

TEST_F(CollectionEditor, CancelledEditsLeaveThePlayListAsItWas)
{
    auto red = addPicture("red", Qt::red);
    auto collection = CollectionRegistry::instance().createCollection({red}, L"Show", L"");
    ASSERT_TRUE(collection);
    const auto child0 = collection->elements()[0];
    child0->playSettings(0)->volume.store(40);
    child0->playSettings(1)->volume.store(40);

    editor.loadCollection(collection);
    editor.setEditMode(true);
    editor.setEditedCollection(collection);
    ASSERT_EQ(editor.tree()->topLevelItemCount(), 1);
    EXPECT_FALSE(child<QGroupBox>("groupBox")->isEnabled());
    select(0);
    EXPECT_TRUE(child<QGroupBox>("groupBox")->isEnabled());
    child<QSpinBox>("spinBox_Transparency")->setValue(30);
    child<QLineEdit>("lineEdit")->setText("Renamed");
    child<QPushButton>("pushButton_cancel")->click();

    EXPECT_EQ(collection->getName(), L"Show");
    ASSERT_EQ(collection->elements().size(), 1u);
    EXPECT_EQ(collection->elements()[0], child0);
    // The 30 went no further than the row's copy; the play list's own element still has 100.
    EXPECT_EQ(child0->playSettings(0)->transparency.load(), 100);
    EXPECT_TRUE(sent.empty());
}

TEST_F(CollectionEditor, EditedPlayListsTakeTheCopiesAndAnEmptyName)
{
    auto red = addPicture("red", Qt::red);
    auto blue = addPicture("blue", Qt::blue);
    auto collection = CollectionRegistry::instance().createCollection({red, blue}, L"Show", L"");
    QSignalSpy updated(&editor, &MaterialCollection::UpdateCollection);
    editor.loadCollection(collection);
    editor.setEditMode(true);
    editor.setEditedCollection(collection);
    // Takes red out, so blue moves up to row 0 and is the one the settings below change.
    editor.tree()->topLevelItem(0)->setSelected(true);
    editor.on_pushButton_delete_clicked();
    select(0);
    child<QSpinBox>("spinBox_Transparency")->setValue(30);
    child<QLineEdit>("lineEdit")->clear();
    child<QPushButton>("pushButton_ok")->click();

    EXPECT_EQ(collection->getName(), L"");
    ASSERT_EQ(collection->elements().size(), 1u);
    EXPECT_EQ(collection->elements()[0]->getPath(), blue->getPath());
    EXPECT_NE(collection->elements()[0], blue);
    // The settings come in two sets, one for each canvas, and the one spin box writes both.
    // Checking set 1 shows that the value does not stop at set 0.
    EXPECT_EQ(collection->elements()[0]->playSettings(1)->transparency.load(), 30) << "both canvases";
    EXPECT_EQ(updated.count(), 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["params"].toObject()["name"].toString(), "");

    // A new play list with an empty name takes the default name; the command keeps the text.
    editor.clearItems();
    // clearItems empties the rows left from the edit, and with edit mode off the next OK creates a
    // list instead of updating the old one, hence two lists in the registry below.
    editor.setEditMode(false);
    auto green = addPicture("green", Qt::green);
    // Green is the third picture added, after red at 0 and blue at 1, so its source row is 2.
    choose({2});
    child<QLineEdit>("lineEdit")->clear();
    child<QPushButton>("pushButton_ok")->click();
    ASSERT_EQ(CollectionRegistry::instance().collections().size(), 2u);
    EXPECT_FALSE(CollectionRegistry::instance().collections().back()->getName().empty());
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1]["params"].toObject()["name"].toString(), "");
}

TEST_F(CollectionEditor, ControlsFollowTheSelectedChild)
{
    addPicture("red", Qt::red);
    choose({0});
    select(0);
    const auto copy = editor.currentChild();
    ASSERT_TRUE(copy);
    // A still picture has no sound; the play count is offered as its kind says. A copy
    // never shows mode 0.
    EXPECT_FALSE(child<QSpinBox>("spinBox_Volume")->isVisible());
    EXPECT_EQ(child<QRadioButton>("radioButton_playtime")->isVisible(), copy->supportsPlayTimes());
    EXPECT_TRUE(child<QRadioButton>("radioButton_playduration")->isChecked());
    EXPECT_EQ(copy->playSettings(0)->playMode.load(), 1);
    EXPECT_EQ(child<QLabel>("label_playtime")->text(), playTimeText(copy->playSettings(0)->playDuration.load()));

    // 1 minute, 30 seconds and 500 ms make 60000 + 30000 + 500 = 90500 ms. Both sets take the
    // value at once, and the label follows without a new selection.
    child<QTimeEdit>("QTimeEdit_playduration")->setTime(QTime(0, 1, 30, 500));
    EXPECT_EQ(copy->playSettings(0)->playDuration.load(), 90500);
    EXPECT_EQ(copy->playSettings(1)->playDuration.load(), 90500);
    EXPECT_EQ(child<QLabel>("label_playtime")->text(), "00:01:30:500");
    // click() emits clicked as well as toggled, whereas setChecked would emit toggled alone, so
    // the test works whichever of them the editor listens to.
    child<QCheckBox>("checkBox")->click();
    EXPECT_TRUE(copy->getKeepProportion(0));
    EXPECT_TRUE(copy->getKeepProportion(1));
}

TEST_F(CollectionEditor, TheTitleRowNamesTheEditor)
{
    auto *titleBar = editor.findChild<ZvCustomTitleBar *>();
    ASSERT_TRUE(titleBar);
    QStringList shown;
    for (const QLabel *label : titleBar->findChildren<QLabel *>())
        if (label->isVisible()) shown << label->text().trimmed();
    EXPECT_EQ(shown, QStringList{"Material Collection"});
    EXPECT_EQ(editor.windowTitle(), "Material Collection");
}

TEST_F(CollectionEditor, OnlyTheButtonsAndTheTitleBarEndAnEdit)
{
    addPicture("red", Qt::red);
    choose({0});
    // In a plain QDialog Escape rejects and Return presses the default button. Here neither key
    // may close the editor or save the chosen row.
    QTest::keyClick(&editor, Qt::Key_Escape);
    QTest::keyClick(&editor, Qt::Key_Return);
    EXPECT_TRUE(editor.isVisible());
    EXPECT_TRUE(CollectionRegistry::instance().collections().empty());
    editor.close();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_FALSE(editor.currentChild());
}

TEST_F(CollectionEditor, SectionsFoldAndUnfold)
{
    auto *basic = child<QWidget>("widget_basic");
    // The slot toggles, so the starting state has to be known: from a folded section the two
    // checks below would come out reversed.
    ASSERT_TRUE(basic->isVisible());
    editor.on_pushButton_basic_clicked();
    EXPECT_FALSE(basic->isVisible());
    editor.on_pushButton_basic_clicked();
    EXPECT_TRUE(basic->isVisible());
}

} // namespace
