/*
 * Loads pictures by paths relative to the program folder into textures. The overlay set is built
 * in a fixed order, because callers find a picture by its index.
 */
#include "app/canvas/overlaytextures.h"

#include "zvrender/foundation/stringconversion.h"
#include "zvrender/foundation/workspacefolders.h"
#include "zvrender/gpu/zvd3dtexture.h"

#include <QCoreApplication>

#include <string>

namespace {

// The relative path is appended directly, so the folder must end with a separator;
// applicationDirPath() returns none, hence the added slash.
std::string programFolder()
{
    const std::wstring &dir = programDir();
    if (!dir.empty()) return wideToUtf8(dir);
    return QCoreApplication::applicationDirPath().toStdString() + "/";
}

} // namespace

std::shared_ptr<ZvD3DTexture> loadProgramPicture(const std::shared_ptr<ZvD3DResource> &device,
                                                 const std::string &relativePath)
{
    auto texture = std::make_shared<ZvD3DTexture>(0);
    // The outcome of the load is not passed on: the caller gets a non-null pointer either way.
    texture->loadFile(device, programFolder() + relativePath, false, false);
    return texture;
}

std::vector<std::shared_ptr<ZvD3DTexture>> loadOverlayPictures(const std::shared_ptr<ZvD3DResource> &device)
{
    // The order of the pushes sets the indices: digit d lands at d + 1, so 7 is at 8, and the
    // slash follows at 11.
    std::vector<std::string> paths = {kRotateIconPath};
    for (int digit = 0; digit <= 9; ++digit) paths.push_back("../resource/numbers32x20/" + std::to_string(digit) + ".png");
    paths.push_back("../resource/numbers32x20/slash.png");
    std::vector<std::shared_ptr<ZvD3DTexture>> textures;
    for (const std::string &path : paths) textures.push_back(loadProgramPicture(device, path));
    return textures;
}
