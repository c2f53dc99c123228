/*
 * Lays out one progress row, with a number button, a painted bar and a play/pause button side by
 * side, and keeps the row and its painter in step. Zone, element, item index and command sink are
 * held twice, here and in the painter, so each setter writes both copies. The painter polls the
 * element and reports changes by signal, which the slots here turn into an icon or a number.
 * finishSetup reads flags such as the painter's subRow, so these must be set before it runs.
 */
#include "app/programeditor/progressbarlist.h"

#include "app/canvas/editing/zonecommandsink.h"
#include "app/common/lanstr.h"
#include "app/common/stylename.h"
#include "app/common/styletable.h"
#include "app/programeditor/progressbarpainter.h"

#include "zvrender/element/zvcollectionelement.h"
#include "zvrender/element/zvelement.h"
#include "zvrender/scene/zvzone.h"

#include <QHBoxLayout>
#include <QToolButton>

// The painter's timer already runs when its constructor returns, but its ticks do nothing until
// the painter has both a zone and an element.
ProgressbarList::ProgressbarList(QWidget *parent)
    : QWidget(parent), m_number(new QToolButton(this)), m_painter(new ProgressbarPainter(this, this)),
      m_playPause(new QToolButton(this)), m_sink(&ZoneCommandSink::commandClient())
{
    m_number->setFixedWidth(24);
    m_number->setStyleSheet(QStringLiteral("border:0px;"));
    m_number->setObjectName(QStringLiteral("tbt_Number"));
    m_playPause->setFixedWidth(30);
    m_playPause->setStyleSheet(QStringLiteral("border:0px;"));
    m_playPause->setObjectName(QStringLiteral("tbt_PlayPause"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_number);
    row->addWidget(m_painter, 1);
    row->addWidget(m_playPause);
    connect(m_painter, &ProgressbarPainter::playStatusChanged, this, &ProgressbarList::onPlayStatusChanged);
    connect(m_painter, &ProgressbarPainter::numberChanged, this, &ProgressbarList::onNumberChanged);
    connect(m_playPause, &QToolButton::clicked, this, &ProgressbarList::on_tbt_PlayPause_clicked);
}

// The painter is a child, destroyed only after this body has run, so polling is ended while the
// row is still whole.
ProgressbarList::~ProgressbarList()
{
    m_painter->stopRefresh();
}

void ProgressbarList::setCommandSink(ZoneCommandSink *sink)
{
    m_sink = sink;
    m_painter->setCommandSink(sink);
}

void ProgressbarList::applyButtonStyle()
{
    const QString sheet = styleSheetFor(currentStyleName(), QStringLiteral("QPushButton"));
    m_number->setStyleSheet(sheet);
    m_playPause->setStyleSheet(sheet);
}

void ProgressbarList::setZone(const std::shared_ptr<ZvZone> &zone)
{
    m_zone = zone;
    m_painter->setZone(zone);
}

void ProgressbarList::setElement(const std::shared_ptr<ZvElement> &element)
{
    m_element = element;
    m_painter->setElement(element);
}

void ProgressbarList::setItemIndex(int index)
{
    m_itemIndex = index;
    m_painter->setItemIndex(index);
}

// Without a zone or an element the row counts as stopped. The state is also written to the
// painter, so its next poll signals only a real change.
void ProgressbarList::syncPlayIcon()
{
    const bool playing = m_zone && m_element && m_element->isPlaying(m_zone->canvasType.load());
    m_painter->playing = playing;
    onPlayStatusChanged(playing);
}

void ProgressbarList::highlight()
{
    m_painter->highlighted = true;
    m_painter->update();
}

void ProgressbarList::clearHighlight()
{
    m_painter->highlighted = false;
    m_painter->update();
}

void ProgressbarList::disconnectRow()
{
    disconnect(m_painter, &ProgressbarPainter::playStatusChanged, this, &ProgressbarList::onPlayStatusChanged);
    disconnect(m_painter, &ProgressbarPainter::numberChanged, this, &ProgressbarList::onNumberChanged);
    disconnect(m_playPause, &QToolButton::clicked, this, &ProgressbarList::on_tbt_PlayPause_clicked);
}

void ProgressbarList::onPlayStatusChanged(bool playing)
{
    m_playPause->setIcon(QIcon(playing ? QStringLiteral(":/resource/PainterProgressbar/pause.png")
                                       : QStringLiteral(":/resource/PainterProgressbar/play.png")));
}

void ProgressbarList::onNumberChanged(const QString &number)
{
    m_number->setText(number);
}

// The zone must not be null. The number goes to both the button and numberText; otherwise the next
// poll would see a difference and signal it.
void ProgressbarList::setupZoneRow(const std::shared_ptr<ZvZone> &zone)
{
    ProgressbarPainter *p = m_painter;
    p->setZone(zone);
    const QString order = QString::number(zone->getOrder());
    m_number->setText(order);
    p->numberText = order;
    p->highlighted = false;
    p->setBarEnd(0);
    p->mainRow = false;
    p->setElement(zone->getElement());
}

std::shared_ptr<ZvCollectionElement> ProgressbarList::collectionOf(const std::shared_ptr<ZvZone> &zone)
{
    return zone ? std::dynamic_pointer_cast<ZvCollectionElement>(zone->getElement()) : nullptr;
}

void ProgressbarList::finishSetup(const std::shared_ptr<ZvZone> &zone, const std::shared_ptr<ZvElement> &element,
                                  bool withLoop)
{
    // This poll and the thumbnail call cope with a null element; the lines after the return use
    // the zone unchecked, so an element needs a zone.
    ProgressbarPainter *p = m_painter;
    p->updatePainterProgressBars();
    p->loadThumbnail(element);
    if (!element) return;
    const int canvas = zone->canvasType.load();
    p->name = QString::fromStdWString(element->getName());
    // A sub row's poll does not renew the painter's duration, so this value stays the scale for
    // its seeks.
    p->setDuration(element->getDuration(canvas));
    p->setPosition(element->getPosition(canvas));
    p->canvasIndex = canvas;
    // Play mode 0 shows as "Yes" for loop, any other mode as "No".
    p->loopText = withLoop ? (zone->getPlayMode() != 0 ? lanStr("No") : lanStr("Yes")) : QString();
    p->setRowToolTip(p->name, ProgressbarPainter::formatTime(p->duration()), p->loopText);
}
