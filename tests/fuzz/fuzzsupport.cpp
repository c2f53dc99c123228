#include "fuzzsupport.h"

#include "zvrender/element/installenginehooks.h"
#include "zvrender/foundation/workspacefolders.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdlib>

namespace fuzzsupport {

void start(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Warnings about every malformed input would drown the fuzzer's own output.
    qputenv("QT_LOGGING_RULES", "*=false");
    static QGuiApplication app(*argc, *argv);
    static QTemporaryDir root;
    QDir().mkpath(root.filePath("bin"));
    InitWorkspaceFolders((root.filePath("bin") + "/").toStdWString(), (root.filePath("data") + "/").toStdWString());
    installEngineHooks();
    // The application object and Qt's plugins stay to the end without their destructors:
    // the sanitizer's leak check at a normal end would report them as a find. Inputs that
    // leak are still caught: libFuzzer checks after each one, and ends by _Exit on a find.
    std::atexit([] { std::_Exit(0); });
}

QString seedFolder()
{
    return qEnvironmentVariable("VELAMOR_FUZZ_SEEDS");
}

void writeSeed(const QString &name, const QByteArray &bytes)
{
    QDir().mkpath(seedFolder());
    QFile file(seedFolder() + "/" + name);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

} // namespace fuzzsupport
