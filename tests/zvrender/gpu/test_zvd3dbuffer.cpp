// Vertex, index and constant buffers, and the quad fillers.
#include "support/gpu/rendertestsupport.h"

#include <gtest/gtest.h>

using namespace rendertest;

// Runs buffers through creation, updating, filling and drawing on a small offscreen device that
// each test makes for itself. Contents are checked by reading the vertices back as floats, drawing
// by reading the target's pixels. A position is four floats, or 16 bytes, and a textured vertex
// adds u and v. A drawing test sets the colour constant, begins the target, binds the buffer and
// both shaders, and then draws.
TEST(ZvD3DBuffer, CreateRefusesEmptySizesAndRoundsConstantBuffers)
{
    OffscreenTarget t = makeTarget(4, 4);
    ZvD3DBuffer vertices(ZV_BUFFER_VERTEX, ZV_USAGE_DEFAULT);
    // The last two arguments are the element size in bytes and the element count, here 16 and 0. A
    // refused create leaves the buffer uncreated.
    EXPECT_FALSE(vertices.create(t.device(), nullptr, 16, 0));
    EXPECT_FALSE(vertices.isCreated());
    EXPECT_FALSE(vertices.create(nullptr, nullptr, 16, 4));
    EXPECT_EQ(vertices.topology(), ZV_TOPOLOGY_TRIANGLESTRIP);

    ZvD3DBuffer constants(ZV_BUFFER_CONSTANT, ZV_USAGE_DEFAULT);
    ASSERT_TRUE(constants.create(t.device(), nullptr, 20, 1));
    // 20 bytes times one element is rounded up to the next multiple of 16, which is 32.
    EXPECT_EQ(constants.byteWidth(), 32u);
    constants.draw(0, 0); // never draws
    ZvD3DBuffer indices(ZV_BUFFER_INDEX, ZV_USAGE_DEFAULT);
    const uint32_t index[3] = {0, 1, 2};
    ASSERT_TRUE(indices.create(t.device(), index, 4, 3));
    indices.bind(0, 0);
}

TEST(ZvD3DBuffer, UpdateRangeClipsToTheBuffer)
{
    OffscreenTarget t = makeTarget(4, 4);
    ZvD3DBuffer buffer(ZV_BUFFER_VERTEX, ZV_USAGE_DEFAULT);
    std::vector<float> zeros(4 * 4, 0.0f);
    ASSERT_TRUE(buffer.create(t.device(), zeros.data(), 16, 4));
    std::vector<float> ones(4 * 10, 1.0f);
    buffer.updateRange(ones.data(), 4, 1); // first = count: nothing
    std::vector<float> copy;
    buffer.getVertices(copy);
    EXPECT_EQ(copy, zeros);
    // Ten vertices are asked for from vertex 3 of 4, so one fits. It fills floats 12 to 15, while
    // float 11, the last of vertex 2, must stay zero.
    buffer.updateRange(ones.data(), 3, 10); // one element written
    buffer.getVertices(copy);
    ASSERT_EQ(copy.size(), 16u);
    EXPECT_EQ(copy[11], 0.0f);
    EXPECT_EQ(copy[12], 1.0f);
    EXPECT_EQ(copy[15], 1.0f);
}

TEST(ZvD3DBuffer, FillersWriteTheirVerticesAndLeaveTheRest)
{
    OffscreenTarget t = makeTarget(4, 4);
    ZvD3DData &d = *t.data;
    const ZVRectangle r = ndcRect(-0.5, 0.25, 0.75, -1);
    // update is given no length, so the source has to cover the whole buffer: 32 vertices of four
    // floats. The value 9 occurs in none of the expected coordinates, so any float that a filler
    // left alone can be recognised.
    std::vector<float> marker(32 * 4, 9.0f);
    d.m_VB_Lines->update(marker.data());
    d.m_VB_Lines->setOutline(r);
    std::vector<float> v;
    d.m_VB_Lines->getVertices(v);
    ASSERT_EQ(v.size(), 128u);
    // Five vertices go round the rectangle and end on the first corner again, which closes the
    // line. They take 20 floats and leave 27 vertices of marker.
    const std::vector<float> outline = {-0.5f, 0.25f, 0, 1, 0.75f, 0.25f, 0, 1, 0.75f, -1, 0, 1,
                                        -0.5f, -1,    0, 1, -0.5f, 0.25f, 0, 1};
    EXPECT_EQ(std::vector<float>(v.begin(), v.begin() + 20), outline);
    EXPECT_EQ(std::vector<float>(v.begin() + 20, v.end()), std::vector<float>(27 * 4, 9.0f));

    // Corners are written top left, top right, bottom left, bottom right, the order in which a
    // triangle strip covers the rectangle with four vertices.
    d.m_VB_Position->setQuad(r);
    d.m_VB_Position->getVertices(v);
    EXPECT_EQ(std::vector<float>(v.begin(), v.begin() + 16),
              (std::vector<float>{-0.5f, 0.25f, 0, 1, 0.75f, 0.25f, 0, 1, -0.5f, -1, 0, 1, 0.75f, -1, 0, 1}));

    // Each vertex has six floats here, position and then u and v. v is 0 at the top edge and 1 at
    // the bottom, so the first row of a picture lands at the top.
    d.m_VB_Texture->setTexturedQuad(r);
    d.m_VB_Texture->getVertices(v);
    EXPECT_EQ(std::vector<float>(v.begin(), v.begin() + 24),
              (std::vector<float>{-0.5f, 0.25f, 0, 1, 0, 0, 0.75f, 0.25f, 0, 1, 1, 0,
                                  -0.5f, -1,    0, 1, 0, 1, 0.75f, -1,    0, 1, 1, 1}));

    // A buffer of three vertices takes only three.
    ZvD3DBuffer small(ZV_BUFFER_VERTEX, ZV_USAGE_DEFAULT);
    ASSERT_TRUE(small.create(t.device(), nullptr, 16, 3));
    // A full quad would be 16 floats; three vertices have room for 12, so the fourth corner is
    // left out.
    small.setQuad(r);
    small.getVertices(v);
    EXPECT_EQ(v.size(), 12u);
}

// The full-viewport quad shows the picture upright; count 0 draws the whole buffer.
TEST(ZvD3DBuffer, DrawWithCountZeroDrawsEveryVertex)
{
    OffscreenTarget t = makeTarget(8, 8);
    // Two triangles as a list of six vertices covering the target.
    const float list[6][4] = {{-1, 1, 0, 1}, {1, 1, 0, 1}, {-1, -1, 0, 1},
                              {1, 1, 0, 1},  {1, -1, 0, 1}, {-1, -1, 0, 1}};
    auto buffer = std::make_shared<ZvD3DBuffer>(ZV_BUFFER_VERTEX, ZV_USAGE_DYNAMIC);
    ASSERT_TRUE(buffer->create(t.device(), list, 16, 6));
    // A new buffer starts as a triangle strip, which would join these six vertices into four
    // triangles instead of two separate ones.
    buffer->setTopology(ZV_TOPOLOGY_TRIANGLELIST);
    ZvD3DData &d = *t.data;
    const float green[4] = {0, 1, 0, 1};
    d.m_PS_Color->setConstants(0, green);
    t.begin();
    buffer->bind(0, 0);
    d.m_VS_Color->bind();
    d.m_PS_Color->bind();
    buffer->draw(0, 0);
    const auto pixels = t.read();
    EXPECT_EQ(t.at(pixels, 7, 0).g, 255); // covered by the first triangle
    // This pixel's centre is (0.875, -0.875), below the shared diagonal y = x. It stays at the
    // clear colour if fewer than all six vertices are drawn.
    EXPECT_EQ(t.at(pixels, 7, 7).g, 255); // only by the second
}

TEST(ZvD3DBuffer, SetVerticesWithANewCountMakesAPointList)
{
    OffscreenTarget t = makeTarget(8, 8);
    ZvD3DData &d = *t.data;
    EXPECT_FALSE(d.m_VB_Points->isCreated());
    EXPECT_EQ(d.m_VB_Points->topology(), ZV_TOPOLOGY_POINTLIST);
    // A pixel of this target is 0.25 wide, so the first centre lies at -1 + 0.125 = -0.875. The
    // points thus hit the top left and bottom right pixels squarely.
    const float points[2][4] = {{-0.875f, 0.875f, 0, 1}, {0.875f, -0.875f, 0, 1}};
    d.m_VB_Points->setVertices(&points[0][0], 2);
    ASSERT_TRUE(d.m_VB_Points->isCreated());
    EXPECT_EQ(d.m_VB_Points->count(), 2u);

    auto strip = std::make_shared<ZvD3DBuffer>(ZV_BUFFER_VERTEX, ZV_USAGE_DEFAULT);
    ASSERT_TRUE(strip->create(t.device(), nullptr, 16, 4));
    // The strip was created with four vertices; setting two changes its count and with it the
    // topology.
    strip->setVertices(&points[0][0], 2);
    EXPECT_EQ(strip->topology(), ZV_TOPOLOGY_POINTLIST);

    // Points are one pixel large whatever size the vertex shader writes.
    const float white[4] = {1, 1, 1, 1};
    d.m_PS_Color->setConstants(0, white);
    t.begin();
    d.m_VB_Points->bind(0, 0);
    d.m_VS_Point->bind();
    d.m_PS_Color->bind();
    d.m_VB_Points->draw(0, 0);
    const auto pixels = t.read();
    int lit = 0;
    // Stepping by four bytes looks at the blue byte of each pixel, so a lit pixel counts once. A
    // point larger than one pixel would push the sum above 2.
    for (size_t i = 0; i < pixels.size(); i += 4) lit += pixels[i] == 255;
    EXPECT_EQ(lit, 2);
    EXPECT_EQ(t.at(pixels, 0, 0).b, 255);
    EXPECT_EQ(t.at(pixels, 7, 7).b, 255);
}

TEST(ZvD3DBuffer, StagingBuffersReadBackTheirVertices)
{
    OffscreenTarget t = makeTarget(4, 4);
    ZvD3DBuffer staging(ZV_BUFFER_VERTEX, ZV_USAGE_STAGING);
    const float data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_TRUE(staging.create(t.device(), nullptr, 16, 2));
    std::vector<float> v;
    staging.getVertices(v);
    EXPECT_EQ(v, std::vector<float>(8, 0.0f)); // read from the buffer, which starts zeroed
    staging.update(data); // not written to the GPU, only the copy
    staging.getVertices(v);
    EXPECT_EQ(v, std::vector<float>(data, data + 8));
}

TEST(ZvD3DBuffer, BuffersOutlivingTheirDeviceDoNothing)
{
    std::shared_ptr<ZvD3DBuffer> buffer;
    {
        OffscreenTarget t = makeTarget(4, 4);
        // The shared pointer keeps the buffer alive while the target and its device go away at the
        // end of this block.
        buffer = t.data->m_VB_Texture;
    }
    // Each call below has to notice the lost device by itself and return, as there is nothing left
    // to draw with or write to.
    buffer->setTexturedQuad(ndcRect(-1, 1, 1, -1));
    buffer->bind(0, 0);
    buffer->draw(0, 0);
    std::vector<float> v;
    buffer->getVertices(v);
    EXPECT_TRUE(v.empty()); // no device: nothing was written, not even the copy
}
