/*
 * Draws text into a bitmap in memory, then copies the pixels into a newly set up texture.
 */
#include "scene/labeltexture.h"

#include "gpu/zvd3ddata.h"
#include "gpu/zvd3dtexture.h"
#include "imaging/textrender.h"

bool renderLabelTexture(ZvD3DData &data, const std::wstring &text, ZvD3DTexture &texture, int size)
{
    unsigned char *pixels = nullptr;
    int width = 0;
    int height = 0;
    renderTextGdiPlus(text, L"宋体", size, true, false, 0xffffff, pixels, width, height);
    if (!pixels)
        return false;
    const bool made = texture.init(data.m_D3DResource, nullptr, width, height, true, false, ZV_FORMAT_B8G8R8A8_UNORM);
    if (made)
        texture.updatePixels(pixels);
    // The buffer belongs to this function and is released whether or not the texture was made.
    delete[] pixels;
    return made;
}
