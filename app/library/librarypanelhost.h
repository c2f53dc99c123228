#pragma once

#include <QString>

#include <memory>

class QTreeWidget;
class QTreeWidgetItem;
class ZvElement;

// What the library's dialogs ask of the library panel: the element a row of its trees
// holds, building rows, telling peers about a new element, showing a tab and jumping to a
// place that uses a material. The panel implements it; tests give their own.
class LibraryPanelHost
{
public:
    virtual ~LibraryPanelHost() = default;

    // The element of a row of the panel's trees; empty for a row without one.
    virtual std::shared_ptr<ZvElement> elementOfItem(QTreeWidgetItem *row) const = 0;
    // Builds the row widget (and, when asked, the thumbnail) of a row of the Material tree.
    virtual void fillMaterialRow(QTreeWidgetItem *row, std::shared_ptr<ZvElement> element, bool newRow,
                                 bool sendFileInfo, QString folderId) = 0;
    // Builds the row widget of a new row of another window's tree (the play-list editor's)
    // from the element's existing picture; no thumbnail is made.
    virtual void fillElementRow(QTreeWidget *tree, QTreeWidgetItem *row, std::shared_ptr<ZvElement> element) = 0;
    // "addelementnotify" for an element that entered the library (folder id empty at the
    // top level).
    virtual void sendAddElementNotify(QString folderId, std::shared_ptr<ZvElement> element) = 0;
    virtual void setCurrentTab(int index) = 0;
    // The panel's get_location: the user picked a place (zone or program id, and its kind
    // 0 real-time zone, 1 pre-compilation zone, 2 program).
    virtual void requestLocation(const QString &id, int kind) = 0;
};
