#pragma once

// Writes pixel buffers to image files.
class ZvImage
{
public:
    // Byte layouts of a pixel buffer (little-endian words).
    enum PixelFormat {
        PixelFormat32bppBGRA, // B, G, R, A bytes, straight alpha
        PixelFormat32bppBGR,  // B, G, R, unused
        PixelFormat24bppBGR,  // B, G, R; rows padded to a multiple of 4 bytes
        PixelFormat16bppBGR565, // blue in the low 5 bits; rows padded to a multiple of 4 bytes
    };
    enum ContainerFormat {
        ContainerFormatPng,
        ContainerFormatJpeg, // quality 0.9
        ContainerFormatBmp,
    };

    // Writes width x height pixels, rows top-down, to fileName (created or replaced).
    // The file is written under a temporary name and renamed over the target, so that a
    // failure leaves no partial file and keeps an earlier file as it was. True when the
    // file was written completely; a failure is reported on the debug output.
    static bool SavePixelBufferTo(const void *pixels, unsigned width, unsigned height, PixelFormat pixelFormat,
                                  const wchar_t *fileName, ContainerFormat containerFormat);
};
