/*
 * Sets up the engine for project tests and gives them fixtures, output bytes, log text and a
 * recording element to compare against. Much of the engine state is shared by the whole process,
 * so the fixture class first points the workspace at its own temporary folder, then empties the
 * current project, the media library and the collection registry, and empties them again
 * afterwards. Fixture files are read into a scheme and written back through the same property tree
 * form, so a test can compare bytes. Drawing tests build their off-screen target separately.
 */
#include "projecttestsupport.h"

#include "zvrender/element/collectionregistry.h"
#include "zvrender/element/installenginehooks.h"
#include "zvrender/element/projectfolder.h"
#include "zvrender/element/zvelementmanager.h"
#include "support/elementevents.h"
#include "zvrender/foundation/canvasselectors.h"
#include "zvrender/foundation/enginehooks.h"
#include "zvrender/foundation/settingsstore.h"
#include "zvrender/foundation/statictables.h"
#include "zvrender/foundation/workspacefolders.h"
#include "zvrender/foundation/xmlfile.h"
#include "zvrender/gpu/zvd3ddata.h"
#include "zvrender/gpu/zvd3dtexture.h"
#include "zvrender/project/zvscheme.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <sstream>

#include <dlfcn.h>

namespace projecttest {

namespace {

// Mesa's software driver stays loaded until the leak check has run.
const bool driverPinned = [] {
    // The first path that loads is enough. RTLD_NODELETE keeps the library mapped even when its
    // users close it, so addresses inside it can still be resolved at exit.
    for (const char *path : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib/dri/swrast_dri.so"})
        if (dlopen(path, RTLD_NOW | RTLD_NODELETE)) return true;
    return false;
}();

} // namespace

// The result is filled only at the very end, so a non-null data means that the device, the texture
// and the render target binding all succeeded; every earlier return hands back an empty target.
OffscreenTarget makeOffscreenTarget(int width, int height)
{
    OffscreenTarget target;
    auto data = std::make_shared<ZvD3DData>();
    data->initOffscreen();
    const auto device = data->m_D3DResource;
    if (!device || !device->isCreated()) return target;
    auto texture = std::make_shared<ZvD3DTexture>(0);
    if (!texture->init(device, nullptr, width, height, false, false, ZV_FORMAT_B8G8R8A8_UNORM)
        || !device->setRenderTargetTexture(texture))
        return target;
    device->createDepthStencil(width, height);
    device->createStates();
    device->setViewport(0, 0, width, height);
    target.data = std::move(data);
    target.texture = std::move(texture);
    return target;
}

// A const at namespace scope is normally local to its source file; the extern declaration in the
// header is what lets other tests link to it.
const wchar_t *const kSoundMapGuid = L"7a1f3c52-9e04-4b6d-8f21-3c5d7e9a0b14";

// The workspace folders are set before the settings are asked for their sound maps. Only "bin" is
// created here.
bool prepareProjectEngine(const QString &folder)
{
    QDir().mkpath(folder + "/bin");
    InitWorkspaceFolders(wide(folder + "/bin/"), wide(folder + "/root/"));
    installEngineHooks();
    engineLanguage = 1;
    setCurrentCanvasType(0);
    const auto maps = settingsInstance().soundChannelMaps();
    if (maps.empty()) return false;
    // The list holds pointers, so this changes the map object itself; the fixed guid then turns up
    // in written play settings.
    maps.front()->setGuid(kSoundMapGuid);
    return true;
}

void ProjectTest::SetUp()
{
    // A failure here ends SetUp and googletest skips the test body, but TearDown still runs.
    ASSERT_TRUE(prepareProjectEngine(tmp.path()));
    setCurScheme(nullptr);
    projectFolder.clear();
    ZvElementManager::GetInstance().m_Collections.clear();
    CollectionRegistry::instance().clear();
}

// The temporary folder is a member and goes after this, so elements and collections are released
// while their files still exist.
void ProjectTest::TearDown()
{
    setCurScheme(nullptr);
    ZvElementManager::GetInstance().m_Collections.clear();
    CollectionRegistry::instance().clear();
}

std::wstring ProjectTest::root() const
{
    return tmp.widePath("root/");
}

QString ProjectTest::rootFile(const QString &relative) const
{
    return tmp.filePath("root/" + relative);
}

// If the variable is unset, the path begins at "/tests" instead of in the source tree.
QString dataFile(const QString &name)
{
    // The test main names the source tree.
    return qEnvironmentVariable("VELAMOR_SOURCE_DIR") + "/tests/zvrender/project/data/" + name;
}

std::shared_ptr<ZvScheme> readFixture(const QString &name)
{
    boost::property_tree::wptree tree;
    if (!readXmlUtf8(dataFile(name).toStdWString(), tree)) {
        // ADD_FAILURE is used because the fatal macros need a void function; the caller goes on
        // and has to handle the null.
        ADD_FAILURE() << "fixture not readable: " << name.toStdString();
        return nullptr;
    }
    return std::make_shared<ZvScheme>(tree);
}

QByteArray writtenBytes(const ZvScheme &scheme)
{
    boost::property_tree::wptree tree;
    scheme.toPtree(tree);
    std::wostringstream out;
    boost::property_tree::write_xml(out, tree,
                                    boost::property_tree::xml_writer_make_settings<std::wstring>(L'\t', 1, L"utf-8"));
    // The declaration written above says utf-8, so the wide text must be converted to exactly
    // that.
    return QString::fromStdWString(out.str()).toUtf8();
}

bool writePicture(const QString &path, unsigned int argb)
{
    QImage image(64, 48, QImage::Format_ARGB32);
    // The value is a raw ARGB pixel: 0xff3366cc is opaque, with red 0x33, green 0x66 and blue
    // 0xcc.
    image.fill(argb);
    return image.save(path);
}

std::wstring wide(const QString &text)
{
    return text.toStdWString();
}

QString debugLogText(const std::wstring &dataRoot)
{
    QString text;
    // "log" is appended directly, so dataRoot must end with a slash. Files are joined in name
    // order.
    const QDir logs(QString::fromStdWString(dataRoot) + "log");
    for (const QString &name : logs.entryList({"Debug_*.txt"}, QDir::Files, QDir::Name))
        text += QString::fromUtf8(testenv::readFile(logs.filePath(name)));
    return text;
}

RecordingElement::RecordingElement(const std::wstring &path, int type) : ZvElement(type, path) {}

void RecordingElement::stop(int index, bool rewind, bool release)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The flags print as 1 or 0, so stop(0, true, false) is recorded as "stop 0 1 0".
    m_calls.push_back("stop " + std::to_string(index) + " " + std::to_string(rewind) + " " + std::to_string(release));
}

// The last argument is left out of the record, so calls differing only in scale look the same.
void RecordingElement::setVolume(int index, int volume, int)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.push_back("volume " + std::to_string(index) + " " + std::to_string(volume));
}

void RecordingElement::flush()
{
    testenv::flushElementEvents(*this);
}

// Returns a copy made under the lock, so later calls cannot change it; call flush first to include
// events still queued.
std::vector<std::string> RecordingElement::calls() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls;
}

} // namespace projecttest
