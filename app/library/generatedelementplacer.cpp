#include "app/library/generatedelementplacer.h"

#include "app/library/librarypanelhost.h"
#include "zvrender/element/zvelement.h"
#include "zvrender/element/zvelementmanager.h"
#include "zvrender/element/zvfolderelement.h"

#include <QTreeWidget>

GeneratedElementPlacer::GeneratedElementPlacer(LibraryPanelHost *panel, QTreeWidget *tree, bool intoFolder)
    : m_panel(panel), m_tree(tree), m_intoFolder(intoFolder)
{
}

bool GeneratedElementPlacer::hasTarget() const
{
    return !m_intoFolder || (m_tree && m_tree->currentItem());
}

bool GeneratedElementPlacer::place(const std::shared_ptr<ZvElement> &element)
{
    m_row = nullptr;
    if (!element || !hasTarget()) return false;
    QTreeWidgetItem *current = m_intoFolder ? m_tree->currentItem() : nullptr;
    std::shared_ptr<ZvFolderElement> folder;
    if (current && m_panel) {
        const std::shared_ptr<ZvElement> held = m_panel->elementOfItem(current);
        if (held && held->getType() == ZV_ELEMENT_FOLDER) folder = std::dynamic_pointer_cast<ZvFolderElement>(held);
    }
    const int added = ZvElementManager::GetInstance().addLibraryElement(element, folder);
    if (m_makeThumbnail) element->makeThumbnail();
    const QString folderId = folder ? QString::fromStdWString(folder->guid()) : QString();
    if (m_panel) m_panel->sendAddElementNotify(folderId, element);
    if (added != 0) return false;
    if (!m_tree || !m_panel) return true;
    // A row under a material row would put the tree out of step with the library, where
    // the element went to the top level.
    m_row = folder ? new QTreeWidgetItem(current) : new QTreeWidgetItem(m_tree);
    m_panel->fillMaterialRow(m_row, element, true, false, QString());
    m_panel->setCurrentTab(0);
    // The new row becomes the current one too, so that the next command acts on it.
    m_tree->clearSelection();
    m_row->setSelected(true);
    m_tree->setCurrentItem(m_row);
    m_tree->scrollToItem(m_row);
    return true;
}
