#pragma once

// The numeric codes that travel between the render classes and their callers. They keep
// the values of the Direct3D / DXGI enumerations they stand for, because callers store
// and pass them as plain ints.

// Texture formats (DXGI numbering).
enum ZvTextureFormat : int {
    ZV_FORMAT_R8G8B8A8_UNORM = 28,
    ZV_FORMAT_R8G8_UNORM = 49,
    ZV_FORMAT_R8_UNORM = 61,
    ZV_FORMAT_B8G8R8A8_UNORM = 87,
    ZV_FORMAT_NV12 = 103,
    ZV_FORMAT_P010 = 104,
};

// Primitive topologies (Direct3D numbering).
enum ZvTopology : int {
    ZV_TOPOLOGY_POINTLIST = 1,
    ZV_TOPOLOGY_LINELIST = 2,
    ZV_TOPOLOGY_LINESTRIP = 3,
    ZV_TOPOLOGY_TRIANGLELIST = 4,
    ZV_TOPOLOGY_TRIANGLESTRIP = 5,
};

// Stencil comparison functions accepted by ZvD3DResource::setStencilMode.
enum ZvComparison : int {
    ZV_COMPARISON_EQUAL = 3,
    ZV_COMPARISON_ALWAYS = 8,
};

// Sampler addressing modes accepted by ZvD3DResource::setSampler / beginFrame.
enum ZvAddressMode : int {
    ZV_ADDRESS_WRAP = 1,
    ZV_ADDRESS_CLAMP = 3,
};

// ZvD3DResource::createDevice modes.
enum ZvDeviceMode : int {
    ZV_DEVICE_WINDOW = 0,
    ZV_DEVICE_OFFSCREEN = 1,
};

// ZvD3DBuffer kinds and usages.
enum ZvBufferKind : int {
    ZV_BUFFER_VERTEX = 0,
    ZV_BUFFER_INDEX = 1,
    ZV_BUFFER_CONSTANT = 2,
    ZV_BUFFER_STRUCTURED = 3,
};

enum ZvBufferUsage : int {
    ZV_USAGE_DEFAULT = 0,
    ZV_USAGE_IMMUTABLE = 1,
    ZV_USAGE_DYNAMIC = 2,
    ZV_USAGE_STAGING = 3,
};
