#pragma once

#include <memory>

class LibraryPanelHost;
class QTreeWidget;
class QTreeWidgetItem;
class ZvElement;
class ZvFolderElement;

// Puts an element that a library dialog made (a stream, an NDI source) into the media
// library and shows its row: at the top level, or, when the dialog was opened from a
// folder, into the folder of the Material tree's current row. Peers are told of it.
class GeneratedElementPlacer
{
public:
    GeneratedElementPlacer(LibraryPanelHost *panel, QTreeWidget *tree, bool intoFolder);

    // False when the dialog was opened from a folder but the tree has no current row:
    // nothing can be placed then.
    bool hasTarget() const;
    // Elements that show a fixed picture (captions, capture devices) need no thumbnail.
    void setMakesThumbnail(bool make) { m_makeThumbnail = make; }
    // Adds the element, makes its thumbnail, tells peers and shows the new row selected on
    // the Material tab. False when there was no target or the library refused it.
    bool place(const std::shared_ptr<ZvElement> &element);

    // The row a placed element got (null before, or when it was refused).
    QTreeWidgetItem *placedRow() const { return m_row; }

private:
    LibraryPanelHost *m_panel;
    QTreeWidget *m_tree;
    bool m_intoFolder;
    bool m_makeThumbnail = true;
    QTreeWidgetItem *m_row = nullptr;
};
