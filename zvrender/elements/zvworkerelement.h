#pragma once

#include "element/zvelement.h"
#include "gpu/zvtextureringowner.h"

#include <memory>

class ElementThread;
class ZvD3DResource;
class ZvD3DTexture;

// The element kinds whose pictures a worker draws, one ElementThread per canvas index
// (captions, clocks, web pages, office documents, NDI sources). What they all do the same
// way lives here: the control steps of a canvas's worker, the still play rules, and the
// drawing of the worker's newest picture into the zone. A kind says how its worker is
// made and kept, and where it differs: how the worker is rewound, starts, counts on and
// is handed over to the real-time canvas, which picture is shown and how it is drawn.
class ZvWorkerElement : public ZvElement, public ZvTextureRingOwner
{
public:
    using ZvElement::ZvElement;

    ModeOptions getModeOptions() const override;
    // Makes the canvas's worker when it has none and starts it unless it counts.
    void prepare(int index) override;
    void close(int index) override;
    // From a stop the worker is rewound and prepared first.
    void play(int index) override;
    void pause(int index) override;
    void stop(int index, bool rewind, bool release) override;
    // Moves the worker's elapsed time.
    void seek(int index, int positionMs) override;
    bool beginPlay(int index) override;
    void syncPlaySettings() override;
    // The play duration in play mode 1, otherwise one cycle.
    int getDuration(int index) const override;
    int getPosition(int index) const override;
    bool isPlaying(int index) const override;
    // Whether the play length is reached (play mode 1); a query only: the elapsed time
    // starts again when the end rule stops the worker or play restarts it.
    bool isFinished(int index) const override;
    void clearBuffers(int index) override;
    // The worker's picture through the zone's quad, while the canvas plays or holds its
    // last frame; nothing is drawn during an entry effect.
    bool render(const std::shared_ptr<ZvD3DBuffer> &vertexBuffer, const std::shared_ptr<ZvD3DData> &renderData,
                int index, int transparency, int brightness, int saturation, int contrast) override;
    void applyPlayModeRule(int mode, int &playMode, int &modeEnd) const override;
    void applyModeEndRule(int endMode, int &playMode, int &modeEnd) const override;
    // The still rule refuses the end mode that stops at the last frame.
    bool supportsStopLastFrame() const override;

    ZvTextureRing *textureRing(int index) override;

protected:
    // One cycle of a play without end (play mode 0): a minute unless the kind's worker
    // counts another.
    virtual int cycleMs() const;
    // The canvas's worker; empty when it has none.
    virtual std::shared_ptr<ElementThread> worker(int index) const = 0;
    // The canvas's worker, made and bound first when it has none.
    virtual std::shared_ptr<ElementThread> madeWorker(int index) = 0;
    // Sets the worker's time back for a play from the start (by default its timing).
    virtual void rewind(int index);
    // Lets the worker count on.
    virtual void resume(int index);
    // The real-time worker takes over where the pre-compilation one is (by default its
    // elapsed time).
    virtual void handOverTiming();
    // The picture to draw: by default the worker's front texture.
    virtual std::shared_ptr<ZvD3DTexture> shownPicture(const ElementThread &worker,
                                                       const std::shared_ptr<ZvD3DResource> &device);
    // Draws picture into the zone; by default at rest through the zone's quad as the zone
    // made it. settings are the canvas's play settings render read.
    virtual bool drawPicture(int index, const ZvElementBase &settings, const std::shared_ptr<ZvD3DBuffer> &vertexBuffer,
                             const std::shared_ptr<ZvD3DData> &renderData,
                             const std::shared_ptr<ZvD3DTexture> &picture, int transparency, int brightness,
                             int saturation, int contrast);
};
