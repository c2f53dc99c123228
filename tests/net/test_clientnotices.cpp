// The program's own notice table applied to an open project: its entries and their
// shape checks, zone notices on both canvases, program, volume and library notices, the
// answers when a scene refuses a zone, and notices that wait for a running load.
#include "nettestsupport.h"
#include "projectfixture.h"

#include "net/clientcommandtable.h"
#include "net/zvcommandpanels.h"

#include "zvrender/element/collectionregistry.h"
#include "zvrender/element/elementfactory.h"
#include "zvrender/element/zvcollectionelement.h"
#include "zvrender/element/zvelement.h"
#include "zvrender/element/zvelementmanager.h"
#include "zvrender/foundation/statictables.h"
#include "zvrender/foundation/workspacefolders.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvzone.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>

#include <gtest/gtest.h>

using namespace nettest;

namespace {

QString q(const wchar_t *text)
{
    return QString::fromWCharArray(text);
}

// Panels that record what they are asked, on top of the stand-in's model changes.
class RecordingPanels : public ZvCommandPanels
{
public:
    // Calls are kept in order with their arguments; a bool prints as 1 or 0, so
    // openOutputPort(true) is recorded as "open 1".
    QStringList calls;
    void showLockScreen() override { calls << "show lock"; }
    void hideLockScreen() override { calls << "hide lock"; }
    void openOutputPort(bool fromPeer) override { calls << QStringLiteral("open %1").arg(fromPeer); }
    void closeOutputPort(bool fromPeer) override { calls << QStringLiteral("close %1").arg(fromPeer); }
    bool loadReceivedProject(const QString &text) override
    {
        // Reports success without loading, so the fixture's project stays current while a test
        // checks the text that arrived.
        calls << "load " + text;
        return true;
    }
    void removePrograms(const QStringList &guids, const QString &group) override
    {
        calls << "remove " + guids.join(',') + " from " + group;
        // The base implementation still runs, since the removal test expects the program to be
        // gone from the scheme afterwards.
        ZvCommandPanels::removePrograms(guids, group);
    }
    void addCollectionItem(const std::shared_ptr<ZvCollectionElement> &) override { calls << "playlist row"; }
};

// Feeds notices straight into a command table, with no server or socket, and collects what it
// would send back. The table's callbacks refer to this object, and the panels are installed
// process-wide, so TearDown() takes them out again before the members are destroyed.
class ClientNoticeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZvCommandPanels::install(panels);
        table.setSender([this](const QJsonObject &m) { sent << m; });
        // Tests imitate a running project load by setting this flag; notices that must wait are
        // held by the table until it is false again.
        table.setBusyCheck([this] { return loadRunning; });
    }
    void TearDown() override { ZvCommandPanels::install(nullptr); }

    void notice(const QString &method, const QJsonObject &params)
    {
        table.dispatch(QString(), QJsonObject{{"method", method}, {"params", params}});
    }

    std::shared_ptr<ZvScence> real() const { return project.scheme->getRealScence(); }
    std::shared_ptr<ZvScence> pre() const { return project.scheme->getPreScence(); }

    // A complete, valid request, which tests then spoil in one place. Values are strings, numbers
    // included. The rect lists x and y of the corners from the top left clockwise: (10,20),
    // (310,20), (310,220), (10,220), which gives 300 x 200, in agreement with w and h.
    QJsonObject addArea(const QString &id, const QString &type, const QString &elementId) const
    {
        QJsonObject p{{"id", id}, {"eleid", elementId}, {"type", type}, {"sourceclientid", "remote-a"}};
        for (const char *key : {"volume", "volumeable", "playmode", "endmode", "switchfrombeginning", "lockrate",
                                "brightness", "contrast", "saturability", "transparency", "angle"})
            p.insert(QLatin1String(key), "0");
        p.insert("x", "10");
        p.insert("y", "20");
        p.insert("w", "300");
        p.insert("h", "200");
        p.insert("rect", QJsonArray{"10", "20", "310", "20", "310", "220", "10", "220"});
        return p;
    }

    // The order of these members matters: project needs the folder from env, and log is made
    // before project so it also hears messages from building it. Destruction runs backwards, so
    // the table goes before the panels and the project.
    NetEnvironment env;
    LogCapture log;
    ProjectFixture project{env.dir.filePath(QStringLiteral("media"))};
    std::shared_ptr<RecordingPanels> panels = std::make_shared<RecordingPanels>();
    ClientCommandTable table;
    QList<QJsonObject> sent;
    bool loadRunning = false;
};

TEST_F(ClientNoticeTest, TheTableHoldsTheNoticesAndTheLoginAnswerAndChecksTheEnvelope)
{
    // The lists are compared as a whole and in order, so a notice added to the table has to be
    // added here too.
    EXPECT_EQ(table.methods(),
              (QStringList{"projectdata", "controllerchange", "applycontrolfail", "addareanotify", "deleteareanotify", "changezoneattrinotify",
                           "leveladjustnotify", "setzonemutenotify", "setlockrationotify", "pagechangenotify",
                           "sendprogressnotify", "zonelocknotify", "changezoneposattrnotify", "zoneactionnotify",
                           "scenceactionnotify", "addscencenotify", "updatescencenotify", "removescencenotify",
                           "scencechangenotify", "applicationforpicturenotify", "seekzonenotify", "playlistactionnotify",
                           "addelementnotify", "deleteelementnotify", "scencebasechangenotify", "setvolumenotify",
                           "outputactionnotify", "movescencenotify", "zonelockallnotify", "loginresult"}));
    // A method that is not a string is refused as a malformed message, not reported as an unknown
    // method.
    table.dispatch(QString(), QJsonObject{{"method", 5}, {"params", QJsonObject()}});
    EXPECT_TRUE(log.contains("Invalid message format from server"));
    notice("changezonebaseattrpadnotify", {});
    EXPECT_TRUE(log.contains("Unknown method \"changezonebaseattrpadnotify\" received from server"));
    // Mixed case reaches the lower-case entry.
    notice("setLockRatioNotify", {{"type", "0"}, {"id", q(ProjectFixture::kRotatedId)}, {"action", "1"}});
    EXPECT_TRUE(project.rotated->getKeepProportion());
}

TEST_F(ClientNoticeTest, ShapeChecksRefuseBeforeAnythingChanges)
{
    // Each case lacks a field, leaves a list empty or gives a value of the wrong type. Some are
    // refused with a warning, others silently; a silent one must not add a single log line.
    const struct
    {
        const char *method;
        QJsonObject params;
        const char *warning; // nullptr: silent
    } cases[] = {
        {"projectdata", {{"project", 5}}, "Invalid parameters for projectdata"},
        {"controllerchange", {{"clientid", 1}}, "Invalid parameters for controllerchange"},
        {"addareanotify", {{"id", "x"}}, "Invalid parameters for handleAddArea"},
        {"deleteareanotify", {{"type", 0}, {"zones", QJsonArray()}}, "Invalid deleteareanotify parameters"},
        {"leveladjustnotify", {{"type", "0"}, {"id", "x"}}, "Invalid parameters for LevelAdjust from client:"},
        {"setzonemutenotify", {{"type", "0"}, {"id", q(ProjectFixture::kRotatedId)}}, nullptr},
        {"zonelockallnotify", {{"type", "0"}}, nullptr},
        {"changezoneposattrnotify", {{"type", "0"}, {"zones", QJsonArray()}}, nullptr},
    };
    for (const auto &c : cases) {
        const int before = log.lines().size();
        notice(QString::fromLatin1(c.method), c.params);
        if (c.warning) EXPECT_TRUE(log.contains(QString::fromLatin1(c.warning))) << c.method;
        else EXPECT_EQ(log.lines().size(), before) << c.method;
    }
    EXPECT_EQ(real()->getDrawList().size(), 2u);
    EXPECT_FALSE(project.rotated->isSoundOff());
    EXPECT_TRUE(panels->calls.isEmpty());
}

TEST_F(ClientNoticeTest, AddAreaAddsOnceAndOnlyKnownElements)
{
    const QString image = QString::fromStdWString(project.image->guid());
    // Type "1" addresses the pre-compilation canvas, which starts with one zone, so the count
    // becomes 2.
    notice("addareanotify", addArea("c0000000-0000-4000-8000-000000000001", "1", image));
    ASSERT_EQ(pre()->getDrawList().size(), 2u);
    const ZvZonePtr added = pre()->findZoneByGuid(L"c0000000-0000-4000-8000-000000000001");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->getRect().width, 300u);
    EXPECT_EQ(added->getRect().height, 200u);
    EXPECT_EQ(pre()->getSelectedZone(), added);

    // Three requests that add nothing: an id already on the canvas, an element the library does
    // not have, and a rect with three numbers. None of them is answered, unlike a refusal by the
    // scene itself.
    notice("addareanotify", addArea("c0000000-0000-4000-8000-000000000001", "1", image));
    notice("addareanotify", addArea("c0000000-0000-4000-8000-000000000002", "1", "no-such-element"));
    QJsonObject shortRect = addArea("c0000000-0000-4000-8000-000000000003", "1", image);
    shortRect.insert("rect", QJsonArray{"1", "2", "3"});
    notice("addareanotify", shortRect);
    EXPECT_EQ(pre()->getDrawList().size(), 2u);
    EXPECT_TRUE(sent.isEmpty());
}

TEST_F(ClientNoticeTest, AZoneTheSceneRefusesIsWithdrawnAndTheSenderHearsWhy)
{
    // The pre-compilation canvas shows as many videos as a scene may.
    for (int i = 0; i < ZvScence::kMaxVideoElements; ++i) {
        const auto copy = cloneElement(project.video);
        ASSERT_NE(copy, nullptr);
        ASSERT_NE(pre()->addZone(copy, ZvAreaRect(i, 0, 10, 10, 1), 1, 1, false, false, L""), nullptr) << i;
    }
    const QString id = QStringLiteral("c0000000-0000-4000-8000-0000000000aa");
    notice("addareanotify", addArea(id, "1", QString::fromStdWString(project.video->guid())));
    EXPECT_EQ(pre()->findZoneByGuid(id.toStdWString()), nullptr);
    // First comes a deletearea naming just the refused id, with deleteall "0" so other zones are
    // untouched; then the result, which carries the sourceclientid of the request back so that the
    // refusal can be matched to its sender.
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent.at(0), (QJsonObject{{"method", "deletearea"},
                                       {"params", QJsonObject{{"type", "1"}, {"deleteall", "0"},
                                                              {"zones", QJsonArray{QJsonObject{{"id", id}}}}}}}));
    EXPECT_EQ(sent.at(1).value("method").toString(), QStringLiteral("velamorresult"));
    EXPECT_EQ(sent.at(1).value("params").toObject().value("sourceclientid").toString(), QStringLiteral("remote-a"));
    EXPECT_EQ(sent.at(1).value("params").toObject().value("result").toString(), QStringLiteral("1"));
}

TEST_F(ClientNoticeTest, DeleteAreaRemovesListedZonesOrAll)
{
    // An unknown id beside a known one does not make the notice fail as a whole.
    notice("deleteareanotify", {{"type", "0"}, {"zones", QJsonArray{QJsonObject{{"id", q(ProjectFixture::kMutedId)}},
                                                                   QJsonObject{{"id", "unknown"}}}}});
    EXPECT_EQ(real()->getDrawList().size(), 1u);
    EXPECT_EQ(real()->findZoneByGuid(ProjectFixture::kMutedId), nullptr);
    // deleteall "1" empties the canvas whatever ids are listed ("x" names no zone), and type "1"
    // keeps that to the pre-compilation canvas.
    notice("deleteareanotify", {{"type", "1"}, {"deleteall", "1"}, {"zones", QJsonArray{QJsonObject{{"id", "x"}}}}});
    EXPECT_TRUE(pre()->getDrawList().empty());
    EXPECT_EQ(real()->getDrawList().size(), 1u);
}

TEST_F(ClientNoticeTest, AttributeNoticesChangeOnlyWhatTheyCarry)
{
    // A notice in which the attributes are "-1", meaning leave them alone; insert() then replaces
    // the one key under test. With ("volume", "50") the play mode, end mode and colours stay at
    // "-1".
    auto record = [](const char *key, const QJsonValue &value) {
        QJsonObject r{{"type", "0"}, {"id", q(ProjectFixture::kMutedId)}, {"volume", "-1"},
                      {"playMode", QJsonObject{{"action", "-1"}, {"value", "-1"}}},
                      {"endMode", QJsonObject{{"action", "-1"}, {"value", ""}}},
                      {"SwitchFromBeginning", "-1"}, {"colorAttri", QJsonArray{"-1", "-1", "-1", "-1"}}};
        r.insert(QLatin1String(key), value);
        return r;
    };
    const ZvZonePtr zone = project.muted;
    notice("changezoneattrinotify", record("volume", "50"));
    // The volume reaches the video through its dispatcher.
    EXPECT_TRUE(waitUntil([&] { return zone->getVolume() == 50; }, 10000)) << zone->getVolume();
    EXPECT_EQ(real()->getSelectedZone(), zone);
    // The colours were sent as "-1", so brightness keeps its 50; a "-1" taken as a value would
    // show here.
    EXPECT_EQ(zone->brightness.load(), 50);

    notice("changezoneattrinotify", record("playMode", QJsonObject{{"action", "2"}, {"value", "3"}}));
    EXPECT_TRUE(waitUntil([&] { return zone->getPlayMode() == 2 && zone->getPlayTimes() == 3; }, 10000));

    notice("changezoneattrinotify", record("colorAttri", QJsonArray{"60", "40", "30", "100"}));
    EXPECT_EQ(zone->brightness.load(), 60);
    EXPECT_EQ(zone->contrast.load(), 40) << "the senders' order: brightness, contrast, saturation, transparency";
    EXPECT_EQ(zone->saturability.load(), 30);
    // One "-1" among the four drops the whole group: brightness stays 60 although the notice
    // offers 10.
    notice("changezoneattrinotify", record("colorAttri", QJsonArray{"10", "10", "-1", "10"}));
    EXPECT_EQ(zone->brightness.load(), 60);

    QJsonObject unknown = record("volume", "70");
    unknown.insert("id", "unknown");
    notice("changezoneattrinotify", unknown);
    EXPECT_TRUE(log.contains("changezoneattr from client,zonelist is empty"));
}

TEST_F(ClientNoticeTest, MuteLockAndOrderNotices)
{
    const QJsonObject rotated{{"type", "0"}, {"id", q(ProjectFixture::kRotatedId)}};
    const QJsonObject video{{"type", "0"}, {"id", q(ProjectFixture::kMutedId)}};
    auto with = [](QJsonObject p, const char *key, const char *value) {
        p.insert(QLatin1String(key), value);
        return p;
    };
    // The fixture starts the video muted, so unmuting comes first; "1" then makes a change that
    // can be observed. Both are awaited, because the sound state does not have to change within
    // the dispatch.
    notice("setzonemutenotify", with(video, "action", "0"));
    EXPECT_TRUE(waitUntil([&] { return !project.muted->isSoundOff(); }, 10000));
    notice("setzonemutenotify", with(video, "action", "1"));
    EXPECT_TRUE(waitUntil([&] { return project.muted->isSoundOff(); }, 10000)) << "\"1\" mutes, as the senders mean it";

    notice("zonelocknotify", with(rotated, "action", "1"));
    EXPECT_TRUE(project.rotated->isLocked());
    notice("zonelockallnotify", {{"type", "1"}, {"action", "1"}});
    EXPECT_TRUE(project.preZone->isLocked());
    EXPECT_FALSE(project.muted->isLocked());

    // The muted video is last; "one place toward the front" leaves it there.
    notice("leveladjustnotify", {{"type", "0"}, {"id", q(ProjectFixture::kMutedId)}, {"action", "2"}});
    EXPECT_EQ(real()->getDrawList().back(), project.muted);
    // The draw list goes from [picture, video] to [video, picture]: action "1" brings the zone to
    // the front of the list.
    notice("leveladjustnotify", {{"type", "0"}, {"id", q(ProjectFixture::kMutedId)}, {"action", "1"}});
    EXPECT_EQ(real()->getDrawList().front(), project.muted);

}

TEST_F(ClientNoticeTest, PositionNoticesTurnResizeAndMove)
{
    auto zones = [](const QJsonArray &rect, const char *angle) {
        return QJsonArray{QJsonObject{{"id", q(ProjectFixture::kRotatedId)}, {"angle", angle}, {"rect", rect}}};
    };
    const QJsonArray square{"0", "0", "100", "0", "100", "50", "0", "50"};
    notice("changezoneposattrnotify", {{"type", "0"}, {"action", "1"}, {"zones", zones(square, "0")}});
    EXPECT_EQ(project.rotated->getRect().width, 100u);
    EXPECT_EQ(project.rotated->getRect().height, 50u);

    const ZvAreaRect before = project.rotated->rectSnapshot();
    // Action "3" with eight readable numbers must leave the corners alone; had they been applied,
    // they would all lie at (1,1).
    notice("changezoneposattrnotify", {{"type", "0"}, {"action", "3"}, {"zones", zones(QJsonArray{"1", "1", "1", "1", "1", "1", "1", "1"}, "0")}});
    EXPECT_EQ(project.rotated->rectSnapshot().corners, before.corners);
    notice("changezoneposattrnotify", {{"type", "0"}, {"action", "2"}, {"zones", zones(QJsonArray{"1", "2", "3"}, "0")}});
    EXPECT_EQ(project.rotated->rectSnapshot().corners, before.corners) << "fewer than eight corners are refused";
    EXPECT_TRUE(log.contains("needs eight numbers"));
}

// Corners no drawing can compute with (not finite, beyond what a rectangle holds) are
// refused like missing ones: the scene and its zones stay as they were.
TEST_F(ClientNoticeTest, CornersOutsideTheDrawingsRangeAreRefused)
{
    const QString image = QString::fromStdWString(project.image->guid());
    const ZvAreaRect before = project.rotated->rectSnapshot();
    // Gives each of the seven bad values its own zone id, ending in 0100 to 0106, so that a
    // refusal cannot come from an id already in use.
    int n = 0;
    // Text that parses to infinity or to no number, finite values far outside the range,
    // 3000000000, which does not fit a signed 32-bit integer, and 4000001, one past the limit of
    // 4000000 used below.
    for (const char *bad : {"inf", "-inf", "nan", "1e300", "-1e300", "3000000000", "4000001"}) {
        SCOPED_TRACE(bad);
        QJsonObject area = addArea(QStringLiteral("c0000000-0000-4000-8000-00000000010%1").arg(n++), "1", image);
        area.insert("rect", QJsonArray{"10", "20", bad, "20", "310", "220", "10", "220"});
        notice("addareanotify", area);
        EXPECT_EQ(pre()->getDrawList().size(), 1u);
        // The bad value was an x above and is a y here, so both axes are covered.
        const QJsonArray rect{"0", "0", "100", "0", "100", bad, "0", "50"};
        notice("changezoneposattrnotify",
               {{"type", "0"},
                {"action", "1"},
                {"zones", QJsonArray{QJsonObject{{"id", q(ProjectFixture::kRotatedId)}, {"angle", "0"}, {"rect", rect}}}}});
        EXPECT_EQ(project.rotated->rectSnapshot().corners, before.corners);
    }
    QJsonObject edge = addArea("c0000000-0000-4000-8000-000000000200", "1", image);
    // From -4000000 to 4000000 the width would be 8000000: each corner is in range, so the zone is
    // made, but its size is cut to kSizeLimit.
    edge.insert("rect", QJsonArray{"-4000000", "0", "4000000", "0", "4000000", "10", "-4000000", "10"});
    notice("addareanotify", edge);
    const ZvZonePtr added = pre()->findZoneByGuid(L"c0000000-0000-4000-8000-000000000200");
    ASSERT_NE(added, nullptr) << "corners at the limit are a rectangle";
    EXPECT_EQ(added->getRect().width, ZvAreaRect::kSizeLimit) << "a size beyond the limit is clamped";
}

TEST_F(ClientNoticeTest, ProgramNoticesChangeTheProjectsPrograms)
{
    const QString id = QStringLiteral("b0000000-0000-4000-8000-0000000000b1");
    // The new program takes the id from the notice; the table answers with a scencechange, where
    // sizes are text as well, so a missing picture has width "0".
    notice("addscencenotify", {{"id", id}, {"groupname", "主kv"}, {"scencename", "ignored"}});
    const auto made = project.scheme->findScence(id.toStdWString());
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.at(0).value("method").toString(), QStringLiteral("scencechange"));
    EXPECT_EQ(sent.at(0).value("params").toObject().value("image").toString(), QString()) << "no tile, no picture";
    EXPECT_EQ(sent.at(0).value("params").toObject().value("width").toString(), QStringLiteral("0"));

    notice("scencebasechangenotify", {{"id", id}, {"scencename", "Renamed"}});
    EXPECT_EQ(made->getName(), L"Renamed");

    // The listed program goes in front of targetid: [Show, new] becomes [new, Show].
    notice("movescencenotify", {{"groupname", "主kv"}, {"targetid", q(ProjectFixture::kProgramId)}, {"scences", QJsonArray{id}}});
    const auto group = project.scheme->getScenceGroup(L"主kv");
    ASSERT_EQ(group.size(), 2u);
    EXPECT_EQ(group.front(), made);

    // The id is listed twice; the panels must be asked once, not once per entry.
    notice("removescencenotify", {{"groupname", "主kv"}, {"scences", QJsonArray{QJsonObject{{"id", id}}, QJsonObject{{"id", id}}}}});
    EXPECT_EQ(panels->calls.filter("remove").size(), 1);
    EXPECT_EQ(project.scheme->findScence(id.toStdWString()), nullptr);

    // The fixture's program was copied from a canvas with two zones while this canvas starts with
    // one, so equal counts show that the program's zones were taken over.
    notice("scenceactionnotify", {{"type", "1"}, {"id", q(ProjectFixture::kProgramId)}, {"action", "1"}});
    EXPECT_TRUE(project.program->isUsed());
    EXPECT_EQ(pre()->getDrawList().size(), project.program->getDrawList().size());
}

TEST_F(ClientNoticeTest, VolumeOutputsAndControl)
{
    notice("setvolumenotify", {{"volume", "30"}, {"mute", "1"}});
    EXPECT_EQ(project.scheme->getVolume(), 30);
    EXPECT_TRUE(project.scheme->isSoundOff());

    // Of these four, "1" alone opens the outputs; "0", "2" and "x" close them. The recorded 1 is
    // the fromPeer flag, not the action.
    for (const char *action : {"1", "0", "2", "x"}) notice("outputactionnotify", {{"action", action}});
    EXPECT_EQ(panels->calls, (QStringList{"open 1", "close 1", "close 1", "close 1"}));
    panels->calls.clear();
    // Control passing to this computer's own id lifts the lock screen; another client's id brings
    // it up.
    notice("controllerchange", {{"clientid", localClientId}});
    notice("controllerchange", {{"clientid", "remote-a"}});
    EXPECT_EQ(panels->calls, (QStringList{"hide lock", "show lock"}));
    EXPECT_TRUE(sent.isEmpty());
}

TEST_F(ClientNoticeTest, ProjectsAndOutputsWaitForARunningLoad)
{
    // The project and the opening are held back while the flag is set, so two notices count as
    // deferred; the closing runs at once.
    loadRunning = true;
    notice("projectdata", {{"project", "<project/>"}});
    notice("outputactionnotify", {{"action", "1"}});
    notice("outputactionnotify", {{"action", "0"}});
    EXPECT_EQ(panels->calls, QStringList{"close 1"}) << "closing never waits";
    EXPECT_EQ(table.deferredCount(), 2);
    // Nothing tells the table that the load has ended; it finds out through its busy check while
    // waitUntil() spins the event loop, and then works off the held notices in the order they
    // came.
    loadRunning = false;
    ASSERT_TRUE(waitUntil([&] { return table.deferredCount() == 0; }, 10000));
    EXPECT_EQ(panels->calls, (QStringList{"close 1", "load <project/>", "open 1"}));
}

TEST_F(ClientNoticeTest, ThumbnailsLandInTheirFolderUnderSafeNamesOnly)
{
    const QString folder = QString::fromStdWString(dataRoot()) + "thumbnail/";
    const QString good = QStringLiteral("c0ffee00-1234-4567-89ab-0123456789ab.webp");
    const QString bytes = QString::fromLatin1(QByteArray("picture").toBase64());
    // Four names: the first loses its folders and is stored under its last part; the second has a
    // number as width where text is required; the third does not end like a picture; the fourth is
    // no file name. The last three make the three warnings counted below.
    notice("projectdata",
           {{"project", ""},
            {"thumbnails", QJsonArray{QJsonObject{{"name", "../../" + good}, {"image", bytes}, {"width", "1"}, {"height", "1"}},
                                      QJsonObject{{"name", "x.webp"}, {"image", bytes}, {"width", 1}, {"height", "1"}},
                                      QJsonObject{{"name", "../../escape.sh"}, {"image", bytes}, {"width", "1"}, {"height", "1"}},
                                      QJsonObject{{"name", ".."}, {"image", bytes}, {"width", "1"}, {"height", "1"}}}}});
    EXPECT_EQ(testenv::readFile(folder + good), QByteArray("picture"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{good});
    // From thumbnail/ two steps up lead to the folder above the data root, which is where the
    // third name would have ended.
    EXPECT_FALSE(QFile::exists(QString::fromStdWString(dataRoot()) + "../escape.sh"));
    EXPECT_EQ(log.count("Invalid thumbnail parameters"), 3);
    EXPECT_TRUE(panels->calls.isEmpty()) << "an empty project text loads nothing";
}

TEST_F(ClientNoticeTest, LibraryNoticesDeleteAndMakePlayLists)
{
    // The unknown element is left out and the playlist is still made from the other one. In the
    // element's settings playproperties becomes the play mode and propertiesvalue the duration:
    // "1" and "5000" are read back as 1 and 5000.
    notice("playlistactionnotify",
           {{"action", "0"}, {"name", "Loop"}, {"id", "d0000000-0000-4000-8000-000000000001"}, {"image", ""},
            {"imagew", "0"}, {"imageh", "0"},
            {"elearray", QJsonArray{QJsonObject{{"eleid", QString::fromStdWString(project.video->guid())}, {"volume", "40"},
                                                {"transparency", "80"}, {"keepproportion", "1"},
                                                {"playproperties", "1"}, {"propertiesvalue", "5000"}},
                                    QJsonObject{{"eleid", "unknown"}}}}});
    const auto playlist = CollectionRegistry::instance().findByGuid(L"d0000000-0000-4000-8000-000000000001");
    ASSERT_NE(playlist, nullptr);
    ASSERT_EQ(playlist->elements().size(), 1u);
    const auto record = playlist->elements().front()->playSettings(0);
    EXPECT_EQ(record->playMode.load(), 1);
    EXPECT_EQ(record->playDuration.load(), 5000);
    EXPECT_EQ(panels->calls, QStringList{"playlist row"});
    // The same kind of notice with action "1" and an unused id must not create a list.
    notice("playlistactionnotify", {{"action", "1"}, {"id", "d0000000-0000-4000-8000-000000000002"}, {"image", ""},
                                    {"imagew", "0"}, {"imageh", "0"},
                                    {"elearray", QJsonArray{QJsonObject{{"eleid", QString::fromStdWString(project.video->guid())}}}}});
    EXPECT_EQ(CollectionRegistry::instance().findByGuid(L"d0000000-0000-4000-8000-000000000002"), nullptr);

    ZvElementManager &library = ZvElementManager::GetInstance();
    notice("deleteelementnotify", {{"elements", QJsonArray()}});
    EXPECT_TRUE(log.contains("elements数组为空，客户端:"));
    // The folder is unknown, but the elements are found by id. Each is judged on its own: the
    // spare picture goes, while the other stays because zones show it.
    notice("deleteelementnotify",
           {{"elements", QJsonArray{QJsonObject{{"folderid", "unknown-folder"},
                                                {"ids", QJsonArray{QJsonObject{{"id", QString::fromStdWString(project.spare->guid())}},
                                                                   QJsonObject{{"id", QString::fromStdWString(project.image->guid())}}}}}}}});
    EXPECT_EQ(library.findElementByGuid(library.m_Collections, project.spare->guid()), nullptr);
    EXPECT_NE(library.findElementByGuid(library.m_Collections, project.image->guid()), nullptr) << "in use";
}

} // namespace
