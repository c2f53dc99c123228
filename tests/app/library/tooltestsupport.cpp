#include "tooltestsupport.h"

#include "zvrender/element/collectionregistry.h"
#include "zvrender/element/installenginehooks.h"
#include "zvrender/element/zvelement.h"
#include "zvrender/element/zvelementmanager.h"
#include "zvrender/element/zvfolderelement.h"
#include "zvrender/foundation/canvasselectors.h"
#include "zvrender/foundation/statictables.h"
#include "zvrender/foundation/workspacefolders.h"
#include "zvrender/project/zvscheme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTreeWidget>

namespace librarytools {

void LibraryToolTest::SetUp()
{
    // The program folder is made on disk before its path is handed over; for the data root only
    // the path is given here.
    QDir().mkpath(tmp.filePath("bin"));
    InitWorkspaceFolders(tmp.widePath("bin/"), tmp.widePath("root/"));
    installEngineHooks();
    engineLanguage = 1;
    setCurrentCanvasType(0);
    setCurScheme(nullptr);
    ZvElementManager::GetInstance().m_Collections.clear();
    CollectionRegistry::instance().clear();
}

// Runs while the temporary folder still exists, since that member is destroyed after TearDown.
// Elements released here can therefore still reach their files.
void LibraryToolTest::TearDown()
{
    setCurScheme(nullptr);
    ZvElementManager::GetInstance().m_Collections.clear();
    CollectionRegistry::instance().clear();
}

// A row that was not registered gives a null pointer, without adding an entry to the map.
std::shared_ptr<ZvElement> FakePanel::elementOfItem(QTreeWidgetItem *row) const
{
    const auto found = rows.find(row);
    return found == rows.end() ? nullptr : found->second;
}

// Filling a row again replaces its element. The counter rises here alone, so a test can tell these
// fills from rows made by fillElementRow or addRow. The element must not be null.
void FakePanel::fillMaterialRow(QTreeWidgetItem *row, std::shared_ptr<ZvElement> element, bool, bool, QString)
{
    rows[row] = element;
    row->setText(0, QString::fromStdWString(element->getName()));
    ++filledRows;
}

void FakePanel::fillElementRow(QTreeWidget *, QTreeWidgetItem *row, std::shared_ptr<ZvElement> element)
{
    rows[row] = element;
    row->setText(0, QString::fromStdWString(element->getName()));
}

// A notice without an element is still recorded, with an empty guid.
void FakePanel::sendAddElementNotify(QString folderId, std::shared_ptr<ZvElement> element)
{
    notices.emplace_back(folderId, element ? element->guid() : std::wstring());
}

// The new row is owned by its parent row or by the tree; the map holds just the pointer.
QTreeWidgetItem *FakePanel::addRow(QTreeWidget *tree, const std::shared_ptr<ZvElement> &element,
                                   QTreeWidgetItem *parent)
{
    auto *row = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    row->setText(0, QString::fromStdWString(element->getName()));
    rows[row] = element;
    return row;
}

BoxWatcher::BoxWatcher()
{
    connect(&m_timer, &QTimer::timeout, this, &BoxWatcher::poll);
    m_timer.start(30);
}

// Handles one box per tick, the active one. Its title and text are read before the click, because
// closing may destroy it. A box without an OK button is rejected, so that it cannot hold up the
// test.
void BoxWatcher::poll()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    m_titles << box->windowTitle();
    m_texts << box->text();
    QAbstractButton *ok = box->button(QMessageBox::Ok);
    if (ok)
        ok->click();
    else
        box->reject();
}

// The condition is tested before the clock, so one that already holds returns true without running
// any events.
bool waitFor(const std::function<bool()> &done, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > limitMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Objects given to deleteLater are not removed by processEvents when no event loop is
        // running, so their deletion is sent explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

std::shared_ptr<ZvFolderElement> addTopFolder(const std::wstring &name)
{
    std::shared_ptr<ZvFolderElement> folder;
    ZvElementManager::GetInstance().addLibraryFolder(name, folder, nullptr);
    return folder;
}

} // namespace librarytools
