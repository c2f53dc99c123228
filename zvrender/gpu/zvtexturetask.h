#pragma once

#include "gpu/zvtextureringowner.h"

#include <cstdint>
#include <memory>

class ZvElement;

// One picture handed to the texture thread.
struct ZvTextureTask
{
    // Made where the element class is complete: the task notes what the texture thread
    // needs of the element, which this layer cannot name.
    template <typename Element>
    ZvTextureTask(int kind, std::shared_ptr<Element> element, const uint8_t *pixels, int width, int height)
        : kind(kind), elementType(element ? element->getType() : -1),
          ringOwner(dynamic_cast<ZvTextureRingOwner *>(element.get())), element(std::move(element)), pixels(pixels),
          width(width), height(height)
    {
    }

    // 1: upload into the back texture of the element's worker thread and publish it;
    // 0: make a fresh texture and hand it to an image element's worker thread.
    int kind;
    // The element's type code and, when it has one, its rings.
    int elementType;
    ZvTextureRingOwner *ringOwner;
    // Kept alive until the task has been handled.
    std::shared_ptr<ZvElement> element;
    // width x height pixels, B, G, R, A bytes, rows tightly packed, top row first.
    const uint8_t *pixels;
    // Keeps the pixels alive until the task is released; empty when the producer does.
    std::shared_ptr<const void> pixelHolder;
    int width;
    int height;
    // Every pixel's alpha is 255.
    bool opaque = false;
    // A still picture: the texture gets smaller levels (ZvD3DTexture::setMipmapped).
    bool mipmapped = false;
    // Canvas index of the posting worker thread: 0 real-time, 1 pre-compilation.
    int index = 0;
};
