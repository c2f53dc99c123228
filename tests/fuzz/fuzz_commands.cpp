// The command dispatcher on any text frame of a logged-in controller, with a project open.
#include "fuzzsupport.h"

#include "net/zvcommandserver.h"
#include "net/zvpeer.h"
#include "net/zvwebsocketparseserver.h"
#include "zvrender/foundation/outsidejson.h"
#include "zvrender/project/zvscheme.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

const QString kClient = QStringLiteral("fuzz-controller");
constexpr quint64 kSession = 1;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzsupport::start(argc, argv);
    // The show the commands edit: VELAMOR_FUZZ_PROJECT names a project file.
    const auto project = ZvScheme::LoadProject(qEnvironmentVariable("VELAMOR_FUZZ_PROJECT").toStdWString());
    if (!project) {
        fprintf(stderr, "VELAMOR_FUZZ_PROJECT must name a project file\n");
        std::exit(2);
    }
    setCurScheme(project);
    // Not listening: answers and notices go nowhere, but the dispatcher sees a server
    // that knows the session, and every handler runs.
    ZvCommandServer *server = ZvCommandServer::instance();
    server->parseServer().setCommandServer(server);
    server->markLoggedIn(kClient, kSession, QHostAddress::LocalHost);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Read as the server reads a frame.
    const QJsonDocument document =
        parseOutsideJson(QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size)));
    if (!document.isObject()) return 0;
    ZvCommandServer::instance()->parseServer().dispatch(kClient, document.object(),
                                                        ZvPeer{QHostAddress(QHostAddress::LocalHost), kSession});
    return 0;
}
