// The range of every relayed value, one table per method: a remote controller sends a
// value at, inside or beyond its range and another controller hears what the program
// takes from it (clamped or read as a flag), the value as it came where the program
// ignores it, or nothing while the sender is refused and told why.
#include "nettestsupport.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace nettest;

namespace {

// Picks the comparison in check: Applied against the row's heard value, Relayed against the value
// in the row's own params, Refused against its refusal text.
enum class Outcome { Applied, Relayed, Refused };

// Rows fill the fields in this order. Relayed and Refused rows give {} for heard, which is not
// looked at for them.
struct Case
{
    QJsonObject params;
    Outcome outcome;
    // Applied: what the other controller hears at the path; Relayed: the value sent.
    QJsonValue heard;
    // Set for Refused rows only, and compared with the whole error text.
    const char *refusal = nullptr;
};

// The value at a path of keys and array indexes ("zones.0.angle").
QJsonValue valueAt(const QJsonObject &object, const QString &path)
{
    // Walks one part of the path at a time. A missing key or an index past the end gives an
    // undefined value, which stays undefined through the remaining parts.
    QJsonValue value = object;
    for (const QString &key : path.split(QLatin1Char('.'))) {
        bool isIndex = false;
        // A part that parses as a number is taken as an array index, so an object key made of
        // digits cannot be reached.
        const int index = key.toInt(&isIndex);
        value = isIndex ? value.toArray().at(index) : value.toObject().value(key);
    }
    return value;
}

// As JSON text, so that a failure shows the values.
std::string text(const QJsonValue &value)
{
    // A JSON document holds an array or object at its top, so the value is wrapped in an array.
    // The text keeps types apart: the string "1" has quotes and the number 1 has none.
    return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).toStdString();
}

// Starts from the type and id that the zone commands here share. A given value with the same key
// replaces the default.
QJsonObject zone(std::initializer_list<QPair<QString, QJsonValue>> values)
{
    QJsonObject params{{"type", "0"}, {"id", "zone-1"}};
    for (const auto &value : values) params.insert(value.first, value.second);
    return params;
}

// Gives each test its own command server and two logged-in controllers: one sends, the other hears
// what is relayed.
class RelayRangesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        port = startCommandServer(env, std::make_unique<FakeModel>());
        ASSERT_NE(port, 0);
        ASSERT_TRUE(sender.connectAndLogin(port, QStringLiteral("sender")));
        ASSERT_TRUE(reader.connectAndLogin(port, QStringLiteral("reader")));
    }

    // Sends each case, then a marker that reaches both: what came before it is the case's.
    void check(const char *method, const char *notice, const QString &path, const std::vector<Case> &cases)
    {
        for (const Case &c : cases) {
            // The counter belongs to the fixture, so ids stay distinct when a test calls check
            // several times.
            const QString commandId = QStringLiteral("case-%1").arg(++markers);
            SCOPED_TRACE(QJsonDocument(c.params).toJson(QJsonDocument::Compact).toStdString());
            // Built by hand so that the command carries its own commandId, which a refusal has to
            // repeat.
            sender.sendJson(QJsonObject{{"clientId", "sender"}, {"method", QLatin1String(method)},
                                        {"commandId", commandId}, {"params", c.params}});
            // Goes out on the same connection behind the command, so whatever the command causes
            // is heard before the marker's notice. The commandId serves as the element id to
            // recognise it by.
            sender.send(QStringLiteral("updateelement"), {{"id", commandId}, {"width", "0"}, {"height", "0"}});
            // The id is compared as well as the method, so the marker of another case does not end
            // the wait.
            const auto isMarker = [&](const QJsonObject &m) {
                return m.value("method").toString() == QLatin1String("updateelementnotify") &&
                       m.value("params").toObject().value("id").toString() == commandId;
            };
            bool found = false;
            QList<QJsonObject> heard;
            // Other notices may arrive before the marker; only those of the method under test are
            // kept.
            for (const QJsonObject &m : reader.until(isMarker, &found))
                if (m.value("method").toString() == QLatin1String(notice)) heard.append(m);
            // Without the marker, an empty list could just mean that the wait ran out, and a
            // Refused case would pass wrongly.
            ASSERT_TRUE(found);
            QList<QJsonObject> results;
            // The sender receives the marker's notice too, so its own answers are collected up to
            // the same point.
            for (const QJsonObject &m : sender.until(isMarker, &found))
                if (m.value("method").toString() == QLatin1String("velamorresult")) results.append(m);
            ASSERT_TRUE(found);

            if (c.outcome == Outcome::Refused) {
                EXPECT_TRUE(heard.isEmpty());
                // Stops here on a wrong count, because first() needs a list that is not empty.
                ASSERT_EQ(results.size(), 1);
                const QJsonObject result = results.first().value("params").toObject();
                EXPECT_EQ(result.value("result").toString(), QStringLiteral("1"));
                EXPECT_EQ(result.value("method").toString(), QLatin1String(method));
                EXPECT_EQ(result.value("commandId").toString(), commandId);
                EXPECT_EQ(result.value("error").toString(), QString::fromUtf8(c.refusal));
                continue;
            }
            // A command that is passed on gets no result message, even when the program ignores
            // its value.
            EXPECT_TRUE(results.isEmpty());
            ASSERT_EQ(heard.size(), 1);
            // The part behind the bar is the path in the command. With "volume|action" a Relayed
            // "-5" is read from action here and expected under volume in the notice.
            const QJsonValue expected =
                c.outcome == Outcome::Relayed ? valueAt(c.params, path.section(QLatin1Char('|'), 1)) : c.heard;
            EXPECT_EQ(text(valueAt(heard.first().value("params").toObject(), path.section(QLatin1Char('|'), 0, 0))),
                      text(expected));
        }
    }

    // Declared ahead of the two clients because their initialisers read its certificate path.
    NetEnvironment env;
    LogCapture log;
    quint16 port = 0;
    TestClient sender{env.certificatePath}, reader{env.certificatePath};
    int markers = 0;
};

// Short names that keep the table rows below readable.
constexpr Outcome kApplied = Outcome::Applied;
constexpr Outcome kRelayed = Outcome::Relayed;
constexpr Outcome kRefused = Outcome::Refused;

// A path "heard|sent" reads the notice at the first and the command at the second.

TEST_F(RelayRangesTest, SetVolume)
{
    // Numbers travel as strings. 1000 is cut to 100 and -5 raised to 0, and a text that is no
    // number counts as 0.
    check("setvolume", "setvolumenotify", "volume|volume",
          {{{{"volume", "55"}, {"mute", "0"}}, kApplied, "55"},
           {{{"volume", "1000"}, {"mute", "0"}}, kApplied, "100"},
           {{{"volume", "-5"}, {"mute", "0"}}, kApplied, "0"},
           {{{"volume", "loud"}, {"mute", "0"}}, kApplied, "0"}});
    // Mute is a flag, so 7 is heard as "1".
    check("setvolume", "setvolumenotify", "mute|mute",
          {{{{"volume", "5"}, {"mute", "7"}}, kApplied, "1"}, {{{"volume", "5"}, {"mute", "0"}}, kApplied, "0"}});
}

TEST_F(RelayRangesTest, SetZoneVolume)
{
    // The value is sent as action but heard as volume. 150 becomes 100, while -5 is heard as "-5"
    // and not as 0.
    check("setzonevolume", "changezoneattrinotify", "volume|action",
          {{zone({{"action", "80"}}), kApplied, "80"},
           {zone({{"action", "150"}}), kApplied, "100"},
           // Negative: "unchanged" to the program.
           {zone({{"action", "-5"}}), kRelayed, {}}});
}

TEST_F(RelayRangesTest, SetColorAttri)
{
    // Clamping works on each value: 200 becomes 100 and its neighbours stay. In the second row the
    // whole array is heard as sent, -3 included.
    check("setcolorattri", "changezoneattrinotify", "colorAttri|value",
          {{zone({{"value", QJsonArray{"200", "50", "50", "50"}}}), kApplied, QJsonArray{"100", "50", "50", "50"}},
           // One negative value leaves all four as they are.
           {zone({{"value", QJsonArray{"50", "-3", "50", "50"}}}), kRelayed, {}}});
}

TEST_F(RelayRangesTest, SetPlayMode)
{
    // One call compares one path, so the action and the value of the same command need separate
    // tables.
    check("setplaymode", "changezoneattrinotify", "playMode.action|action",
          {{zone({{"action", "2"}, {"value", "3"}}), kApplied, "2"},
           {zone({{"action", "9"}, {"value", "1"}}), kRelayed, {}},
           {zone({{"action", "-4"}, {"value", "1"}}), kRelayed, {}}});
    // The actions are in range here, so the negative value alone decides the outcome.
    check("setplaymode", "changezoneattrinotify", "playMode.value|value",
          {{zone({{"action", "2"}, {"value", "3"}}), kApplied, "3"},
           {zone({{"action", "0"}, {"value", "-1"}}), kRelayed, {}},
           {zone({{"action", "1"}, {"value", "-7"}}), kRelayed, {}}});
}

TEST_F(RelayRangesTest, SetEndMode)
{
    // Has the form of a GUID, which a value that is not empty needs in order to be accepted.
    const QString guid = QStringLiteral("b0000000-0000-4000-8000-000000000001");
    // An unknown action is passed on with an empty value and is not refused.
    check("setendmode", "changezoneattrinotify", "endMode.action|action",
          {{zone({{"action", "3"}, {"value", guid}}), kApplied, "3"},
           {zone({{"action", "7"}, {"value", ""}}), kRelayed, {}},
           {zone({{"action", "-1"}, {"value", ""}}), kRelayed, {}}});
    // The value becomes the program a zone switches to, and is stored with the project.
    check("setendmode", "changezoneattrinotify", "endMode.value|value",
          {{zone({{"action", "3"}, {"value", guid}}), kRelayed, {}},
           {zone({{"action", "0"}, {"value", ""}}), kRelayed, {}},
           {zone({{"action", "3"}, {"value", "not a guid"}}), kRefused, {}, "\"value\" is out of its range"}});
}

TEST_F(RelayRangesTest, SetSwitchFromBeginning)
{
    // 5 is read as on and heard as "1", but -1 has to arrive as "-1" so that the setting stays
    // untouched.
    check("setswitchfrombeginning", "changezoneattrinotify", "SwitchFromBeginning|action",
          {{zone({{"action", "0"}}), kApplied, "0"},
           {zone({{"action", "5"}}), kApplied, "1"},
           // "Unchanged": it once went on as "1" and the program turned the setting on.
           {zone({{"action", "-1"}}), kRelayed, {}}});
}

TEST_F(RelayRangesTest, FlagsOfMuteLockAndProportion)
{
    // Each is read as "not 0", a negative value too.
    for (const auto &[method, notice] : {std::pair{"setzonemute", "setZoneMuteNotify"},
                                        std::pair{"setlockratio", "setLockRatioNotify"},
                                        std::pair{"zonelock", "zonelocknotify"}}) {
        // The three methods share one table, so a failure has to name the method it belongs to.
        SCOPED_TRACE(method);
        check(method, notice, "action|action",
              {{zone({{"action", "0"}}), kApplied, "0"},
               {zone({{"action", "5"}}), kApplied, "1"},
               {zone({{"action", "-1"}}), kApplied, "1"}});
    }
    // This command names no single zone, so its params are written out without the zone id.
    check("zonelockall", "zonelockallnotify", "action|action",
          {{{{"type", "0"}, {"action", "-2"}}, kApplied, "1"}, {{{"type", "0"}, {"action", "0"}}, kApplied, "0"}});
}

TEST_F(RelayRangesTest, LevelAdjust)
{
    // 4 and -1 lie outside the range on either side, and both go on as they came.
    check("leveladjust", "leveladjustnotify", "action|action",
          {{zone({{"action", "2"}}), kApplied, "2"},
           {zone({{"action", "4"}}), kRelayed, {}},
           {zone({{"action", "-1"}}), kRelayed, {}}});
}

// Neither an unknown action nor an impossible page is clamped. 99999999999 comes back digit for
// digit, where a seek time of that size is cut to 32 bits.
TEST_F(RelayRangesTest, PageChange)
{
    check("pagechange", "pageChangeNotify", "action|action",
          {{zone({{"action", "2"}, {"value", "4"}}), kApplied, "2"},
           {zone({{"action", "3"}, {"value", "1"}}), kRelayed, {}},
           {zone({{"action", "-1"}, {"value", "1"}}), kRelayed, {}}});
    // A page the document does not have is ignored by its element.
    check("pagechange", "pageChangeNotify", "value|value",
          {{zone({{"action", "2"}, {"value", "4"}}), kApplied, "4"},
           {zone({{"action", "1"}, {"value", "-1"}}), kRelayed, {}},
           {zone({{"action", "2"}, {"value", "-9"}}), kRelayed, {}},
           {zone({{"action", "2"}, {"value", "99999999999"}}), kRelayed, {}}});
}

TEST_F(RelayRangesTest, ZoneAction)
{
    // The index stays at -1 in these rows, a value that is itself accepted, so only the action
    // varies.
    check("zoneaction", "zoneactionnotify", "action|action",
          {{zone({{"action", "3"}, {"index", "-1"}}), kApplied, "3"},
           {zone({{"action", "7"}, {"index", "-1"}}), kRelayed, {}},
           {zone({{"action", "-2"}, {"index", "-1"}}), kRelayed, {}}});
    // The element would take a child index below "none" as given.
    check("zoneaction", "zoneactionnotify", "index|index",
          {{zone({{"action", "1"}, {"index", "2"}}), kApplied, "2"},
           {zone({{"action", "1"}, {"index", "-9"}}), kApplied, "-1"}});
}

// Both fields are clamped: a time of -100 becomes 0, 99999999999 becomes 2147483647, the largest
// signed 32-bit number, and an index of -4 becomes -1.
TEST_F(RelayRangesTest, SeekZone)
{
    // A seek before the start or on a child below "none" would reach the element as given.
    check("seekzone", "seekzonenotify", "time|time",
          {{zone({{"time", "1500"}, {"index", "-1"}}), kApplied, "1500"},
           {zone({{"time", "-100"}, {"index", "-1"}}), kApplied, "0"},
           {zone({{"time", "99999999999"}, {"index", "-1"}}), kApplied, "2147483647"}});
    check("seekzone", "seekzonenotify", "index|index",
          {{zone({{"time", "0"}, {"index", "3"}}), kApplied, "3"}, {zone({{"time", "0"}, {"index", "-4"}}), kApplied, "-1"}});
}

TEST_F(RelayRangesTest, ScenceAction)
{
    // Unlike in the zone commands, 0 is no applied action here: it goes on as sent, just like 9.
    check("scenceaction", "scenceactionnotify", "action|action",
          {{{{"id", "program-1"}, {"action", "2"}, {"type", "1"}}, kApplied, "2"},
           {{{"id", "program-1"}, {"action", "9"}, {"type", "1"}}, kRelayed, {}},
           {{{"id", "program-1"}, {"action", "0"}, {"type", "1"}}, kRelayed, {}}});
}

TEST_F(RelayRangesTest, ChangeZonePosAttr)
{
    // Builds a command that moves one zone, leaving action, angle and rect to the row. The rect is
    // four corners as x and y, eight strings in all.
    const auto moved = [](const char *action, const char *angle, const QJsonArray &rect) {
        return QJsonObject{{"type", "0"},
                           {"action", action},
                           {"zones", QJsonArray{QJsonObject{{"id", "zone-1"}, {"angle", angle}, {"rect", rect}}}}};
    };
    const QJsonArray square{"0", "0", "10", "0", "10", "10", "0", "10"};
    // Action 3 lies above the range and is relayed, with the zones in the same command still
    // valid.
    check("changezoneposattr", "changezoneposattrnotify", "action|action",
          {{moved("1", "0", square), kApplied, "1"}, {moved("3", "0", square), kRelayed, {}}});
    // Angles are wrapped into one turn and not cut: 725 - 720 = 5, and -90 + 360 = 270.
    check("changezoneposattr", "changezoneposattrnotify", "zones.0.angle|zones.0.angle",
          {{moved("0", "725", square), kApplied, "5"}, {moved("0", "-90", square), kApplied, "270"}});
    // Index 7 is the y of the last corner. 1e9 is a number and is clamped to 999999, but nan
    // cannot be clamped, so the whole command is refused.
    check("changezoneposattr", "changezoneposattrnotify", "zones.0.rect.7|zones.0.rect.7",
          {{moved("2", "0", {"0", "0", "10", "0", "10", "10", "0", "1e9"}), kApplied, "999999"},
           {moved("2", "0", {"0", "0", "10", "0", "10", "10", "0", "nan"}), kRefused, {},
            "\"zones[].rect[]\" is out of its range"}});
}

TEST_F(RelayRangesTest, AddArea)
{
    // A complete area that is accepted as it stands, so the outcome of a row comes from the one
    // field it changes.
    QJsonObject area{{"id", "a0000000-0000-4000-8000-000000000009"}, {"eleid", "element-1"},
                     {"rect", QJsonArray{"0", "0", "1", "0", "1", "1", "0", "1"}}};
    for (const char *key : {"type", "x", "y", "w", "h", "angle", "volume", "volumeable", "playmode", "endmode",
                            "switchfrombeginning", "lockrate", "brightness", "contrast", "saturability", "transparency"})
        area.insert(QLatin1String(key), "1");
    // Works on a copy, so a change made for one row does not reach the next.
    const auto with = [&](const char *key, const QJsonValue &value) {
        QJsonObject params = area;
        params.insert(QLatin1String(key), value);
        return params;
    };
    // A negative volume becomes 0 here, whereas setzonevolume passes it on: a new area has no
    // earlier volume to keep.
    check("addarea", "addareanotify", "volume|volume",
          {{with("volume", "150"), kApplied, "100"}, {with("volume", "-1"), kApplied, "0"}});
    // Positions are limited on the negative side as well, to -999999.
    check("addarea", "addareanotify", "x|x", {{with("x", "-5000000"), kApplied, "-999999"}});
    // A width cannot be negative, so its lower limit is 0 where that of x is -999999.
    check("addarea", "addareanotify", "w|w", {{with("w", "-3"), kApplied, "0"}});
    // Wrapped as for a moved zone: -30 + 360 = 330.
    check("addarea", "addareanotify", "angle|angle", {{with("angle", "-30"), kApplied, "330"}});
    // A mode out of range is not clamped to the nearest one but goes on as sent.
    check("addarea", "addareanotify", "playmode|playmode",
          {{with("playmode", "2"), kApplied, "2"}, {with("playmode", "8"), kRelayed, {}}});
    check("addarea", "addareanotify", "endmode|endmode", {{with("endmode", "-1"), kRelayed, {}}});
    check("addarea", "addareanotify", "lockrate|lockrate", {{with("lockrate", "9"), kApplied, "1"}});
    // inf is refused for the same reason as nan, and the error names the array, not the index.
    check("addarea", "addareanotify", "rect.0|rect.0",
          {{with("rect", QJsonArray{"inf", "0", "1", "0", "1", "1", "0", "1"}), kRefused, {},
            "\"rect[]\" is out of its range"}});
}

TEST_F(RelayRangesTest, PlaylistAction)
{
    // Builds a collection with one element whose values are all in range, then overwrites the one
    // named by key.
    const auto item = [](const char *key, const char *value) {
        QJsonObject element{{"id", "element-1"}, {"volume", "50"}, {"transparency", "50"}, {"keepproportion", "1"},
                            {"playproperties", "1"}, {"propertiesvalue", "10"}};
        element.insert(QLatin1String(key), value);
        return QJsonObject{{"id", "collection-1"}, {"image", ""}, {"imagew", "0"}, {"imageh", "0"},
                           {"elearray", QJsonArray{element}}};
    };
    // The same limits as for a zone's volume, applied inside each list element: 300 becomes 100
    // and -2 becomes 0.
    check("playlistaction", "playlistactionnotify", "elearray.0.volume|elearray.0.volume",
          {{item("volume", "300"), kApplied, "100"}, {item("volume", "-2"), kApplied, "0"}});
    check("playlistaction", "playlistactionnotify", "elearray.0.transparency|elearray.0.transparency",
          {{item("transparency", "101"), kApplied, "100"}});
    // A flag, so 3 is heard as "1".
    check("playlistaction", "playlistactionnotify", "elearray.0.keepproportion|elearray.0.keepproportion",
          {{item("keepproportion", "3"), kApplied, "1"}});
    // Only the lower limit is tried here: -10 becomes 0.
    check("playlistaction", "playlistactionnotify", "elearray.0.propertiesvalue|elearray.0.propertiesvalue",
          {{item("propertiesvalue", "-10"), kApplied, "0"}});
}

TEST_F(RelayRangesTest, SendProgress)
{
    // A play time past 32 bits would wrap negative in the seek.
    const auto progress = [](const char *playTime) {
        // One zone is enough, since the path reads the first entry of the list.
        return QJsonObject{{"type", "0"}, {"zones", QJsonArray{QJsonObject{{"id", "zone-1"}, {"playTime", playTime}}}}};
    };
    // 5000 passes unchanged, 99999999999 stops at 2147483647, and -1 is raised to 0, the start.
    check("sendprogress", "sendprogressnotify", "zones.0.playTime|zones.0.playTime",
          {{progress("5000"), kApplied, "5000"},
           {progress("99999999999"), kApplied, "2147483647"},
           {progress("-1"), kApplied, "0"}});
}

} // namespace
