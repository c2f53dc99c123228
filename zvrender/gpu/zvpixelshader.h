#pragma once

#include "gpu/zvshaderbase.h"

// A pixel (fragment) shader. Textures are sampled from the units they were bound at;
// every unit uses the sampler the device selected.
class ZvPixelShader : public ZvShaderBase
{
public:
    ZvPixelShader();
    ~ZvPixelShader() override;

    // entry and target are not consulted (GLSL: main, its own version line).
    bool Create(const std::shared_ptr<ZvD3DResource> &owner, const char *source, const char *entry,
                const char *target);
    // A second shader that draws what this one draws while its post-processing values
    // (register 0: alpha, brightness, saturation, contrast) are neutral (1, 0, 1, 1),
    // without their arithmetic. A software rasteriser spends about a fifth less processor
    // time per pixel on it.
    bool addNeutralTwin(const char *source);
    void setConstants(int reg, const void *data) override;
    // Sets the shader on the device (the twin while the values are neutral) and binds
    // its constant buffers.
    void bind();
    // Whether the next bind sets the twin.
    bool drawsNeutral() const { return m_neutralTwin && m_neutral; }

private:
    GLuint m_neutralTwin = 0;
    bool m_neutral = false;
};
