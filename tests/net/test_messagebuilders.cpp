// The message builders read a fixture scene with a turned zone and a muted video: every
// value as text, corners with 17 digits in text builders and 6 in object builders, and
// every message holding "method" and "params" only.
#include "nettestsupport.h"
#include "projectfixture.h"

#include "net/elementmessages.h"
#include "net/projectmessages.h"
#include "net/scencemessages.h"
#include "net/wirevalues.h"
#include "net/zonemessages.h"
#include "net/zvcommandenvelope.h"

#include "zvrender/element/zvelement.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvzone.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace nettest;

namespace {

// Turns the text of a wstring builder into an object the tests can look into. A parse failure is
// recorded along with the text but does not stop the test; later checks then run on whatever the
// parser left.
QJsonObject parsed(const std::wstring &text)
{
    QJsonObject object;
    EXPECT_TRUE(parseWideJsonObject(text, object)) << QString::fromStdWString(text).toStdString();
    return object;
}

// Builds the expected "rect" array: eight strings, x before y, from corner 0 to corner 3. The
// format must take exactly one floating-point value, since each coordinate is printed on its own;
// a corner at (600, 0) adds "600" and "0" under both formats used here.
QJsonArray corners(const ZVRectangle &r, const char *format)
{
    QJsonArray list;
    for (int i = 0; i < 4; ++i) list << QString::asprintf(format, r[i].x) << QString::asprintf(format, r[i].y);
    return list;
}

class MessageBuilderTest : public ::testing::Test
{
protected:
    NetEnvironment env;
    // Declared after env because its media folder lies in env's directory: members are built in
    // order of declaration and destroyed in reverse, so env outlives the project that uses it.
    ProjectFixture project{env.dir.filePath(QStringLiteral("media"))};
};

TEST(WireValues, NumbersTravelAsTheCFormatsWrite)
{
    // Six significant digits, not six decimals: 1234.5678 rounds to 1234.57, and 2345678.5 has
    // seven digits before the point, so it switches to an exponent. Trailing zeros are dropped, so
    // 1920 stays plain.
    const struct
    {
        double value;
        const char *six;
    } cases[] = {{1234.5678, "1234.57"}, {2345678.5, "2.34568e+06"}, {1920, "1920"}, {540.5, "540.5"}, {-0.25, "-0.25"}};
    for (const auto &c : cases) EXPECT_EQ(wireG6(c.value), QLatin1String(c.six)) << c.value;
    // 0.1 has no exact binary form; 17 digits show the double really held and are enough to read
    // the same double back.
    EXPECT_EQ(wireG17(0.1), QStringLiteral("0.10000000000000001"));
    EXPECT_EQ(wireInt(QJsonValue(5)), 0) << "a JSON number reads as 0";
    EXPECT_EQ(wireInt(QJsonValue("12")), 12);
    // This reader takes a whole JSON number as it is, where wireInt gives 0. A fraction is not cut
    // down to 1 but also reads as 0.
    EXPECT_EQ(wireIntOrNumber(QJsonValue(1024)), 1024);
    EXPECT_EQ(wireIntOrNumber(QJsonValue(1.5)), 0);
}

TEST_F(MessageBuilderTest, AddAreaDescribesTheZoneCompletely)
{
    const QJsonObject message = parsed(buildAddAreaMessage(project.muted, 0));
    EXPECT_EQ(message.keys(), (QStringList{"method", "params"}));
    EXPECT_EQ(message.value("method").toString(), QStringLiteral("addarea"));
    const QJsonObject p = message.value("params").toObject();
    const ZvAreaRect rect = project.muted->rectSnapshot();
    // Position, size and colour values are spelled out to pin what the fixture zone sends; volume,
    // end mode and the two switches are read from the zone, so the test does not depend on their
    // defaults.
    const QJsonObject expected{{"id", QString::fromWCharArray(ProjectFixture::kMutedId)},
                               {"eleid", QString::fromStdWString(project.video->guid())},
                               {"type", "0"},
                               {"volume", QString::number(project.muted->getVolume())},
                               {"volumeable", "1"},
                               {"x", "600"},
                               {"y", "0"},
                               {"w", "320"},
                               {"h", "240"},
                               {"angle", "0"},
                               {"playmode", "0"},
                               {"endmode", QString::number(project.muted->getModeEnd())},
                               {"switchfrombeginning", project.muted->getSwitchingFromTheBegining() ? "1" : "0"},
                               {"lockrate", project.muted->getKeepProportion() ? "1" : "0"},
                               {"brightness", "50"},
                               {"contrast", "50"},
                               {"saturability", "50"},
                               {"transparency", "100"},
                               {"rect", corners(rect.corners, "%.17g")}};
    // Comparing key by key names the one that differs. A missing key reads as undefined and fails
    // here, and the size check after the loop catches extra keys, so together they prove the two
    // sets equal.
    for (const QString &key : expected.keys()) EXPECT_EQ(p.value(key), expected.value(key)) << key.toStdString();
    EXPECT_EQ(p.keys().size(), expected.keys().size());

    const QJsonObject turned = parsed(buildAddAreaMessage(project.rotated, 1)).value("params").toObject();
    EXPECT_EQ(turned.value("angle").toString(), QStringLiteral("30"));
    EXPECT_EQ(turned.value("volumeable").toString(), QStringLiteral("0"));
    EXPECT_EQ(turned.value("type").toString(), QStringLiteral("1"));
}

TEST_F(MessageBuilderTest, GeometryMessagesCarrySixDigitCorners)
{
    const QJsonObject pos = buildChangeZonePosAttrMessage({project.rotated}, 0);
    EXPECT_EQ(pos.value("method").toString(), QStringLiteral("changeZonePosAttr"));
    const QJsonObject zone = pos.value("params").toObject().value("zones").toArray().at(0).toObject();
    EXPECT_EQ(zone.value("angle").toString(), QStringLiteral("30"));
    // The corners here are expected at six digits: a coordinate of 123.456789 would travel as
    // "123.457".
    EXPECT_EQ(zone.value("rect").toArray(), corners(project.rotated->rectSnapshot().corners, "%g"));

    const QJsonObject pad = buildChangeZoneBaseAttrPadNotify(project.preZone);
    EXPECT_EQ(pad.value("type").toString(), QStringLiteral("1")) << "the zone's own canvas";
    EXPECT_EQ(pad.value("rect").toArray().size(), 8);
}

TEST_F(MessageBuilderTest, PlaySettingMessagesFollowTheZone)
{
    const QJsonObject unlimited = parsed(buildSetPlayModeMessage(project.rotated, 0)).value("params").toObject();
    EXPECT_EQ(unlimited.value("action").toString(), QStringLiteral("0"));
    EXPECT_EQ(unlimited.value("value").toString(), QStringLiteral("-1"));
    project.muted->setPlayMode(2);
    project.muted->setPlayTimes(3);
    // The test does not assume that the setters take effect at once: it polls for up to ten
    // seconds, and the assert keeps the message from being built out of old values.
    ASSERT_TRUE(waitUntil([&] { return project.muted->getPlayMode() == 2 && project.muted->getPlayTimes() == 3; }, 10000));
    const QJsonObject counted = parsed(buildSetPlayModeMessage(project.muted, 0)).value("params").toObject();
    EXPECT_EQ(counted.value("action").toString(), QStringLiteral("2"));
    EXPECT_EQ(counted.value("value").toString(), QStringLiteral("3"));

    project.rotated->setModeEnd(0);
    // With end mode 0 the guid passed in is not sent. Comparing against a QJsonValue that holds an
    // empty string also requires the key to be there, since a missing one would be undefined.
    EXPECT_EQ(parsed(buildSetEndModeMessage(project.rotated, L"some-guid", 0)).value("params").toObject().value("value"),
              QJsonValue(QString()));

    const struct
    {
        std::wstring text;
        const char *method;
        // nullptr skips the action check: the volume row tests only the method name and that an id
        // is present.
        const char *action;
    } flags[] = {{buildSetZoneMuteMessage(project.muted, 0), "setZoneMute", "1"},
                 {buildSetZoneMuteMessage(project.rotated, 0), "setZoneMute", "0"},
                 {buildZoneLockMessage(project.rotated, 0), "zoneLock", "0"},
                 {buildSetZoneVolumeMessage(project.rotated, 0), "setZoneVolume", nullptr}};
    for (const auto &f : flags) {
        const QJsonObject m = parsed(f.text);
        EXPECT_EQ(m.value("method").toString(), QLatin1String(f.method));
        EXPECT_EQ(m.value("params").toObject().value("id").toString().isEmpty(), false);
        if (f.action) {
            EXPECT_EQ(m.value("params").toObject().value("action").toString(), QLatin1String(f.action));
        }
    }

    // Four different values, so that two swapped entries would show; the order on the wire is
    // brightness, contrast, saturability, transparency.
    project.rotated->brightness = 60;
    project.rotated->contrast = 40;
    project.rotated->saturability = 30;
    project.rotated->transparencyValue = 90;
    EXPECT_EQ(parsed(buildSetColorAttriMessage(project.rotated, 0)).value("params").toObject().value("value").toArray(),
              (QJsonArray{"60", "40", "30", "90"}));
}

TEST_F(MessageBuilderTest, PlaybackMessages)
{
    const QJsonObject next = parsed(buildPageChangeMessage(project.rotated, L"1", -1, 0)).value("params").toObject();
    EXPECT_EQ(next.value("action").toString(), QStringLiteral("1"));
    EXPECT_EQ(next.value("value").toString(), QStringLiteral("-1"));
    const QJsonObject page = parsed(buildPageChangeMessage(project.rotated, L"2", 4, 0)).value("params").toObject();
    EXPECT_EQ(page.value("value").toString(), QStringLiteral("4"));

    const QJsonObject seek = buildSeekZoneMessage(project.preZone, 1500, -1).value("params").toObject();
    // Comparing the whole object also rules out extra keys. The call passes no type, only the
    // zone, time 1500 and index -1, yet "type" must be 1.
    EXPECT_EQ(seek, (QJsonObject{{"type", "1"}, {"id", QString::fromWCharArray(ProjectFixture::kPreId)},
                                 {"index", "-1"}, {"time", "1500"}}));
    EXPECT_EQ(buildZoneActionMessage(project.rotated, 0, 0, -1).value("params").toObject().value("index").toString(),
              QStringLiteral("-1"));

    const QJsonObject reply = parsed(buildDeleteAreaReply({L"zone-9"}, 1, 0));
    EXPECT_EQ(reply.value("params").toObject(),
              (QJsonObject{{"type", "1"}, {"deleteall", "0"}, {"zones", QJsonArray{QJsonObject{{"id", "zone-9"}}}}}));
}

TEST_F(MessageBuilderTest, ProgramZoneWithoutOwnSettingsSendsEmptyPlayKeys)
{
    const QJsonArray zones = programZonesJson(QString::fromWCharArray(ProjectFixture::kProgramId));
    ASSERT_EQ(zones.size(), 2);
    const QJsonObject group = zones.at(1).toObject().value("rectgroup").toObject();
    EXPECT_EQ(group.value("centerx").toString(), wireG6(project.muted->rectSnapshot().centerX));
    // Whether the program holds its own play settings for this zone is left to the fixture, so
    // both outcomes have a check. Index 1 has to mean the same zone in the draw list and in the
    // JSON array.
    const bool own = project.program->getDrawList().at(1)->getOwnPlaySettings() != nullptr;
    if (!own)
        for (const char *key : {"playmode", "volume", "soundoff", "entrydurtion"})
            EXPECT_EQ(group.value(QLatin1String(key)).toString(), QString()) << key;
    else
        EXPECT_EQ(group.value("soundoff").toString(), QStringLiteral("1")) << "the program keeps the mute";
}

TEST_F(MessageBuilderTest, ElementMessagesCarryWebpThumbnails)
{
    const QJsonObject added = buildAddElementNotify(QStringLiteral("folder"), {project.video, project.image});
    const QJsonArray elements = added.value("params").toObject().value("elements").toArray();
    ASSERT_EQ(elements.size(), 2);
    const QJsonObject video = elements.at(0).toObject();
    EXPECT_EQ(video.value("type").toString(), QStringLiteral("5"));
    EXPECT_EQ(video.value("width").toString(), QStringLiteral("320"));
    // A WebP file starts with "RIFF" and a four-byte size, so its format tag is the four bytes
    // from offset 8.
    EXPECT_EQ(QByteArray::fromBase64(video.value("image").toString().toLatin1()).mid(8, 4), QByteArray("WEBP"));
    EXPECT_EQ(video.value("imagew").toString(), QStringLiteral("64"));
    EXPECT_EQ(video.value("webp").toString(), QStringLiteral("1"));
    QStringList keys = {"name", "id", "type", "width", "height", "keepproportion", "webp", "image", "imagew", "imageh"};
    keys.sort();
    EXPECT_EQ(video.keys(), keys);
    const QJsonObject image = elements.at(1).toObject();
    EXPECT_EQ(image.keys(), keys);
    if (QString::fromStdWString(project.image->thumb()).isEmpty()) {
        EXPECT_EQ(image.value("image").toString(), QString());
        EXPECT_EQ(image.value("imagew").toString(), QStringLiteral("0"));
        EXPECT_EQ(image.value("webp").toString(), QStringLiteral("0"));
    }
    // With nothing to announce the builder returns an empty object, not an envelope with an empty
    // list.
    EXPECT_TRUE(buildAddElementNotify(QStringLiteral("folder"), {}).isEmpty());

    // The folders go in as "b", "a" and come out with "a" first, so the order is by folder id, not
    // by how the caller listed them.
    const QJsonObject deleted = buildDeleteElementMessage({{"b", {"2"}}, {"a", {"1", "3"}}});
    EXPECT_EQ(deleted.value("params").toObject().value("elements").toArray().at(0).toObject().value("folderid").toString(),
              QStringLiteral("a"));
    EXPECT_TRUE(buildDeleteElementNotify({}).isEmpty());

    const QJsonObject files = buildSendElementFileInfoMessage(
        "t", {"id-1", "id-2"}, {project.folder + "/clip.mp4", project.folder + "/missing.mp4"}, 9981);
    const QJsonArray announced = files.value("params").toObject().value("elements").toArray();
    // Only clip.mp4 is announced: the path without a file behind it is left out. The size is a
    // JSON number here, and the name has lost its folder.
    ASSERT_EQ(announced.size(), 1);
    EXPECT_TRUE(announced.at(0).toObject().value("filesize").isDouble());
    EXPECT_EQ(announced.at(0).toObject().value("filename").toString(), QStringLiteral("clip.mp4"));
    EXPECT_TRUE(buildSendElementFileInfoMessage("t", {"a"}, {}, 1).isEmpty());
}

TEST_F(MessageBuilderTest, ProjectOutputAndVolumeMessages)
{
    EXPECT_EQ(buildSetVolumeMessage(30, true).value("params").toObject(), (QJsonObject{{"volume", "30"}, {"mute", "1"}}));
    EXPECT_EQ(buildOutputActionMessage(1).value("params").toObject(), (QJsonObject{{"action", "1"}}));
    const auto screens = project.scheme->getScreens();
    const QJsonObject change = buildScreenChangeMessage(screens);
    EXPECT_EQ(change.value("params").toObject().value("screens").toArray().size(), int(screens.size()));
    // The port travels as text, unlike the numeric file size above.
    EXPECT_EQ(buildUpdateProgressNotify().value("params").toObject().value("port").toString(), QStringLiteral("34567"));
}

} // namespace
