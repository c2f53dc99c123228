#pragma once

#include "gpu/zvshaderbase.h"

#include <string>

// A pixel (fragment) shader. Textures are sampled from the units they were bound at;
// every unit uses the sampler the device selected.
class ZvPixelShader : public ZvShaderBase
{
public:
    ZvPixelShader();
    ~ZvPixelShader() override;

    // Keeps source for the first bind, which compiles it. entry and target are not
    // consulted (GLSL: main, its own version line).
    bool Create(const std::shared_ptr<ZvD3DResource> &owner, const char *source, const char *entry,
                const char *target);
    // A second shader that draws what this one draws while its post-processing values
    // (register 0: alpha, brightness, saturation, contrast) are neutral (1, 0, 1, 1),
    // without their arithmetic. A software rasteriser spends about a fifth less processor
    // time per pixel on it. Compiled by the first bind with neutral values; should it
    // fail, a warning says so and neutral pictures go through this shader.
    void addNeutralTwin(const char *source);
    // Whether the four post-processing values are the neutral ones (1, 0, 1, 1).
    static bool areNeutral(const float values[4]);
    void setConstants(int reg, const void *data) override;
    // Sets the shader on the device (the twin while the values are neutral) and binds
    // its constant buffers.
    void bind();
    // Whether the next bind sets the twin (unless it fails to compile).
    bool drawsNeutral() const { return m_neutral && m_shader && (m_neutralTwin || !m_twinTried) && !m_twin.empty(); }
    bool twinCompiled() const { return m_neutralTwin != 0; }

private:
    std::string m_twin;
    GLuint m_neutralTwin = 0;
    bool m_twinTried = false;
    bool m_neutral = false;
};
