/*
 * Keeps two tabs of progress rows, one list for each canvas, in step with the zones of the open
 * scheme. A scene signal compares the rows the scene needs with those present and rebuilds the
 * list only when they differ; a zone signal records the selected zone and turns to its tab. Clicks
 * go the other way, from a row to the scene's selection. Zone rows are built in insertZoneRows and
 * taken out through deleteRows, which silences their painters first. Handlers that need the scheme
 * lock it first and give up when it is gone.
 */
#include "app/programeditor/ststuswidget.h"

#include "app/canvas/editing/zonecommandsink.h"
#include "app/common/lanstr.h"
#include "app/common/stylename.h"
#include "app/common/styletable.h"
#include "app/common/zvmenu.h"
#include "app/programeditor/listheaderprogressbar.h"
#include "app/programeditor/normalprogressbarlist.h"
#include "app/programeditor/progressbarpainter.h"

#include "zvrender/element/zvcollectionelement.h"
#include "zvrender/element/zvelement.h"
#include "zvrender/foundation/zvelementtype.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvcanvas.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvzone.h"

#include <QCursor>
#include <QGroupBox>
#include <QListWidget>
#include <QTabWidget>
#include <QVBoxLayout>

StstusWidget::StstusWidget(QWidget *parent) : QWidget(parent), m_sink(&ZoneCommandSink::commandClient())
{
    setObjectName(QStringLiteral("StstusWidget"));
    setFocusPolicy(Qt::StrongFocus);
    resize(725, 452);
    setWindowTitle(QStringLiteral("Form"));
    auto *outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *box = new QGroupBox(this);
    box->setObjectName(QStringLiteral("groupBox"));
    outer->addWidget(box);
    auto *inner = new QVBoxLayout(box);
    inner->setSpacing(0);
    inner->setContentsMargins(0, 0, 0, 0);
    m_tabs = new QTabWidget(box);
    m_tabs->setObjectName(QStringLiteral("tabWidget"));
    m_tabs->setDocumentMode(true);
    inner->addWidget(m_tabs);
    m_real = new QListWidget;
    m_real->setObjectName(QStringLiteral("listWidget_ProgressBar_Real"));
    m_real->setLineWidth(0);
    m_pre = new QListWidget;
    m_pre->setObjectName(QStringLiteral("listWidget_ProgressBar_Pre"));
    const char *tabNames[] = {"tab_real", "tab_pre"};
    int i = 0;
    // The order of this list fixes the tab indexes, 0 for real-time and 1 for pre-compilation,
    // which the rest of the class relies on. The lists start without a parent; the page layout and
    // the tab widget take them over.
    for (QListWidget *list : {m_real, m_pre}) {
        auto *page = new QWidget;
        page->setObjectName(QString::fromLatin1(tabNames[i++]));
        auto *layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(list);
        list->setResizeMode(QListView::Adjust);
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        list->setFrameStyle(QFrame::NoFrame);
        m_tabs->addTab(page, QString());
    }
    setWindowFlag(Qt::FramelessWindowHint);
    // Connected after the tabs are added, because adding the first one already changes the current
    // index and would call the slot during construction.
    connect(m_tabs, &QTabWidget::currentChanged, this, &StstusWidget::on_tabWidget_currentChanged);
    for (int canvas : {0, 1}) {
        QListWidget *l = list(canvas);
        connect(l, &QListWidget::itemClicked, this, [this, canvas](QListWidgetItem *item) { onItemClicked(canvas, item); });
        connect(l, &QListWidget::customContextMenuRequested, this,
                [this, canvas](const QPoint &pos) { onContextMenu(canvas, pos); });
    }
    // The tabs were added with empty titles, so this call gives them their first text.
    translateUi();
}

StstusWidget::~StstusWidget()
{
    clearLists();
}

void StstusWidget::translateUi()
{
    m_tabs->setTabText(0, lanStr("Real-time"));
    m_tabs->setTabText(1, lanStr("Pre-time"));
}

void StstusWidget::updateStyle()
{
    const QString theme = currentStyleName();
    for (QListWidget *l : {m_real, m_pre}) l->setStyleSheet(styleSheetFor(theme, QStringLiteral("listWidget_program")));
    m_tabs->setStyleSheet(styleSheetFor(theme, QStringLiteral("QTabbar_Normal")));
}

void StstusWidget::refreshProgressLists()
{
    const int index = m_tabs->currentIndex();
    if (index == 0 || index == 1) setupLists();
}

void StstusWidget::setupLists()
{
    for (QListWidget *l : {m_real, m_pre}) {
        l->setViewMode(QListView::ListMode);
        l->setResizeMode(QListView::Adjust);
        l->setSpacing(2);
        l->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    }
}

void StstusWidget::on_tabWidget_currentChanged(int index)
{
    if (index == 0 || index == 1) setupLists();
}

// Returns null for an index outside the list and for an item whose widget is not a progress row.
ProgressbarList *StstusWidget::rowAt(int canvas, int index) const
{
    QListWidget *l = list(canvas);
    QListWidgetItem *item = l->item(index);
    return item ? qobject_cast<ProgressbarList *>(l->itemWidget(item)) : nullptr;
}

// Rows after a removed one move up, so the same index is taken each time: from 3 with count 2
// removes the old rows 3 and 4. A count reaching past the end stops at the last row.
void StstusWidget::deleteRows(QListWidget *l, int from, int count)
{
    for (int i = 0; i < count && from < l->count(); ++i) {
        QListWidgetItem *item = l->item(from);
        if (auto *row = qobject_cast<ProgressbarList *>(l->itemWidget(item))) {
            // The view may delete the row widget later than its item, so polling and signals are
            // ended now rather than left to the destructor.
            row->painter()->stopRefresh();
            row->disconnectRow();
        }
        // takeItem hands the item over to the caller, who has to delete it.
        delete l->takeItem(from);
    }
}

void StstusWidget::clearLists()
{
    for (QListWidget *l : {m_real, m_pre}) {
        deleteRows(l, 0, l->count());
        l->clear();
    }
}

// Keys are bare addresses used for comparison alone. The rows hold shared pointers to the same
// objects, so an address cannot be reused while its row exists. An item without a row widget gives
// a pair of nulls.
std::vector<StstusWidget::RowKey> StstusWidget::rowKeys(QListWidget *l) const
{
    std::vector<RowKey> keys;
    for (int i = 0; i < l->count(); ++i) {
        auto *row = qobject_cast<ProgressbarList *>(l->itemWidget(l->item(i)));
        keys.emplace_back(row ? row->zone().get() : nullptr, row ? row->element().get() : nullptr);
    }
    return keys;
}

// Code 0 means the real-time scene, any other value the pre-compilation scene.
void StstusWidget::slot_DispatchScenceSignal(int code)
{
    const auto scheme = m_scheme.lock();
    if (!scheme) return;
    const int canvas = code != 0 ? 1 : 0;
    const auto scene = canvas ? scheme->getPreScence() : scheme->getRealScence();
    QListWidget *l = list(canvas);
    if (!scene) return;
    const auto zones = scene->getDrawList();
    // The rows the scene needs, keyed by zone and item, main zone first.
    std::shared_ptr<ZvZone> mainZone;
    const std::wstring mainGuid = scene->getMainGuid();
    for (const auto &zone : zones)
        if (!mainGuid.empty() && zone->guid == mainGuid) mainZone = zone;
    // A zone gives one key, and a collection adds one for each item. A zone holding a collection
    // of three items thus needs four rows: the header and then the items in order.
    std::vector<RowKey> wanted;
    auto addKeys = [&wanted](const std::shared_ptr<ZvZone> &zone) {
        const auto element = zone->getElement();
        wanted.emplace_back(zone.get(), element.get());
        if (const auto collection = std::dynamic_pointer_cast<ZvCollectionElement>(element))
            for (const auto &item : collection->elements()) wanted.emplace_back(zone.get(), item.get());
    };
    if (mainZone) addKeys(mainZone);
    for (const auto &zone : zones)
        if (zone != mainZone) addKeys(zone);
    // Order counts as well as content. Leaving an equal list alone spares the running rows, their
    // timers and the list's current item.
    if (wanted == rowKeys(l)) return;

    deleteRows(l, 0, l->count());
    if (mainZone) insertZoneRows(l, 0, mainZone);
    for (const auto &zone : zones)
        if (zone != mainZone) insertZoneRows(l, l->count(), zone);
    // The main zone's rows were inserted like any others; this call gives the first row its height
    // and its mainRow flag.
    if (mainZone) showMainZoneRow(l, mainZone);
}

void StstusWidget::insertZoneRows(QListWidget *l, int index, const std::shared_ptr<ZvZone> &zone)
{
    if (!zone || (zone->canvasType.load() != 0 && zone->canvasType.load() != 1)) return;
    auto *item = new QListWidgetItem;
    item->setSizeHint(QSize(int(0.4 * l->width()), 32));
    l->insertItem(index, item);
    const auto element = zone->getElement();
    ProgressbarList *row = nullptr;
    if (element && element->getType() == ZV_ELEMENT_COLLECTION)
        row = new ListHeaderProgressbar;
    else
        row = new NormalProgressbarList;
    // Scheme, sink, zone and element are in place before setupRow, so a kind of row can use them
    // there. syncPlayIcon also needs the zone and element, or it would show the play icon.
    row->painter()->setScheme(m_scheme.lock());
    row->setCommandSink(m_sink);
    row->initRow();
    row->applyButtonStyle();
    row->clearHighlight();
    row->setZone(zone);
    row->setElement(element);
    row->syncPlayIcon();
    // The row number is asked of the list, so it is the item's actual place even if the index
    // passed in was out of range.
    row->setupRow(zone, l, l->row(item));
    // From here the list owns the row widget; until now it had no parent.
    l->setItemWidget(item, row);
}

// Moves a zone's rows to the top by deleting and building them again, then sets the heights and
// flags that tell the main row from the others. A zone without a row changes nothing.
void StstusWidget::showMainZoneRow(QListWidget *l, const std::shared_ptr<ZvZone> &zone)
{
    const int at = findZoneRow(l, zone);
    if (at < 0) return;
    auto *row = qobject_cast<ProgressbarList *>(l->itemWidget(l->item(at)));
    // The count is read before the deletion, which disposes of the row that supplies it. With n =
    // 2 and the row at 4, rows 4 to 6 go, and the loop below starts at 3, behind the header and
    // its two items.
    const int n = row ? row->subRowCount(zone) : 0;
    deleteRows(l, at, n + 1);
    insertZoneRows(l, 0, zone);
    l->item(0)->setSizeHint(QSize(int(0.4 * l->width()), 56));
    if (auto *top = qobject_cast<ProgressbarList *>(l->itemWidget(l->item(0)))) {
        top->painter()->mainRow = true;
        top->painter()->update();
    }
    for (int i = n + 1; i < l->count(); ++i) {
        auto *other = qobject_cast<ProgressbarList *>(l->itemWidget(l->item(i)));
        // A play list's item rows keep their own, wider rule.
        if (other && other->painter()->subRow) continue;
        l->item(i)->setSizeHint(QSize(int(0.4 * l->width()), 32));
        if (other) {
            other->painter()->mainRow = false;
            other->painter()->update();
        }
    }
}

// Returns the first row of the zone. Item rows can share the zone of their header, so the result
// relies on the header standing before them.
int StstusWidget::findZoneRow(QListWidget *l, const std::shared_ptr<ZvZone> &zone) const
{
    for (int i = 0; i < l->count(); ++i) {
        auto *row = qobject_cast<ProgressbarList *>(l->itemWidget(l->item(i)));
        if (row && row->zone() == zone) return i;
    }
    return -1;
}

void StstusWidget::clearHighlights(QListWidget *l)
{
    for (int i = 0; i < l->count(); ++i)
        if (auto *row = qobject_cast<ProgressbarList *>(l->itemWidget(l->item(i)))) row->clearHighlight();
}

void StstusWidget::slot_DispatchZoneSignal(int code)
{
    const auto scheme = m_scheme.lock();
    if (!scheme) return;
    const auto scene = code == 0 ? scheme->getRealScence() : scheme->getPreScence();
    const auto zone = scene ? scene->getSelectedZone() : nullptr;
    // With nothing selected, the previous m_currentZone and the tab stay as they were.
    if (!zone) return;
    m_currentZone = zone;
    // The tab follows the zone's own canvas type, not the signal code.
    m_tabs->setCurrentIndex(zone->canvasType.load() == 0 ? 0 : 1);
}

// The highlight set here is short-lived for zone rows, since their painters read it from the scene
// on each poll; passing the selection to the scene is what makes it last. A click on an item row
// selects the zone that row holds.
void StstusWidget::onItemClicked(int canvas, QListWidgetItem *item)
{
    QListWidget *l = list(canvas);
    clearHighlights(l);
    auto *row = item ? qobject_cast<ProgressbarList *>(l->itemWidget(item)) : nullptr;
    if (!row) return;
    row->highlight();
    const auto scheme = m_scheme.lock();
    if (!scheme) return;
    const auto c = canvas == 0 ? scheme->realCanvas : scheme->preCanvas;
    (canvas == 0 ? m_realCanvas : m_preCanvas) = c;
    if (c && row->zone())
        if (const auto scene = c->getScene()) scene->setSelectedZone(row->zone());
}

ZvMenu *StstusWidget::buildRowMenu(int canvas)
{
    auto *menu = new ZvMenu(this);
    const char *const texts[] = {"Delete", "Set Main File", "Properties", "Rotation Reset",
                                 "Zoom Reset", "Disable Audio", "Maintain Proportion", "Locking"};
    for (int i = 0; i < 8; ++i) {
        auto *action = new QAction(lanStr(texts[i]), menu);
        // slot_ProgressBarMenu decides by this index, so the order of the texts and its case
        // numbers must change together.
        action->setData(i);
        if (i == 0) action->setIcon(QIcon(QStringLiteral(":/resource/Attribute/delete_16.png")));
        if (i == 1 && canvas == 0) action->setIcon(QIcon(QStringLiteral(":/resource/Menu/set_main_file_24.png")));
        // On the real-time list only the first two entries can be chosen.
        if (i >= 2 && canvas == 0) action->setEnabled(false);
        if (i == 2 && canvas == 1) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        if (i == 0 && canvas == 0)
            menu->addAction(action);
        else
            menu->addExistingAction(action);
        connect(action, &QAction::triggered, this, &StstusWidget::slot_ProgressBarMenu);
    }
    return menu;
}

void StstusWidget::onContextMenu(int canvas, const QPoint &pos)
{
    QListWidget *l = list(canvas);
    if (QListWidgetItem *item = l->itemAt(pos)) {
        // The menu slot requires a current item and takes the new main zone from it, so the row
        // under the mouse is made current before the menu opens.
        l->setCurrentItem(item);
        onItemClicked(canvas, item);
    }
    ZvMenu *menu = buildRowMenu(canvas);
    menu->exec(QCursor::pos());
    // The menu is a child of this widget and a new one is built for each request; without this the
    // old ones would pile up until the widget is destroyed.
    menu->deleteLater();
}

void StstusWidget::slot_ProgressBarMenu()
{
    auto *action = qobject_cast<QAction *>(sender());
    if (!action || !m_currentZone) return;
    const auto scheme = m_scheme.lock();
    if (!scheme) return;
    // List and scene are chosen by the recorded zone's canvas, not by the tab in view.
    const int canvas = m_currentZone->canvasType.load() != 0 ? 1 : 0;
    QListWidget *l = list(canvas);
    m_menuScene = canvas ? scheme->getPreScence() : scheme->getRealScence();
    if (!m_menuScene || !l->currentItem()) return;
    switch (action->data().toInt()) {
    case 0: m_menuScene->removeZone(m_currentZone, true); break;
    case 1: {
        auto *row = qobject_cast<ProgressbarList *>(l->itemWidget(l->currentItem()));
        // A zone that is already the main one is left alone, which avoids rebuilding its rows.
        if (!row || !row->zone() || row->zone()->guid == m_menuScene->getMainGuid()) break;
        // The rows move only when the scene has accepted the new main zone.
        if (m_menuScene->setMainZone(row->zone()->guid, true)) showMainZoneRow(l, m_currentZone);
        break;
    }
    default: break;
    }
}
