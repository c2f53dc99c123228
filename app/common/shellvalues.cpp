/*
 * Holds the shell's global values and turns the interface language into the engine's code and a
 * catalogue path.
 */
#include "app/common/shellvalues.h"

#include "zvrender/foundation/statictables.h"

#include <atomic>

int uiLanguage = 1;
QWidget *mainWindowInstance = nullptr;

namespace {
// Relaxed order is enough, as the flag guards no other data.
std::atomic<bool> s_showFps{true};
} // namespace

bool showFps()
{
    return s_showFps.load(std::memory_order_relaxed);
}

void setShowFps(bool on)
{
    s_showFps.store(on, std::memory_order_relaxed);
}

int engineLanguageFor(int language)
{
    switch (language) {
    case 0: return 1;
    case 1: return 0;
    case 2: return 7;
    case 3: return 4;
    default: return 1;
    }
}

void syncEngineLanguage()
{
    // uiLanguage is a plain variable, so call this after changing it.
    engineLanguage.store(engineLanguageFor(uiLanguage));
}

QString catalogueFor(int language)
{
    static const char *const names[] = {"english", "chinese", "korean", "vietnamese"};
    // Keeps the index inside names: 2 gives ":/translation/korean.qm", 4 an empty string.
    if (language < 0 || language > 3) return QString();
    return QStringLiteral(":/translation/%1.qm").arg(QLatin1String(names[language]));
}

QString programVersion()
{
    return appVersion;
}
