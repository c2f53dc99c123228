/*
 * Keeps the program's settings in memory and moves them between config/settings.xml and the
 * running engine. The shared store is built once by settingsInstance: defaults first, then the
 * file over them, then the lock credentials and a first sound map if the file gave none. Another
 * store can be copied from it, changed apart and taken over with assign. Plain values are stored
 * one by one, while the credentials with the adapter name and the list of sound maps each have a
 * mutex. The login password is held in clear in memory but written only in protected form.
 */
#include "settingsstore.h"

#include "base64.h"
#include "engineconfig.h"
#include "foundation/log.h"
#include "installationconfig.h"
#include "monitors.h"
#include "statictables.h"
#include "stringconversion.h"
#include "workspacefolders.h"
#include "xmlfile.h"
#include "xmlvalues.h"

#include "platform/audioendpoints.h"
#include "platform/dataprotection.h"

#include <boost/property_tree/ptree.hpp>

#include <QString>

#include <algorithm>
#include <filesystem>

namespace pt = boost::property_tree;

namespace {

DataProtection passwordProtection()
{
    // Each call builds a new object on the same key file, so a text made by saveSettings can be
    // opened again by loadSettings.
    return DataProtection(QString::fromStdWString(dataRoot() + L"config/settings.key"));
}

// Whether the stored text is the password protected with this installation's key.
bool protectsPassword(const std::wstring &protectedText, const std::wstring &password)
{
    std::string blob;
    QByteArray plain;
    // The order matters: each step uses what the one before it filled in. An empty text, one that
    // is not Base64 and one that unprotect refuses all count as no match, which makes saveSettings
    // protect the password anew.
    return !protectedText.empty() && base64Decode(wideToUtf8(protectedText), blob) &&
           passwordProtection().unprotect(QByteArray::fromStdString(blob), plain) &&
           utf8ToWide(plain.toStdString()) == password;
}

// The word in front of the number in a new map's name. A language without a case gives an empty
// word, so its first map is called just "1".
std::wstring soundMapWord(int language)
{
    switch (language) {
    case 0: return L"映射";
    case 1: return L"Map";
    case 4: return L"ánh xạ";
    case 7: return L"매핑";
    default: return L"";
    }
}

} // namespace

SettingsStore::SettingsStore()
{
    // A new store holds defaults and no sound maps; the file is read only when loadSettings is
    // called.
    resetSettings();
}

SettingsStore::SettingsStore(const SettingsStore &other)
{
    copyValuesFrom(other);
    // The maps are duplicated, not shared: a change to a map in the copy does not reach the
    // original until assign brings it over.
    for (const SoundChannelMapPtr &map : other.soundChannelMaps())
        m_soundMaps.push_back(std::make_shared<SoundChannelMap>(*map));
}

void SettingsStore::copyValuesFrom(const SettingsStore &other)
{
    // Everything guarded in the other store is read into locals first, and its lock is released
    // before this store's lock is taken. The two locks are never held together, so two stores
    // copied into each other at the same time cannot deadlock. The sound maps are not handled
    // here; both callers duplicate them on their own.
    std::wstring user, pass, protectedPass;
    other.loginCredentials(user, pass);
    const std::wstring adapter = other.grapicsCardHash();
    {
        std::lock_guard<std::mutex> lock(other.m_credentialsMutex);
        protectedPass = other.m_protectedPass;
    }
    {
        std::lock_guard<std::mutex> lock(m_credentialsMutex);
        m_loginUser = user;
        m_loginPass = pass;
        m_grapicsCardHash = adapter;
        m_protectedPass = protectedPass;
    }
    m_officeSoftWare.store(other.officeSoftWare());
    m_excelSplitDirection.store(other.excelSplitDirection());
    m_officeLoadSizeDefault.store(other.officeLoadSizeDefault());
    m_officeModeDefault.store(other.officeModeDefault());
    m_officeLoadWidth.store(other.officeLoadWidth());
    m_officeLoadHeight.store(other.officeLoadHeight());
    m_decodeListIndex.store(other.decodeListIndex());
    m_graphicsHighpart.store(other.m_graphicsHighpart.load());
    m_graphicsLowpart.store(other.m_graphicsLowpart.load());
    m_drawByMDK.store(other.drawByMDK());
    m_outputType.store(other.outputType());
    setFps(other.fps());
    m_enableOutpFps.store(other.enableOutpFps());
    m_openOutputDefault.store(other.openOutputDefault());
    m_canvasPlayDefault.store(other.canvasPlayDefault());
    m_opacity.store(other.opacity());
    m_autoStart.store(other.autoStart());
    m_autoSave.store(other.autoSave());
    m_autoOpenRecentPro.store(other.autoOpenRecentPro());
}

void SettingsStore::resetSettings()
{
    m_officeSoftWare.store(0);
    m_excelSplitDirection.store(0);
    // While this is true the width and height below go unused: officeLoadSize reports the first
    // monitor instead.
    m_officeLoadSizeDefault.store(true);
    m_officeModeDefault.store(true);
    m_officeLoadWidth.store(2560);
    m_officeLoadHeight.store(1440);
    m_decodeListIndex.store(0);
    m_graphicsLowpart.store(0);
    m_graphicsHighpart.store(0);
    m_drawByMDK.store(false);
    m_outputType.store(0);
    m_fps.store(60);
    m_enableOutpFps.store(false);
    m_opacity.store(50);
    m_autoStart.store(false);
    m_autoSave.store(true);
    m_autoOpenRecentPro.store(false);
    const InstallationConfig &install = InstallationConfig::instance();
    std::lock_guard<std::mutex> lock(m_credentialsMutex);
    m_loginUser = install.defaultLoginUser;
    m_loginPass = install.defaultLoginPassword;
    // The kept text belonged to the password just replaced. With it cleared, the next save makes a
    // new one for the default password.
    m_protectedPass.clear();
}

std::wstring SettingsStore::filePath() const
{
    return dataRoot() + L"config/settings.xml";
}

bool SettingsStore::loadSettings()
{
    const std::wstring path = filePath();
    pt::wptree tree;
    // Nothing has been changed at this point, so a missing or unreadable file leaves the store's
    // present values in force. The exists call can also throw on a file system error, which
    // settingsInstance catches.
    if (!std::filesystem::exists(path) || !readXmlUtf8(path, tree)) return false;

    // A file without a settings element is read as an empty one, so its values fall back to the
    // defaults given below. The empty tree needs a name because node refers to it until the
    // function ends.
    const pt::wptree empty;
    const auto found = tree.get_child_optional(L"settings");
    const pt::wptree &node = found ? *found : empty;

    m_officeSoftWare.store(xmlAttrInt(node, L"officeSoftWare", 0));
    m_excelSplitDirection.store(xmlAttrInt(node, L"excelSplitDirection", 0));
    m_officeLoadSizeDefault.store(xmlAttrBool(node, L"officeLoadSizeDefault", true));
    m_officeModeDefault.store(xmlAttrBool(node, L"officeModeDefault", true));
    m_officeLoadWidth.store(xmlAttrInt(node, L"officeLoadWidth", 2560));
    m_officeLoadHeight.store(xmlAttrInt(node, L"officeLoadHeight", 1440));
    m_decodeListIndex.store(xmlAttrInt(node, L"decodeListIndex", 1));
    m_graphicsLowpart.store(xmlAttrInt(node, L"graphicsLowpart", 0));
    m_graphicsHighpart.store(xmlAttrInt(node, L"graphicsHighpart", 0));
    m_drawByMDK.store(xmlAttrBool(node, L"drawByMDK", false));
    m_outputType.store(xmlAttrInt(node, L"outputType", 0));
    // Goes through setFps, so a number edited by hand in the file is brought into the allowed
    // range.
    setFps(xmlAttrInt(node, L"fps", 60));
    m_enableOutpFps.store(xmlAttrBool(node, L"enableOutpFps", false));
    m_openOutputDefault.store(xmlAttrBool(node, L"openOutputDefault", true));
    m_canvasPlayDefault.store(xmlAttrBool(node, L"canvasPlayDefault", true));
    m_opacity.store(xmlAttrInt(node, L"opacity", 50));
    m_autoStart.store(xmlAttrBool(node, L"autoStart", true));
    m_autoSave.store(xmlAttrBool(node, L"autoSave", true));
    m_autoOpenRecentPro.store(xmlAttrBool(node, L"autoOpenRecentPro", false));

    const InstallationConfig &install = InstallationConfig::instance();
    const std::wstring user = xmlAttrText(node, L"loginUser", install.defaultLoginUser);
    const std::wstring stored = xmlAttrText(node, L"loginPass", install.defaultLoginPassword);
    std::wstring password = stored;
    std::wstring protectedPass;
    std::string blob;
    QByteArray plain;
    // Only a password the file itself holds in clear text asks for a rewrite; the
    // installation's default for a missing one is no reason to touch the file.
    const auto attributes = node.get_child_optional(L"<xmlattr>");
    const bool fromFile = attributes && attributes->find(L"loginPass") != attributes->not_found();
    m_passwordInClear = fromFile && !stored.empty();
    // The text itself shows which form it has. It counts as protected only if it decodes as Base64
    // and unprotect then accepts it; otherwise it is taken literally as the password, even when a
    // clear password happens to be valid Base64.
    if (base64Decode(wideToUtf8(stored), blob) &&
        passwordProtection().unprotect(QByteArray::fromStdString(blob), plain)) {
        password = utf8ToWide(plain.toStdString());
        // Kept so that saveSettings can write the same text back while the password stays
        // unchanged.
        protectedPass = stored;
        m_passwordInClear = false;
    }
    const std::wstring adapter = xmlAttrText(node, L"grapicsCardHash", L"");
    {
        // All four change under one lock, so loginCredentials cannot return the new user with the
        // old password.
        std::lock_guard<std::mutex> lock(m_credentialsMutex);
        m_loginUser = user;
        m_loginPass = password;
        m_grapicsCardHash = adapter;
        m_protectedPass = protectedPass;
    }

    // Maps are added behind those already held, not put in their place. The load therefore expects
    // a store without maps, as settingsInstance gives it; a second load would double the list.
    if (const auto maps = node.get_child_optional(L"soundMaps")) {
        for (const auto &child : *maps) {
            if (child.first != L"soundMap") continue;
            // Each map is tried on its own: one that fails with a standard exception is logged and
            // left out, and the others are still loaded. The lock is taken only after the map has
            // been read.
            try {
                auto map = std::make_shared<SoundChannelMap>();
                map->load(child.second);
                std::lock_guard<std::mutex> lock(m_soundMapMutex);
                m_soundMaps.push_back(map);
            } catch (const std::exception &e) {
                logStderr("Error loading sound map: %s\n", e.what());
            }
        }
    }
    return true;
}

bool SettingsStore::saveSettings()
{
    // Comes before anything that can fail, so the engine configuration takes these two values even
    // when the file is not written.
    EngineConfig::instance().decoderListIndex = decodeListIndex();
    EngineConfig::instance().drawByMDK = drawByMDK();

    std::wstring user, pass, protectedPass;
    loginCredentials(user, pass);
    {
        std::lock_guard<std::mutex> lock(m_credentialsMutex);
        protectedPass = m_protectedPass;
    }
    // setLoginPass changes only the clear password, so the kept text may belong to an earlier one.
    // Comparing them here decides: the same password reuses its text, a changed one is protected
    // again.
    if (!protectsPassword(protectedPass, pass)) {
        const QByteArray blob = passwordProtection().protect(QByteArray::fromStdString(wideToUtf8(pass)));
        // Nothing has been written yet, so the file on disk stays as it was.
        if (blob.isEmpty()) return false; // never fall back to writing it in clear
        protectedPass = utf8ToWide(base64Encode(blob.toStdString()));
        std::lock_guard<std::mutex> lock(m_credentialsMutex);
        m_protectedPass = protectedPass;
    }

    pt::wptree tree;
    pt::wptree &node = tree.add_child(L"settings", pt::wptree());
    // The names must match those read in loadSettings. A value saved under another name would not
    // be found there, and its default would come back at the next start.
    xmlPutInt(node, L"officeSoftWare", officeSoftWare());
    xmlPutInt(node, L"excelSplitDirection", excelSplitDirection());
    xmlPutBool(node, L"officeLoadSizeDefault", officeLoadSizeDefault());
    xmlPutBool(node, L"officeModeDefault", officeModeDefault());
    xmlPutInt(node, L"officeLoadWidth", officeLoadWidth());
    xmlPutInt(node, L"officeLoadHeight", officeLoadHeight());
    xmlPutInt(node, L"decodeListIndex", decodeListIndex());
    xmlPutInt(node, L"graphicsLowpart", m_graphicsLowpart.load());
    xmlPutInt(node, L"graphicsHighpart", m_graphicsHighpart.load());
    xmlPutBool(node, L"drawByMDK", drawByMDK());
    xmlPutInt(node, L"outputType", outputType());
    xmlPutInt(node, L"fps", fps());
    xmlPutBool(node, L"enableOutpFps", enableOutpFps());
    xmlPutBool(node, L"openOutputDefault", openOutputDefault());
    xmlPutBool(node, L"canvasPlayDefault", canvasPlayDefault());
    xmlPutText(node, L"loginUser", user);
    xmlPutText(node, L"loginPass", protectedPass);
    xmlPutInt(node, L"opacity", opacity());
    xmlPutBool(node, L"autoStart", autoStart());
    xmlPutBool(node, L"autoSave", autoSave());
    xmlPutBool(node, L"autoOpenRecentPro", autoOpenRecentPro());
    xmlPutText(node, L"grapicsCardHash", grapicsCardHash());

    pt::wptree &maps = node.add_child(L"soundMaps", pt::wptree());
    // Works on a copy of the list, so the list's lock is not held while the maps write themselves.
    // Their order in the file is their order in the list, so each map keeps its index after a
    // reload.
    for (const SoundChannelMapPtr &map : soundChannelMaps()) map->save(maps.add_child(L"soundMap", pt::wptree()));

    const bool written = writeXmlUtf8(filePath(), tree, true);
    // After a failed write the file may still hold the clear password, so the flag stays set.
    if (written) m_passwordInClear = false;
    return written;
}

void SettingsStore::assign(SettingsStore &other)
{
    if (&other == this) return;
    // The duplicates are made before this store's lock is taken, so the two list locks are never
    // held together. After the swap, copies holds the old maps and lets them go at the end of the
    // function, outside the lock. A pointer obtained earlier from soundMapAt still works, but it
    // then refers to a map the store no longer uses.
    std::vector<SoundChannelMapPtr> copies;
    for (const SoundChannelMapPtr &map : other.soundChannelMaps())
        copies.push_back(std::make_shared<SoundChannelMap>(*map));
    {
        std::lock_guard<std::mutex> lock(m_soundMapMutex);
        m_soundMaps.swap(copies);
    }

    if (this == &settingsInstance()) {
        // Runs after the new maps are in place and without a lock held, so the hook may read the
        // list. The other settings still have their old values here.
        if (soundMapsCommittedHook) soundMapsCommittedHook();
        // The passwords must be compared before copyValuesFrom makes them equal. The user name is
        // fetched only because loginCredentials returns both, and the result is set on the store
        // that was passed in, where the caller can find it.
        std::wstring user, mine, theirs;
        loginCredentials(user, mine);
        other.loginCredentials(user, theirs);
        if (mine != theirs) other.m_loginPassChanged = true;
    }
    copyValuesFrom(other);
}

void SettingsStore::setFps(int v)
{
    // Both limits are themselves allowed. Values from the file and from another store pass through
    // here too.
    m_fps.store(std::clamp(v, kMinFps, kMaxFps));
}

std::wstring SettingsStore::grapicsCardHash() const
{
    std::lock_guard<std::mutex> lock(m_credentialsMutex);
    return m_grapicsCardHash;
}

void SettingsStore::setGrapicsCardHash(const std::wstring &name)
{
    std::lock_guard<std::mutex> lock(m_credentialsMutex);
    m_grapicsCardHash = name;
}

void SettingsStore::officeLoadSize(int &width, int &height) const
{
    if (!officeLoadSizeDefault()) {
        width = officeLoadWidth();
        height = officeLoadHeight();
        return;
    }
    // Without a monitor both sizes become 0, so a caller must be ready for an empty size.
    const std::list<MonitorInfo> monitors = EnumerateMonitors();
    width = monitors.empty() ? 0 : monitors.front().width;
    height = monitors.empty() ? 0 : monitors.front().height;
}

std::string SettingsStore::officeSoftwareName() const
{
    // Only 0 gives the first name; every other number, even an unexpected one from the file, gives
    // the second.
    return officeSoftWare() == 0 ? "ms" : "wps";
}

void SettingsStore::loginCredentials(std::wstring &user, std::wstring &password) const
{
    std::lock_guard<std::mutex> lock(m_credentialsMutex);
    user = m_loginUser;
    password = m_loginPass;
}

// A separate pair from the login credentials: settingsInstance fills it from the installation's
// configuration, and it is neither loaded from nor saved to the settings file.
void SettingsStore::lockCredentials(std::wstring &user, std::wstring &password) const
{
    std::lock_guard<std::mutex> lock(m_credentialsMutex);
    user = m_lockUser;
    password = m_lockPass;
}

void SettingsStore::setLoginUser(const std::wstring &user)
{
    std::lock_guard<std::mutex> lock(m_credentialsMutex);
    m_loginUser = user;
}

void SettingsStore::setLoginPass(const std::wstring &password)
{
    std::lock_guard<std::mutex> lock(m_credentialsMutex);
    // m_protectedPass is left as it is; saveSettings notices that it no longer fits and replaces
    // it.
    m_loginPass = password;
}

void SettingsStore::setLockCredentials(const std::wstring &user, const std::wstring &password)
{
    std::lock_guard<std::mutex> lock(m_credentialsMutex);
    m_lockUser = user;
    m_lockPass = password;
}

SoundChannelMapPtr SettingsStore::addSoundMap()
{
    auto map = std::make_shared<SoundChannelMap>();
    // Held from counting to adding, so two threads that add at once get different numbers. With
    // language 1 and two maps in the list, the new one is called "Map3".
    std::lock_guard<std::mutex> lock(m_soundMapMutex);
    map->setMapName(soundMapWord(engineLanguage.load()) + std::to_wstring(m_soundMaps.size() + 1));
    m_soundMaps.push_back(map);
    return map;
}

void SettingsStore::removeSoundMap(int index)
{
    std::lock_guard<std::mutex> lock(m_soundMapMutex);
    // Index 0 is refused as well as a negative one, so the first map cannot be removed. Removing
    // index 1 of three moves the last map from index 2 to 1, and indexes remembered by a caller
    // must follow.
    if (index <= 0 || index >= static_cast<int>(m_soundMaps.size())) return;
    m_soundMaps.erase(m_soundMaps.begin() + index);
}

SoundChannelMapPtr SettingsStore::soundMapAt(int index) const
{
    std::lock_guard<std::mutex> lock(m_soundMapMutex);
    // An index out of range gives a null pointer, which the setters below take as nothing to do.
    // Otherwise the caller shares the store's own map, and it stays alive even if it is removed
    // from the list meanwhile.
    if (index < 0 || index >= static_cast<int>(m_soundMaps.size())) return {};
    return m_soundMaps[static_cast<size_t>(index)];
}

void SettingsStore::setSoundMapName(int index, const std::wstring &name)
{
    // The list's lock is already released when the map is changed, here and in the next two
    // setters: it guards the list, not what is inside a map.
    if (SoundChannelMapPtr map = soundMapAt(index)) map->setMapName(name);
}

void SettingsStore::setSoundMapCard(int index, const std::wstring &cardName, const std::wstring &cardId)
{
    if (SoundChannelMapPtr map = soundMapAt(index)) map->setSoundCard(cardName, cardId);
}

void SettingsStore::setSoundMapChannelCount(int index, int count)
{
    if (SoundChannelMapPtr map = soundMapAt(index)) map->setChannelCount(count);
}

std::vector<SoundChannelMapPtr> SettingsStore::soundChannelMaps() const
{
    std::lock_guard<std::mutex> lock(m_soundMapMutex);
    // Copies the pointers, not the maps: callers can walk the result without the lock, but changes
    // they make to a map reach the store.
    return m_soundMaps;
}

void SettingsStore::createDefaultSoundMap()
{
    {
        // The lock must end with this block, because addSoundMap takes the same mutex and would
        // otherwise wait for itself.
        std::lock_guard<std::mutex> lock(m_soundMapMutex);
        if (!m_soundMaps.empty()) return;
    }
    // Start-up reads the interface language before it makes the store: the default map
    // is named in the language of the interface, as the maps the user adds are.
    SoundChannelMapPtr map = addSoundMap();
    // The map is given a function, not a device, that picks the first endpoint listed when it is
    // called. With no endpoint it returns a pair of empty strings.
    map->setSoundCardLookup([] {
        const std::vector<AudioEndpointInfo> endpoints = enumerateAudioRenderDevices();
        if (endpoints.empty()) return std::pair<std::wstring, std::wstring>();
        return std::make_pair(endpoints.front().name.toStdWString(), endpoints.front().id.toStdWString());
    });
}

void SettingsStore::resolveSoundCards() const
{
    // The lookup of each map runs on a copy of the list, without the store's lock held.
    for (const SoundChannelMapPtr &map : soundChannelMaps()) map->resolveSoundCard();
}

SettingsStore &settingsInstance()
{
    // The first call builds the store, and other threads calling meanwhile wait for it. It is
    // never deleted, so code that runs during program exit can still use it. Nothing called from
    // this initialiser may call settingsInstance itself, since entering it again on the same
    // thread is undefined behaviour.
    static SettingsStore *store = [] {
        auto *s = new SettingsStore();
        try {
            s->loadSettings();
        } catch (...) {
            // A load that threw may have replaced some of the values already, so they are set back
            // and start-up goes on.
            s->resetSettings();
        }
        const InstallationConfig &install = InstallationConfig::instance();
        s->setLockCredentials(install.lockUser, install.lockPassword);
        // Comes after the load because it adds a map only when the list is still empty.
        s->createDefaultSoundMap();
        // A password that an older file kept in clear text is stored protected at once.
        if (s->passwordStoredInClear()) s->saveSettings();
        return s;
    }();
    return *store;
}
