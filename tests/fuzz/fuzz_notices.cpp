// The program's own notice table (what a controller's edits do to the open project when
// the command server relays them) on any text frame, with a project open.
// With VELAMOR_FUZZ_SEEDS set, the first run writes notices as the server relays them:
// the builders' own, and the commands of tests/fuzz/corpus/commands as their notices.
#include "fuzzsupport.h"

#include "net/clientcommandtable.h"
#include "net/elementmessages.h"
#include "net/projectmessages.h"
#include "net/scencemessages.h"
#include "zvrender/element/zvelementmanager.h"
#include "zvrender/foundation/outsidejson.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvscence.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

std::shared_ptr<ZvScheme> &project()
{
    static std::shared_ptr<ZvScheme> open;
    return open;
}

ClientCommandTable &table()
{
    static ClientCommandTable notices;
    return notices;
}

void writeJson(const QString &name, const QJsonObject &message)
{
    if (!message.isEmpty()) fuzzsupport::writeSeed(name, QJsonDocument(message).toJson(QJsonDocument::Compact));
}

// The server relays a command's parameters under the command's name and "notify", with
// the sender's id; the builders make the notices the server composes itself.
void writeSeeds(const QString &commandFolder)
{
    for (const QString &name : QDir(commandFolder).entryList({QStringLiteral("*.json")}, QDir::Files)) {
        QFile file(commandFolder + QLatin1Char('/') + name);
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QJsonObject command = parseOutsideJson(file.readAll()).object();
        const QString method = command.value(QStringLiteral("method")).toString().toLower();
        if (method.isEmpty()) continue;
        QJsonObject params = command.value(QStringLiteral("params")).toObject();
        params.insert(QStringLiteral("sourceclientid"), QStringLiteral("fuzz-controller"));
        writeJson(QStringLiteral("relayed-") + name,
                  QJsonObject{{QStringLiteral("method"), method + QStringLiteral("notify")}, {QStringLiteral("params"), params}});
    }
    writeJson(QStringLiteral("projectdata.json"), buildProjectDataMessage());
    writeJson(QStringLiteral("outputaction.json"), buildOutputActionMessage(1));
    writeJson(QStringLiteral("setvolume.json"), buildSetVolumeMessage(40, true));
    writeJson(QStringLiteral("progress.json"), buildUpdateProgressNotify());
    const std::shared_ptr<ZvScence> real = project()->getRealScence();
    if (real) {
        writeJson(QStringLiteral("scenceaction.json"),
                  buildScenceActionNotify(buildScenceActionMessage(real->getGuid(), 0, 1).value(QStringLiteral("params")).toObject()));
        writeJson(QStringLiteral("updatescence.json"),
                  buildUpdateScenceNotify(buildUpdateScenceMessage(real->getGuid()).value(QStringLiteral("params")).toObject(),
                                          QStringLiteral("fuzz-controller")));
    }
    std::vector<std::shared_ptr<ZvElement>> elements;
    for (const auto &element : ZvElementManager::GetInstance().m_Collections) {
        elements.push_back(element);
        if (elements.size() == 3) break;
    }
    writeJson(QStringLiteral("addelement.json"), buildAddElementNotify(QString(), elements));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzsupport::start(argc, argv);
    // The show the notices edit: VELAMOR_FUZZ_PROJECT names a project file.
    project() = ZvScheme::LoadProject(qEnvironmentVariable("VELAMOR_FUZZ_PROJECT").toStdWString());
    if (!project()) {
        fprintf(stderr, "VELAMOR_FUZZ_PROJECT must name a project file\n");
        std::exit(2);
    }
    setCurScheme(project());
    // Answers go nowhere, and nothing waits for a project task.
    table().setSender([](const QJsonObject &) {});
    table().setBusyCheck([] { return false; });
    if (!fuzzsupport::seedFolder().isEmpty()) writeSeeds(qEnvironmentVariable("VELAMOR_FUZZ_COMMANDS"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Read as the command client reads a frame.
    const QJsonDocument document =
        parseOutsideJson(QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size)));
    if (!document.isObject()) return 0;
    table().dispatch(QStringLiteral("fuzz-server"), document.object());
    // A notice may not leave another show behind for the next input.
    if (getCurScheme() != project()) setCurScheme(project());
    return 0;
}
