/*
 * Sets up the row of a single play list item and turns clicks on its button into playback of that
 * item. setupRow() gives the painter the zone and the item and ends in finishSetup(); a click then
 * acts on the item here and sends the same action, with the item's index, to the command sink.
 */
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

void SubProgressbarList::initRow()
{
    m_number->setText(QString());
}

void SubProgressbarList::setupRow(const std::shared_ptr<ZvZone> &zone, QListWidget *, int)
{
    if (!zone) return;
    ProgressbarPainter *p = m_painter;
    p->subRow = true;
    p->setItemIndex(m_itemIndex);
    p->header = false;
    p->highlighted = false;
    p->setBarEnd(0);
    p->setZone(zone);
    p->mainRow = false;
    p->setElement(m_element);
    p->seekable = m_element && m_element->hasTimeline();
    finishSetup(zone, m_element, false);
}

void SubProgressbarList::on_tbt_PlayPause_clicked()
{
    if (!m_zone || !m_element) return;
    const auto collection = collectionOf(m_zone);
    const int index = collection ? collection->indexOf(m_element) : -1;
    const int canvas = m_zone->canvasType.load();
    // 1 goes out for play and 2 for pause; without a collection the index sent is -1.
    int action = 1;
    if (m_element->isPlaying(canvas)) {
        m_element->pause(canvas);
        action = 2;
    } else {
        // The switch to this item is posted ahead of the play event for the same index.
        m_zone->postSwitchChildEvent(index);
        m_zone->postPlayEvent(index);
    }
    m_sink->sendCommand(buildZoneActionMessage(m_zone, canvas, action, index));
}
