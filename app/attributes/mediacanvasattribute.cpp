/*
 * Keeps a table with a header in row 0 and a mediaCanvas for each zone of the program below it.
 * Setting a program or expanding rebuilds the rows through updateUi, while refreshIfChanged keeps
 * them as long as the zone list matches and only refreshes their controls. Collapsing hides rows
 * and shrinks the table to the header's height. initUi must come before any of these, because they
 * use the header button and the measured header height.
 */
#include "app/attributes/mediacanvasattribute.h"

#include "app/attributes/mediacanvas.h"
#include "app/common/lanstr.h"
#include "app/common/stylename.h"
#include "app/common/styletable.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvzone.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>

#include <algorithm>

MediaCanvasAttribute::MediaCanvasAttribute(QWidget *parent) : ProgramAttributeWidgetBase(parent)
{
    setRowCount(0);
    setColumnCount(2);
    setColumnWidth(0, 100);
    setColumnWidth(1, 200);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setStyleSheet(QStringLiteral("QTableWidget{border:none !important;}"));
}

void MediaCanvasAttribute::initUi()
{
    // Called again, this skips the building and only measures the header anew.
    if (!headerButton) {
        headerButton = new QPushButton;
        headerButton->setObjectName(QStringLiteral("headerButton"));
        headerButton->setIcon(QIcon(QStringLiteral(":/resource/PainterProgressbar/jiaoBiaoBlue.png")));
        headerButton->setIconSize(QSize(24, 24));
        headerLabel = new QLabel(lanStr("Mediafile-canvas"));
        auto *header = new QWidget;
        auto *layout = new QHBoxLayout(header);
        layout->setContentsMargins(0, 4, 0, 4);
        layout->addWidget(headerButton);
        layout->addWidget(headerLabel, 1);
        layout->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Fixed));
        insertRow(0);
        setSpan(0, 0, 1, 2);
        setCellWidget(0, 0, header);
        connect(headerButton, &QPushButton::clicked, this, &MediaCanvasAttribute::toggleCollapsed);
    }
    headerHeight = QTableWidget::rowHeight(0);
}

// Gives null for the header, which is a plain QWidget, and for an index outside the table, so
// callers test the result.
mediaCanvas *MediaCanvasAttribute::row(int index) const
{
    return qobject_cast<mediaCanvas *>(cellWidget(index, 0));
}

// Held weakly and handed on to the rows already there; rows built later get it in updateUi.
void MediaCanvasAttribute::setScheme(const std::shared_ptr<ZvScheme> &scheme)
{
    m_scheme = scheme;
    for (int index = 1; index < rowCount(); ++index)
        if (mediaCanvas *line = row(index)) line->setScheme(scheme);
}

void MediaCanvasAttribute::updateUi()
{
    headerButton->setIcon(QIcon(QStringLiteral(":/resource/PainterProgressbar/jiaoBiaoBlue.png")));
    // Drops the zone rows together with their widgets, so pointers obtained from row do not
    // outlive this call.
    setRowCount(1);
    setFixedHeight(headerHeight);
    totalHeight = headerHeight;
    // Hidden while rows are added, so the table is not painted half built.
    hide();
    if (scence) {
        for (const ZvZonePtr &zone : scence->getDrawList()) {
            auto *line = new mediaCanvas;
            line->applyBorderlessStyle();
            line->setZone(zone, 32);
            line->setScence(scence);
            line->setScheme(m_scheme.lock());
            // Comes after the three setters because it fills the program list from what they
            // stored.
            line->buildEndModeMenu();
            line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            const int index = rowCount();
            insertRow(index);
            setSpan(index, 0, 1, 2);
            setCellWidget(index, 0, line);
            // Rows are as high as their row widget needs, the header as its own.
            verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
            // Explicit heights hold only in Fixed mode; under the base class's Stretch the header
            // would share the space out itself.
            setRowHeight(0, headerHeight);
            // 40 is the least height: a size hint of 34 gives 40, one of 52 stays 52.
            setRowHeight(index, std::max(line->sizeHint().height(), 40));
        }
    }
    // New rows start as loop play and without a mark; this puts in the zone's real state.
    refreshRows();
    update();
    fitToRows();
    show();
}

void MediaCanvasAttribute::refreshRows()
{
    if (rowCount() < 2 || !scence) return;
    const std::wstring mainGuid = scence->getMainGuid();
    for (int i = 1; i < rowCount(); ++i)
        if (mediaCanvas *line = row(i)) {
            line->setMainFileMark(line->zone && line->zone->guid == mainGuid);
            line->refreshControls();
        }
}

// Compares guids place by place, so a changed order counts as a change just like an added or
// removed zone.
void MediaCanvasAttribute::refreshIfChanged()
{
    const ZvScence::ZoneList zones = scence ? scence->getDrawList() : ZvScence::ZoneList();
    // With 3 zones the table must have 4 rows. Testing this first also keeps zones[i - 1] within
    // the list.
    bool same = rowCount() == int(zones.size()) + 1;
    for (int i = 1; same && i < rowCount(); ++i) {
        mediaCanvas *line = row(i);
        same = line && line->zone && line->zone->guid == zones[size_t(i - 1)]->guid;
    }
    if (same) {
        hide();
        refreshRows();
        show();
    } else {
        // Rebuilding also opens a collapsed table, whereas the branch above leaves it collapsed.
        expand();
    }
}

void MediaCanvasAttribute::setScence(const std::shared_ptr<ZvScence> &program)
{
    scence = program;
    expand();
}

void MediaCanvasAttribute::toggleCollapsed()
{
    if (collapsed)
        expand();
    else
        collapse();
}

void MediaCanvasAttribute::collapse()
{
    collapsed = true;
    for (int i = 1; i < rowCount(); ++i) setRowHidden(i, true);
    headerButton->setIcon(QIcon(QStringLiteral(":/resource/PainterProgressbar/rightJiaoBiaoBlue.png")));
    setFixedHeight(headerHeight);
    clearSelection();
    // Selection is off while only the header shows; expand turns it on again.
    setSelectionMode(QAbstractItemView::NoSelection);
}

// Does not unhide the old rows but builds new ones, so changes made while collapsed show up.
void MediaCanvasAttribute::expand()
{
    collapsed = false;
    headerButton->setIcon(QIcon(QStringLiteral(":/resource/PainterProgressbar/jiaoBiaoBlue.png")));
    updateUi();
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void MediaCanvasAttribute::updateStyle()
{
    const QString theme = currentStyleName();
    const QString selected = theme == QLatin1String("Dark")    ? QStringLiteral("rgb(17,17,17)")
                             : theme == QLatin1String("Light") ? QStringLiteral("rgb(201,222,245)")
                                                               : QString();
    // A theme other than these two leaves the present style sheet in place.
    if (!selected.isEmpty())
        applyStyleSheet(this, QStringLiteral("QTableWidget{border:none !important;}QTableWidget::item{border-left:10px;}"
                                             "QTableWidget::item:selected{background:%1;}")
                                  .arg(selected));
    if (headerButton) applyStyleSheet(headerButton, QStringLiteral("border:0px;"));
}

// Only a changed header height leads to work here; a collapsed table follows it alone, an open one
// sums its visible rows again.
void MediaCanvasAttribute::updateHeight()
{
    if (rowCount() == 0 || QTableWidget::rowHeight(0) == headerHeight) return;
    headerHeight = QTableWidget::rowHeight(0);
    if (collapsed)
        setFixedHeight(headerHeight);
    else
        fitToRows();
}

void MediaCanvasAttribute::translateUi()
{
    if (headerLabel) headerLabel->setText(lanStr("Mediafile-canvas"));
}
