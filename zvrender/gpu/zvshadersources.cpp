/*
 * Holds the GLSL text, put together from macros that the preprocessor joins into single strings.
 * The vertex prologue writes vTexCoord and the pixel prologue reads it, so vertex and pixel
 * shaders built on them can be paired freely. The picture pair stands apart: it needs GLSL 4.00
 * and passes the draw's number along as well. No block or sampler states a binding, so the code
 * that links a program has to assign them by name, and renaming one here affects that code.
 */
#include "gpu/zvshadersources.h"

// zvTarget.x multiplies y alone: with -1, a vertex at y 0.5 lands at -0.5 and the picture is
// turned upside down; with 1 nothing changes.
#define ZV_VS_PROLOGUE                                                                  \
    "#version 330 core\n"                                                               \
    "layout(location = 0) in vec4 POSITION;\n"                                          \
    "layout(location = 1) in vec2 TEXCOORD;\n"                                          \
    "layout(std140) uniform ZvTarget { vec4 zvTarget; };\n"                             \
    "out vec2 vTexCoord;\n"                                                             \
    "vec4 zvToTarget(vec4 p) { return vec4(p.x, p.y * zvTarget.x, p.z, p.w); }\n"

// The matrix is 16 floats as the caller stored them, column by column: component j of
// v * wvp is the dot product of v with floats 4j to 4j + 3.
#define ZV_WVP "layout(std140) uniform wvpMatrix { mat4 wvp; };\n"

// The name and type of vTexCoord must match the vertex prologue's output, or the program does not
// link.
#define ZV_PS_PROLOGUE                                                                  \
    "#version 330 core\n"                                                               \
    "in vec2 vTexCoord;\n"                                                              \
    "out vec4 fragColor;\n"

// The steps run in a fixed order: brightness, contrast around 0.5, then saturation around the luma
// L. A grey of 0.5 with Brightness 0.2 and Contrast 1.5 becomes 0.6, then 0.65; Saturation leaves
// it there, because the weights add up to 1 and L equals the grey itself. Clamping waits for the
// end, so a value above 1 in between can still be brought back. In std140 the four floats lie at
// bytes 0, 4, 8 and 12.
#define ZV_POST_PROCESSING                                                              \
    "layout(std140) uniform PostProcessingParams {\n"                                   \
    "    float Alpha; float Brightness; float Saturation; float Contrast;\n"            \
    "};\n"                                                                              \
    "vec4 postProcess(vec4 c) {\n"                                                      \
    "    vec3 rgb = c.rgb * (1.0 + Brightness);\n"                                      \
    "    rgb = (rgb - 0.5) * Contrast + 0.5;\n"                                         \
    "    float L = dot(rgb, vec3(0.2126, 0.7152, 0.0722));\n"                           \
    "    rgb = L + (rgb - L) * Saturation;\n"                                           \
    "    return vec4(clamp(rgb, 0.0, 1.0), c.a * Alpha);\n"                             \
    "}\n"

// Expects Y with its black offset already taken off and U and V centred on zero. colorStandard 0
// selects the BT.601 factors, any other value those of BT.709. Video white, 235 of 255, arrives as
// 0.9216 - 0.0625 = 0.859, and times 1.164 gives 1.0. The first member is an int: the buffer must
// hold an integer there, not a float.
#define ZV_COLOR_PARAMS                                                                 \
    "layout(std140) uniform ColorParams { int colorStandard; float cp0; float cp1; float cp2; };\n" \
    "vec3 yuvToRgb(float Y, float U, float V) {\n"                                      \
    "    if (colorStandard == 0)\n"                                                     \
    "        return vec3(1.164 * Y + 1.596 * V, 1.164 * Y - 0.392 * U - 0.813 * V, 1.164 * Y + 2.017 * U);\n" \
    "    return vec3(1.164 * Y + 1.793 * V, 1.164 * Y - 0.213 * U - 0.533 * V, 1.164 * Y + 2.112 * U);\n" \
    "}\n"

// Luma comes from the red channel of one texture, U and V from red and green of the other; both
// use the same coordinate, as normalised coordinates hide the chroma plane's half size. max()
// keeps luma below video black from going negative.
#define ZV_TWO_PLANES                                                                   \
    ZV_PS_PROLOGUE ZV_POST_PROCESSING ZV_COLOR_PARAMS                                   \
    "uniform sampler2D texY;\n"                                                         \
    "uniform sampler2D texUV;\n"                                                        \
    "void main() {\n"                                                                   \
    "    float y = texture(texY, vTexCoord).r;\n"                                       \
    "    vec2 uv = texture(texUV, vTexCoord).rg;\n"                                     \
    "    vec3 rgb = yuvToRgb(max(0.0, y - 0.0625), uv.x - 0.5, uv.y - 0.5);\n"          \
    "    fragColor = postProcess(vec4(rgb, 1.0));\n"                                    \
    "}\n"

namespace ZvShaderSources {

// For quads whose corners are already in device coordinates.
const char *const vsGeneral = ZV_VS_PROLOGUE
    "void main() {\n"
    "    gl_Position = zvToTarget(POSITION);\n"
    "    vTexCoord = TEXCOORD;\n"
    "}\n";

// The draw's number is the same for all of a draw's vertices and pixels, so the pixel
// shader may pick its sampler by it (GLSL 4.00 allows indexing samplers so).
const char *const vsPictures =
    "#version 400 core\n"
    "#extension GL_ARB_shader_draw_parameters : require\n"
    "layout(location = 0) in vec4 POSITION;\n"
    "layout(location = 1) in vec2 TEXCOORD;\n"
    "layout(std140) uniform ZvTarget { vec4 zvTarget; };\n"
    "out vec2 vTexCoord;\n"
    "flat out int vPicture;\n"
    "void main() {\n"
    "    gl_Position = vec4(POSITION.x, POSITION.y * zvTarget.x, POSITION.z, POSITION.w);\n"
    "    vTexCoord = TEXCOORD;\n"
    "    vPicture = gl_DrawIDARB;\n"
    "}\n";

// y is scaled before the GPU divides by w, which gives the same place as scaling it afterwards.
const char *const vsMatrix = ZV_VS_PROLOGUE ZV_WVP
    "void main() {\n"
    "    gl_Position = zvToTarget(POSITION * wvp);\n"
    "    vTexCoord = TEXCOORD;\n"
    "}\n";

// vTexCoord is given a fixed value because the prologue declares it; psColor does not read it.
const char *const vsColor = ZV_VS_PROLOGUE
    "void main() {\n"
    "    gl_Position = zvToTarget(POSITION);\n"
    "    vTexCoord = vec2(0.0);\n"
    "}\n";

// The point size is written but not used: points are drawn one pixel large.
const char *const vsPoint = ZV_VS_PROLOGUE
    "void main() {\n"
    "    gl_Position = zvToTarget(vec4(POSITION.xyz, 1.0));\n"
    "    gl_PointSize = 100.0;\n"
    "    vTexCoord = vec2(0.0);\n"
    "}\n";

// The position stays and the matrix moves the texture coordinate. With 0 and 1 as third and fourth
// component, the new u is u * f0 + v * f1 + f3: floats 0.5, 0, 0, 0.25 take u = 1 to 0.75. Floats
// 12 to 15 yield t.w, which must not come out as 0; 0, 0, 0, 1 make it 1.
const char *const vsTexMatrix = ZV_VS_PROLOGUE ZV_WVP
    "void main() {\n"
    "    gl_Position = zvToTarget(POSITION);\n"
    "    vec4 t = vec4(TEXCOORD, 0.0, 1.0) * wvp;\n"
    "    vTexCoord = t.xy / t.w;\n"
    "}\n";

// The texture's own alpha is kept and multiplied by Alpha.
const char *const psGeneral = ZV_PS_PROLOGUE ZV_POST_PROCESSING
    "uniform sampler2D tex2D;\n"
    "void main() {\n"
    "    fragColor = postProcess(texture(tex2D, vTexCoord));\n"
    "}\n";

// psGeneral's picture when its values are neutral: rgb * 1, (rgb - 0.5) * 1 + 0.5 and
// L + (rgb - L) * 1 give the texel back (within a rounding step far below 1/255).
const char *const psPlain = ZV_PS_PROLOGUE
    "uniform sampler2D tex2D;\n"
    "void main() {\n"
    "    fragColor = texture(tex2D, vTexCoord);\n"
    "}\n";

// The array size must stay equal to ZvPictureBatch::kMaxPictures, since vPicture runs up to that
// count less one. vPicture is flat because integers cannot be interpolated.
const char *const psPictures =
    "#version 400 core\n"
    "in vec2 vTexCoord;\n"
    "flat in int vPicture;\n"
    "out vec4 fragColor;\n"
    "uniform sampler2D pictures[16];\n"
    "void main() {\n"
    "    fragColor = texture(pictures[vPicture], vTexCoord);\n"
    "}\n";

// Progress 0.25 shows three quarters of texPrev and one quarter of texCur; with Invert set to 1
// the shares swap. Post-processing is applied to the mix, once.
const char *const psTransition = ZV_PS_PROLOGUE ZV_POST_PROCESSING
    "layout(std140) uniform TransitionBlendParams { float Progress; float Invert; float tp0; float tp1; };\n"
    "uniform sampler2D texPrev;\n"
    "uniform sampler2D texCur;\n"
    "void main() {\n"
    "    vec4 prev = texture(texPrev, vTexCoord);\n"
    "    vec4 cur = texture(texCur, vTexCoord);\n"
    "    float blend = clamp(Invert > 0.5 ? 1.0 - Progress : Progress, 0.0, 1.0);\n"
    "    fragColor = postProcess(prev + (cur - prev) * blend);\n"
    "}\n";

const char *const psNV12 = ZV_TWO_PLANES;

// The NV12 text serves here too, because sampling normalises both depths. P010 keeps its ten bits
// at the top of each 16-bit word, so black, 64, is stored as 4096, and 4096 / 65535 is again about
// 0.0625.
const char *const psP010 = ZV_TWO_PLANES;

// All three planes lie in one texture: Y takes half of its height, U and V each a quarter of the
// height and half of the width, starting at the offsets given. The corner s = 1, t = 1 reads Y at
// (1, 0.5 + yOffset) and U at (0.5, 0.25 + uOffset). For standards other than 0 the offsets are
// the exact 8-bit ones and luma is not cut off at zero before conversion.
const char *const psYUV420P = ZV_PS_PROLOGUE ZV_POST_PROCESSING ZV_COLOR_PARAMS
    "layout(std140) uniform YUVInfo { float yOffset; float uOffset; float vOffset; float texHeight; };\n"
    "uniform sampler2D yuvTexture;\n"
    "void main() {\n"
    "    float s = vTexCoord.x;\n"
    "    float t = vTexCoord.y;\n"
    "    float y = texture(yuvTexture, vec2(s, t * 0.5 + yOffset)).r;\n"
    "    float u = texture(yuvTexture, vec2(s * 0.5, t * 0.25 + uOffset)).r;\n"
    "    float v = texture(yuvTexture, vec2(s * 0.5, t * 0.25 + vOffset)).r;\n"
    "    vec3 rgb = colorStandard == 0\n"
    "        ? yuvToRgb(max(0.0, y - 0.0625), u - 0.5, v - 0.5)\n"
    "        : yuvToRgb(y - 16.0 / 255.0, u - 128.0 / 255.0, v - 128.0 / 255.0);\n"
    "    fragColor = postProcess(vec4(rgb, 1.0));\n"
    "}\n";

// Color goes out as it is, alpha included, without post-processing.
const char *const psColor = ZV_PS_PROLOGUE
    "layout(std140) uniform ConstantBuffer { vec4 Color; };\n"
    "void main() {\n"
    "    fragColor = Color;\n"
    "}\n";

} // namespace ZvShaderSources
