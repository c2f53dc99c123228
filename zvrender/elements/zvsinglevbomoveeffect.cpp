/*
 * Draws a moving picture by leaving the quad where it is and shifting the texture coordinates with
 * a matrix in the vertex shader. Each draw turns the current progress into two offsets, one per
 * picture, and the offsets into matrices. While the effect is staying, drawing goes to drawStay
 * instead. Either way the caller gets back whether the pass has ended.
 */
#include "elements/zvsinglevbomoveeffect.h"

#include "gpu/zvd3ddata.h"
#include "gpu/zvd3dtexture.h"

namespace {

void translation(float dx, float dy, float out[16])
{
    // The shift sits in the fourth element of the first two rows, indices 3 and 7, so the shader
    // must take the rows in this layout.
    const float m[16] = {1, 0, 0, dx, 0, 1, 0, dy, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i) out[i] = m[i];
}

} // namespace

ZvSingleVboMoveEffect::ZvSingleVboMoveEffect(int32_t direction) : ZvMoveEffect(direction) {}

void ZvSingleVboMoveEffect::offsets(int32_t direction, float p, float previous[2], float current[2])
{
    previous[0] = previous[1] = current[0] = current[1] = 0;
    switch (direction) {
    case 2:
    case 3: previous[0] = p; current[0] = p - 1; break;
    case 4:
    case 5: previous[1] = p; current[1] = p - 1; break;
    case 6:
    case 7: previous[0] = -p; current[0] = 1 - p; break;
    case 8:
    case 9: previous[1] = -p; current[1] = 1 - p; break;
    default: break;
    }
}

bool ZvSingleVboMoveEffect::draw(ZvD3DData &data, const PostParams &params)
{
    if (m_staying.load()) {
        drawStay(data, params);
        return m_passEnded.load();
    }
    float previousOffset[2], currentOffset[2];
    offsets(m_direction, m_progress.load(), previousOffset, currentOffset);
    float t1[16], t2[16];
    translation(previousOffset[0], previousOffset[1], t1);
    translation(currentOffset[0], currentOffset[1], t2);

    data.m_PS_General->setConstants(0, params);
    data.m_PS_General->bind();
    const auto pair = textures();
    const auto &device = data.m_D3DResource;
    const auto drawWith = [&](const std::shared_ptr<ZvD3DTexture> &texture, const float *matrix) {
        data.m_VS_TexMatrix->setConstants(10, matrix);
        data.m_VS_TexMatrix->bind();
        texture->bind(device->device(), device->context(), 0);
        data.m_VB_Texture->bind(0, 0);
        data.m_VB_Texture->draw(4, 0);
    };
    // The first of the pair is the current picture and is drawn last, over the previous one. A
    // caller with a single picture may leave the second empty.
    if (pair.second) drawWith(pair.second, t1);
    if (pair.first) drawWith(pair.first, t2);
    return m_passEnded.load();
}
