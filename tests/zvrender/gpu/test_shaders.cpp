// Each picture shader against the colour arithmetic it must do, on known inputs, within
// 1/255 per channel. Pictures are drawn over an opaque black clear with the blend state
// on, so alpha shows as the blend result.
#include "support/gpu/rendertestsupport.h"

#include "zvrender/gpu/zvshadersources.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>

#include <gtest/gtest.h>

using namespace rendertest;

namespace {

// Channels run from 0 to 1 in the order r, g, b, a, unlike the byte order of Bgra. Values may
// stray outside that range between steps.
struct Colour
{
    double r, g, b, a;
};

double clamp01(double v)
{
    return std::min(1.0, std::max(0.0, v));
}

// The order of the steps matters, and only the last one clamps. For orange with brightness 0.2,
// contrast 1.5 and saturation 0.5, red goes 0.784, 0.941, 1.162 and ends at 0.871. The luminance
// of 0.581 is taken while red is still above 1; clamping earlier would change all three channels.
Colour postProcess(Colour c, const PostParams &p)
{
    double rgb[3] = {c.r, c.g, c.b};
    for (double &v : rgb) v *= 1 + p.brightness;
    for (double &v : rgb) v = (v - 0.5) * p.contrast + 0.5;
    const double l = 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2];
    for (double &v : rgb) v = clamp01(l + (v - l) * p.saturation);
    return Colour{rgb[0], rgb[1], rgb[2], c.a * p.alpha};
}

// Source over an opaque black target: colour times alpha, alpha = a * a + (1 - a).
Colour overBlack(Colour c)
{
    // Clamping comes first because converted YUV can leave the range slightly: BT.601 red comes
    // out near 1.001, -0.004, 0. A source alpha of 0.5 leaves 0.75 in the target, since alpha is
    // blended with the same factors as the colour.
    const double a = clamp01(c.a);
    return Colour{clamp01(c.r) * a, clamp01(c.g) * a, clamp01(c.b) * a, a * a + (1 - a)};
}

// Allows one step of 255 per channel for rounding in the target. The wanted colour must already be
// within 0 to 1, as nothing is clamped here.
void expectNear(Bgra got, Colour want)
{
    EXPECT_NEAR(got.r, want.r * 255, 1.0);
    EXPECT_NEAR(got.g, want.g * 255, 1.0);
    EXPECT_NEAR(got.b, want.b * 255, 1.0);
    EXPECT_NEAR(got.a, want.a * 255, 1.0);
}

Colour fromBytes(Bgra p)
{
    return Colour{p.r / 255.0, p.g / 255.0, p.b / 255.0, p.a / 255.0};
}

// Expects y with its black offset already removed and u and v centred on zero; the caller does
// both. Only standard 0 takes the BT.601 factors, every other number takes BT.709, which is how
// standard 2 gets its expected colour. The result is not clamped.
Colour yuvToRgb(double y, double u, double v, int standard)
{
    if (standard == 0)
        return Colour{1.164 * y + 1.596 * v, 1.164 * y - 0.392 * u - 0.813 * v, 1.164 * y + 2.017 * u, 1};
    return Colour{1.164 * y + 1.793 * v, 1.164 * y - 0.213 * u - 0.533 * v, 1.164 * y + 2.112 * u, 1};
}

// One integer padded to 16 bytes, the size of a four-component constant, so that the upload has
// defined bytes for the whole of it.
struct ColorParams
{
    int32_t colorStandard;
    float pad[3];
};

// Binds and draws only. Both callers set the shader's constants and begin the frame beforehand.
void drawPlanes(OffscreenTarget &t, ZvD3DTexture &texture, ZvPixelShader &ps, int slot)
{
    texture.bind(t.device()->device(), t.device()->context(), slot);
    drawBoundTextures(t, ps);
}

} // namespace

TEST(Shaders, GeneralPostProcessingTable)
{
    struct Case
    {
        const char *name;
        Bgra texel;
        PostParams params;
    };
    const Bgra orange{50, 100, 200, 255};
    // Parameters are listed as alpha, brightness, saturation, contrast. With brightness 1 orange
    // doubles to 400, 200, 100 and red is cut to 255. In the last case alpha is 200 / 255 * 0.5 =
    // 0.392, so red lands at 200 * 0.392 = 78 and the target's alpha at about 194.
    const Case cases[] = {
        {"neutral is identity", orange, {}},
        {"neutral keeps a translucent texel's alpha", Bgra{50, 100, 200, 128}, {}},
        {"brightness -1 is black", orange, {1, -1, 1, 1}},
        {"contrast 0 is mid grey", orange, {1, 0, 1, 0}},
        {"saturation 0 is luminance", orange, {1, 0, 0, 1}},
        {"all four together", orange, {1, 0.2f, 0.5f, 1.5f}},
        {"brightness past white clamps", orange, {1, 1, 1, 1}},
        {"alpha halves the texture's alpha", Bgra{50, 100, 200, 200}, {0.5f, 0, 1, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new target for each case, so no constants are left over from the case before.
        OffscreenTarget t = makeTarget(8, 8);
        auto texture = std::make_shared<ZvD3DTexture>(0);
        const auto pixels = solid(4, 4, c.texel);
        ASSERT_TRUE(texture->init(t.device(), pixels.data(), 4, 4, false, false, ZV_FORMAT_B8G8R8A8_UNORM));
        t.begin();
        drawTexture(t, *texture, ndcRect(-1, 1, 1, -1), c.params);
        // The texture has one colour and the quad fills the target, so filtering and edges cannot
        // affect the pixel read.
        expectNear(t.at(t.read(), 4, 4), overBlack(postProcess(fromBytes(c.texel), c.params)));
    }
}

// Neutral values draw through a shader without the colour arithmetic; values that are
// not neutral, set afterwards on the same device, are applied again.
TEST(Shaders, GeneralFollowsItsValuesBetweenDraws)
{
    const Bgra orange{50, 100, 200, 255};
    OffscreenTarget t = makeTarget(8, 8);
    auto texture = std::make_shared<ZvD3DTexture>(0);
    const auto pixels = solid(4, 4, orange);
    ASSERT_TRUE(texture->init(t.device(), pixels.data(), 4, 4, false, false, ZV_FORMAT_B8G8R8A8_UNORM));
    // Neutral, black, neutral, grey: the draw switches in both directions. Values left over from
    // the black draw would turn the third picture black, and a shader stuck on neutral would leave
    // the second and fourth orange.
    const PostParams sequence[] = {{}, {1, -1, 1, 1}, {}, {1, 0, 0, 1}};
    for (const PostParams &params : sequence) {
        SCOPED_TRACE(testing::Message() << "brightness " << params.brightness << ", saturation " << params.saturation);
        t.begin();
        drawTexture(t, *texture, ndcRect(-1, 1, 1, -1), params);
        expectNear(t.at(t.read(), 4, 4), overBlack(postProcess(fromBytes(orange), params)));
    }
}

// Zones drawn one after another in one frame each keep their own colour values and
// blending, also when a zone goes back to the values and blending of the one before last
// (the device hands the context only what changed, at the draw).
TEST(Shaders, DrawsInOneFrameKeepTheirOwnValuesAndBlending)
{
    OffscreenTarget t = makeTarget(12, 4);
    auto texture = std::make_shared<ZvD3DTexture>(0);
    const Bgra translucentOrange{50, 100, 200, 128};
    const auto pixels = solid(4, 4, translucentOrange);
    ASSERT_TRUE(texture->init(t.device(), pixels.data(), 4, 4, false, false, ZV_FORMAT_B8G8R8A8_UNORM));
    const PostParams black{1, -1, 1, 1};
    const PostParams neutral{};

    t.begin(0x0000FF); // blue behind the zones
    // The three zones are each 4 pixels wide: columns 0 to 3, 4 to 7 and 8 to 11. The first and
    // third share values and blending, the middle one differs in both, so a change that is missed
    // or arrives late shows in a neighbouring zone.
    drawTexture(t, *texture, ndcRect(-1, 1, -1.0 / 3, -1), black);
    t.device()->setBlending(false);
    drawTexture(t, *texture, ndcRect(-1.0 / 3, 1, 1.0 / 3, -1), neutral);
    t.device()->setBlending(true);
    drawTexture(t, *texture, ndcRect(1.0 / 3, 1, 1, -1), black);
    const auto back = t.read();
    savePicture(back, t.width, t.height, "draws-in-one-frame");

    // The texel's alpha is 128, so black covers 128/255 of the blue and 255 - 128 = 127 of it
    // remains.
    for (int x : {1, 9}) {
        SCOPED_TRACE(testing::Message() << "black at half strength over blue, x " << x);
        const Bgra p = t.at(back, x, 2);
        EXPECT_LE(p.r, 2);
        EXPECT_LE(p.g, 2);
        EXPECT_NEAR(p.b, 127, 4);
    }
    // With blending off the texel's alpha has no effect on the colour. Blended, red would be only
    // about 200 * 128 / 255 = 100.
    const Bgra middle = t.at(back, 5, 2);
    EXPECT_NEAR(middle.r, 200, 2) << "the unblended zone overwrites the blue";
    EXPECT_NEAR(middle.g, 100, 2);
    EXPECT_NEAR(middle.b, 50, 2);
}

TEST(Shaders, TransitionBlendsTowardsTheCurrentPicture)
{
    struct Case
    {
        float progress, invert;
        double shareOfCurrent;
    };
    // Progress is first clamped to 0 to 1, then taken from 1 if invert is set. So 0.3 inverted
    // gives the current picture a share of 0.7, and 1.5 inverted counts as 1 and gives it 0.
    const Case cases[] = {{0.3f, 1, 0.7}, {0.3f, 0, 0.3}, {1.5f, 0, 1.0}, {-0.5f, 0, 0.0}, {1.5f, 1, 0.0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "progress " << c.progress << " invert " << c.invert);
        OffscreenTarget t = makeTarget(8, 8);
        ZvD3DData &d = *t.data;
        const Bgra red{0, 0, 255, 255}, blue{255, 0, 0, 255};
        auto previous = std::make_shared<ZvD3DTexture>(0), current = std::make_shared<ZvD3DTexture>(0);
        const auto redPixels = solid(4, 4, red), bluePixels = solid(4, 4, blue);
        ASSERT_TRUE(previous->init(t.device(), redPixels.data(), 4, 4, false, false, ZV_FORMAT_B8G8R8A8_UNORM));
        ASSERT_TRUE(current->init(t.device(), bluePixels.data(), 4, 4, false, false, ZV_FORMAT_B8G8R8A8_UNORM));
        t.begin();
        const float neutral[4] = {1, 0, 1, 1};
        const float blend[4] = {c.progress, c.invert, 0, 0};
        d.m_PS_Transition->setConstants(0, neutral);
        d.m_PS_Transition->setConstants(1, blend);
        // The previous picture belongs in slot 0 and the current one in slot 1. Since one is pure
        // red and the other pure blue, swapped slots would swap the two channels in the result.
        previous->bind(t.device()->device(), t.device()->context(), 0);
        current->bind(t.device()->device(), t.device()->context(), 1);
        drawBoundTextures(t, *d.m_PS_Transition);
        // Red shows the previous picture's share and blue the current one's: for 0.3 inverted,
        // about 76 and 179.
        expectNear(t.at(t.read(), 4, 4), Colour{1 - c.shareOfCurrent, 0, c.shareOfCurrent, 1});
    }
}

// Luma and chroma planes in 8 bits (NV12) and 16 bits (P010), both standards; colour
// standard 2 is BT.709 too.
TEST(Shaders, TwoPlaneYuvToRgb)
{
    struct Case
    {
        const char *name;
        int format;
        int standard;
        uint16_t y, u, v; // sample values as stored
    };
    // P010 keeps its 10 bits at the top of a 16-bit sample, hence the shift by 6: black luma 64 is
    // stored as 4096, and neutral chroma 512 as 32768.
    const Case cases[] = {
        {"NV12 601 black", ZV_FORMAT_NV12, 0, 16, 128, 128},
        {"NV12 601 white", ZV_FORMAT_NV12, 0, 235, 128, 128},
        {"NV12 709 black", ZV_FORMAT_NV12, 1, 16, 128, 128},
        {"NV12 709 white", ZV_FORMAT_NV12, 1, 235, 128, 128},
        {"NV12 601 red", ZV_FORMAT_NV12, 0, 81, 90, 240},
        {"NV12 709 red", ZV_FORMAT_NV12, 1, 63, 102, 240},
        {"NV12 standard 2 is 709", ZV_FORMAT_NV12, 2, 63, 102, 240},
        {"P010 601 black", ZV_FORMAT_P010, 0, 64 << 6, 512 << 6, 512 << 6},
        {"P010 709 white", ZV_FORMAT_P010, 1, 940 << 6, 512 << 6, 512 << 6},
        {"P010 709 blue", ZV_FORMAT_P010, 1, 127 << 6, 960 << 6, 471 << 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OffscreenTarget t = makeTarget(8, 8);
        const bool p010 = c.format == ZV_FORMAT_P010;
        const int w = 4, h = 4;
        std::vector<uint8_t> planes;
        // Appends one sample as the format stores it: two bytes with the low one first for P010, a
        // single byte for NV12.
        const auto put = [&](uint16_t value) {
            if (p010) {
                planes.push_back(uint8_t(value & 0xFF));
                planes.push_back(uint8_t(value >> 8));
            } else {
                planes.push_back(uint8_t(value));
            }
        };
        for (int i = 0; i < w * h; ++i) put(c.y);
        // Chroma has half the resolution both ways, so 16 luma samples are followed by 4 pairs, u
        // before v, directly behind the luma plane.
        for (int i = 0; i < (w / 2) * (h / 2); ++i) put(c.u), put(c.v);
        auto texture = std::make_shared<ZvD3DTexture>(0);
        ASSERT_TRUE(texture->init(t.device(), planes.data(), w, h, false, false, c.format));
        ZvPixelShader &ps = p010 ? *t.data->m_PS_P010 : *t.data->m_PS_NV12;
        const float neutral[4] = {1, 0, 1, 1};
        const ColorParams standard{c.standard, {0, 0, 0}};
        ps.setConstants(0, neutral);
        ps.setConstants(1, &standard);
        t.begin();
        drawPlanes(t, *texture, ps, 0);
        // The shader sees samples as fractions of the full integer range, so P010 divides by 65535
        // although only 10 bits are used: 4096 / 65535 is 0.0625, the black level removed below.
        const double scale = p010 ? 65535.0 : 255.0;
        // NV12 white: 235 / 255 - 0.0625 = 0.859, times 1.164 gives 1.0. The maximum keeps luma
        // below black from going negative before the matrix.
        const Colour rgb =
            yuvToRgb(std::max(0.0, c.y / scale - 0.0625), c.u / scale - 0.5, c.v / scale - 0.5, c.standard);
        expectNear(t.at(t.read(), 4, 4), overBlack(postProcess(rgb, PostParams{})));
    }
}

// The video player's one-plane layout: Y rows, then U and V in the left halves of the
// rows below, sampled at offsets 0, 0.5 and 0.75.
TEST(Shaders, OnePlaneYuv420pToRgb)
{
    struct Case
    {
        int standard;
        uint8_t y, u, v;
    };
    const Case cases[] = {{0, 16, 128, 128}, {0, 235, 128, 128}, {0, 81, 90, 240},
                          {1, 16, 128, 128}, {1, 235, 128, 128}, {1, 63, 102, 240}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "standard " << c.standard << " y " << int(c.y));
        OffscreenTarget t = makeTarget(8, 8);
        const int w = 8, h = 8;
        const std::vector<uint8_t> yPlane(size_t(w) * h, c.y);
        // The seven bytes per row hold four samples and three of filling, so the stride has to be
        // passed separately from the width.
        const std::vector<uint8_t> uPlane(size_t(w / 2 + 3) * (h / 2), c.u); // stride wider than the row
        const std::vector<uint8_t> vPlane(size_t(w / 2) * (h / 2), c.v);
        auto texture = std::make_shared<ZvD3DTexture>(0);
        ASSERT_TRUE(texture->initYUV420p(t.device(), yPlane.data(), w, uPlane.data(), w / 2 + 3, vPlane.data(),
                                         w / 2, w, h, false, false));
        EXPECT_TRUE(texture->isYUV420p());
        // The height is the picture's 8 rows, without the chroma rows stored beneath.
        EXPECT_EQ(texture->height(), h);
        ZvPixelShader &ps = *t.data->m_PS_YUV420P;
        const float neutral[4] = {1, 0, 1, 1};
        const ColorParams standard{c.standard, {0, 0, 0}};
        // The first three values are where Y, U and V begin, as fractions of the stacked height.
        // For 8 picture rows stacked to 16, U starts at row 8 (0.5) and V at row 12 (0.75).
        const float info[4] = {0, 0.5f, 0.75f, 2};
        ps.setConstants(0, neutral);
        ps.setConstants(1, &standard);
        ps.setConstants(2, info);
        t.begin();
        drawPlanes(t, *texture, ps, 0);
        const double y = c.y / 255.0, u = c.u / 255.0, v = c.v / 255.0;
        // The two standards remove their offsets differently: BT.601 uses 0.0625 and 0.5, BT.709
        // the exact byte fractions 16/255 and 128/255. Chroma 128 is therefore exactly zero for
        // BT.709 but about 0.002 for BT.601. Using one formula for both would use up part of the
        // narrow tolerance.
        const Colour rgb = c.standard == 0 ? yuvToRgb(std::max(0.0, y - 0.0625), u - 0.5, v - 0.5, 0)
                                           : yuvToRgb(y - 16 / 255.0, u - 128 / 255.0, v - 128 / 255.0, 1);
        expectNear(t.at(t.read(), 4, 4), overBlack(postProcess(rgb, PostParams{})));
    }
}

TEST(Shaders, ColourShaderDrawsItsColour)
{
    OffscreenTarget t = makeTarget(8, 8);
    t.begin();
    drawColour(t, ndcRect(-1, 1, 1, -1), 0.2f, 0.4f, 0.6f, 1);
    // The colour is opaque, so blending leaves it as given: 51, 102 and 153 in bytes.
    expectNear(t.at(t.read(), 1, 1), Colour{0.2, 0.4, 0.6, 1});
}

// 16 floats as the caller stores them; a translation by (dx, dy) is
// 1, 0, 0, dx, 0, 1, 0, dy, 0, 0, 1, 0, 0, 0, 0, 1.
TEST(Shaders, MatrixShadersReadTheMatrixAsStored)
{
    OffscreenTarget t = makeTarget(16, 16);
    ZvD3DData &d = *t.data;
    t.begin();
    // Position: the left half moved right by one unit lands on the right half.
    const float moveRight[16] = {1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The matrix goes to slot 10 of the vertex shader. The translation sits at index 3, the end of
    // the first row; read transposed, it would change w instead of x.
    d.m_VS_Matrix->setConstants(10, moveRight);
    const float neutral[4] = {1, 0, 1, 1};
    // The pixel shader still needs neutral values here, or the white texture would not come out as
    // plain white.
    d.m_PS_General->setConstants(0, neutral);
    auto white = std::make_shared<ZvD3DTexture>(0);
    const auto whitePixels = solid(2, 2, Bgra{255, 255, 255, 255});
    ASSERT_TRUE(white->init(t.device(), whitePixels.data(), 2, 2, false, false, ZV_FORMAT_B8G8R8A8_UNORM));
    // The quad covers x from -1 to 0. Moved by 1 it covers 0 to 1, which is columns 8 to 15, so
    // column 3 must stay black and column 12 turn white.
    d.m_VB_Texture->setTexturedQuad(ndcRect(-1, 1, 0, -1));
    d.m_VB_Texture->bind(0, 0);
    d.m_VS_Matrix->bind();
    d.m_PS_General->bind();
    white->bind(t.device()->device(), t.device()->context(), 0);
    d.m_VB_Texture->draw(4, 0);
    auto pixels = t.read();
    savePicture(pixels, 16, 16, "matrix-translate-position");
    EXPECT_EQ(t.at(pixels, 3, 8).r, 0);
    EXPECT_EQ(t.at(pixels, 12, 8).r, 255);

    // Texture coordinate: a picture red on the left, blue on the right, moved by half.
    std::vector<uint8_t> picture = solid(2, 1, Bgra{0, 0, 255, 255});
    // The second texel starts at byte 4 in the order blue, green, red, alpha; setting byte 4 and
    // clearing byte 6 turns it from red to blue.
    picture[4] = 255, picture[6] = 0;
    auto split = std::make_shared<ZvD3DTexture>(0);
    ASSERT_TRUE(split->init(t.device(), picture.data(), 2, 1, false, false, ZV_FORMAT_B8G8R8A8_UNORM));
    const float shiftHalf[16] = {1, 0, 0, 0.5f, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    t.begin();
    d.m_VS_TexMatrix->setConstants(10, shiftHalf);
    d.m_VB_Texture->setTexturedQuad(ndcRect(-1, 1, 1, -1));
    d.m_VB_Texture->bind(0, 0);
    d.m_VS_TexMatrix->bind();
    d.m_PS_General->bind();
    split->bind(t.device()->device(), t.device()->context(), 0);
    d.m_VB_Texture->draw(4, 0);
    pixels = t.read();
    EXPECT_GT(t.at(pixels, 5, 8).b, 200); // u 0.34 + 0.5: the blue half
    // Column 14 has u 0.91 + 0.5 = 1.41. Clamping holds it on the blue texel, whereas repeating
    // would wrap it to 0.41, in the red half.
    EXPECT_GT(t.at(pixels, 14, 8).b, 200); // clamped at the right edge
}

TEST(Shaders, ConstantsWithoutABufferAreIgnored)
{
    OffscreenTarget t = makeTarget(8, 8);
    const float anything[16] = {};
    // Neither slot has a buffer in its shader, so both calls must do nothing; the green fill
    // afterwards shows that the colour pair still draws correctly.
    t.data->m_PS_Color->setConstants(3, anything);
    t.data->m_VS_General->setConstants(10, anything);
    EXPECT_FALSE(t.data->m_PS_Color->addConstantBuffer(4, 0));
    t.begin();
    drawColour(t, ndcRect(-1, 1, 1, -1), 0, 1, 0, 1);
    EXPECT_EQ(t.at(t.read(), 2, 2).g, 255);
}

namespace {

// Which of a render data's shaders exist, by name.
std::vector<std::string> compiledShaders(const ZvD3DData &d)
{
    // The order of this table is the order of the returned names, not the order of compilation.
    // The tests compare whole lists, so moving an entry here means changing their expectations
    // too.
    const std::pair<const char *, const ZvShaderBase *> all[] = {
        {"VS_General", d.m_VS_General.get()},     {"VS_Matrix", d.m_VS_Matrix.get()},
        {"VS_Color", d.m_VS_Color.get()},         {"VS_Point", d.m_VS_Point.get()},
        {"VS_TexMatrix", d.m_VS_TexMatrix.get()}, {"PS_General", d.m_PS_General.get()},
        {"PS_Transition", d.m_PS_Transition.get()}, {"PS_NV12", d.m_PS_NV12.get()},
        {"PS_P010", d.m_PS_P010.get()},           {"PS_YUV420P", d.m_PS_YUV420P.get()},
        {"PS_Color", d.m_PS_Color.get()}};
    std::vector<std::string> names;
    for (const auto &shader : all)
        if (shader.second->compiled()) names.push_back(shader.first);
    // The twin belongs to PS_General and has no entry of its own, so it is asked for separately
    // and comes last.
    if (d.m_PS_General->twinCompiled()) names.push_back("PS_General's neutral twin");
    return names;
}

// The version line is valid, so it is the body that makes compilation fail.
const char *const kNotGlsl = "#version 330 core\nthis is not a shader\n";

} // namespace

// A device compiles a shader when it first draws with it: a picture with post-processing
// compiles the general pair alone, a neutral one its plain twin too, a fill the colour pair.
TEST(Shaders, ADeviceCompilesOnlyTheShadersItDrawsWith)
{
    using Names = std::vector<std::string>;
    const Bgra orange{50, 100, 200, 255};
    OffscreenTarget t = makeTarget(8, 8);
    // Creating the device and its shader objects compiles nothing yet.
    EXPECT_EQ(compiledShaders(*t.data), Names{});

    auto texture = std::make_shared<ZvD3DTexture>(0);
    const auto pixels = solid(4, 4, orange);
    ASSERT_TRUE(texture->init(t.device(), pixels.data(), 4, 4, false, false, ZV_FORMAT_B8G8R8A8_UNORM));
    // Brightness -0.5 is not neutral, so this draw must go through PS_General itself and leave the
    // twin uncompiled.
    const PostParams darker{1, -0.5f, 1, 1};
    t.begin();
    drawTexture(t, *texture, ndcRect(-1, 1, 1, -1), darker);
    expectNear(t.at(t.read(), 4, 4), overBlack(postProcess(fromBytes(orange), darker)));
    EXPECT_EQ(compiledShaders(*t.data), (Names{"VS_General", "PS_General"}));

    t.begin();
    // Without parameters the values are neutral, so this draw brings in the twin while the shader
    // compiled before stays listed.
    drawTexture(t, *texture, ndcRect(-1, 1, 1, -1));
    expectNear(t.at(t.read(), 4, 4), fromBytes(orange));
    EXPECT_TRUE(t.data->m_PS_General->drawsNeutral());
    EXPECT_EQ(compiledShaders(*t.data), (Names{"VS_General", "PS_General", "PS_General's neutral twin"}));

    drawColour(t, ndcRect(-1, 1, 1, -1), 0, 1, 0, 1);
    EXPECT_EQ(t.at(t.read(), 2, 2).g, 255);
    EXPECT_EQ(compiledShaders(*t.data),
              (Names{"VS_General", "VS_Color", "PS_General", "PS_Color", "PS_General's neutral twin"}));
}

// A source that does not compile draws nothing, says so once on standard output (beside
// the compiler's warning) and is not compiled again at every draw.
TEST(Shaders, AShaderThatFailsIsReportedOnceAndDrawsNothing)
{
    OffscreenTarget t = makeTarget(8, 8);
    ZvPixelShader broken;
    // Create succeeds even for this source because compilation waits for the first draw, so its
    // return value says nothing about the shader being valid.
    EXPECT_TRUE(broken.Create(t.device(), kNotGlsl, "main", "ps_4_0"));
    broken.setFailureNote("the broken shader failed\n");
    EXPECT_FALSE(broken.compiled());

    t.begin(0x0000FF);
    // The clear colour is read back before the failing draws, so the final comparison needs no
    // tolerance and catches any change, alpha included.
    const Bgra cleared = t.at(t.read(), 4, 4);
    testing::internal::CaptureStdout();
    drawBoundTextures(t, broken);
    // The second draw must neither compile again nor add a second note, so the captured text is
    // exactly one line.
    drawBoundTextures(t, broken);
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_EQ(said, "the broken shader failed\n");
    EXPECT_FALSE(broken.compiled());
    const Bgra p = t.at(t.read(), 4, 4);
    EXPECT_EQ(std::make_tuple(p.b, p.g, p.r, p.a), std::make_tuple(cleared.b, cleared.g, cleared.r, cleared.a))
        << "the clear colour stays";
}

// Should the plain twin not compile, neutral pictures are drawn by the shader itself.
TEST(Shaders, ANeutralTwinThatFailsLeavesNeutralPicturesToTheShader)
{
    const Bgra orange{50, 100, 200, 255};
    OffscreenTarget t = makeTarget(8, 8);
    ZvPixelShader general;
    ASSERT_TRUE(general.Create(t.device(), ZvShaderSources::psGeneral, "main", "ps_4_0"));
    // A shader built by hand has no constant buffers. Slot 0 needs 16 bytes for the four colour
    // values; without it they would be ignored.
    ASSERT_TRUE(general.addConstantBuffer(0, 16));
    general.addNeutralTwin(kNotGlsl);
    auto texture = std::make_shared<ZvD3DTexture>(0);
    const auto pixels = solid(4, 4, orange);
    ASSERT_TRUE(texture->init(t.device(), pixels.data(), 4, 4, false, false, ZV_FORMAT_B8G8R8A8_UNORM));
    // The first round runs into the failing twin, the second starts with the failure already
    // known; both must draw the orange unchanged.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(testing::Message() << "draw " << round + 1);
        t.begin();
        drawTexture(t, *texture, ndcRect(-1, 1, 1, -1), PostParams{}, &general);
        expectNear(t.at(t.read(), 4, 4), fromBytes(orange));
        EXPECT_TRUE(general.compiled());
        EXPECT_FALSE(general.twinCompiled());
        // Neutral values alone do not make this true: it stays false because the full shader did
        // the drawing.
        EXPECT_FALSE(general.drawsNeutral());
    }
}
