/*
 * Settles the adapter and decoder choice in the settings, then copies it into EngineConfig. An
 * empty stored name triggers the choice of the best adapter and its vendor's defaults; a stored
 * name leaves the decoder settings alone. The copy comes last so that fresh defaults reach the
 * engine too.
 */
#include "gpu/configureengine.h"

#include "foundation/engineconfig.h"
#include "foundation/settingsstore.h"
#include "gpu/gpuadaptermanager.h"

void configureEngine()
{
    SettingsStore &settings = settingsInstance();
    GpuAdapterManager &adapters = GpuAdapterManager::instance();
    EngineConfig &config = EngineConfig::instance();

    std::wstring name = settings.grapicsCardHash();
    if (name.empty()) {
        name = adapters.bestAdapterName();
        switch (adapters.vendorKind(name)) {
        case 0:
            settings.setDecodeListIndex(3);
            settings.setDrawByMDK(true);
            break;
        case 1:
        case 2:
        case 3:
            settings.setDecodeListIndex(1);
            settings.setDrawByMDK(false);
            break;
        // Other vendors, or no adapter (-1), keep the present decoder settings.
        default: break;
        }
        settings.setGrapicsCardHash(name);
    }
    // A stored adapter that is gone falls back to the best one; the setting keeps its name.
    config.setAdapterName(adapters.adapterByName(name) ? name : std::wstring());
    config.decoderListIndex = settings.decodeListIndex();
    config.drawByMDK = settings.drawByMDK();
}
