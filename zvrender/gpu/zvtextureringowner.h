#pragma once

class ZvTextureRing;

// Implemented by the elements whose worker threads take pictures from the texture
// manager: it reaches a task's ring through the element of the task.
class ZvTextureRingOwner
{
public:
    virtual ~ZvTextureRingOwner() = default;
    // The ring of the worker thread of that canvas index (0 real-time, 1
    // pre-compilation); null when the element has no such thread now.
    virtual ZvTextureRing *textureRing(int index) = 0;
};
