/*
 * Checks how the adapter list steers the engine's settings. Tests put a made-up list into the
 * process-wide GpuAdapterManager, run configureEngine() and read the outcome from the settings
 * store and from EngineConfig. Since these objects outlive a test, the fixture resets the settings
 * before each one, and a test that needs a certain list sets it first.
 */
#include "support/testenvironment.h"
#include "zvrender/foundation/engineconfig.h"
#include "zvrender/foundation/settingsstore.h"
#include "zvrender/foundation/workspacefolders.h"
#include "zvrender/gpu/configureengine.h"
#include "zvrender/gpu/gpuadaptermanager.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

class EngineConfigTest : public ::testing::Test
{
protected:
    // The settings are the process's: an earlier test's choices must not carry over.
    void SetUp() override
    {
        InitWorkspaceFolders(tmp.widePath("bin/"), tmp.widePath("root/"));
        settingsInstance().resetSettings();
    }
    testenv::TempDir tmp;
};

} // namespace

TEST_F(EngineConfigTest, VendorOfTheBestAdapterSetsDecoderDefaults)
{
    // Each entry is name, memory, vendor id. Big GPU wins with 8000 against 100, and its vendor
    // 0x10DE leads to decoder index 3 and drawing by MDK.
    GpuAdapterManager::instance().setAdapters({{L"Small", 100, 0x8086}, {L"Big GPU", 8000, 0x10DE}});
    configureEngine();
    SettingsStore &s = settingsInstance();
    EXPECT_EQ(s.grapicsCardHash(), L"Big GPU");
    EXPECT_EQ(s.decodeListIndex(), 3);
    EXPECT_TRUE(s.drawByMDK());
    EXPECT_EQ(EngineConfig::instance().adapterName(), L"Big GPU");
    EXPECT_EQ(EngineConfig::instance().decoderListIndex.load(), 3);
    EXPECT_FALSE(QFile::exists(tmp.filePath("root/config/settings.xml"))); // chosen, not saved
}

TEST_F(EngineConfigTest, VendorTable)
{
    const struct { unsigned vendor; int kind; } cases[] = {
        {0x10DE, 0}, {0x1002, 1}, {0x1022, 1}, {0x8086, 2}, {0x1414, 3}, {0x1234, -1}, {0, -1}};
    for (const auto &c : cases) {
        GpuAdapterManager::instance().setAdapters({{L"A", 1, c.vendor}});
        EXPECT_EQ(GpuAdapterManager::instance().vendorKind(L"A"), c.kind) << std::hex << c.vendor;
    }
    // A name that is not in the list gives -1, the same answer as a listed adapter with an unknown
    // vendor.
    EXPECT_EQ(GpuAdapterManager::instance().vendorKind(L"other"), -1);
    EXPECT_EQ(GpuAdapterManager::vendorIdFromGlVendor("Mesa"), 0u);
    EXPECT_EQ(GpuAdapterManager::vendorIdFromGlVendor("NVIDIA Corporation"), 0x10DEu);
    EXPECT_EQ(GpuAdapterManager::vendorIdFromGlVendor("Intel"), 0x8086u);
}

TEST_F(EngineConfigTest, UnknownVendorChangesNothingAndAGoneAdapterFallsBack)
{
    // Vendor 0 has kind -1, so index 0 and false must survive from the reset.
    GpuAdapterManager::instance().setAdapters({{L"llvmpipe", 0, 0}});
    configureEngine();
    EXPECT_EQ(settingsInstance().decodeListIndex(), 0);
    EXPECT_FALSE(settingsInstance().drawByMDK());

    // The stored name matches no listed adapter: the engine runs with an empty name, but the
    // stored choice is kept.
    settingsInstance().setGrapicsCardHash(L"Removed card");
    configureEngine();
    EXPECT_EQ(EngineConfig::instance().adapterName(), L"");
    EXPECT_EQ(settingsInstance().grapicsCardHash(), L"Removed card");
}

TEST_F(EngineConfigTest, RealAdapterIsNamedByOpenGL)
{
    const std::wstring name = GpuAdapterManager::instance().bestAdapterName();
    EXPECT_FALSE(name.empty()); // llvmpipe under Xvfb
    EXPECT_TRUE(GpuAdapterManager::instance().adapterByName(L"") != nullptr);
}
