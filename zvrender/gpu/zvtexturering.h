#pragma once

#include <memory>

class ZvD3DTexture;

// The texture ring of one element worker thread, as the texture manager fills it: the
// render side draws the front slot, the manager writes the slot after it (the back slot)
// and then publishes it, which advances the front by one.
class ZvTextureRing
{
public:
    virtual ~ZvTextureRing() = default;
    // The slot filled next; the manager may put a new texture into it.
    virtual std::shared_ptr<ZvD3DTexture> &backTexture() = 0;
    // Makes the slot just filled the one that is drawn.
    virtual void swapTextures() = 0;
    // Image threads: keeps the current texture as the previous one and installs this one.
    virtual void pushTexture(const std::shared_ptr<ZvD3DTexture> &texture) { (void)texture; }
};
