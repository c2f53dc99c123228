/*
 * Lets the user arrange temporary displays and screens on the scheme's display canvas and split a
 * display into a grid of screens. Drawing hooks pass straight to the scheme and the areas. A right
 * choice in the area menu travels as an index from showAreaMenu through onSplitAction to
 * splitCurrent, which looks up the current display, checks the grid against splitrules and emits
 * AddScreen for each screen made. The custom entry only emits a signal.
 */
#include "app/canvas/d3dvirtualwidget.h"

#include "app/canvas/editing/virtuallayoutvariant.h"
#include "app/canvas/splitrules.h"
#include "app/common/lanstr.h"
#include "app/common/zvmenu.h"

#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvdisplay.h"
#include "zvrender/scene/zvscreenstencil.h"

#include <QAction>

// The position in this table is the menu action's data, so the order must match what splitCurrent
// looks up: data 4 is "2x4", 2 rows by 4 columns.
const D3DVirtualWidget::GridEntry D3DVirtualWidget::kGridEntries[7] = {
    {"1x1", 1, 1}, {"1x2", 1, 2}, {"1x3", 1, 3}, {"2x2", 2, 2}, {"2x4", 2, 4}, {"4x2", 4, 2}, {"4x4", 4, 4},
};

D3DVirtualWidget::D3DVirtualWidget(QWidget *parent) : D3DLayoutWidget(parent, std::make_unique<VirtualLayoutVariant>())
{
    qRegisterMetaType<std::shared_ptr<ZvAreaBase>>("std::shared_ptr<ZvAreaBase>");
    qRegisterMetaType<std::shared_ptr<ZvScreenStencil>>("std::shared_ptr<ZvScreenStencil>");
    // The list type is registered as well because AddScreens carries it; queued connections need
    // each argument type known by name.
    qRegisterMetaType<std::list<std::shared_ptr<ZvScreenStencil>>>("std::list<std::shared_ptr<ZvScreenStencil>>");
}

D3DVirtualWidget::~D3DVirtualWidget()
{
    // Stopped here, while the overridden draw hooks are still this class's: the loop must not call
    // them once destruction moves on to the base.
    running = false;
    waitRenderTask();
}

std::shared_ptr<ZvCanvas> D3DVirtualWidget::boundCanvas(const ZvScheme &scheme) const
{
    return scheme.displayCanvas;
}

void D3DVirtualWidget::drawLayout(ZvScheme &scheme)
{
    scheme.drawTempDisplays(m_RenderData);
}

void D3DVirtualWidget::drawGuides(const AreaPtr &area, bool fromGroup, const ZVRectangle &groupCorners)
{
    // Called through the area base class, so displays and screens both get guides without a test
    // of their kind.
    area->drawSnapGuides(m_Canvas, fromGroup, groupCorners, m_RenderData);
}

void D3DVirtualWidget::showAreaMenu(const QPoint &point)
{
    const AreaPtr area = selectForMenu(point);
    if (!area) return;

    auto *menu = new ZvMenu(this);
    // Screens can be copied or deleted; an area of another kind gets the split and delete entries
    // instead.
    if (area->getKind() == ZvAreaBase::kScreen) {
        addCopyAndDelete(menu, &D3DLayoutWidget::onAreaMenuAction);
    } else {
        ZvMenu *split = menu->addSubMenu(lanStr("Split screen"));
        // Runs one past the table: 0 to 6 take their text from it, and 7 is the "Custom" entry,
        // which has no row there.
        for (int i = 0; i <= kCustomSplit; ++i) {
            QAction *action = split->addPaddedAction(lanStr(i < kCustomSplit ? kGridEntries[i].text : "Custom"));
            action->setData(i);
            connect(action, &QAction::triggered, this, &D3DVirtualWidget::onSplitAction);
        }
        QAction *remove = menu->addPaddedAction(lanStr("Delete"));
        remove->setShortcut(QKeySequence::Delete);
        connect(remove, &QAction::triggered, this, [this] { deleteSelection(); });
    }
    runMenu(menu);
}

void D3DVirtualWidget::onSplitAction()
{
    // sender() is only meaningful while a signal is calling this slot; called directly, it gives
    // null and nothing is split.
    const auto *action = qobject_cast<QAction *>(sender());
    if (action) splitCurrent(action->data().toInt());
}

void D3DVirtualWidget::splitCurrent(int data)
{
    const std::shared_ptr<ZvScheme> scheme = getCurScheme();
    // Looked up again when the entry is chosen, since the action carries only its index. Without a
    // scheme or a current display nothing happens.
    const AreaPtr area = scheme ? scheme->getCurrentDisplay() : nullptr;
    if (!area) return;
    if (data == kCustomSplit) {
        emit CustomSplitAsked();
        return;
    }
    // Keeps the table index within 0 to 6 and makes the cast to ZvDisplay below valid.
    if (data < 0 || data >= kCustomSplit || area->getKind() != ZvAreaBase::kDisplay) return;
    const auto display = std::static_pointer_cast<ZvDisplay>(area);
    const GridEntry &entry = kGridEntries[data];
    const QString refusal = splitrules::gridRefusal(*display, entry.rows, entry.columns);
    // An empty text means the grid is allowed; otherwise the reason is shown and the scheme stays
    // unchanged.
    if (!refusal.isEmpty()) {
        splitrules::showRefusal(this, refusal);
        return;
    }
    for (const auto &screen : scheme->splitDisplayIntoScreens(display, entry.rows, entry.columns)) emit AddScreen(screen);
}
