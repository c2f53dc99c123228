#pragma once

#include "countingsemaphore.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class QTranslator;
class ZvZone;
class ZvScence;
struct ProjectListEntry;

// Process-wide tables and holders. The tables never change; the holders are filled by
// start-up before the main window exists.

struct ResolutionPreset
{
    std::string name;
    int width;
    int height;
};

struct PageSize
{
    int width;
    int height;
};

extern const std::vector<ResolutionPreset> resolutionPresets;   // 22 entries, "3840x2160" first
extern const std::vector<PageSize> webPageSizes;                 // 16 entries
extern const std::map<int, int> rollingModeCodes;                // editor position -> caption code
extern const std::vector<QByteArray> videoDecoderNames;          // indexed by decodeListIndex

// The caption code of an editor position; false for a position without a code.
bool rollingModeCodeAt(int position, int &code);
// The editor position that shows a caption code: the first with that code, else 0.
int rollingModePositionOf(int code);

extern CountingSemaphore imageScaleSemaphore;   // 3 permits around image scaling
extern CountingSemaphore frameGrabSemaphore;    // 2 permits around ffmpeg frame grabs
extern std::mutex probeMutex;                   // serialises video stream probes

extern const QString styleFilePath;
extern std::map<QString, std::map<QString, QString>> styleTable;
extern QString currentTheme;
extern QByteArray displaySnapshotKey;
extern QString projectFolderPath;
extern QString mediaFolderPath;
extern const QString appVersion;
extern QString installationId;
extern QString localClientId;
extern QTranslator *const appTranslator;
extern const QString programTileMimeType;
extern std::shared_ptr<ZvZone> attributeZone;
extern std::shared_ptr<ZvScence> attributeScene;

// The language of the names the render library makes: 0 Chinese, 1 English,
// 4 Vietnamese, 7 Korean.
extern std::atomic<int> engineLanguage;
