#pragma once

#include <memory>
#include <string>
#include <vector>

class ZvD3DResource;
class ZvD3DTexture;

// The rotate handle's icon, relative to the program folder.
inline const std::string kRotateIconPath = "../resource/zvicon/rotate.png";

// A picture relative to the program folder; an empty texture when it cannot be read.
std::shared_ptr<ZvD3DTexture> loadProgramPicture(const std::shared_ptr<ZvD3DResource> &device,
                                                 const std::string &relativePath);

// The twelve overlay pictures beside the program folder: 0 the rotate icon
// ("../resource/zvicon/rotate.png"), 1 to 10 the digits 0 to 9 and 11 the slash
// ("../resource/numbers32x20/"). A picture that cannot be read stays an empty texture, so
// the indices hold.
std::vector<std::shared_ptr<ZvD3DTexture>> loadOverlayPictures(const std::shared_ptr<ZvD3DResource> &device);
