#pragma once

#include <memory>
#include <string>

class ZvD3DData;
class ZvD3DTexture;

// Renders a name label (bold, white, on transparency) at the pixel size and makes the
// texture from it on the render data's device. False, with the texture left without
// pixels, when the text renders to nothing (an empty name).
bool renderLabelTexture(ZvD3DData &data, const std::wstring &text, ZvD3DTexture &texture, int size);
