#pragma once

#include "app/canvas/d3dlayoutwidget.h"

#include <list>
#include <memory>

class ZvScreenStencil;

// The mapping canvas of screen management: the project's temporary displays on the
// virtual desktop with the temporary screens over them, moved and resized with the mouse
// (never turned), a display split into a grid of screens from its menu, a screen copied,
// displays and screens deleted. Removals and additions go to the dialog as signals.
class D3DVirtualWidget : public D3DLayoutWidget
{
    Q_OBJECT

public:
    // The grid entries of the "Split screen" menu, rows first (data 0 to 6); 7 is "Custom".
    struct GridEntry
    {
        const char *text;
        int rows;
        int columns;
    };
    static const GridEntry kGridEntries[7];
    static constexpr int kCustomSplit = 7;

    explicit D3DVirtualWidget(QWidget *parent = nullptr);
    ~D3DVirtualWidget() override;

public slots:
    // Split entries (data 0..7).
    void onSplitAction();
    // Areas are never turned here, and there is no layer order.
    void onLayerAction() override {}

signals:
    void RemoveAreaDisplay(std::shared_ptr<ZvAreaBase> area);
    void AddScreen(std::shared_ptr<ZvScreenStencil> screen);
    void AddScreens(std::list<std::shared_ptr<ZvScreenStencil>> screens);
    // The custom split entry: the screen management opens its dialog, whose screens come
    // back through AddScreen and AddScreens.
    void CustomSplitAsked();

protected:
    void showAreaMenu(const QPoint &point) override;
    std::shared_ptr<ZvCanvas> boundCanvas(const ZvScheme &scheme) const override;
    void drawLayout(ZvScheme &scheme) override;
    void drawGuides(const AreaPtr &area, bool fromGroup, const ZVRectangle &groupCorners) override;
    void emitRemove(const AreaPtr &area) override { emit RemoveAreaDisplay(area); }
    void emitAdded(const std::shared_ptr<ZvScreenStencil> &screen) override { emit AddScreen(screen); }

private:
    void splitCurrent(int data);
};
