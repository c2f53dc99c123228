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

    int officeSoftWare() const { return get(m_officeSoftWare); }
    void setOfficeSoftWare(int v) { set(m_officeSoftWare, v); }
    int excelSplitDirection() const { return get(m_excelSplitDirection); }
    void setExcelSplitDirection(int v) { set(m_excelSplitDirection, v); }
    bool officeLoadSizeDefault() const { return get(m_officeLoadSizeDefault); }
    void setOfficeLoadSizeDefault(bool v) { set(m_officeLoadSizeDefault, v); }
    bool officeModeDefault() const { return get(m_officeModeDefault); }
    void setOfficeModeDefault(bool v) { set(m_officeModeDefault, v); }
    int officeLoadWidth() const { return get(m_officeLoadWidth); }
    void setOfficeLoadWidth(int v) { set(m_officeLoadWidth, v); }
    int officeLoadHeight() const { return get(m_officeLoadHeight); }
    void setOfficeLoadHeight(int v) { set(m_officeLoadHeight, v); }
    int decodeListIndex() const { return get(m_decodeListIndex); }
    void setDecodeListIndex(int v) { set(m_decodeListIndex, v); }
    bool drawByMDK() const { return get(m_drawByMDK); }
    void setDrawByMDK(bool v) { set(m_drawByMDK, v); }
    int outputType() const { return get(m_outputType); }
    void setOutputType(int v) { set(m_outputType, v); }
    // Always within kMinFps..kMaxFps: the output windows divide 1000 by it.
    int fps() const { return get(m_fps); }
    void setFps(int v);
    bool enableOutpFps() const { return get(m_enableOutpFps); }
    void setEnableOutpFps(bool v) { set(m_enableOutpFps, v); }
    bool openOutputDefault() const { return get(m_openOutputDefault); }
    void setOpenOutputDefault(bool v) { set(m_openOutputDefault, v); }
    bool canvasPlayDefault() const { return get(m_canvasPlayDefault); }
    void setCanvasPlayDefault(bool v) { set(m_canvasPlayDefault, v); }
    int opacity() const { return get(m_opacity); }
    void setOpacity(int v) { set(m_opacity, v); }
    bool autoStart() const { return get(m_autoStart); }
    void setAutoStart(bool v) { set(m_autoStart, v); }
    bool autoSave() const { return get(m_autoSave); }
    void setAutoSave(bool v) { set(m_autoSave, v); }
    bool autoOpenRecentPro() const { return get(m_autoOpenRecentPro); }
    void setAutoOpenRecentPro(bool v) { set(m_autoOpenRecentPro, v); }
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
    // Makes map 0 from the first audio output when the list is empty.
    void createDefaultSoundMap();

    std::wstring filePath() const;

private:
    template <typename T> static T get(const std::atomic<T> &a) { return a.load(std::memory_order_relaxed); }
    template <typename T> static void set(std::atomic<T> &a, T v) { a.store(v, std::memory_order_relaxed); }
    SoundChannelMapPtr soundMapAt(int index) const;
    void copyValuesFrom(const SettingsStore &other);

    std::atomic<int> m_officeSoftWare{0};
    std::atomic<int> m_excelSplitDirection{0};
    std::atomic<bool> m_officeLoadSizeDefault{true};
    std::atomic<bool> m_officeModeDefault{true};
    std::atomic<int> m_officeLoadWidth{2560};
    std::atomic<int> m_officeLoadHeight{1440};
    std::atomic<int> m_decodeListIndex{0};
    std::atomic<int> m_graphicsHighpart{0};
    std::atomic<int> m_graphicsLowpart{0};
    std::atomic<bool> m_drawByMDK{false};
    std::atomic<int> m_outputType{0};
    std::atomic<int> m_fps{60};
    std::atomic<bool> m_enableOutpFps{false};
    std::atomic<bool> m_openOutputDefault{true};
    std::atomic<bool> m_canvasPlayDefault{true};
    std::atomic<int> m_opacity{50};
    std::atomic<bool> m_autoStart{false};
    std::atomic<bool> m_autoSave{true};
    std::atomic<bool> m_autoOpenRecentPro{false};

    mutable std::mutex m_credentialsMutex; // also guards the adapter name
    std::wstring m_loginUser;
    std::wstring m_loginPass;
    std::wstring m_lockUser;
    std::wstring m_lockPass;
    std::wstring m_grapicsCardHash;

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
