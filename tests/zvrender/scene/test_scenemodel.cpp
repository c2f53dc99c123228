/*
 * Tests the scene model: reading a scene from XML and saving it, cloning it, assigning one scene
 * to another, removing and finding zones, and the canvas zoom. Most scenes are built from XML
 * strings whose zones name the fixture's two library elements by guid, so these must be in the
 * library before a scene is read. Many checks turn on one distinction: zones of a canvas scene
 * (type 0 or 1) use the records of their element, while zones of a program (type 2) carry a record
 * of their own. Pointer comparisons tell a shared record from a copied one.
 */
#include "support/scene/fakeelement.h"
#include "scenetestsupport.h"

#include "zvrender/element/projectfolder.h"
#include "zvrender/foundation/guid.h"
#include "zvrender/foundation/zvelementtype.h"
#include "zvrender/foundation/settingsstore.h"
#include "zvrender/foundation/stringconversion.h"
#include "zvrender/foundation/workspacefolders.h"
#include "zvrender/foundation/xmlfile.h"
#include "zvrender/foundation/zvelementtype.h"
#include "zvrender/scene/zvcanvas.h"
#include "zvrender/scene/zvscence.h"

#include "support/testenvironment.h"

#include <boost/property_tree/ptree.hpp>

#include <gtest/gtest.h>

using scenetest::parseXml;

namespace {

// Fixed guids let the XML strings name the elements; a zone whose sourceGuid matches no library
// element would not survive reading.
const wchar_t kVideoGuid[] = L"5b0e8c2a-7d41-4c39-9a6e-0f3d2b1c4e5a";
const wchar_t kImageGuid[] = L"9c7a1e3f-2b64-4d58-8e0a-6f1b3c5d7e9f";

class SceneModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetLibrary();
        video = addLibraryElement(ZV_ELEMENT_VIDEO);
        video->setGuid(kVideoGuid);
        image = addLibraryElement(ZV_ELEMENT_IMAGE, 640, 480);
        image->setGuid(kImageGuid);
    }
    void TearDown() override { resetLibrary(); }

    // The root must be spelled "scence", since get_child throws when the path is missing. The
    // parsed tree is a temporary that lives until the end of the statement, long enough for the
    // constructor to read it.
    std::shared_ptr<ZvScence> readScene(const std::string &xml)
    {
        return std::make_shared<ZvScence>(parseXml(xml).get_child(L"scence"));
    }

    // extra is put in verbatim among the attributes, so it has to be complete name="value" text
    // such as order="7". The zone has no child nodes and no scale.
    std::string zoneOf(const wchar_t *elementGuid, const char *guid, const char *extra = "")
    {
        return std::string("<zone guid=\"") + guid + "\" sourceGuid=\"" + Unicode2Utf8(elementGuid) + "\" " + extra
               + " x=\"0\" y=\"0\" width=\"100\" height=\"100\"/>";
    }

    FakePtr video;
    FakePtr image;
};

} // namespace

TEST_F(SceneModelTest, ThumbnailPathRules)
{
    testenv::TempDir root;
    InitWorkspaceFolders(root.widePath("bin/"), root.widePath("data/"));
    // A global that outlives the test, which is why it is cleared after the loop; a later test
    // would otherwise resolve names against this folder.
    projectFolder = L"/projects/show/";
    struct Case { const char *attrs; std::wstring expected; };
    // exThumb resolves under the data folder and wins over thumbnail; reThumb resolves under the
    // project folder. A packed name that climbs out with ".." is ignored and thumbnail is used
    // instead, and an absolute one with no thumbnail to fall back on leaves the path empty.
    const Case cases[] = {
        {"exThumb=\"a.webp\" thumbnail=\"/old/t.jpg\"", dataRoot() + L"thumbnail/a.webp"},
        {"reThumb=\"b.jpg\"", L"/projects/show/thumbnail/b.jpg"},
        {"thumbnail=\"/old/t.jpg\"", L"/old/t.jpg"},
        {"exThumb=\"../../secret\" thumbnail=\"/old/t.jpg\"", L"/old/t.jpg"},
        {"reThumb=\"/etc/passwd\"", L""},
    };
    for (const Case &c : cases) {
        const auto scene = readScene(std::string("<scence ") + c.attrs + "/>");
        EXPECT_EQ(scene->getThumbnail(), c.expected) << c.attrs;
    }
    projectFolder.clear();

    // Written back as the full path, without the packed names.
    const auto scene = readScene("<scence exThumb=\"a.webp\"/>");
    boost::property_tree::wptree node;
    scene->save(node);
    EXPECT_EQ(node.get<std::wstring>(L"<xmlattr>.thumbnail"), dataRoot() + L"thumbnail/a.webp");
    EXPECT_FALSE(node.get_optional<std::wstring>(L"<xmlattr>.exThumb"));
    // No zoneOrder was read and the scene has no zones, and none is written.
    EXPECT_FALSE(node.get_optional<std::wstring>(L"<xmlattr>.zoneOrder"));
}

TEST_F(SceneModelTest, ZonesWithoutElementsAreDroppedAndMainGoesToTheNext)
{
    // The first zone in the text is the one dropped, and no mainGuid is given, so the main zone
    // has to be chosen from the zones that remain. The unknown "other" child between two zones
    // must not disturb the reading.
    const auto scene = readScene("<scence canvasType=\"0\">"
                                 "<zone guid=\"z0\" sourceGuid=\"not-in-library\"/>"
                                 + zoneOf(kImageGuid, "z1") + "<other/>" + zoneOf(kVideoGuid, "z2") + "</scence>");
    const auto zones = scene->getDrawList();
    ASSERT_EQ(zones.size(), 2u);
    EXPECT_EQ(zones[0]->guid, L"z1");
    EXPECT_EQ(zones[1]->guid, L"z2");
    EXPECT_EQ(scene->getMainGuid(), L"z1");
    EXPECT_EQ(zones[0]->canvasType, 0);
    EXPECT_FALSE(zones[0]->getOwnPlaySettings()) << "canvas zones use the element's records";
    EXPECT_EQ(scene->getCanvasType(), 0);
}

TEST_F(SceneModelTest, ProgramZonesOfOneElementShareTheFirstRecord)
{
    // No canvasType is given, so the scene is read as type 2, a program. Zones a and b share the
    // video element but bring different records, modeEnd 0 and 3.
    const auto scene = readScene("<scence mainGuid=\"keep\">"
                                 "<zone guid=\"a\" sourceGuid=\"" + Unicode2Utf8(kVideoGuid) + "\"><base modeEnd=\"0\" playMode=\"2\"/></zone>"
                                 "<zone guid=\"b\" sourceGuid=\"" + Unicode2Utf8(kVideoGuid) + "\"><base modeEnd=\"3\"/></zone>"
                                 + zoneOf(kImageGuid, "c") + "</scence>");
    const auto zones = scene->getDrawList();
    ASSERT_EQ(zones.size(), 3u);
    EXPECT_EQ(scene->getCanvasType(), 2);
    EXPECT_EQ(scene->getMainGuid(), L"keep");
    ASSERT_TRUE(zones[0]->getOwnPlaySettings());
    // Compares pointers: both zones hold the same record object, not two equal ones.
    EXPECT_EQ(zones[0]->getOwnPlaySettings(), zones[1]->getOwnPlaySettings());
    EXPECT_EQ(zones[1]->getModeEnd(), 0) << "the second zone's \"base\" is not read";
    // Written through the first zone and read through the second, which shows the sharing also
    // holds for later edits.
    zones[0]->setPlayTimes(5);
    EXPECT_EQ(zones[1]->getPlayTimes(), 5);
    ASSERT_TRUE(zones[2]->getOwnPlaySettings()) << "a zone without \"base\" gets a default record";
    EXPECT_NE(zones[2]->getOwnPlaySettings(), zones[0]->getOwnPlaySettings());
}

TEST_F(SceneModelTest, ZoneOrderIsTheLargerOfTheAttributeAndTheZones)
{
    const std::string zones = zoneOf(kImageGuid, "a", "order=\"1\"") + zoneOf(kVideoGuid, "b", "order=\"7\"");
    // The zones carry 1 and 7: with 3 on the scene the result is 7, with 9 on the scene it stays
    // 9.
    EXPECT_EQ(readScene("<scence zoneOrder=\"3\">" + zones + "</scence>")->getZoneOrder(), 7);
    EXPECT_EQ(readScene("<scence zoneOrder=\"9\">" + zones + "</scence>")->getZoneOrder(), 9);
}

TEST_F(SceneModelTest, HostileAttributesTakeDefaults)
{
    // A negative canvasType becomes 2, a lock that is not a number reads as false, any non-zero
    // number such as 2 counts as used, and a zoneOrder that is not a number becomes 0.
    const auto scene = readScene("<scence canvasType=\"-3\" lock=\"yes\" used=\"2\" zoneOrder=\"x\"/>");
    EXPECT_EQ(scene->getCanvasType(), 2);
    EXPECT_FALSE(scene->isLocked());
    EXPECT_TRUE(scene->isUsed());
    EXPECT_EQ(scene->getZoneOrder(), 0);
    EXPECT_EQ(scene->getGuid(), L"") << "a node without guid keeps it empty";

    // Guids name files and find programs: malformed ones are replaced or dropped.
    const auto hostile = readScene("<scence guid=\"../../x\" sourceGuid=\"/etc/passwd\" specifyGuid=\"..\"/>");
    // The scene's own guid is replaced by a newly made one, while the two guids that refer to
    // something else become empty. A missing guid, as above, is not replaced.
    EXPECT_TRUE(isGuidText(hostile->getGuid()));
    EXPECT_EQ(hostile->getSourceGuid(), L"");
    EXPECT_EQ(hostile->getSpecifyGuid(), L"");
    const char *good = "5ce00000-0000-4000-8000-0000000000a1";
    // The counterpart to the malformed guids: well-formed ones pass through unchanged.
    const auto kept = readScene(std::string("<scence guid=\"") + good + "\" specifyGuid=\"" + good + "\"/>");
    EXPECT_EQ(kept->getGuid(), QString(good).toStdWString());
    EXPECT_EQ(kept->getSpecifyGuid(), QString(good).toStdWString());
}

TEST_F(SceneModelTest, ProgramRoundTripMatchesGoldenFiles)
{
    // Records made without a stored map take the first sound map of the settings.
    const auto maps = settingsInstance().soundChannelMaps();
    // Giving all maps one fixed guid makes the written file comparable byte for byte, whichever
    // map comes first.
    for (const auto &map : maps)
        map->setGuid(L"e2a4c6d8-1b3f-4a5c-9d7e-0f2a4c6e8b1d");
    boost::property_tree::wptree in;
    ASSERT_TRUE(readXmlUtf8(scenetest::dataFile("program_in.xml").toStdWString(), in));
    const auto scene = std::make_shared<ZvScence>(in.get_child(L"scence"));
    const auto zones = scene->getDrawList();
    ASSERT_EQ(zones.size(), 3u) << "the zone of a missing element is dropped";
    EXPECT_EQ(zones[1]->rect.angle, 90) << "older attribute form";
    EXPECT_EQ(zones[1]->rect.scale, 2);

    boost::property_tree::wptree out;
    // add_child returns a reference to the new empty node inside out, so save fills the tree in
    // place.
    scene->save(out.add_child(L"scence", {}));
    testenv::TempDir dir;
    ASSERT_TRUE(writeXmlUtf8(dir.widePath("program.xml"), out));
    // Input and expected output are separate files because reading also accepts the older
    // attribute form, which need not be written back as it was.
    EXPECT_EQ(testenv::readFile(dir.filePath("program.xml")), testenv::readFile(scenetest::dataFile("program_out.xml")));

    // What we write reads back to the same file.
    boost::property_tree::wptree again;
    ASSERT_TRUE(readXmlUtf8(dir.widePath("program.xml"), again));
    boost::property_tree::wptree second;
    // Reading and writing once more must change nothing, so a value lost or altered by either step
    // shows up as a difference between the two files.
    std::make_shared<ZvScence>(again.get_child(L"scence"))->save(second.add_child(L"scence", {}));
    ASSERT_TRUE(writeXmlUtf8(dir.widePath("second.xml"), second));
    EXPECT_EQ(testenv::readFile(dir.filePath("second.xml")), testenv::readFile(dir.filePath("program.xml")));
}

TEST_F(SceneModelTest, CloneMakesAProgramKeepingZoneGuids)
{
    auto canvasScene = readScene("<scence name=\"Live\" guid=\"5ce00000-0000-4000-8000-0000000000b1\" "
                                 "sourceGuid=\"5ce00000-0000-4000-8000-0000000000b2\" "
                                 "specifyGuid=\"5ce00000-0000-4000-8000-0000000000b3\" thumbnail=\"t\" "
                                 "used=\"1\" lock=\"1\" canvasType=\"0\" zoneOrder=\"4\">"
                                 + zoneOf(kVideoGuid, "a") + zoneOf(kImageGuid, "b") + zoneOf(kVideoGuid, "c")
                                 + "</scence>");
    // Changed on the element's record for canvas 0 after the scene was read; the clone has to pick
    // it up, as canvas zones hold no record themselves.
    video->playSettings(0)->modeEnd = 1;
    // An empty guid asks for a new one: 32 hex digits and 4 hyphens give the 36 characters checked
    // next.
    const auto copy = ZvScence::clone(canvasScene, L"");
    EXPECT_EQ(copy->getGuid().size(), 36u);
    EXPECT_EQ(copy->getName(), L"Live");
    // The name, specifyGuid, lock, zone order and main zone carry over; the source guid, thumbnail
    // and used mark start afresh.
    EXPECT_EQ(copy->getSpecifyGuid(), L"5ce00000-0000-4000-8000-0000000000b3");
    EXPECT_EQ(copy->getSourceGuid(), L"");
    EXPECT_EQ(copy->getThumbnail(), L"");
    EXPECT_FALSE(copy->isUsed());
    EXPECT_TRUE(copy->isLocked());
    EXPECT_EQ(copy->getCanvasType(), 2);
    EXPECT_EQ(copy->getZoneOrder(), 4);
    EXPECT_EQ(copy->getMainGuid(), L"a");
    const auto zones = copy->getDrawList();
    ASSERT_EQ(zones.size(), 3u);
    EXPECT_EQ(zones[0]->guid, L"a");
    EXPECT_EQ(zones[2]->guid, L"c");
    EXPECT_EQ(zones[0]->canvasType, 2);
    // The guids match but the zones are new objects, so moving a zone of the copy leaves the
    // canvas alone.
    EXPECT_NE(zones[0], canvasScene->getDrawList()[0]);
    ASSERT_TRUE(zones[0]->getOwnPlaySettings());
    // Zones a and c both show the video, so they share one record, the same rule as when a program
    // is read from XML.
    EXPECT_EQ(zones[0]->getOwnPlaySettings(), zones[2]->getOwnPlaySettings());
    EXPECT_NE(zones[0]->getOwnPlaySettings(), video->playSettings(0)) << "a copy of the element's record";
    EXPECT_EQ(zones[0]->getModeEnd(), 1);

    // A guid handed to clone is taken as it stands, even one that is not of guid form, unlike one
    // read from XML.
    EXPECT_EQ(ZvScence::clone(canvasScene, L"given")->getGuid(), L"given");
}

TEST_F(SceneModelTest, AssignReplacesContentAndKeepsIdentity)
{
    HookLog hooks;
    auto program = readScene("<scence name=\"P\" guid=\"5ce00000-0000-4000-8000-0000000000c1\" mainGuid=\"b\" "
                             "specifyGuid=\"5ce00000-0000-4000-8000-0000000000c2\">"
                             + zoneOf(kImageGuid, "a") + zoneOf(kVideoGuid, "b") + "</scence>");
    // The program's zone has its own record, so this value stays there and does not reach the
    // video element.
    program->getDrawList()[1]->setModeEnd(0);
    auto live = readScene("<scence name=\"L\" guid=\"5ce00000-0000-4000-8000-0000000000c3\" canvasType=\"0\" lock=\"1\" "
                          "used=\"1\">"
                          + zoneOf(kImageGuid, "old") + "</scence>");
    // Leaves something in the undo list, so that the check for an empty list after the assignment
    // has meaning.
    live->pushUndo(live->getDrawList()[0], ZvUndoRecord::Lock, live->undoList);
    // Name, main zone, specifyGuid and zones come from the program; guid, lock and canvas type
    // stay those of the receiving scene. The zones are given the receiver's type 0 and so lose
    // their own records.
    live->assign(program);
    EXPECT_EQ(live->getGuid(), L"5ce00000-0000-4000-8000-0000000000c3");
    EXPECT_EQ(live->getName(), L"P");
    EXPECT_EQ(live->getMainGuid(), L"b");
    EXPECT_EQ(live->getSpecifyGuid(), L"5ce00000-0000-4000-8000-0000000000c2");
    EXPECT_TRUE(live->isLocked());
    EXPECT_EQ(live->getCanvasType(), 0);
    const auto zones = live->getDrawList();
    ASSERT_EQ(zones.size(), 2u);
    EXPECT_EQ(zones[0]->guid, L"a");
    EXPECT_EQ(zones[1]->canvasType, 0);
    EXPECT_FALSE(zones[1]->getOwnPlaySettings());
    EXPECT_TRUE(live->undoList.empty());
    EXPECT_EQ(hooks.entries(), std::vector<std::string>{"scene 0"});

    // Into a program: records from the canvas's element records.
    video->playSettings(0)->playTimes = 6;
    // A newly made scene is a program by default, so assigning to it takes the opposite route and
    // creates records for the zones.
    auto target = std::make_shared<ZvScence>();
    target->assign(live);
    const auto copied = target->getDrawList();
    ASSERT_TRUE(copied[1]->getOwnPlaySettings());
    EXPECT_EQ(copied[1]->getPlayTimes(), 6);
    EXPECT_EQ(hooks.entries().size(), 1u) << "no hook for a program";

    // Program to program: the source's own records are copied.
    auto other = std::make_shared<ZvScence>();
    other->assign(program);
    ASSERT_TRUE(other->getDrawList()[1]->getOwnPlaySettings());
    EXPECT_EQ(other->getDrawList()[1]->getModeEnd(), 0);
    // The values are equal but the objects differ, so editing one program later does not change
    // the other.
    EXPECT_NE(other->getDrawList()[1]->getOwnPlaySettings(), program->getDrawList()[1]->getOwnPlaySettings());
}

TEST_F(SceneModelTest, DrawListSnapshotsAndLookups)
{
    auto scene = readScene("<scence canvasType=\"1\">" + zoneOf(kImageGuid, "a") + zoneOf(kVideoGuid, "b")
                           + zoneOf(kImageGuid, "c") + "</scence>");
    // Two ways to hold the list: a copy by value and a pointer to the snapshot. The snapshot
    // keeping its 3 zones means that removal must not edit the list already handed out.
    const auto before = scene->getDrawList();
    const auto snapshot = scene->drawListSnapshot();
    scene->removeZone(before[1], false);
    EXPECT_EQ(before.size(), 3u) << "a copy taken before is not affected";
    EXPECT_EQ(snapshot->size(), 3u);
    const auto after = scene->getDrawList();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0]->guid, L"a");
    EXPECT_EQ(after[1]->guid, L"c");

    EXPECT_EQ(scene->findZoneByGuid(L"c"), after[1]);
    EXPECT_FALSE(scene->findZoneByGuid(L"b"));
    // The result holds zone guids, in draw order, and lists an element shown twice with both its
    // zones.
    EXPECT_EQ(scene->findZonesOfElement(image), (std::vector<std::wstring>{L"a", L"c"}));
    EXPECT_TRUE(scene->findZonesOfElement(video).empty());
    // A null element is allowed and matches no zone.
    EXPECT_TRUE(scene->findZonesOfElement(nullptr).empty());
}

TEST_F(SceneModelTest, CanvasZoomComesFromTheProject)
{
    auto live = std::make_shared<ZvScence>();
    live->setCanvasType(0);
    auto pre = std::make_shared<ZvScence>();
    pre->setCanvasType(1);
    auto program = std::make_shared<ZvScence>();
    // A canvas scene falls back to 1 when there is no project, while a program has no canvas and
    // gives 0 with or without one.
    EXPECT_EQ(live->canvasZoom(), 1) << "no project open";
    EXPECT_EQ(program->canvasZoom(), 0);

    auto project = openFakeProject();
    project->real->zoom = 3;
    project->pre->zoom = 5;
    // These scenes do not belong to the project's canvases; the zoom is found by canvas type
    // alone, 0 giving the real canvas and 1 the pre canvas.
    EXPECT_EQ(live->canvasZoom(), 3);
    EXPECT_EQ(pre->canvasZoom(), 5);
    EXPECT_EQ(program->canvasZoom(), 0);
}

TEST_F(SceneModelTest, CanvasRoundTripCarriesItsScene)
{
    auto canvas = ZvCanvas::load(parseXml("<canvas viewX=\"-448\" viewY=\"-448\" scale=\"4\" initWidth=\"1080\" "
                                          "rate=\"1\" rateInit=\"1.77777779\" canvasOriginX=\"-4000\" "
                                          "canvasOriginY=\"-4000\"><scence name=\"Live\" canvasType=\"0\">"
                                          + zoneOf(kImageGuid, "a") + "</scence></canvas>")
                                     .get_child(L"canvas"));
    const auto zone = canvas->getScene()->getDrawList().at(0);
    // The zone's XML has no scale, so the 4 can only come from the canvas.
    EXPECT_EQ(zone->rect.scale, 4) << "handles rebuilt for the canvas zoom";
    boost::property_tree::wptree node;
    canvas->save(node);
    EXPECT_EQ(node.get<std::wstring>(L"scence.<xmlattr>.name"), L"Live");
    EXPECT_EQ(node.get<std::wstring>(L"scence.zone.<xmlattr>.guid"), L"a");
    // Compared as text, so all nine significant digits have to survive. Nine is also the number a
    // float needs to come back unchanged from decimal text.
    EXPECT_EQ(node.get<std::wstring>(L"<xmlattr>.rateInit"), L"1.77777779");
}
