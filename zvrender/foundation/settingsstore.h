#pragma once

#include "soundchannelmap.h"

#include <atomic>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <vector>

// The machine-wide preferences, persisted as dataRoot + "config/settings.xml".
// Dialogs edit a copy and commit it with assign(); plain values are written on the GUI
// thread and read from any thread.
class SettingsStore
{
public:
    SettingsStore();                              // defaults only; reads nothing
    SettingsStore(const SettingsStore &other);    // a dialog's working copy
    SettingsStore &operator=(const SettingsStore &) = delete;

    void resetSettings();
    // False when there is no readable file; the values are then unchanged.
    bool loadSettings();
    // False when the file could not be written.
    bool saveSettings();
    void assign(SettingsStore &other);

    static constexpr int kMinFps = 1;
    static constexpr int kMaxFps = 360;

    int officeSoftWare() const { return m_officeSoftWare.load(); }
    void setOfficeSoftWare(int v) { m_officeSoftWare.store(v); }
    int excelSplitDirection() const { return m_excelSplitDirection.load(); }
    void setExcelSplitDirection(int v) { m_excelSplitDirection.store(v); }
    bool officeLoadSizeDefault() const { return m_officeLoadSizeDefault.load(); }
    void setOfficeLoadSizeDefault(bool v) { m_officeLoadSizeDefault.store(v); }
    bool officeModeDefault() const { return m_officeModeDefault.load(); }
    void setOfficeModeDefault(bool v) { m_officeModeDefault.store(v); }
    int officeLoadWidth() const { return m_officeLoadWidth.load(); }
    void setOfficeLoadWidth(int v) { m_officeLoadWidth.store(v); }
    int officeLoadHeight() const { return m_officeLoadHeight.load(); }
    void setOfficeLoadHeight(int v) { m_officeLoadHeight.store(v); }
    int decodeListIndex() const { return m_decodeListIndex.load(); }
    void setDecodeListIndex(int v) { m_decodeListIndex.store(v); }
    bool drawByMDK() const { return m_drawByMDK.load(); }
    void setDrawByMDK(bool v) { m_drawByMDK.store(v); }
    int outputType() const { return m_outputType.load(); }
    void setOutputType(int v) { m_outputType.store(v); }
    // Always within kMinFps..kMaxFps: the output windows divide 1000 by it.
    int fps() const { return m_fps.load(); }
    void setFps(int v);
    bool enableOutpFps() const { return m_enableOutpFps.load(); }
    void setEnableOutpFps(bool v) { m_enableOutpFps.store(v); }
    bool openOutputDefault() const { return m_openOutputDefault.load(); }
    void setOpenOutputDefault(bool v) { m_openOutputDefault.store(v); }
    bool canvasPlayDefault() const { return m_canvasPlayDefault.load(); }
    void setCanvasPlayDefault(bool v) { m_canvasPlayDefault.store(v); }
    int opacity() const { return m_opacity.load(); }
    void setOpacity(int v) { m_opacity.store(v); }
    bool autoStart() const { return m_autoStart.load(); }
    void setAutoStart(bool v) { m_autoStart.store(v); }
    bool autoSave() const { return m_autoSave.load(); }
    void setAutoSave(bool v) { m_autoSave.store(v); }
    bool autoOpenRecentPro() const { return m_autoOpenRecentPro.load(); }
    void setAutoOpenRecentPro(bool v) { m_autoOpenRecentPro.store(v); }
    std::wstring grapicsCardHash() const;
    void setGrapicsCardHash(const std::wstring &name);

    // Width and height of the first listed display (0 x 0 without one) when
    // officeLoadSizeDefault is set, else officeLoadWidth x officeLoadHeight.
    void officeLoadSize(int &width, int &height) const;
    // "ms" for 0, else "wps".
    std::string officeSoftwareName() const;

    void loginCredentials(std::wstring &user, std::wstring &password) const;
    void lockCredentials(std::wstring &user, std::wstring &password) const;
    void setLoginUser(const std::wstring &user);
    void setLoginPass(const std::wstring &password);
    void setLockCredentials(const std::wstring &user, const std::wstring &password);
    bool loginPassChanged() const { return m_loginPassChanged; }
    // The last load found the password in clear text (written by an older version).
    bool passwordStoredInClear() const { return m_passwordInClear; }

    // Sound channel maps; index 0 is the default map and cannot be removed.
    SoundChannelMapPtr addSoundMap();
    void removeSoundMap(int index);
    void setSoundMapName(int index, const std::wstring &name);
    void setSoundMapCard(int index, const std::wstring &cardName, const std::wstring &cardId);
    void setSoundMapChannelCount(int index, int count);
    std::vector<SoundChannelMapPtr> soundChannelMaps() const;
    // Makes map 0 when the list is empty; its card, the first audio output, is looked up
    // when first read or by resolveSoundCards.
    void createDefaultSoundMap();
    void resolveSoundCards() const;

    std::wstring filePath() const;

private:
    SoundChannelMapPtr soundMapAt(int index) const;
    void copyValuesFrom(const SettingsStore &other);

    RelaxedAtomic<int> m_officeSoftWare{0};
    RelaxedAtomic<int> m_excelSplitDirection{0};
    RelaxedAtomic<bool> m_officeLoadSizeDefault{true};
    RelaxedAtomic<bool> m_officeModeDefault{true};
    RelaxedAtomic<int> m_officeLoadWidth{2560};
    RelaxedAtomic<int> m_officeLoadHeight{1440};
    RelaxedAtomic<int> m_decodeListIndex{0};
    RelaxedAtomic<int> m_graphicsHighpart{0};
    RelaxedAtomic<int> m_graphicsLowpart{0};
    RelaxedAtomic<bool> m_drawByMDK{false};
    RelaxedAtomic<int> m_outputType{0};
    RelaxedAtomic<int> m_fps{60};
    RelaxedAtomic<bool> m_enableOutpFps{false};
    RelaxedAtomic<bool> m_openOutputDefault{true};
    RelaxedAtomic<bool> m_canvasPlayDefault{true};
    RelaxedAtomic<int> m_opacity{50};
    RelaxedAtomic<bool> m_autoStart{false};
    RelaxedAtomic<bool> m_autoSave{true};
    RelaxedAtomic<bool> m_autoOpenRecentPro{false};

    // Lock order: m_credentialsMutex and m_soundMapMutex are leaves, never held together,
    // nor with another store's (a copy reads the other's, then writes its own).
    mutable std::mutex m_credentialsMutex; // also guards the adapter name
    std::wstring m_loginUser;
    std::wstring m_loginPass;
    std::wstring m_lockUser;
    std::wstring m_lockPass;
    std::wstring m_grapicsCardHash;
    // The login password as the file holds it, protected: written again as it is while it
    // still opens to the password, since every protection draws a new nonce and a save
    // without a change would otherwise rewrite the file.
    std::wstring m_protectedPass;

    mutable std::mutex m_soundMapMutex;
    std::vector<SoundChannelMapPtr> m_soundMaps;

    bool m_loginPassChanged = false;
    bool m_passwordInClear = false;
};

// Called when a commit into the process-wide store replaced the sound maps, so that
// the open project's real-time scene re-applies them. Set by the project document.
inline std::function<void()> soundMapsCommittedHook;

// The process-wide store, constructed from config/settings.xml on first use.
SettingsStore &settingsInstance();
