/*
 * Shows and edits the output rectangles of the scheme's temporary screens by filling in the hooks
 * of D3DLayoutWidget. The base gets the canvas from boundCanvas and the picture from drawLayout
 * and drawGuides, while RealLayoutVariant holds the editing rules. The one overlay texture, the
 * rotate icon, is loaded once the device is ready and handed to the scheme with each drawLayout.
 */
#include "app/canvas/d3drealoutputwidget.h"

#include "app/canvas/editing/reallayoutvariant.h"
#include "app/canvas/overlaytextures.h"
#include "app/common/zvmenu.h"

#include "zvrender/gpu/zvd3ddata.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvscreenstencil.h"


D3DRealOutputWidget::D3DRealOutputWidget(QWidget *parent)
    : D3DLayoutWidget(parent, std::make_unique<RealLayoutVariant>())
{
    // Registered by name so that queued signal connections can carry these pointer types as
    // arguments.
    qRegisterMetaType<std::shared_ptr<ZvAreaBase>>("std::shared_ptr<ZvAreaBase>");
    qRegisterMetaType<std::shared_ptr<ZvScreenStencil>>("std::shared_ptr<ZvScreenStencil>");
    m_blackOnStop = true;
}

D3DRealOutputWidget::~D3DRealOutputWidget()
{
    // The loop draws with overlayTextures, so it must have returned before they are cleared. The
    // clearing comes before the base destructors release the render data.
    running = false;
    waitRenderTask();
    overlayTextures.clear();
}

std::shared_ptr<ZvCanvas> D3DRealOutputWidget::boundCanvas(const ZvScheme &scheme) const
{
    return scheme.screenCanvas;
}

void D3DRealOutputWidget::setSelectedZoneAngle(int angle)
{
    m_variant->setAngle(angle);
}

void D3DRealOutputWidget::loadOverlayTextures()
{
    // Loads once: a second call finds the list filled, and a call before the device exists leaves
    // it empty, which drawLayout passes on as a null texture.
    if (!overlayTextures.empty() || !m_RenderData) return;
    overlayTextures.push_back(loadProgramPicture(m_RenderData->m_D3DResource, kRotateIconPath));
}

void D3DRealOutputWidget::drawLayout(ZvScheme &scheme)
{
    scheme.drawTempScreens(m_RenderData, overlayTextures.empty() ? nullptr : overlayTextures.front());
}

void D3DRealOutputWidget::drawGuides(const AreaPtr &area, bool fromGroup, const ZVRectangle &groupCorners)
{
    // The kind test is what makes the static_cast below valid; areas of another kind get no
    // guides.
    if (area->getKind() != ZvAreaBase::kScreen) return;
    static_cast<ZvScreenStencil &>(*area).drawOutputSnapGuides(m_Canvas, fromGroup, groupCorners, m_RenderData);
}

void D3DRealOutputWidget::showAreaMenu(const QPoint &point)
{
    if (!selectForMenu(point)) return;
    auto *menu = new ZvMenu(this);
    addCopyAndDelete(menu, &D3DLayoutWidget::onAreaMenuAction);
    runMenu(menu);
}
