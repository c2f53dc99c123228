/*
 * Defines the process-wide tables, limits and holders that other code shares by name. The const
 * tables are filled during static initialisation, and two functions translate between an editor
 * position and its caption code through one map, so both directions stay in step. The plain
 * holders start empty or with a default and have no lock of their own.
 */
#include "statictables.h"


#include <QTranslator>

const std::vector<ResolutionPreset> resolutionPresets = [] {
    const int sizes[][2] = {{3840, 2160}, {2560, 1600}, {2560, 1440}, {2048, 1536}, {2048, 1280}, {1920, 2160},
                            {1920, 1440}, {1920, 1200}, {1920, 1080}, {1768, 992},  {1600, 900},  {1366, 768},
                            {1360, 768},  {1280, 1024}, {1280, 960},  {1280, 800},  {1280, 768},  {1280, 720},
                            {1176, 664},  {1152, 864},  {1024, 768},  {800, 600}};
    std::vector<ResolutionPreset> presets;
    // Each name is built from its numbers, {800, 600} giving "800x600", so the two cannot differ.
    for (const auto &s : sizes) presets.push_back({std::to_string(s[0]) + "x" + std::to_string(s[1]), s[0], s[1]});
    return presets;
}();

const std::vector<PageSize> webPageSizes = {
    {800, 600},   {1024, 768},  {1280, 720},  {1280, 800},  {1366, 768},  {1440, 900},  {1600, 900},  {1680, 1050},
    {1920, 1080}, {1920, 1200}, {2560, 1080}, {2560, 1440}, {3440, 1440}, {3840, 2160}, {8192, 4096}, {16384, 8192}};

const std::map<int, int> rollingModeCodes = {{0, 0}, {1, 7}, {2, 3}, {3, 9}, {4, 5}, {5, 4}};

// Inserting a name shifts the index of those after it.
const std::vector<QByteArray> videoDecoderNames = {"MFT:d3d = 11", "D3D11", "DXVA", "CUDA", "hap", "FFmpeg", "dav1d"};

bool rollingModeCodeAt(int position, int &code)
{
    // An unknown position leaves code as the caller set it.
    const auto it = rollingModeCodes.find(position);
    if (it == rollingModeCodes.end()) return false;
    code = it->second;
    return true;
}

int rollingModePositionOf(int code)
{
    // Code 9 gives position 3; an unlisted code such as 2 gives 0, the same answer as code 0.
    for (const auto &entry : rollingModeCodes)
        if (entry.second == code) return entry.first;
    return 0;
}

CountingSemaphore imageScaleSemaphore(3);
CountingSemaphore frameGrabSemaphore(2);
std::mutex probeMutex;

const QString styleFilePath = QStringLiteral(":/resource/style/style.xml");
std::map<QString, std::map<QString, QString>> styleTable;
QString currentTheme = QStringLiteral("Light");
QByteArray displaySnapshotKey;
QString projectFolderPath;
QString mediaFolderPath;
const QString appVersion = QStringLiteral("V2.2");
QString installationId;
QString localClientId;
QTranslator *const appTranslator = new QTranslator();
const QString programTileMimeType = QStringLiteral("application/x-custom-listitem-data");
std::shared_ptr<ZvZone> attributeZone;
std::shared_ptr<ZvScence> attributeScene;

std::atomic<int> engineLanguage{0};
