#include "app/canvas/overlaytextures.h"

#include "zvrender/foundation/stringconversion.h"
#include "zvrender/foundation/workspacefolders.h"
#include "zvrender/gpu/zvd3dtexture.h"

#include <QCoreApplication>

#include <string>

namespace {

std::string programFolder()
{
    const std::wstring &dir = programDir();
    if (!dir.empty()) return wideToUtf8(dir);
    return QCoreApplication::applicationDirPath().toStdString() + "/";
}

} // namespace

std::vector<std::shared_ptr<ZvD3DTexture>> loadOverlayPictures(const std::shared_ptr<ZvD3DResource> &device)
{
    const std::string folder = programFolder();
    std::vector<std::string> paths = {folder + "../resource/zvicon/rotate.png"};
    for (int digit = 0; digit <= 9; ++digit)
        paths.push_back(folder + "../resource/numbers32x20/" + std::to_string(digit) + ".png");
    paths.push_back(folder + "../resource/numbers32x20/slash.png");
    std::vector<std::shared_ptr<ZvD3DTexture>> textures;
    for (const std::string &path : paths) {
        auto texture = std::make_shared<ZvD3DTexture>(0);
        texture->loadFile(device, path, false, false);
        textures.push_back(std::move(texture));
    }
    return textures;
}
