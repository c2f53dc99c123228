#pragma once

#include <cstdint>
#include <memory>

class ZvElement;

// One picture handed to the texture thread.
struct ZvTextureTask
{
    ZvTextureTask(int kind, std::shared_ptr<ZvElement> element, const uint8_t *pixels, int width, int height)
        : kind(kind), element(std::move(element)), pixels(pixels), width(width), height(height)
    {
    }

    // 1: upload into the back texture of the element's worker thread and publish it;
    // 0: make a fresh texture and hand it to an image element's worker thread.
    int kind;
    // Kept alive until the task has been handled.
    std::shared_ptr<ZvElement> element;
    // width x height pixels, B, G, R, A bytes, rows tightly packed, top row first.
    const uint8_t *pixels;
    // Keeps the pixels alive until the task is released; empty when the producer does.
    std::shared_ptr<const void> pixelHolder;
    int width;
    int height;
    // Canvas index of the posting worker thread: 0 real-time, 1 pre-compilation.
    int index = 0;
};
