#pragma once

#include "app/library/librarypanelhost.h"
#include "support/testenvironment.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QTreeWidget;
class ZvElement;
class ZvFolderElement;

namespace librarytools {

// A fresh data root and program folder, the engine hooks, English names, no project, an
// empty media library and no play lists.
class LibraryToolTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    testenv::TempDir tmp;
};

// The library panel as the dialogs see it: rows of one tree hold the elements given to
// them, and every notice, tab switch and jump is recorded.
class FakePanel : public LibraryPanelHost
{
public:
    std::shared_ptr<ZvElement> elementOfItem(QTreeWidgetItem *row) const override;
    void fillMaterialRow(QTreeWidgetItem *row, std::shared_ptr<ZvElement> element, bool newRow, bool sendFileInfo,
                         QString folderId) override;
    void fillElementRow(QTreeWidget *tree, QTreeWidgetItem *row, std::shared_ptr<ZvElement> element) override;
    void sendAddElementNotify(QString folderId, std::shared_ptr<ZvElement> element) override;
    void setCurrentTab(int index) override { tab = index; }
    void requestLocation(const QString &id, int kind) override { locations.push_back({id, kind}); }

    // A row for an element already in the library (a top-level row without parent).
    QTreeWidgetItem *addRow(QTreeWidget *tree, const std::shared_ptr<ZvElement> &element,
                            QTreeWidgetItem *parent = nullptr);

    std::map<QTreeWidgetItem *, std::shared_ptr<ZvElement>> rows;
    std::vector<std::pair<QString, std::wstring>> notices; // folder id, element guid
    int filledRows = 0;
    int tab = -1;
    std::vector<std::pair<QString, int>> locations;
};

// Answers every modal message box that shows by clicking OK (or closing it), and keeps
// what each said.
class BoxWatcher : public QObject
{
public:
    BoxWatcher();
    QStringList texts() const { return m_texts; }
    QStringList titles() const { return m_titles; }

private:
    void poll();

    QTimer m_timer;
    QStringList m_texts;
    QStringList m_titles;
};

// Waits (pumping events) until done() or the limit passes.
bool waitFor(const std::function<bool()> &done, int limitMs = 30000);

// A library folder at the top level.
std::shared_ptr<ZvFolderElement> addTopFolder(const std::wstring &name);

} // namespace librarytools
