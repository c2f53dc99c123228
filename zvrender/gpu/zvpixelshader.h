#pragma once

#include "gpu/zvshaderbase.h"

// A pixel (fragment) shader. Textures are sampled from the units they were bound at;
// every unit uses the sampler the device selected.
class ZvPixelShader : public ZvShaderBase
{
public:
    ZvPixelShader();

    // entry and target are not consulted (GLSL: main, its own version line).
    bool Create(const std::shared_ptr<ZvD3DResource> &owner, const char *source, const char *entry,
                const char *target);
    // Sets the shader on the device and binds its constant buffers.
    void bind();
};
