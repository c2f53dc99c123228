/*
 * Converts a frame to BGRA at the surface size, turns it by quarter turns and hands the pixels to
 * the api's target. It returns the frame's timestamp, or -1 when nothing was drawn.
 */
#include "media/zvpicturerenderer.h"

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

double ZvPictureRenderer::render(const ZvVideoFramePtr &frame, int width, int height, int quarter,
                                 const ZvRenderApi &api)
{
    if (!frame || !api.target) return -1;
    if (width <= 0 || height <= 0) {
        width = frame->width();
        height = frame->height();
    }
    // Scale to the surface (turned sideways for a quarter turn), then turn.
    const int scaledW = (quarter % 2) ? height : width;
    // For a 4 by 2 surface and one quarter turn, the picture is scaled to 2 by 4 first, so that
    // turning it fills the surface exactly.
    const int scaledH = (quarter % 2) ? width : height;
    const AVFrame *source = frame->avFrame();
    SwsContext *sws = sws_getContext(source->width, source->height, AVPixelFormat(source->format), scaledW, scaledH,
                                     AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!sws) return -1;
    std::vector<uint8_t> scaled(size_t(scaledW) * scaledH * 4);
    uint8_t *dst[4] = {scaled.data(), nullptr, nullptr, nullptr};
    int dstStride[4] = {scaledW * 4, 0, 0, 0};
    sws_scale(sws, source->data, source->linesize, 0, source->height, dst, dstStride);
    sws_freeContext(sws);
    // Held through the target call, so another render cannot replace the buffer while its pixels
    // are in use. The target must not call render on this object.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (quarter == 0) {
        // Without a turn the scaled pixels are taken over without copying.
        m_buffer.swap(scaled);
    } else {
        m_buffer.assign(size_t(width) * height * 4, 0);
        auto *in = reinterpret_cast<const uint32_t *>(scaled.data());
        auto *out = reinterpret_cast<uint32_t *>(m_buffer.data());
        for (int y = 0; y < scaledH; ++y) {
            for (int x = 0; x < scaledW; ++x) {
                int ox, oy;
                if (quarter == 1) { // clockwise
                    // In the 4 by 2 example, the top left pixel goes to x 3, y 0, the top right
                    // corner. Three quarter turns send it to x 0, y 1, the bottom left.
                    ox = scaledH - 1 - y;
                    oy = x;
                } else if (quarter == 2) {
                    ox = scaledW - 1 - x;
                    oy = scaledH - 1 - y;
                } else {
                    ox = y;
                    oy = scaledW - 1 - x;
                }
                out[size_t(oy) * width + ox] = in[size_t(y) * scaledW + x];
            }
        }
    }
    api.target(m_buffer.data(), width, height);
    return frame->timestamp();
}
