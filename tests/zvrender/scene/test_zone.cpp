/*
 * Checks a single zone without a scene: reading, saving and cloning it, where its play settings
 * are stored, which events it posts to its element, and the geometry of the picture and overlays
 * drawn in it. Tests of settings and events link the zone to a fake element, call the zone and
 * compare the fake's records or its list of calls. Posted events are queued, so flush comes before
 * calls are read, and clearCalls separates one phase from the next. The canvas type decides
 * whether settings land in a record of the element or in one the zone owns.
 */
#include "support/scene/fakeelement.h"
#include "scenetestsupport.h"

#include "zvrender/element/collectionregistry.h"
#include "zvrender/element/zvcollectionelement.h"
#include "zvrender/foundation/geometryhelpers.h"
#include "zvrender/foundation/stringconversion.h"
#include "zvrender/foundation/zvelementtype.h"
#include "zvrender/scene/zvzone.h"

#include <boost/property_tree/ptree.hpp>

#include <gtest/gtest.h>

#include <cmath>

using scenetest::parseXml;
using scenetest::quad;
using scenetest::sortedCorners;

namespace {

// Builds the quad from its top left corner and its size, in the corner order the tests index by: 0
// top left, 1 top right, 2 bottom right, 3 bottom left, with y growing downwards.
ZVRectangle box(double x, double y, double w, double h)
{
    return quad({x, y}, {x + w, y}, {x + w, y + h}, {x, y + h});
}

class ZoneTest : public ::testing::Test
{
protected:
    void SetUp() override { resetLibrary(); }
    void TearDown() override { resetLibrary(); }

    // From canvas type 2 on, the zone gets a settings record of its own, because its setters write
    // there and not to the element's records for canvas 0 and 1.
    std::shared_ptr<ZvZone> zoneFor(const FakePtr &element, int canvasType, int w = 400, int h = 200)
    {
        auto zone = std::make_shared<ZvZone>(0, 0, w, h, 1, canvasType, L"");
        zone->setElement(element);
        if (canvasType >= 2)
            zone->setOwnPlaySettings(std::make_shared<ZvElementBase>());
        return zone;
    }

    std::shared_ptr<ZvZone> readZone(const std::string &xml)
    {
        return std::make_shared<ZvZone>(parseXml(xml).get_child(L"zone"));
    }
};

} // namespace

TEST_F(ZoneTest, RectChildWinsOverOlderAttributes)
{
    // Both forms are given with conflicting values, and the rect child must win. Its scale of 2
    // does not enlarge the corners: corner 2 stays at (100, 50).
    const auto zone = readZone(
        "<zone x=\"999\" y=\"999\" width=\"5\" height=\"5\" angle=\"45\" scale=\"9\">"
        "<rect x=\"0\" y=\"0\" width=\"100\" height=\"50\" angle=\"0\" scale=\"2\" centerX=\"50\" centerY=\"25\"/></zone>");
    EXPECT_EQ(zone->rect.corners[2], (ZvPoint{100, 50}));
    EXPECT_EQ(zone->rect.angle, 0);
    EXPECT_EQ(zone->rect.scale, 2);
}

TEST_F(ZoneTest, OlderAttributeFormTurnsAboutTheCentre)
{
    const auto zone = readZone("<zone x=\"10\" y=\"20\" width=\"300\" height=\"200\" angle=\"90\"/>");
    EXPECT_EQ(zone->rect.angle, 90);
    EXPECT_EQ(zone->rect.scale, 1);
    EXPECT_EQ(zone->rect.centerX, 160);
    EXPECT_EQ(zone->rect.centerY, 120);
    // The centre is (10 + 300 / 2, 20 + 200 / 2) = (160, 120). A quarter turn about it makes the
    // box 200 wide and 300 high, so its top left is (160 - 100, 120 - 150) = (60, -30). The
    // corners are sorted because the turn changes which index lies where.
    EXPECT_EQ(sortedCorners(zone->rect.corners), sortedCorners(box(60, -30, 200, 300)));
}

TEST_F(ZoneTest, OlderAttributeFormWithHostileAnglesAndSizes)
{
    struct Case
    {
        const char *attributes;
        int angle;
        uint32_t width, height;
    };
    // Angles are reduced to the remainder by 360 with the sign kept: 400 gives 40, -400 gives -40
    // and the largest int gives 127. An angle that is no number falls back to 0, and a size that
    // is negative or not a number becomes 0.
    const Case cases[] = {
        {"angle=\"400\" width=\"100\" height=\"50\"", 40, 100, 50},
        {"angle=\"-400\" width=\"100\" height=\"50\"", -40, 100, 50},
        {"angle=\"2147483647\" width=\"100\" height=\"50\"", 2147483647 % 360, 100, 50},
        {"angle=\"99999999999\" width=\"100\" height=\"50\"", 0, 100, 50}, // beyond int: the default
        {"angle=\"ninety\" width=\"100\" height=\"50\"", 0, 100, 50},
        {"angle=\"90\" width=\"0\" height=\"0\"", 90, 0, 0},
        {"angle=\"45\" width=\"-5\" height=\"nan\" x=\"inf\"", 45, 0, 0},
    };
    for (const Case &c : cases) {
        std::shared_ptr<ZvZone> zone;
        ASSERT_NO_THROW(zone = readZone(std::string("<zone ") + c.attributes + "/>")) << c.attributes;
        EXPECT_EQ(zone->rect.angle, c.angle) << c.attributes;
        EXPECT_GT(zone->rect.angle, -360) << c.attributes;
        EXPECT_LT(zone->rect.angle, 360) << c.attributes;
        EXPECT_EQ(zone->rect.width, c.width) << c.attributes;
        EXPECT_EQ(zone->rect.height, c.height) << c.attributes;
        for (const ZvPoint &p : zone->rect.corners.corners)
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << c.attributes;
    }
}

TEST_F(ZoneTest, GuidsFlagsAndSmallValuesOnReading)
{
    const auto element = addLibraryElement(ZV_ELEMENT_IMAGE);
    const std::string guid = "sourceGuid=\"" + Unicode2Utf8(element->guid()) + "\"";
    const auto zone = readZone("<zone guid=\"\" horizontal=\"5\" modeGroup=\"300\" volume=\"100000\" contrast=\"7\" "
                               "displayStatus=\"0\" order=\"12\" name=\"N\" " + guid + ">"
                               "<base modeEnd=\"2\"/></zone>");
    EXPECT_EQ(zone->guid.size(), 36u) << "empty guid: a new one";
    EXPECT_TRUE(zone->horizontal);
    // 300 - 256 = 44. The volume of 100000 is not wrapped like this but refused as a whole, so
    // overflow is handled field by field.
    EXPECT_EQ(zone->modeGroup, 44) << "kept in 8 bits";
    EXPECT_EQ(zone->volume, 0) << "outside 16 bits: the default";
    EXPECT_EQ(zone->contrast, 7);
    EXPECT_EQ(zone->brightness, 50);
    EXPECT_EQ(zone->transparencyValue, 100);
    EXPECT_FALSE(zone->getDisplayStatus());
    EXPECT_EQ(zone->getOrder(), 12);
    EXPECT_EQ(zone->getName(), L"N");
    EXPECT_EQ(zone->getElement(), element);
    EXPECT_FALSE(zone->getOwnPlaySettings()) << "a zone never reads its \"base\" child";

    boost::property_tree::wptree node;
    // Saving writes the stored values, not the text that was read: horizontal 5 comes out as 1,
    // modeGroup 300 as 44 and the empty guid as the new one.
    zone->save(node);
    EXPECT_EQ(node.get<std::wstring>(L"<xmlattr>.guid"), zone->guid);
    EXPECT_EQ(node.get<std::wstring>(L"<xmlattr>.horizontal"), L"1");
    EXPECT_EQ(node.get<std::wstring>(L"<xmlattr>.modeGroup"), L"44");
    EXPECT_FALSE(node.get_child_optional(L"base")) << "no own record, no \"base\"";
    EXPECT_TRUE(node.get_child_optional(L"rect"));
}

TEST_F(ZoneTest, ElementLookupFallsBackToPlayLists)
{
    auto list = std::make_shared<ZvCollectionElement>(L"");
    list->init();
    // The list is put in the collection registry and not added to the library, so finding it
    // proves the second lookup. A guid found in neither leaves the zone without an element and
    // does not fail the reading.
    CollectionRegistry::instance().collections().push_back(list);
    const auto zone = readZone("<zone sourceGuid=\"" + Unicode2Utf8(list->guid()) + "\"/>");
    EXPECT_EQ(zone->getElement(), list);

    EXPECT_FALSE(readZone("<zone sourceGuid=\"not-in-the-library\"/>")->getElement());
}

TEST_F(ZoneTest, CloneKeepsElementAndFlagsWithANewIdentity)
{
    const auto element = addLibraryElement(ZV_ELEMENT_IMAGE);
    auto source = zoneFor(element, 2);
    source->setName(L"source");
    source->mediaAvailable = false;
    source->hide();
    source->setOrder(9);
    source->brightness = 80;
    source->selected = true;
    // The copy goes from canvas type 2 to 0, where settings live in the element, so the source's
    // own record is not taken along. Values such as brightness, order and visibility are copied,
    // while guid, name and selection stay with the source.
    const auto copy = ZvZone::clone(source, 0);
    EXPECT_NE(copy->guid, source->guid);
    EXPECT_EQ(copy->getName(), L"");
    EXPECT_FALSE(copy->getOwnPlaySettings());
    EXPECT_EQ(copy->getElement(), element);
    EXPECT_FALSE(copy->mediaAvailable);
    EXPECT_FALSE(copy->getDisplayStatus());
    EXPECT_EQ(copy->getOrder(), 9);
    EXPECT_EQ(copy->brightness, 80);
    EXPECT_FALSE(copy->selected);
    EXPECT_EQ(copy->canvasType, 0);
    EXPECT_EQ(copy->rect.corners, source->rect.corners);
}

TEST_F(ZoneTest, PlaySettingsGoToTheRecordOfTheCanvas)
{
    const auto element = addLibraryElement(ZV_ELEMENT_VIDEO);
    auto real = zoneFor(element, 0);
    real->setLock(true);
    EXPECT_TRUE(element->playSettings(0)->lock);
    EXPECT_FALSE(element->playSettings(1)->lock);

    // Canvas 0 and 1 have separate records in the same element, so this change must leave modeEnd
    // of canvas 0 at 4.
    auto pre = zoneFor(element, 1);
    pre->setModeEnd(1);
    EXPECT_EQ(element->playSettings(1)->modeEnd, 1);
    EXPECT_EQ(element->playSettings(1)->playMode, 2) << "the element's rule pairs the play mode";
    EXPECT_EQ(element->playSettings(0)->modeEnd, 4);

    auto program = zoneFor(element, 2);
    program->setModeEnd(0);
    program->setKeepProportion(true);
    program->setSwitchingFromTheBegining(false);
    EXPECT_EQ(program->getOwnPlaySettings()->modeEnd, 0);
    EXPECT_TRUE(program->getKeepProportion());
    EXPECT_FALSE(program->getSwitchingFromTheBegining());
    EXPECT_FALSE(element->playSettings(0)->keepProportion);
    EXPECT_TRUE(element->playSettings(0)->switchingFromTheBegining);
}

TEST_F(ZoneTest, CountsAndDurationsPostOnlyOnCanvases)
{
    const auto element = addLibraryElement(ZV_ELEMENT_VIDEO);
    // Both zones share the element, so anything the program zone posted would show up before the
    // two entries expected from the zone on canvas 0.
    auto program = zoneFor(element, 2);
    program->setPlayTimes(3);
    program->setPlayDuration(5000);
    EXPECT_EQ(program->getOwnPlaySettings()->playTimes, 3);
    EXPECT_EQ(program->getOwnPlaySettings()->playDuration, 5000);

    auto real = zoneFor(element, 0);
    real->setPlayTimes(3);
    real->setPlayDuration(7000);
    element->flush();
    EXPECT_EQ(element->playSettings(0)->playTimes, 3);
    EXPECT_EQ(element->calls(), (std::vector<std::string>{"times 0 3", "duration 0 7000"}));
}

TEST_F(ZoneTest, VolumeNeedsSoundAndAvailableMedia)
{
    const auto element = addLibraryElement(ZV_ELEMENT_VIDEO);
    element->audio = true;
    auto real = zoneFor(element, 0);
    real->setVolume(-1);
    auto program = zoneFor(element, 2);
    // A volume of -1 leaves the stored 40 alone, while 70 replaces it. On canvas 0 the same -1 is
    // still posted to the element.
    program->getOwnPlaySettings()->volume = 40;
    program->setVolume(-1);
    EXPECT_EQ(program->getOwnPlaySettings()->volume, 40);
    program->setVolume(70);
    EXPECT_EQ(program->getOwnPlaySettings()->volume, 70);
    element->flush();
    EXPECT_EQ(element->calls(), std::vector<std::string>{"volume 0 -1 100"}) << "programs post nothing";

    element->audio = false;
    element->clearCalls();
    real->setVolume(50);
    element->flush();
    EXPECT_TRUE(element->calls().empty()) << "no sound";
}

TEST_F(ZoneTest, UnavailableMediaPostsOnlyWhatIgnoresIt)
{
    const auto element = addLibraryElement(ZV_ELEMENT_VIDEO);
    element->audio = true;
    element->channels = 2;
    auto zone = zoneFor(element, 0);
    // The zone itself holds back the events while this flag is false. Play count, sound map and
    // channel levels pass regardless, which the second half shows on the same zone.
    zone->mediaAvailable = false;
    zone->postPrepareEvent();
    zone->postPlayEvent();
    zone->postStopEvent(true, false);
    zone->postSeekEvent(10);
    zone->postCloseEvent();
    zone->setVolume(30);
    zone->setPlayDuration(100);
    element->flush();
    EXPECT_TRUE(element->calls().empty());

    zone->setPlayTimes(2);
    zone->setSoundMap(std::make_shared<SoundChannelMap>());
    zone->postApplySoundChannelsEvent(1, 1, 0);
    element->flush();
    EXPECT_EQ(element->calls(), (std::vector<std::string>{"times 0 2", "soundMap 0", "channels 0"}));
}

TEST_F(ZoneTest, PostersCarryTheirValues)
{
    const auto element = addLibraryElement(ZV_ELEMENT_COLLECTION);
    auto zone = zoneFor(element, 1);
    // Ten calls give nine entries: playing with child 3 first switches to that child and so logs
    // two, while seeking to -1 and postEvent19 log none. postSeekEvent takes the position first
    // and the child second, the reverse of the log entry.
    zone->postPlayEvent(3);
    zone->postPlayEvent();
    zone->postPauseEvent();
    zone->postStopEvent(false, true);
    zone->postSeekEvent(5000, 2);
    zone->postSeekEvent(5000);
    zone->postSeekEvent(-1);
    zone->postSwitchChildEvent(4);
    zone->postEvent19();
    zone->postCloseEvent();
    element->flush();
    EXPECT_EQ(element->calls(), (std::vector<std::string>{"switchChild 1 3", "play 1", "play 1", "pause 1",
                                                          "stop 1 release", "seekChild 1 2 5000", "seek 1 5000",
                                                          "switchChild 1 4", "close 1"}));
}

TEST_F(ZoneTest, PrepareOnThePreCompilationCanvasAlsoPreparesTheOutputs)
{
    const auto image = addLibraryElement(ZV_ELEMENT_IMAGE);
    zoneFor(image, 1)->postPrepareEvent();
    image->flush();
    EXPECT_EQ(image->calls(), (std::vector<std::string>{"prepare 1", "prepare 0"}));

    const auto video = addLibraryElement(ZV_ELEMENT_VIDEO);
    // A video on canvas 1 prepares that canvas alone, and the single "prepare 0" comes from the
    // second zone. If the first zone prepared both, as for an image, that entry would appear
    // twice.
    zoneFor(video, 1)->postPrepareEvent();
    zoneFor(video, 0)->postPrepareEvent();
    video->flush();
    EXPECT_EQ(video->calls(), (std::vector<std::string>{"prepare 1", "prepare 0"}));
}

TEST_F(ZoneTest, SoundMapAndChannelMatrix)
{
    const auto element = addLibraryElement(ZV_ELEMENT_AUDIO);
    element->audio = true;
    element->channels = 2;
    auto zone = zoneFor(element, 0);
    auto map = std::make_shared<SoundChannelMap>();
    map->setChannelCount(4);
    zone->setSoundMap(map);
    // Sets the level from input 0 to output 3. The matrix has a row for each of the element's 2
    // channels and a column for each of the map's 4, so the value is read back from rows[0][3].
    zone->postApplySoundChannelsEvent(0, 3, 77);
    element->flush();
    EXPECT_EQ(element->calls(), (std::vector<std::string>{"soundMap 0", "channels 0"}));
    EXPECT_EQ(zone->getSoundMap(), map);

    const auto rows = zone->getSoundChannels();
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_EQ(rows[0].size(), 4u);
    EXPECT_EQ(rows[0][3], 77);

    // The same map again: nothing posted, the matrix kept.
    element->clearCalls();
    zone->setSoundMap(map);
    element->flush();
    EXPECT_TRUE(element->calls().empty());
    EXPECT_EQ(zone->getSoundChannels()[0][3], 77);

    // Another map resets the matrix to identity.
    zone->setSoundMap(std::make_shared<SoundChannelMap>());
    EXPECT_EQ(zone->getSoundChannels(), (std::vector<std::vector<int>>{{1, 0}, {0, 1}}));
}

TEST_F(ZoneTest, ChannelCountsStayWithinTheMatrix)
{
    const auto element = addLibraryElement(ZV_ELEMENT_AUDIO);
    element->audio = true;
    // 16 inputs and 12 outputs both exceed the 8 x 8 matrix, so the counts have to be cut before
    // they serve as its bounds.
    element->channels = 16;
    auto zone = zoneFor(element, 0);
    auto map = std::make_shared<SoundChannelMap>();
    map->setChannelCount(12);
    zone->setSoundMap(map);
    int inputs = 0, outputs = 0;
    zone->getChannelCounts(inputs, outputs);
    EXPECT_LE(inputs, 8);
    EXPECT_LE(outputs, 8);
    const auto rows = zone->getSoundChannels();
    EXPECT_EQ(rows.size(), static_cast<size_t>(inputs));

    element->flush();
    element->clearCalls();
    // Valid indexes run from 0 to 7. Each call has one outside, 9 as input and -1 as output, and
    // must be dropped before the matrix is touched.
    zone->postApplySoundChannelsEvent(9, 0, 1);
    zone->postApplySoundChannelsEvent(0, -1, 1);
    element->flush();
    EXPECT_TRUE(element->calls().empty()) << "a cell outside 8 x 8 changes and tells nothing";

    element->audio = false;
    zone->getChannelCounts(inputs, outputs);
    EXPECT_EQ(inputs, 0);
    EXPECT_EQ(outputs, 0);
    EXPECT_TRUE(zone->getSoundChannels().empty());
}

TEST_F(ZoneTest, GeometryHooks)
{
    HookLog hooks;
    auto zone = zoneFor(addLibraryElement(ZV_ELEMENT_IMAGE), 1);
    // These three calls change geometry without telling the hook, yet the corners follow at once:
    // corner 1 moves to 10 + 300 = 310. setAngle, updateCenter(true) and endSnap report once each.
    zone->updateCenter(false);
    zone->setWidth(300);
    zone->setX(10);
    EXPECT_TRUE(hooks.entries().empty());
    EXPECT_EQ(zone->rect.corners[1], (ZvPoint{310, 0}));
    zone->setAngle(0);
    zone->updateCenter(true);
    zone->endSnap();
    EXPECT_EQ(hooks.entries(), (std::vector<std::string>{"zone 1", "zone 1", "zone 1"}));

    zone->resetToElementSize();
    EXPECT_EQ(zone->rect.width, 1920u);
    EXPECT_EQ(zone->rect.height, 1080u);
    EXPECT_EQ(hooks.entries().size(), 3u) << "no hook";
}

TEST_F(ZoneTest, FittedQuadKeepsTheElementsProportions)
{
    struct Case { int ew, eh; double fw, fh; };
    // The picture takes the largest size that fits, cut to whole units: 1000 x 1080 / 1920 = 562.5
    // gives 562, with 219 left above and below. An element with a width or height of 0 has no
    // ratio to keep and fills the zone.
    const Case cases[] = {{1920, 1080, 1000, 562}, {1080, 1920, 562, 1000}, {0, 1080, 1000, 1000}, {500, 0, 1000, 1000}};
    for (const Case &c : cases) {
        const auto element = addLibraryElement(ZV_ELEMENT_IMAGE, c.ew, c.eh);
        auto zone = zoneFor(element, 0, 1000, 1000);
        const ZVRectangle q = zone->fittedQuad();
        EXPECT_EQ(q[1].x - q[0].x, c.fw) << c.ew << "x" << c.eh;
        EXPECT_EQ(q[3].y - q[0].y, c.fh) << c.ew << "x" << c.eh;
        EXPECT_EQ(q[0].y, (1000 - c.fh) / 2) << "centred";
    }
    const auto wide = addLibraryElement(ZV_ELEMENT_IMAGE, 1920, 1080);
    auto zone = zoneFor(wide, 0, 1000, 1000);
    // The fit uses the given target and not the zone's 1000 x 1000: 500 x 1080 / 1920 = 281.25,
    // cut to 281.
    const ZVRectangle q = zone->fittedQuadInTarget(box(0, 0, 500, 500));
    EXPECT_EQ(q[1].x - q[0].x, 500);
    EXPECT_EQ(q[3].y - q[0].y, 281);
}

TEST_F(ZoneTest, CropMarginsInsetTheContent)
{
    const auto element = addLibraryElement(ZV_ELEMENT_EXCEL, 400, 200);
    element->crops = true;
    element->margins[0] = 10; // top
    element->margins[1] = 20; // bottom
    element->margins[2] = 30; // left
    element->margins[3] = 40; // right
    // The zone has the element's size, so the margins count one to one: the right edge lies at 400
    // - 40 = 360 and the lower one at 200 - 20 = 180.
    auto zone = zoneFor(element, 0, 400, 200);
    ZvMargins m;
    ASSERT_TRUE(zone->contentMargins(m));
    const ZVRectangle q = zone->stretchedQuad(&m, zone->rect.corners);
    EXPECT_EQ(q[0], (ZvPoint{30, 10}));
    EXPECT_EQ(q[1], (ZvPoint{360, 10}));
    EXPECT_EQ(q[2], (ZvPoint{360, 180}));
    EXPECT_EQ(q[3], (ZvPoint{30, 180}));
    EXPECT_EQ(zone->stretchedQuad(nullptr, zone->rect.corners), zone->rect.corners);

    ZvMargins wide;
    // A margin wider than the zone would turn the quad inside out, so 500 is held at 400 / 2 =
    // 200.
    wide.left = 500;
    EXPECT_EQ(zone->stretchedQuad(&wide, zone->rect.corners)[0], (ZvPoint{200, 0})) << "at most half the width";

    // Fitted: a 400 x 100 picture in the 400 x 200 zone leaves gaps of 50 above and below.
    element->height = 100;
    const ZVRectangle f = zone->fittedCroppedQuad(&m);
    EXPECT_EQ(f[0], (ZvPoint{30, 60}));
    EXPECT_EQ(f[2], (ZvPoint{360, 130})) << "the gap of 50 plus the margin of 20";
    element->margins[1] = 80;
    EXPECT_EQ(zone->fittedCroppedQuad(&m)[2], (ZvPoint{360, 130})) << "the margins read before";
    ZvMargins deep = m;
    // The limit applies to gap and margin together: 50 + 80 = 130 is held at 200 / 2 = 100,
    // although the margin of 80 alone would pass.
    deep.bottom = 80;
    EXPECT_EQ(zone->fittedCroppedQuad(&deep)[2], (ZvPoint{360, 100})) << "held at half the height";

    element->crops = false;
    EXPECT_FALSE(zone->contentMargins(m));
    element->crops = true;
    element->margins[0] = element->margins[1] = element->margins[2] = element->margins[3] = 0;
    EXPECT_FALSE(zone->contentMargins(m)) << "all four 0: no margins";
}

TEST_F(ZoneTest, FrameRateDigits)
{
    const auto element = addLibraryElement(ZV_ELEMENT_VIDEO);
    auto zone = zoneFor(element, 0, 400, 200);
    ZvFrameRateCells cells;
    struct Case { int rate; bool drawn; int tens, units; };
    // There is room for two digits, so a rate of 150 is shown as 99 and 7 gets a leading zero. For
    // 0 or less nothing is drawn and the cells are not looked at.
    for (const Case &c : {Case{7, true, 0, 7}, Case{150, true, 9, 9}, Case{0, false, 0, 0}, Case{-3, false, 0, 0}}) {
        element->frameRate = c.rate;
        ASSERT_EQ(zone->frameRateCells(1, cells), c.drawn) << c.rate;
        if (!c.drawn)
            continue;
        EXPECT_EQ(cells.tensDigit, c.tens);
        EXPECT_EQ(cells.unitsDigit, c.units);
    }
    element->frameRate = 25;
    ASSERT_TRUE(zone->frameRateCells(2, cells));
    // 32 x zoom up from corner 3, 40 x zoom along the bottom edge, split in two cells.
    EXPECT_EQ(cells.tens[0], (ZvPoint{0, 136}));
    EXPECT_EQ(cells.tens[3], (ZvPoint{0, 200}));
    EXPECT_EQ(cells.units[1], (ZvPoint{80, 136}));
    EXPECT_EQ(cells.units[2], (ZvPoint{80, 200}));
}

TEST_F(ZoneTest, FrameRateDigitsStepAlongTheBottomEdgePastTheLabelsTheyWouldCover)
{
    const auto element = addLibraryElement(ZV_ELEMENT_VIDEO);
    element->frameRate = 25;
    auto zone = zoneFor(element, 0, 400, 200);
    // Takes two opposite corners and hides the outer box in this test, which takes a corner and a
    // size.
    auto box = [](double x0, double y0, double x1, double y1) {
        return ZVRectangle{{ZvPoint{x0, y0}, ZvPoint{x1, y0}, ZvPoint{x1, y1}, ZvPoint{x0, y1}}};
    };
    struct Case
    {
        const char *what;
        int zoom;
        std::vector<ZVRectangle> labels;
        double left; // where the tens cell starts on the bottom edge
    };
    // The digits start in the corner, 40 wide and 32 high times the zoom. On a hit they move to
    // the label's right edge plus 4 times the zoom: 90 + 4 = 94, or 100 + 8 = 108 at zoom 2. In
    // the third case the label ends at 167, just above the digits' top at 168.
    const Case cases[] = {
        {"no label", 1, {}, 0},
        {"a label elsewhere", 1, {box(150, 50, 250, 80)}, 0},
        {"a label just above the digits", 1, {box(0, 100, 60, 167)}, 0},
        {"a label over the corner", 1, {box(20, 170, 90, 190)}, 94},
        {"a second label met after the first step", 1, {box(100, 160, 150, 200), box(20, 170, 90, 190)}, 154},
        {"the gap and the cells grow with the zoom", 2, {box(60, 150, 100, 170)}, 108},
    };
    // The fifth case lists the label further right first, so one pass is not enough. It misses the
    // digits at 0 to 40, but after the step to 94 they reach 134 and hit it, which moves them on
    // to 150 + 4 = 154.
    for (const Case &c : cases) {
        ZvFrameRateCells cells;
        ASSERT_TRUE(zone->frameRateCells(c.zoom, cells, c.labels)) << c.what;
        EXPECT_EQ(cells.tens[3], (ZvPoint{c.left, 200})) << c.what;
        EXPECT_EQ(cells.units[2], (ZvPoint{c.left + 40 * c.zoom, 200})) << c.what;
        EXPECT_EQ(cells.tens[0], (ZvPoint{c.left, 200 - 32.0 * c.zoom})) << c.what;
        for (const ZVRectangle &label : c.labels) {
            EXPECT_FALSE(quadsIntersect(cells.tens, label)) << c.what;
            EXPECT_FALSE(quadsIntersect(cells.units, label)) << c.what;
        }
    }
}

TEST_F(ZoneTest, PageNumberLayout)
{
    // The text is 3/12. Its box sits in the zone's bottom left corner, not in that of the square
    // picture, which would be fitted in the middle.
    const auto element = addLibraryElement(ZV_ELEMENT_PDF, 1000, 1000);
    element->pages = 12;
    element->currentPage = 3;
    element->pageNumberSize = 32;
    auto zone = zoneFor(element, 0, 400, 200);
    const ZvPageNumberLayout layout = zone->pageNumberLayout();
    // The width is 10 + 20 + 14 + 20 + 20 + 10 = 94, with a margin of 10 at both ends, digits 20
    // wide and the slash 14. The height is 32 + 2 x 10 = 52, so the top lies at 200 - 52 = 148.
    EXPECT_EQ(layout.box[3], (ZvPoint{0, 200}));
    EXPECT_EQ(layout.box[1], (ZvPoint{94, 148})) << "94 x 52 on the bottom edge";
    struct Cell { double from, to; int entry; };
    // The digits 3, 1 and 2 use the texture entry one above their value, and the slash uses entry
    // 11.
    const Cell expected[] = {{10, 30, 4}, {30, 44, 11}, {44, 64, 2}, {64, 84, 3}};
    ASSERT_EQ(layout.cells.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(layout.cells[i].quad[3], (ZvPoint{expected[i].from, 190})) << i;
        EXPECT_EQ(layout.cells[i].quad[1], (ZvPoint{expected[i].to, 158})) << i;
        EXPECT_EQ(layout.cells[i].textureEntry, expected[i].entry) << i;
    }

    // The text is now -1/12. The minus sign keeps a cell as wide as a digit, 10 to 30, so
    // textureEntry can be negative and must be checked before it is used as an index.
    element->currentPage = -1;
    const ZvPageNumberLayout minus = zone->pageNumberLayout();
    EXPECT_EQ(minus.cells[0].textureEntry, -1) << "no texture for a minus sign, the cursor still moves";
    EXPECT_EQ(minus.cells[1].quad[3].x, 30);
}
