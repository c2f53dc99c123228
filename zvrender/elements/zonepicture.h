#pragma once

#include <memory>

class ZvD3DBuffer;
class ZvD3DData;
class ZvD3DResource;
class ZvD3DTexture;

// Draws a worker's picture at rest through the zone's quad with the general shaders: the
// element's transparency scaled by the zone's, and the zone's colour values.
void drawZonePicture(const std::shared_ptr<ZvD3DBuffer> &vertexBuffer, ZvD3DData &data,
                     const std::shared_ptr<ZvD3DTexture> &texture, int elementTransparency, int transparency,
                     int brightness, int saturation, int contrast);

// Draws the zone's quad over texture, already bound at unit 0 with the shaders and an
// alpha of alpha: an opaque picture at full alpha without blending (the same pixels for
// less work), a picture with smaller levels sampled from them.
void drawPictureQuad(const std::shared_ptr<ZvD3DBuffer> &vertexBuffer, ZvD3DResource &device,
                     const ZvD3DTexture &texture, float alpha);
