/*
 * Sets up the painter for a zone's single row, and on a play/pause click switches the element
 * first and then sends the matching command for its zone.
 */
#include "app/programeditor/normalprogressbarlist.h"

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

void NormalProgressbarList::setupRow(const std::shared_ptr<ZvZone> &zone, QListWidget *, int)
{
    if (!zone) return;
    setupZoneRow(zone);
    ProgressbarPainter *p = m_painter;
    if (const auto element = p->element()) {
        p->seekable = element->hasTimeline();
        p->header = false;
        p->subRow = false;
    }
    finishSetup(zone, p->element(), true);
}

void NormalProgressbarList::on_tbt_PlayPause_clicked()
{
    if (!m_zone || !m_element) return;
    const int canvas = m_zone->canvasType.load();
    // 1 reports play and 2 reports pause: an element playing on this canvas is paused and sends 2,
    // any other is started and sends 1.
    int action = 1;
    if (m_element->isPlaying(canvas)) {
        m_element->pause(canvas);
        action = 2;
    } else {
        m_element->play(canvas);
    }
    m_sink->sendCommand(buildZoneActionMessage(m_zone, canvas, action, -1));
}
