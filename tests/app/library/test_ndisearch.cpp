// The NDI source search against a finder that stands in for the NDI layer: tiles, the
// used test, the warnings, and the material Confirm makes; and once against the NDI
// layer's own finder and a sender on loopback.
#include "app/library/ndiitem.h"
#include "app/library/ndilayerfinder.h"
#include "app/library/ndisearch.h"
#include "tooltestsupport.h"

#include "support/ndiloopback.h"

#include "zvrender/element/elementfactory.h"
#include "zvrender/element/zvelementmanager.h"
#include "zvrender/element/zvfolderelement.h"
#include "zvrender/elements/zvndielement.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTreeWidget>

#include <stdexcept>

using namespace librarytools;

namespace {

// Answers at once and in the caller's thread: a refresh passes the present content of sources to
// the callback before it returns. A test changes what is found by assigning sources and refreshing
// again, and it reads the recorded probe values afterwards.
class FakeFinder : public NdiFinder
{
public:
    void setSourcesCallback(SourcesCallback callback) override { m_callback = std::move(callback); }
    bool refreshSources() override
    {
        ++refreshes;
        // Without a callback the refresh is still counted and reported as successful.
        if (m_callback) m_callback(sources);
        return true;
    }
    void probeSourceSize(const std::string &url, int timeoutMs, int &width, int &height) override
    {
        probedUrl = url;
        probeTimeout = timeoutMs;
        // The fixed size appears nowhere in the source list, so an element with 1280 by 720 must
        // have got it from the probe.
        width = 1280;
        height = 720;
    }

    std::vector<NdiSource> sources;
    int refreshes = 0;
    std::string probedUrl;
    int probeTimeout = 0;

private:
    SourcesCallback m_callback;
};

class NdiSearch : public LibraryToolTest
{
protected:
    void SetUp() override
    {
        LibraryToolTest::SetUp();
        finder.sources = {{"STUDIO (Camera 1)", "127.0.0.1:5961"}, {"STUDIO (Slides)", "127.0.0.1:5962"}};
        // The provider hands out a pointer to a member of the fixture, which keeps ownership. It
        // must be withdrawn before the fixture goes.
        setNdiFinderProvider([this] { return &finder; });
    }
    void TearDown() override
    {
        // The dialog goes first, while the finder it may be using is still available. If it has
        // already deleted itself the pointer is null, and deleting null does nothing.
        delete dialog.data();
        setNdiFinderProvider(nullptr);
        LibraryToolTest::TearDown();
    }

    // Opens a dialog as the panel does and waits for its first list.
    void open(bool intoFolder = false)
    {
        // The pointer is overwritten, so an earlier dialog has to be gone by now, or TearDown
        // could no longer reach it.
        dialog = new NDISearch;
        dialog->setPanel(&panel);
        dialog->setTree(&tree);
        dialog->setIntoFolder(intoFolder);
        dialog->resize(700, 664);
        dialog->show();
        dialog->applyTheme();
        // The count is compared with its earlier value because a second dialog in the same test
        // starts from a count above 0.
        const int before = finder.refreshes;
        // With a delay of 0 the search starts from the event loop once the dialog is shown. Naming
        // the dialog as context cancels the call if the dialog is destroyed first.
        QTimer::singleShot(0, dialog, [d = dialog] { d->startSearch(); });
        ASSERT_TRUE(waitFor([&] { return finder.refreshes > before; }));
        // Handles whatever the refresh left in the queue, so that the tiles are in place when a
        // test goes on.
        QCoreApplication::processEvents();
    }
    QListWidget *list() const { return dialog->findChild<QListWidget *>("NDIListWidget"); }
    ndiitem *tile(int row) const { return qobject_cast<ndiitem *>(list()->itemWidget(list()->item(row))); }
    QString status(int row) const { return tile(row)->findChild<QLabel *>("label_status")->text(); }
    void choose(int row)
    {
        list()->setCurrentItem(list()->item(row));
        // Setting the current item does not emit the clicked signal, so the slot is called by hand
        // to complete the click.
        dialog->on_NDIListWidget_itemClicked(list()->item(row));
    }
    static std::shared_ptr<ZvNDIElement> ndiElement(const std::string &name, const std::string &url)
    {
        auto ndi = std::dynamic_pointer_cast<ZvNDIElement>(createElementByType(ZV_ELEMENT_NDI));
        ndi->setSource(name, url);
        return ndi;
    }

    FakeFinder finder;
    FakePanel panel;
    QTreeWidget tree;
    QPointer<NDISearch> dialog;
};

TEST_F(NdiSearch, AnAddedSourceTurnsFromUnusedToUsed)
{
    open();
    ASSERT_EQ(list()->count(), 2);
    EXPECT_EQ(status(0), "Unused");
    EXPECT_EQ(tile(0)->findChild<QLabel *>("label_ip")->text(), "127.0.0.1:5961");
    EXPECT_EQ(list()->item(0)->sizeHint(), QSize(190, 230));

    choose(0);
    EXPECT_EQ(dialog->findChild<QLineEdit *>("materialNameEdit")->text(), "STUDIO (Camera 1)");
    dialog->on_confirmButton_clicked();
    // The pointer turns null only when the dialog is really deleted, so this waits for more than
    // hiding.
    EXPECT_TRUE(waitFor([&] { return dialog.isNull(); })) << "the dialog closes";

    const auto &library = ZvElementManager::GetInstance().m_Collections;
    ASSERT_EQ(library.size(), 1u);
    auto added = std::dynamic_pointer_cast<ZvNDIElement>(library.front());
    ASSERT_TRUE(added);
    EXPECT_EQ(added->getName(), L"STUDIO (Camera 1)");
    EXPECT_EQ(added->sourceName(), "STUDIO (Camera 1)");
    EXPECT_EQ(added->sourceUrl(), "127.0.0.1:5961");
    // The source list carries no size, so width and height show that Confirm has probed the chosen
    // address.
    EXPECT_EQ(added->getWidth(), 1280);
    EXPECT_EQ(added->getHeight(), 720);
    EXPECT_EQ(finder.probedUrl, "127.0.0.1:5961");
    EXPECT_EQ(finder.probeTimeout, 2000);
    ASSERT_EQ(panel.notices.size(), 1u);
    // The first half names the target folder and is empty for the top level; the second is the new
    // element.
    EXPECT_EQ(panel.notices[0], std::make_pair(QString(), added->guid()));
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    EXPECT_TRUE(tree.topLevelItem(0)->isSelected());
    EXPECT_EQ(panel.tab, 0);

    // The new dialog compares its sources with the library, where the first one now has an entry
    // with the same name and address.
    open();
    EXPECT_EQ(status(0), "Used");
    EXPECT_EQ(status(1), "Unused");
    EXPECT_TRUE(tile(0)->isUsed());
}

TEST_F(NdiSearch, UsedMeansSameNameAndAddressAtTheTopLevel)
{
    // Camera 1 meets two near misses: the right name with port 9999, and the right address with a
    // name that differs only in case. Slides matches in both but lies inside a folder.
    auto &library = ZvElementManager::GetInstance().m_Collections;
    library.push_back(ndiElement("STUDIO (Camera 1)", "127.0.0.1:9999")); // another address
    library.push_back(ndiElement("studio (camera 1)", "127.0.0.1:5961"));  // another name
    auto folder = addTopFolder(L"Shows");
    ZvElementManager::GetInstance().addLibraryElement(ndiElement("STUDIO (Slides)", "127.0.0.1:5962"), folder);

    open();
    ASSERT_EQ(list()->count(), 2);
    EXPECT_EQ(status(0), "Unused");
    EXPECT_EQ(status(1), "Unused") << "an element inside a folder does not count";
}

TEST_F(NdiSearch, ConfirmWarnsWithoutAnUnusedTile)
{
    ZvElementManager::GetInstance().m_Collections.push_back(ndiElement("STUDIO (Slides)", "127.0.0.1:5962"));
    open();
    // The watcher has to exist before Confirm is called, since the warnings come up during that
    // call.
    BoxWatcher boxes;
    // The two attempts take different paths: with no current tile the first text appears, and with
    // tile 1, which is already in the library, the second.
    list()->setCurrentItem(nullptr);
    dialog->on_confirmButton_clicked();
    choose(1);
    dialog->on_confirmButton_clicked();
    EXPECT_EQ(boxes.texts(), QStringList({"Please select one ndi item.", "Please select the unused ndi option."}));
    EXPECT_EQ(boxes.titles(), QStringList({"Warning", "Warning"}));
    EXPECT_TRUE(dialog->isVisible());
    // Only the element that the test put in itself is left.
    EXPECT_EQ(ZvElementManager::GetInstance().m_Collections.size(), 1u);
}

TEST_F(NdiSearch, AnEmptyNameReplacesTheDefaultName)
{
    open();
    choose(1);
    // Choosing the tile has filled in the source's name. Once cleared, the field is taken as it
    // stands, with no return to that name.
    dialog->findChild<QLineEdit *>("materialNameEdit")->clear();
    dialog->on_confirmButton_clicked();
    ASSERT_EQ(ZvElementManager::GetInstance().m_Collections.size(), 1u);
    EXPECT_EQ(ZvElementManager::GetInstance().m_Collections.front()->getName(), L"");
}

TEST_F(NdiSearch, IntoTheFolderOfTheCurrentRow)
{
    auto folder = addTopFolder(L"Shows");
    QTreeWidgetItem *folderRow = panel.addRow(&tree, folder);

    open(true);
    choose(0);
    dialog->on_confirmButton_clicked();
    EXPECT_TRUE(dialog) << "no current row: nothing is added and the dialog stays";
    EXPECT_EQ(folder->children.size(), 0u);
    EXPECT_TRUE(panel.notices.empty());

    // The same dialog goes on with tile 0 still chosen, so the refused attempt has not lost the
    // choice.
    tree.setCurrentItem(folderRow);
    dialog->on_confirmButton_clicked();
    ASSERT_EQ(folder->children.size(), 1u);
    ASSERT_EQ(folderRow->childCount(), 1);
    // The new row lies under the folder's row and is tied to the same element that the folder now
    // holds.
    EXPECT_EQ(panel.rows[folderRow->child(0)], folder->children.front());
    ASSERT_EQ(panel.notices.size(), 1u);
    // The notice carries the folder's id, where an element at the top level gives an empty string.
    EXPECT_EQ(panel.notices[0].first, QString::fromStdWString(folder->guid()));
}

TEST_F(NdiSearch, EachRefreshReplacesTheListAndNamelessSourcesStayOut)
{
    open();
    // Two new sources replace the two old ones, and the one without a name is left out, so the
    // count has to drop to 1.
    finder.sources = {{"", "127.0.0.1:1"}, {"ONLY", "127.0.0.1:2"}};
    dialog->on_flashButton_clicked();
    EXPECT_TRUE(waitFor([&] { return list()->count() == 1; }));
    EXPECT_EQ(tile(0)->sourceName(), "ONLY");
}

TEST_F(NdiSearch, WithoutTheNdiLayerTheListStaysEmptyAndConfirmMakesNothing)
{
    // The provider throws instead of returning a finder, and the dialog has to turn this into a
    // single warning.
    setNdiFinderProvider([]() -> NdiFinder * { throw std::runtime_error("Failed to initialize NDI library"); });
    BoxWatcher boxes;
    dialog = new NDISearch;
    dialog->setPanel(&panel);
    dialog->setTree(&tree);
    dialog->show();
    // Called directly and not through a timer, so an exception leaving the search would reach the
    // test itself.
    dialog->startSearch();
    EXPECT_EQ(list()->count(), 0);
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(boxes.titles().front(), "Warning");
    dialog->on_confirmButton_clicked();
    EXPECT_TRUE(ZvElementManager::GetInstance().m_Collections.empty());
}

TEST_F(NdiSearch, TheLayersFinderListsASenderAndConfirmProbesItsSize)
{
    // The discovery port is chosen before the finder and the sender are made.
    testenv::useOwnNdiDiscoveryPort();
    setNdiFinderProvider(NdiLayerFinder::provider());
    testenv::NdiTestSender sender(testenv::uniqueName("search"));
    ASSERT_TRUE(sender.sender());
    // The full name is read back from the sender, because NDI puts the machine's name in front of
    // the given one.
    const QString name = QString::fromStdString(sender.sender()->sourceName());
    dialog = new NDISearch;
    dialog->setPanel(&panel);
    dialog->setTree(&tree);
    dialog->show();
    dialog->startSearch();
    // Finds the sender's tile by name, as other sources may be listed too. The result is -1 until
    // it appears, and it is worked out anew on each call because a refresh replaces the list.
    const auto row = [&] {
        for (int i = 0; i < list()->count(); ++i)
            if (tile(i) && QString::fromStdString(tile(i)->sourceName()) == name) return i;
        return -1;
    };
    // Each refresh waits up to 2 s for news; the sender is heard within one or two.
    ASSERT_TRUE(waitFor([&] {
        if (row() < 0) dialog->on_flashButton_clicked();
        return row() >= 0;
    }));
    choose(row());
    dialog->on_confirmButton_clicked();
    const auto &library = ZvElementManager::GetInstance().m_Collections;
    ASSERT_EQ(library.size(), 1u);
    auto added = std::dynamic_pointer_cast<ZvNDIElement>(library.front());
    ASSERT_TRUE(added);
    EXPECT_EQ(added->sourceUrl(), sender.sender()->url());
    // This size comes from the sender through a real probe, unlike the fixed 1280 by 720 of the
    // fake finder.
    EXPECT_EQ(added->getWidth(), 640);
    EXPECT_EQ(added->getHeight(), 360);
}

} // namespace
