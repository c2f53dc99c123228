#pragma once

#include "app/canvas/d3drenderbase.h"

#include <QImage>
#include <QList>
#include <QString>

#include <memory>

class ZvD3DTexture;

// The small window that plays the loading animation beside a line of text while a
// project loads, drawn by its render loop (one picture about every 100 ms) in the colours
// of the current style. StopDraw frees the device; the next start makes a new one.
//
// Threads: as D3DRenderBase. The text, the pictures and the canvas are written by
// prepareAnimation before drawing starts and only read by the loop.
class loadingwindow : public D3DRenderBase
{
    Q_OBJECT

public:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 100;
    static constexpr int kFrameMs = 100;

    // Clear colour, border (RGBA, each channel / 256) and text colour of a style.
    struct Colours
    {
        uint32_t background;
        float border[4];
        uint32_t text;
    };
    static Colours coloursFor(const QString &styleName);
    // Where the window goes to be centred on the main window's geometry.
    static QPoint centredOn(const QRect &mainWindow);
    // Left edges of the text and the picture, with W the window width (text first,
    // 15 pixels apart, the pair centred, as if it fitted when it does not).
    static double textLeft(int windowWidth, int textWidth, int gifWidth);
    static double gifLeft(int windowWidth, int textWidth, int gifWidth);

    explicit loadingwindow(QWidget *parent = nullptr);
    ~loadingwindow() override;

    // Only the first call does anything.
    void prepareAnimation(const QString &text);
    void onFirstShow() override {}
    void renderLoop() override;

    bool isPrepared() const { return prepared; }
    QString shownText() const { return text; }
    int frameCount() const { return m_frameCount; }

protected:
    // Once prepared: takes the style the animation is drawn in.
    bool beginDraw() override;
    // Frees the text and the device.
    void drawEnded() override;
    // It plays while the GUI thread loads a project, which hears that the window is shown
    // only once the load is done.
    bool presentsOnlyOnceShown() const override { return false; }

    void resizeEvent(QResizeEvent *event) override;

private:
    bool makeTextTexture(const Colours &colours);
    void drawPicture(ZvD3DTexture &texture, double left, double top, double width, double height);

    bool prepared = false;
    QList<QImage> frames;
    int m_frameCount = 0;
    int gifWidth = 0;
    int gifHeight = 0;
    QString text;
    int textWidth = 0;
    int textHeight = 0;
    std::shared_ptr<ZvD3DTexture> m_textTexture;
    QString m_styleName; // taken when drawing starts
};
