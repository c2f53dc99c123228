/*
 * Builds a play-list zone's header row with one row per collection element right below it, and
 * folds those rows away. initRow() creates the fold button and has to run before setupRow(), which
 * connects it only if it exists. A click then runs two steps: FoldButtonClicked() flips the arrow
 * and m_folded, and slot_ProgressBarListIsFold() flips the visibility of the item rows.
 */
#include "app/programeditor/listheaderprogressbar.h"

#include "app/programeditor/subprogressbarlist.h"
#include "app/canvas/editing/zonecommandsink.h"
#include "app/common/lanstr.h"
#include "app/programeditor/progressbarpainter.h"

#include "net/zonemessages.h"
#include "zvrender/element/zvcollectionelement.h"
#include "zvrender/element/zvelement.h"
#include "zvrender/scene/zvzone.h"

#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

void ListHeaderProgressbar::initRow()
{
    // Created once; a later initRow() only resets the icon, the fold state and the count.
    if (!m_fold) {
        m_fold = new QPushButton(m_playPause);
        m_fold->setObjectName(QStringLiteral("foldButton"));
        m_fold->setGeometry(0, 0, 32, 32);
        connect(m_fold, &QPushButton::clicked, this, &ListHeaderProgressbar::FoldButtonClicked);
    }
    m_playPause->setIcon(QIcon());
    m_folded = false;
    m_subRowCount = 0;
}

void ListHeaderProgressbar::setupRow(const std::shared_ptr<ZvZone> &zone, QListWidget *list, int row)
{
    if (!zone) return;
    m_list = list;
    setupZoneRow(zone);
    ProgressbarPainter *p = m_painter;
    if (p->element()) {
        m_playPause->setIcon(QIcon());
        p->seekable = true;
        p->update();
        p->header = true;
        p->subRow = false;
    }
    finishSetup(zone, p->element(), true);
    if (m_fold) {
        // Drops the connections of initRow() and of an earlier setupRow(). With two left, one
        // click would flip the state twice and seem to do nothing.
        disconnect(m_fold, &QPushButton::clicked, this, nullptr);
        connect(m_fold, &QPushButton::clicked, this, &ListHeaderProgressbar::FoldButtonClicked);
        // The lambda holds the zone by shared pointer, so the zone lives at least as long as this
        // connection.
        connect(m_fold, &QPushButton::clicked, this, [this, zone] { slot_ProgressBarListIsFold(zone); });
    }
    const auto collection = collectionOf(zone);
    if (!collection || !list) return;
    int at = row;
    for (const std::shared_ptr<ZvElement> &item : collection->elements()) {
        auto *listItem = new QListWidgetItem;
        listItem->setSizeHint(QSize(int(0.5 * list->width()), 32));
        // The index is raised before the insertion: a header in row 4 gets its items in rows 5, 6
        // and 7, in collection order.
        list->insertItem(++at, listItem);
        auto *sub = new SubProgressbarList;
        sub->setCommandSink(m_sink);
        sub->initRow();
        sub->applyButtonStyle();
        sub->clearHighlight();
        sub->setZone(zone);
        sub->setElement(item);
        sub->syncPlayIcon();
        sub->setItemIndex(collection->indexOf(item));
        sub->setupRow(zone, list, at);
        list->setItemWidget(listItem, sub);
    }
}

int ListHeaderProgressbar::subRowCount(const std::shared_ptr<ZvZone> &zone)
{
    const auto collection = collectionOf(zone);
    m_subRowCount = collection ? int(collection->elements().size()) : 0;
    return m_subRowCount;
}

void ListHeaderProgressbar::on_tbt_PlayPause_clicked()
{
    m_playPause->setIcon(QIcon());
}

void ListHeaderProgressbar::FoldButtonClicked()
{
    // Chosen from the state before the flip: an unfolded row gets the right-pointing arrow and
    // then counts as folded.
    m_fold->setIcon(QIcon(m_folded ? QStringLiteral(":/resource/PainterProgressbar/jiaoBiaoBlue.png")
                                   : QStringLiteral(":/resource/PainterProgressbar/rightJiaoBiaoBlue.png")));
    m_folded = !m_folded;
}

void ListHeaderProgressbar::slot_ProgressBarListIsFold(const std::shared_ptr<ZvZone> &zone)
{
    const auto collection = collectionOf(zone);
    if (!collection || !m_list) return;
    int first = 0;
    for (int i = 0; i < m_list->count(); ++i) {
        auto *row = qobject_cast<ProgressbarList *>(m_list->itemWidget(m_list->item(i)));
        // The item rows are given the same zone, but they stand below their header, so the search
        // stops at the first match.
        if (row && row->zone() == zone) {
            first = i;
            break;
        }
    }
    const int k = int(collection->elements().size());
    // With the header in row 2 and three elements, rows 3 to 5 are toggled. Each row is inverted,
    // not set to m_folded, so they all have to start out visible to stay in step with the arrow.
    for (int i = first + 1; i <= first + k && i < m_list->count(); ++i)
        m_list->item(i)->setHidden(!m_list->item(i)->isHidden());
}

void ListHeaderProgressbar::resizeEvent(QResizeEvent *event)
{
    ProgressbarList::resizeEvent(event);
    if (!m_fold) return;
    // The painter's flags decide: a row not marked as header hides the button, and a header that
    // is no sub-row shows it with the arrow matching m_folded.
    if (!m_painter->header) {
        m_fold->hide();
    } else if (!m_painter->subRow) {
        m_fold->setIcon(QIcon(m_folded ? QStringLiteral(":/resource/PainterProgressbar/rightJiaoBiaoBlue.png")
                                       : QStringLiteral(":/resource/PainterProgressbar/jiaoBiaoBlue.png")));
        m_fold->setGeometry(0, 0, 32, 32);
        m_fold->show();
    }
}
