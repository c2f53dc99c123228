#pragma once

// GLSL 3.30 text of the render library's shaders. Positions arrive as normalised device
// coordinates; every vertex shader scales y by the render target's orientation (ZvTarget).
// Uniform blocks take the binding points of their constant-buffer registers.
namespace ZvShaderSources {

extern const char *const vsGeneral;   // position and texture coordinate pass through
extern const char *const vsMatrix;    // position times wvp
extern const char *const vsColor;     // position passes through
extern const char *const vsPoint;     // points
extern const char *const vsTexMatrix; // texture coordinate times wvp
extern const char *const vsPictures;  // vsGeneral, numbering the draws of a multi-draw

extern const char *const psGeneral;    // one BGRA texture, post-processed
extern const char *const psPlain;      // the same with neutral post-processing values
extern const char *const psPictures;   // psPlain, each draw of a multi-draw from its own unit
extern const char *const psTransition; // cross-fade of two textures, post-processed
extern const char *const psNV12;       // luma + interleaved chroma to RGB
extern const char *const psP010;       // the same on 16-bit planes
extern const char *const psYUV420P;    // the one-plane Y, U, V layout to RGB
extern const char *const psColor;      // constant colour

} // namespace ZvShaderSources
