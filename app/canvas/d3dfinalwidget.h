#pragma once

#include "app/canvas/d3drenderbase.h"

#include <memory>
#include <vector>

class QKeyEvent;
class QScreen;
class ZvD3DTexture;
class ZvDisplay;

// The full-screen output window of one display: every frame it draws the real-time
// scene through the display's regions, paced to the output frame rate of the settings
// (or by the vertical blank alone when pacing is off), and shows the frames it presented
// in the last second as two digits in its bottom-left corner when asked. The right button
// offers Lock/Unlock, Close and Restore; an unlocked window follows left-button drags.
//
// Threads: as D3DRenderBase. The loop reads `display` and the settings without a lock;
// measuredFps is the loop's alone.
class D3DFinalWidget : public D3DRenderBase
{
    Q_OBJECT

public:
    static constexpr int kWarmUpFrames = 20;

    explicit D3DFinalWidget(QWidget *parent = nullptr);
    ~D3DFinalWidget() override;

    void renderLoop() override;

    // What a host does on "Open output port": the display's desktop position and size
    // (fixed), shown, remembered screen, drawing started.
    void showOnDisplay();
    QScreen *updateScreen();
    QScreen *currentScreen() const { return rememberedScreen; }
    // The menu's entries: 0 toggles the lock, 1 closes after the press, 2 puts the window
    // back on its display.
    void applyMenuAction(int index);
    bool isLocked() const { return locked; }
    int shownFps() const { return m_shownFps.load(); }

    std::shared_ptr<ZvDisplay> display;

signals:
    void FinalWidgetClosed(D3DFinalWidget *window);
    void renderWidget();
    // Every key goes to the main window's key handler.
    void keyPressed(QKeyEvent *event);

public slots:
    void onMenuAction();

protected:
    // Once the widget is inited.
    bool beginDraw() override;

    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void drawFpsDigits();

    std::vector<std::shared_ptr<ZvD3DTexture>> overlayTextures;
    bool closeRequested = false;
    bool locked = false;
    bool dragging = false;
    int pressPoint[2] = {0, 0};
    int lastPoint[2] = {0, 0};
    int mouseState = 0;
    QScreen *rememberedScreen = nullptr;
    int measuredFps = 0;
    RelaxedAtomic<int> m_shownFps{0};
};
