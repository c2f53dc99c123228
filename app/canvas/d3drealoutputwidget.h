#pragma once

#include "app/canvas/d3dlayoutwidget.h"

#include <memory>

class ZvD3DTexture;
class ZvScreenStencil;

// The screen layout canvas of screen management: each temporary screen's output
// rectangle (the part of the program it shows) over the real-time program when the
// preview is on, moved, resized and turned with the mouse; a screen copied or deleted
// from its menu. Stopping leaves it black.
class D3DRealOutputWidget : public D3DLayoutWidget
{
    Q_OBJECT

public:
    explicit D3DRealOutputWidget(QWidget *parent = nullptr);
    ~D3DRealOutputWidget() override;

    void setSelectedZoneAngle(int angle) override;
    void loadOverlayTextures() override;

signals:
    void RemoveAreaScreen(std::shared_ptr<ZvAreaBase> area);
    void AddScreen(std::shared_ptr<ZvScreenStencil> screen);

protected:
    void showAreaMenu(const QPoint &point) override;
    std::shared_ptr<ZvCanvas> boundCanvas(const ZvScheme &scheme) const override;
    void drawLayout(ZvScheme &scheme) override;
    void drawGuides(const AreaPtr &area, bool fromGroup, const ZVRectangle &groupCorners) override;
    void onDeviceReady() override { loadOverlayTextures(); }
    void emitRemove(const AreaPtr &area) override { emit RemoveAreaScreen(area); }
    void emitAdded(const std::shared_ptr<ZvScreenStencil> &screen) override { emit AddScreen(screen); }
};
