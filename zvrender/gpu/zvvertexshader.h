#pragma once

#include "gpu/zvd3dresource.h"
#include "gpu/zvshaderbase.h"

#include <vector>

// A vertex shader with its input layout.
class ZvVertexShader : public ZvShaderBase
{
public:
    ZvVertexShader();

    // Keeps the layout, and source for the first bind, which compiles it. entry and
    // target name the entry point and shader model of the source; GLSL has one entry
    // point (main) and its own version line, so they are not consulted.
    bool Create(const std::shared_ptr<ZvD3DResource> &owner, const ZvInputElement *layout, unsigned count,
                const char *source, const char *entry, const char *target);
    // Sets the shader and its input layout on the device, and its constant buffers.
    void bind();

    const std::vector<ZvInputElement> &layout() const { return m_layout; }

private:
    std::vector<ZvInputElement> m_layout;
};
