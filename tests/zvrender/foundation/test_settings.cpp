/*
 * Tests the settings store from its XML file to the copies the engine reads, with the installation
 * file, the sound channel maps and the protection of the login password. Most tests write
 * settings.xml by hand or through one store, then load it into a second store, so that only what
 * reached the disk can pass. Tests of the process-wide store run in a child process, because that
 * store is made once, on first use. Others cover the late lookup of a sound card, also with
 * several threads waiting for it. The last test kills a writer in the middle of its saves and
 * checks that the file is still whole.
 */
#include "zvrender/foundation/engineconfig.h"
#include "platform/audioendpoints.h"
#include "zvrender/foundation/installationconfig.h"
#include "zvrender/foundation/settingsstore.h"
#include "zvrender/foundation/soundchannelmap.h"
#include "zvrender/foundation/statictables.h"
#include "zvrender/foundation/workspacefolders.h"
#include "support/killwhilewriting.h"
#include "support/testenvironment.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <boost/property_tree/ptree.hpp>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <future>
#include <utility>
#include <vector>

namespace {

namespace pt = boost::property_tree;

// A program folder with its shipped installation file beside a fresh data root.
class SettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The login and lock credentials that the tests expect as defaults come from this file.
        testenv::writeFile(tmp.filePath("resource/config/installation.ini"),
                           "[login]\nuser=admin\npassword=907318\n[lock]\nuser=user\npassword=qorvemalt\n");
        QDir().mkpath(tmp.filePath("bin"));
        InitWorkspaceFolders(tmp.widePath("bin/"), tmp.widePath("root/"));
    }

    QString settingsPath() const { return tmp.filePath("root/config/settings.xml"); }
    // Attributes go into the start tag as they are given and children go between the tags. With an
    // empty first argument the file exists but sets nothing, which is a different case from having
    // no file.
    void writeSettings(const QByteArray &attributes, const QByteArray &children = QByteArray())
    {
        testenv::writeFile(settingsPath(), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<settings " + attributes +
                                               ">" + children + "</settings>\n");
    }
    QByteArray settingsText() const { return testenv::readFile(settingsPath()); }

    // The process-wide store is made once per process, on first use: a test of that
    // first use runs its body in a fresh copy of this program (with its own SetUp).
    // The copy made its own folder in its SetUp, and exit() runs no fixture destructor.
    void inFreshProcess(const std::function<void()> &body)
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_EXIT(
            {
                body();
                const int code = ::testing::Test::HasFailure() ? 1 : 0;
                tmp.remove();
                std::exit(code);
            },
            ::testing::ExitedWithCode(0), "");
    }

    testenv::TempDir tmp;
};

} // namespace

TEST_F(SettingsTest, NoFileAndNoAttributeHaveTheirOwnDefaults)
{
    // Without a file the load reports false, and the store keeps the values it was built with.
    SettingsStore none;
    EXPECT_FALSE(none.loadSettings());
    EXPECT_EQ(none.decodeListIndex(), 0);
    EXPECT_FALSE(none.autoStart());
    EXPECT_EQ(none.fps(), 60);

    writeSettings("");
    // An existing file without attributes gives other values: the decoder index is 1 instead of 0,
    // and autoStart is on instead of off.
    SettingsStore bare;
    EXPECT_TRUE(bare.loadSettings());
    EXPECT_EQ(bare.decodeListIndex(), 1);
    EXPECT_TRUE(bare.autoStart());
    EXPECT_EQ(bare.officeLoadWidth(), 2560);
    EXPECT_TRUE(bare.openOutputDefault());
    std::wstring user, pass;
    bare.loginCredentials(user, pass);
    EXPECT_EQ(user, L"admin");
    EXPECT_EQ(pass, L"907318"); // the installation's value, not a constant of the code
}

TEST_F(SettingsTest, MalformedAttributesTakeTheirDefaultsAlone)
{
    // Text that is not a whole number gives the default of 60. A number outside 1 to 360 is moved
    // to the nearer end, so -5 becomes 1 and 1000 becomes 360. Blanks around a number do no harm.
    const struct { QByteArray text; int fps; } cases[] = {
        {"12.5", 60}, {"60fps", 60}, {"0", 1}, {"-5", 1}, {"1000", 360}, {" 90 ", 90}, {"true", 60}};
    for (const auto &c : cases) {
        writeSettings("fps=\"" + c.text + "\" opacity=\"30\"");
        SettingsStore s;
        s.loadSettings();
        EXPECT_EQ(s.fps(), c.fps) << c.text.toStdString();
        // The valid attribute beside the bad one must still be read.
        EXPECT_EQ(s.opacity(), 30);
    }
    SettingsStore s;
    // The setter keeps the same lower limit as the loader.
    s.setFps(0);
    EXPECT_EQ(s.fps(), 1);
}

TEST_F(SettingsTest, BooleansReadAnyNumberAndWriteZeroOrOne)
{
    // Three kinds of value: a number other than 0 or 1, a word, and an empty text.
    writeSettings("officeLoadSizeDefault=\"2\" autoSave=\"true\" loginUser=\"\"");
    SettingsStore s;
    s.loadSettings();
    EXPECT_TRUE(s.officeLoadSizeDefault());
    EXPECT_TRUE(s.autoSave()); // "true" is not a number: the default
    std::wstring user, pass;
    s.loginCredentials(user, pass);
    EXPECT_EQ(user, L""); // an empty attribute stays empty
    ASSERT_TRUE(s.saveSettings());
    // The 2 that was read as true goes back to the file as 1.
    EXPECT_TRUE(settingsText().contains("officeLoadSizeDefault=\"1\""));
}

TEST_F(SettingsTest, FileHasTheAttributesInOrderAndIsPrivate)
{
    // Nothing is loaded first, so the whole file comes from the defaults and the one value set
    // here.
    SettingsStore s;
    s.setAutoStart(true);
    ASSERT_TRUE(s.saveSettings());
    const QString text = QString::fromUtf8(settingsText());
    const QStringList order = {"officeSoftWare", "excelSplitDirection", "officeLoadSizeDefault", "officeModeDefault",
                               "officeLoadWidth", "officeLoadHeight", "decodeListIndex", "graphicsLowpart",
                               "graphicsHighpart", "drawByMDK", "outputType", "fps", "enableOutpFps",
                               "openOutputDefault", "canvasPlayDefault", "loginUser", "loginPass", "opacity",
                               "autoStart", "autoSave", "autoOpenRecentPro", "grapicsCardHash"};
    QStringList found;
    // Captures a name that follows white space and stands before an equals sign and a quote, which
    // is how attributes appear in the start tag.
    const QRegularExpression attr(R"(\s(\w+)=")");
    // Cuts the text down to the start tag of settings. Without the cut, the version and encoding
    // of the XML declaration and the attributes of the sound maps would be found too.
    auto it = attr.globalMatch(text.section("<settings", 1).section("<soundMaps", 0, 0));
    while (it.hasNext()) found << it.next().captured(1);
    EXPECT_EQ(found, order);
    EXPECT_TRUE(text.contains("<soundMaps"));
    // Neither the group nor other users may read the file, since it holds the login.
    EXPECT_EQ(QFile::permissions(settingsPath()) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    // The installation's default password must not appear in clear text either.
    EXPECT_FALSE(text.contains("907318"));
}

TEST_F(SettingsTest, AnotherProcessReadsAutoStartFromTheFirstElement)
{
    // Reads the file with Python's XML parser instead of the store's own code. It prints the root
    // tag and whether autoStart is exactly the text 1, so a file that wrote the word true would
    // show as False.
    const auto daemonView = [this] {
        QProcess python;
        python.start("/usr/bin/python3",
                     {"-c", "import sys, xml.etree.ElementTree as E; r = E.parse(sys.argv[1]).getroot(); "
                            "print(r.tag, r.attrib.get('autoStart') == '1')",
                      settingsPath()});
        python.waitForFinished(30000);
        return QString::fromUtf8(python.readAllStandardOutput()).trimmed();
    };
    SettingsStore s;
    s.setAutoStart(true);
    ASSERT_TRUE(s.saveSettings());
    EXPECT_EQ(daemonView(), "settings True");
    s.setAutoStart(false);
    ASSERT_TRUE(s.saveSettings());
    EXPECT_EQ(daemonView(), "settings False");
}

TEST_F(SettingsTest, PasswordIsStoredProtectedAndOlderClearTextIsMigrated)
{
    inFreshProcess([&] {
        // The file has to be there before the first call of settingsInstance(), because making the
        // store is what loads it and rewrites the password.
        writeSettings("loginUser=\"admin\" loginPass=\"s3cret\"");
        SettingsStore &store = settingsInstance();
        std::wstring user, pass;
        store.loginCredentials(user, pass);
        EXPECT_EQ(pass, L"s3cret");
        EXPECT_FALSE(settingsText().contains("s3cret")); // written protected at once

        // A store that sees only the file must get the clear password back from its protected
        // form.
        SettingsStore reread;
        reread.loadSettings();
        reread.loginCredentials(user, pass);
        EXPECT_EQ(pass, L"s3cret");

        // Saved again without a change, the file stays as it was; a new password is
        // protected anew, and only the password's attribute changes.
        const QByteArray first = settingsText();
        ASSERT_TRUE(reread.saveSettings());
        EXPECT_EQ(settingsText(), first);
        SettingsStore copy(reread);
        ASSERT_TRUE(copy.saveSettings());
        EXPECT_EQ(settingsText(), first) << "a working copy keeps the protected form too";
        reread.setLoginPass(L"other");
        ASSERT_TRUE(reread.saveSettings());
        const QByteArray second = settingsText();
        // Blanks the password attribute in both versions, so the comparison after it covers
        // everything else in the file.
        const QRegularExpression protectedPass("loginPass=\"[^\"]*\"");
        EXPECT_NE(first, second);
        EXPECT_EQ(QString(first).replace(protectedPass, ""), QString(second).replace(protectedPass, ""));
        SettingsStore changed;
        changed.loadSettings();
        changed.loginCredentials(user, pass);
        EXPECT_EQ(pass, L"other");
    });
}

// Only a clear-text password that the file holds is a reason to rewrite it at start-up:
// the installation's default for a missing one is not, nor a protected one.
TEST_F(SettingsTest, OnlyAClearTextPasswordInTheFileAsksForARewrite)
{
    // A real save supplies the protected form, so the test need not know what it looks like.
    SettingsStore protectedOne;
    protectedOne.setLoginPass(L"pw");
    ASSERT_TRUE(protectedOne.saveSettings());
    const QByteArray saved = settingsText();
    struct Case
    {
        QByteArray attributes;
        bool inClear;
    };
    // Takes the attribute whole, with its name and quotes, so it can go back into writeSettings
    // unchanged.
    const QByteArray stored = QRegularExpression("loginPass=\"[^\"]*\"").match(saved).captured(0).toUtf8();
    // Without a match, the case built from this text would only repeat the one with no password,
    // and would pass without testing anything.
    ASSERT_FALSE(stored.isEmpty());
    for (const Case &c : {Case{"fps=\"30\"", false}, Case{"loginPass=\"\"", false}, Case{stored, false},
                          Case{"loginPass=\"s3cret\"", true}}) {
        writeSettings(c.attributes);
        SettingsStore s;
        ASSERT_TRUE(s.loadSettings());
        EXPECT_EQ(s.passwordStoredInClear(), c.inClear) << c.attributes.constData();
    }
}

TEST_F(SettingsTest, ForeignProtectedPasswordIsTakenAsText)
{
    SettingsStore s;
    s.setLoginPass(L"pw");
    ASSERT_TRUE(s.saveSettings());
    QFile::remove(tmp.filePath("root/config/settings.key")); // another user's or machine's key
    // The stored text can no longer be turned back into the password. The store takes that text
    // itself as the password, so the result is neither empty nor the old one.
    SettingsStore other;
    other.loadSettings();
    std::wstring user, pass;
    other.loginCredentials(user, pass);
    EXPECT_NE(pass, L"pw");
    EXPECT_FALSE(pass.empty());

    // The store that wrote it saves the password protected with the key there is now,
    // not the form the old key made.
    ASSERT_TRUE(s.saveSettings());
    SettingsStore reread;
    reread.loadSettings();
    reread.loginCredentials(user, pass);
    EXPECT_EQ(pass, L"pw");
}

TEST_F(SettingsTest, ProcessWideStoreHasLockCredentialsAndTheDefaultMap)
{
    inFreshProcess([&] {
        SettingsStore &store = settingsInstance();
        std::wstring user, pass;
        store.lockCredentials(user, pass);
        EXPECT_EQ(user, L"user");
        EXPECT_EQ(pass, L"qorvemalt");
        // There is no settings file here, so this single map is the default one, not a loaded one.
        ASSERT_EQ(store.soundChannelMaps().size(), 1u);
        EXPECT_EQ(store.soundChannelMaps()[0]->mapName(), L"映射1"); // no interface language set: code 0
        EXPECT_FALSE(QFile::exists(settingsPath()));                // a first start writes nothing
        // The default map's card is the first audio output's.
        const std::vector<AudioEndpointInfo> outputs = enumerateAudioRenderDevices();
        // The card is looked up late, so it has to be resolved before its name is compared with
        // the list of outputs. With no output at all the name stays N/A.
        store.resolveSoundCards();
        EXPECT_EQ(store.soundChannelMaps()[0]->soundCardName(),
                  outputs.empty() ? std::wstring(L"N/A") : outputs.front().name.toStdWString());

        // A copy does not receive the lock credentials, so both texts come back empty. It also
        // starts with its password marked as unchanged.
        SettingsStore copy(store);
        copy.lockCredentials(user, pass);
        EXPECT_TRUE(user.empty() && pass.empty());
        EXPECT_FALSE(copy.loginPassChanged());
    });
}

TEST_F(SettingsTest, CommittingAWorkingCopy)
{
    inFreshProcess([&] {
        SettingsStore &store = settingsInstance();
        // The working pattern: copy the store, edit the copy, then hand it back through assign().
        SettingsStore same(store);
        same.setFps(30);
        store.assign(same);
        // Only the frame rate was edited, so the commit must not report a new password.
        EXPECT_FALSE(same.loginPassChanged());
        EXPECT_EQ(store.fps(), 30);

        SettingsStore changed(store);
        changed.setLoginPass(L"new");
        changed.addSoundMap();
        int committedMaps = 0;
        // Set after the first assign(), so the count of one belongs to the commit that brings a
        // new map.
        soundMapsCommittedHook = [&] { ++committedMaps; };
        store.assign(changed);
        // The mark for a changed password ends up on the working copy that was committed, not on
        // the store that took it over. A caller has to ask the copy.
        EXPECT_TRUE(changed.loginPassChanged());
        EXPECT_FALSE(store.loginPassChanged());
        EXPECT_EQ(committedMaps, 1);

        std::wstring user, pass;
        store.loginCredentials(user, pass);
        EXPECT_EQ(pass, L"new");
        store.lockCredentials(user, pass);
        EXPECT_EQ(pass, L"qorvemalt"); // never copied

        // The maps in use are copies: later edits of the working copy change nothing.
        const auto mine = store.soundChannelMaps(), theirs = changed.soundChannelMaps();
        // The default map and the one added to the copy.
        ASSERT_EQ(mine.size(), 2u);
        // Different objects with the same guid: the map was copied, but it keeps its identity.
        EXPECT_NE(mine[1].get(), theirs[1].get());
        EXPECT_EQ(mine[1]->guid(), theirs[1]->guid());
        changed.setSoundMapName(1, L"edited");
        EXPECT_NE(store.soundChannelMaps()[1]->mapName(), L"edited");
    });
}

TEST_F(SettingsTest, SoundMapListOperations)
{
    SettingsStore s;
    // The language is shared by the whole process and decides the word in a new map's name. It is
    // set back to 0 further down so that later tests start from it.
    engineLanguage = 1;
    s.addSoundMap();
    s.addSoundMap();
    s.addSoundMap();
    auto names = [&] {
        std::vector<std::wstring> n;
        for (const auto &m : s.soundChannelMaps()) n.push_back(m->mapName());
        return n;
    };
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"Map1", L"Map2", L"Map3"}));
    // The first map cannot be removed, and an index past the end is ignored, so all three remain.
    s.removeSoundMap(0);
    s.removeSoundMap(7);
    EXPECT_EQ(names().size(), 3u);
    s.removeSoundMap(1);
    // The number in a name is the length of the list after adding. With Map1 and Map3 left, the
    // new map is the third and becomes Map3 as well, so a name cannot identify a map.
    s.addSoundMap();
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"Map1", L"Map3", L"Map3"})); // names repeat
    EXPECT_NE(s.soundChannelMaps()[1]->guid(), s.soundChannelMaps()[2]->guid());   // guids never

    engineLanguage = 2; // no word for this language: the number alone
    EXPECT_EQ(s.addSoundMap()->mapName(), L"4");
    engineLanguage = 4;
    EXPECT_EQ(s.addSoundMap()->mapName(), L"ánh xạ5");

    // The default map of a new store is named in the language set when it is made.
    SettingsStore fresh;
    // Set after the store was made but before its default map, so the name shows which of the two
    // moments counts.
    engineLanguage = 1;
    fresh.createDefaultSoundMap();
    ASSERT_EQ(fresh.soundChannelMaps().size(), 1u);
    EXPECT_EQ(fresh.soundChannelMaps()[0]->mapName(), L"Map1");
    fresh.createDefaultSoundMap();
    EXPECT_EQ(fresh.soundChannelMaps().size(), 1u) << "only an empty list gets one";
    engineLanguage = 0;

    s.setSoundMapChannelCount(0, 6);
    // An index below zero is ignored, like one past the end.
    s.setSoundMapChannelCount(-1, 6);
    s.setSoundMapCard(0, L"Card", L"card-id");
    EXPECT_EQ(s.soundChannelMaps()[0]->channelCount(), 6);
    EXPECT_EQ(s.soundChannelMaps()[0]->soundCardId(), L"card-id");
}

TEST_F(SettingsTest, SoundMapsReadBackWithTheirDefaults)
{
    // The first map has an empty card name and a channel count that is no number. The second lacks
    // card and guid and asks for 16 channels. The element between them is not a map and is
    // skipped.
    writeSettings("", "<soundMaps>"
                      "<soundMap mapName=\"A\" soundCardName=\"\" soundCardId=\"id\" guid=\"g1\" channelCount=\"x\"/>"
                      "<other/>"
                      "<soundMap mapName=\"B\" channelCount=\"16\"/>"
                      "</soundMaps>");
    SettingsStore s;
    s.loadSettings();
    const auto maps = s.soundChannelMaps();
    ASSERT_EQ(maps.size(), 2u);
    EXPECT_EQ(maps[0]->soundCardName(), L""); // present but empty stays empty
    EXPECT_EQ(maps[0]->guid(), L"g1");
    // The text x cannot be read as a number, so the default of two channels is used.
    EXPECT_EQ(maps[0]->channelCount(), 2);
    EXPECT_EQ(maps[1]->soundCardName(), L"N/A");
    EXPECT_EQ(maps[1]->guid().size(), 36u);           // a new guid for a map without one
    EXPECT_EQ(maps[1]->channelCount(), 8);            // the channel matrix is 8 x 8

    ASSERT_TRUE(s.saveSettings());
    SettingsStore again;
    again.loadSettings();
    ASSERT_EQ(again.soundChannelMaps().size(), 2u);
    // The guid made up while loading is written by the save, so the map keeps it from then on
    // instead of getting a new one at each load.
    EXPECT_EQ(again.soundChannelMaps()[1]->guid(), maps[1]->guid());
}

// The default map's card is looked up when someone first needs it: a start does not wait
// for the audio layer's list of cards.
TEST(SoundChannelMapCard, LookedUpOnceOnFirstNeed)
{
    using Card = std::pair<std::wstring, std::wstring>;
    struct Case
    {
        const char *what;
        // What the lookup returns, as name and id. An empty pair means that no card was found.
        Card found;
        std::function<void(SoundChannelMap &)> before; // what happens before the first read
        std::wstring name, id;
        // How often the lookup may run over the whole case. It is 0 where a card was set or loaded
        // before anyone read it.
        int lookups;
    };
    // The last row copies the map first: copying already needs the card, so the lookup runs then,
    // and the reads that follow must not run it again.
    const Case cases[] = {
        {"read", {L"Speakers", L"spk"}, nullptr, L"Speakers", L"spk", 1},
        {"no card found keeps N/A", {}, nullptr, L"N/A", L"", 1},
        {"a card chosen first wins", {L"Speakers", L"spk"},
         [](SoundChannelMap &m) { m.setSoundCard(L"HDMI", L"hdmi"); }, L"HDMI", L"hdmi", 0},
        {"a loaded card wins", {L"Speakers", L"spk"},
         [](SoundChannelMap &m) {
             pt::wptree node;
             // Property trees keep XML attributes under the <xmlattr> node, so this has the same
             // shape as a map read from the file.
             node.put(L"<xmlattr>.soundCardName", L"USB");
             node.put(L"<xmlattr>.soundCardId", L"usb");
             m.load(node);
         },
         L"USB", L"usb", 0},
        {"a copy reads it", {L"Speakers", L"spk"}, [](SoundChannelMap &m) { SoundChannelMap copy(m); }, L"Speakers",
         L"spk", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        int lookups = 0;
        SoundChannelMap map;
        map.setSoundCardLookup([&] {
            ++lookups;
            return c.found;
        });
        // Reading the name of the map must not start the lookup, which may be slow.
        EXPECT_EQ(map.mapName(), L"");
        EXPECT_EQ(lookups, 0) << "nothing but the card asks for it";
        if (c.before) c.before(map);
        EXPECT_EQ(map.soundCardName(), c.name);
        EXPECT_EQ(map.soundCardId(), c.id);
        // By now the card is known, so neither this call nor the save may look it up again.
        map.resolveSoundCard();
        pt::wptree saved;
        map.save(saved);
        EXPECT_EQ(saved.get<std::wstring>(L"<xmlattr>.soundCardName"), c.name);
        // Checked last, so it covers both reads, the resolve and the save.
        EXPECT_EQ(lookups, c.lookups);
    }
}

TEST(SoundChannelMapCard, ReadersDuringTheLookupWaitForItsCard)
{
    SoundChannelMap map;
    std::atomic<int> lookups{0};
    // The first promise tells the test that the lookup has begun, the second holds the lookup
    // there until the test lets it go. A second lookup would also fail at set_value, since a
    // promise can be set only once.
    std::promise<void> entered;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    map.setSoundCardLookup([&] {
        ++lookups;
        entered.set_value();
        released.wait();
        return std::make_pair(std::wstring(L"Speakers"), std::wstring(L"spk"));
    });
    std::vector<std::future<std::wstring>> readers;
    readers.push_back(std::async(std::launch::async, [&] { return map.soundCardName(); }));
    // From here on one reader is known to be inside the lookup, so the four started next arrive
    // while the card is still unknown.
    entered.get_future().wait();
    for (int i = 0; i < 4; ++i)
        readers.push_back(std::async(std::launch::async, [&] { return map.soundCardId() + map.soundCardName(); }));
    release.set_value();
    EXPECT_EQ(readers[0].get(), L"Speakers");
    // Each of these readers joins id and name, so a reader that did not wait would return
    // something other than spk followed by Speakers.
    for (size_t i = 1; i < readers.size(); ++i) EXPECT_EQ(readers[i].get(), L"spkSpeakers");
    EXPECT_EQ(lookups.load(), 1);
}

TEST_F(SettingsTest, OfficeValuesAndTheEngineCopies)
{
    // Two screens of different size show which one counts: the expected 1280 x 720 is the first.
    qputenv("VELAMOR_FAKE_MONITORS", "1280x720+0+0,1920x1080+1280+0");
    SettingsStore s;
    int w = 0, h = 0;
    s.officeLoadSize(w, h);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    // With the default size switched off, the stored width of 2560 is used instead of the
    // screen's.
    s.setOfficeLoadSizeDefault(false);
    s.officeLoadSize(w, h);
    EXPECT_EQ(w, 2560);
    EXPECT_EQ(s.officeSoftwareName(), "ms");
    s.setOfficeSoftWare(3);
    EXPECT_EQ(s.officeSoftwareName(), "wps");

    s.setDecodeListIndex(5);
    s.setDrawByMDK(true);
    ASSERT_TRUE(s.saveSettings());
    // After the save the engine's own copies hold the new values. They are atomics, so they are
    // read with load().
    EXPECT_EQ(EngineConfig::instance().decoderListIndex.load(), 5);
    EXPECT_TRUE(EngineConfig::instance().drawByMDK.load());
}

TEST(InstallationConfig, MissingFileGivesNoUsablePassword)
{
    testenv::TempDir tmp;
    // The user name falls back to admin, but both passwords stay empty instead of getting a
    // built-in value.
    InstallationConfig config(tmp.widePath("nothing.ini"));
    EXPECT_EQ(config.defaultLoginUser, L"admin");
    EXPECT_TRUE(config.defaultLoginPassword.empty());
    EXPECT_TRUE(config.lockPassword.empty());
}

// The writer of the kill test below, in a child process over the test's folder.
const testenv::KillWriter settingsWriter("settings", [](const QString &folder) -> testenv::KillWrite {
    // The child process has only the folder to go by and no fixture, so it sets up the same bin
    // and root folders itself.
    InitWorkspaceFolders((folder + "/bin/").toStdWString(), (folder + "/root/").toStdWString());
    // Shared ownership keeps the store alive in the returned function, which is called again for
    // every save after this one has ended.
    auto store = std::make_shared<SettingsStore>();
    return [store](int n) {
        // Even numbers write 30 with 20, odd ones 60 with 80, so neighbouring saves always differ
        // in both values.
        store->setFps(n % 2 == 0 ? 30 : 60);
        store->setOpacity(n % 2 == 0 ? 20 : 80);
        return store->saveSettings();
    };
});

// Killed at any moment of a save, the settings file is the previous save or the new one,
// whole: each version pairs its frame rate with its own opacity.
TEST_F(SettingsTest, SavesKilledAtRandomMomentsLeaveWholeSettings)
{
    if (!testenv::killTestsWanted()) GTEST_SKIP() << testenv::kKillTestsSkipped;
    testenv::KillWhileWriting plan;
    // The name under which the writer above was registered.
    plan.writer = QStringLiteral("settings");
    plan.folder = tmp.path();
    plan.watch = tmp.filePath("root/config");
    // Loads the file into a new store. An empty text means it is whole; anything else describes
    // what is wrong.
    plan.whole = [] {
        SettingsStore read;
        if (!read.loadSettings()) return QStringLiteral("the file does not load");
        // A pair such as 30 with 80 would be a mix of two saves.
        if (!((read.fps() == 30 && read.opacity() == 20) || (read.fps() == 60 && read.opacity() == 80)))
            return QStringLiteral("fps %1 with opacity %2").arg(read.fps()).arg(read.opacity());
        return QString();
    };
    const testenv::KillReport report = testenv::killWhileWriting(plan);
    // All planned kills must have been carried out; otherwise the report says what stopped the
    // run.
    EXPECT_EQ(report.kills, plan.kills) << report.failure.toStdString();
}
