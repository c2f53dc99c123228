// The method table: every method's relay and its recipients among the program's own
// client and two remote controllers, the answers to single clients, and the dispatcher's
// handling of bad and failing messages.
#include "nettestsupport.h"

#include "net/zvcommandserver.h"
#include "net/zvcredentials.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace nettest;

namespace {

// Each client has a bit of its own, so a set of recipients fits in an int: A | B is 6, and 6 & Own
// is 0.
enum Who { Own = 1, A = 2, B = 4 };

// Keeps three clients logged in to one server. Tests go through exchange() when they need to know
// who received what, and through send() and next() when they follow a single answer. The fake
// model records what reaches it, and the log capture holds what was reported.
class MethodTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto fake = std::make_unique<FakeModel>();
        // The address is kept before the move, because ownership then goes to startCommandServer.
        // The tests use model only to read and steer the fake and must not delete it.
        model = fake.get();
        port = startCommandServer(env, std::move(fake));
        ASSERT_NE(port, 0);
        // Only the own client logs in with the local token; the remotes pass none. A failed assert
        // here ends SetUp, and the test body is then not run.
        ASSERT_TRUE(own.connectAndLogin(port, QString::fromLatin1(kOwnId), localClientToken()));
        ASSERT_TRUE(a.connectAndLogin(port, QStringLiteral("remote-a")));
        ASSERT_TRUE(b.connectAndLogin(port, QStringLiteral("remote-b")));
    }

    TestClient &client(Who who) { return who == Own ? own : who == A ? a : b; }

    // Sends the command, then a notice that reaches everyone; what each client got
    // before that marker is what the command produced for it.
    QMap<Who, QList<QJsonObject>> exchange(Who sender, const QString &method, const QJsonObject &params)
    {
        // The command and the marker go over the same connection, command first, so the marker
        // comes behind whatever the command produced. updateelement suits as marker because it
        // reaches all three clients, the sender included; width and height must be present, or it
        // would not be relayed.
        client(sender).send(method, params);
        // A new number for each call keeps a marker from being mistaken for one of an earlier
        // exchange.
        const QString marker = QStringLiteral("marker-%1").arg(++markers);
        client(sender).send(QStringLiteral("updateelement"), {{"id", marker}, {"width", "0"}, {"height", "0"}});
        QMap<Who, QList<QJsonObject>> got;
        for (Who who : {Own, A, B}) {
            bool found = false;
            got[who] = client(who).until(
                [&](const QJsonObject &m) {
                    return m.value(QStringLiteral("method")).toString() == QLatin1String("updateelementnotify") &&
                           m.value(QStringLiteral("params")).toObject().value(QStringLiteral("id")).toString() == marker;
                },
                &found);
            EXPECT_TRUE(found) << "marker missed by " << who;
        }
        return got;
    }

    // Declared before the clients because they are built from its certificate path.
    NetEnvironment env;
    LogCapture log;
    FakeModel *model = nullptr;
    quint16 port = 0;
    TestClient own{env.certificatePath}, a{env.certificatePath}, b{env.certificatePath};
    int markers = 0;
};

// Expected params of changezoneattrinotify, the one notice that several attribute commands share.
// Each attribute starts with a filler, -1 or an empty text, and the insert replaces one of them:
// key "volume" with value "80" leaves the others at their fillers. Type 1 and id zone-1 match the
// zone the commands are sent for.
QJsonObject zoneAttributes(const char *key, const QJsonValue &value)
{
    QJsonObject record{{"volume", "-1"},
                       {"playMode", QJsonObject{{"action", "-1"}, {"value", "-1"}}},
                       {"endMode", QJsonObject{{"action", "-1"}, {"value", ""}}},
                       {"SwitchFromBeginning", "-1"},
                       {"colorAttri", QJsonArray{"-1", "-1", "-1", "-1"}},
                       {"type", "1"},
                       {"id", "zone-1"}};
    record.insert(QLatin1String(key), value);
    return record;
}

QJsonObject addAreaParams()
{
    QJsonObject p;
    // Every field gets text, since addarea with a number in it is not relayed; the case that sets
    // x to 5 relies on this base being valid otherwise.
    for (const char *key : {"id", "type", "x", "y", "w", "h", "angle", "volume", "volumeable", "playmode", "endmode",
                            "switchfrombeginning", "lockrate", "brightness", "contrast", "saturability", "transparency"})
        p.insert(QLatin1String(key), QStringLiteral("1"));
    p.insert(QStringLiteral("eleid"), QStringLiteral("element-1"));
    p.insert(QStringLiteral("rect"), QJsonArray{"0", "0", "1", "0", "1", "1", "0", "1"});
    return p;
}

// Takes the object by value, so the base stays as it is and calls can be nested. insert()
// overwrites: with(with(zone, "action", "2"), "value", "3") turns action 1 into 2 and adds value
// 3.
template <typename T> QJsonObject with(QJsonObject o, const char *key, const T &value)
{
    o.insert(QLatin1String(key), value);
    return o;
}

} // namespace

TEST_F(MethodTableTest, TableHoldsTheFortyOneMethods)
{
    const QStringList expected = {
        "sendelementfileinfo", "changezoneposattr", "syncproject", "syncprojectnew", "login", "applycontroll",
        "leveladjust", "setzonemute", "setlockratio", "pagechange", "setzonevolume", "setplaymode", "setendmode",
        "setswitchfrombeginning", "setcolorattri", "sendprogress", "zonelock", "addarea", "velamorresult",
        "deletearea", "zoneaction", "scenceaction", "addscence", "removescence", "updatescence", "scencechange",
        "applicationforpicture", "seekzone", "playlistaction", "deleteelement", "scencebasechange", "updateelement",
        "changezonebaseattrpad", "setvolume", "outputaction", "addelementnotify", "loginout", "screenchange",
        "movescence", "updateprogress", "zonelockall"};
    // methods() is compared with a sorted list, so the order above is free; a method missing from
    // the table or added to it fails the test.
    QStringList sorted = expected;
    sorted.sort();
    EXPECT_EQ(ZvCommandServer::instance()->parseServer().methods(), sorted);
}

// Runs each row as its own exchange and checks all three clients, so a notice that reaches too
// many is found as well as one that reaches too few. Rows with an empty notice pin the required
// fields and their types.
TEST_F(MethodTableTest, EveryMethodReachesItsRecipients)
{
    const QJsonObject zone{{"type", "1"}, {"id", "zone-1"}, {"action", "1"}};
    const QJsonObject addArea = addAreaParams();
    // Two ids with different fates: sent by the own client both are relayed, while from a remote
    // controller the relay keeps e1 and drops in-use.
    const QJsonObject deleteElements{
        {"elements", QJsonArray{QJsonObject{{"folderid", "f1"}, {"ids", QJsonArray{QJsonObject{{"id", "e1"}},
                                                                                   QJsonObject{{"id", "in-use"}}}}}}}};
    // The credentials travel as SHA-1 hex digests, not as plain text. Sent by B they make it the
    // controller, which all three clients are told.
    const QJsonObject lock{{"user", sha1Hex(QString::fromWCharArray(kLockUser))},
                           {"password", sha1Hex(QString::fromWCharArray(kLockPassword))}};
    const QString guid = QStringLiteral("0b1f8a3e-9c4d-4e2a-8f1b-2c3d4e5f6a7b");

    struct Case
    {
        const char *name;
        Who sender;
        // Spelled in the case a client may use: changeZonePosAttr has to find the table entry
        // changezoneposattr.
        QString method;
        QJsonObject params;
        QString notice;          // empty: nothing is relayed
        int recipients;
        // Filled where the server changes the params on the way, such as adding the sender as
        // sourceclientid or replacing a clientid: updatescence from A with "someone" arrives with
        // "remote-a".
        QJsonObject noticeParams; // empty: the params as sent
    };
    // Several methods have one row from the own client and one from a remote, because the
    // recipients depend on the sender. A remote's addarea comes back to the remote itself, while
    // the own client's goes to A and B only. A remote's zoneaction and deleteelement go to A and B
    // but not to the own client. Attribute commands such as setzonevolume arrive as a full record
    // with only the named attribute set. scenceaction gains the zones of the program, an empty
    // array for program-9.
    const QList<Case> cases = {
        {"changezoneposattr", Own, "changeZonePosAttr",
         {{"type", "0"}, {"zones", QJsonArray{QJsonObject{{"id", "z"}, {"angle", "0"}}}}}, "changezoneposattrnotify", A | B, {}},
        {"changezoneposattr without zones", A, "changezoneposattr", {{"type", "0"}, {"zones", QJsonArray()}}, "", 0, {}},
        {"leveladjust", A, "levelAdjust", zone, "leveladjustnotify", Own | B, {}},
        {"leveladjust without id", A, "leveladjust", {{"type", "1"}, {"action", "0"}}, "", 0, {}},
        {"setzonemute", A, "setZoneMute", zone, "setZoneMuteNotify", Own | B, {}},
        {"setlockratio", Own, "setLockRatio", zone, "setLockRatioNotify", A | B, {}},
        {"pagechange", A, "pageChange", with(zone, "value", "4"), "pageChangeNotify", Own | B, {}},
        {"pagechange without value", A, "pageChange", zone, "", 0, {}},
        {"setzonevolume", A, "setZoneVolume", with(zone, "action", "80"), "changezoneattrinotify", Own | B,
         zoneAttributes("volume", "80")},
        {"setplaymode", A, "setPlayMode", with(with(zone, "action", "2"), "value", "3"), "changezoneattrinotify", Own | B,
         zoneAttributes("playMode", QJsonObject{{"action", "2"}, {"value", "3"}})},
        {"setendmode", Own, "setEndMode", with(with(zone, "action", "3"), "value", guid), "changezoneattrinotify", A | B,
         zoneAttributes("endMode", QJsonObject{{"action", "3"}, {"value", guid}})},
        {"setendmode without value", A, "setEndMode", zone, "", 0, {}},
        {"setswitchfrombeginning", A, "setSwitchFromBeginning", zone, "changezoneattrinotify", Own | B,
         zoneAttributes("SwitchFromBeginning", "1")},
        {"setcolorattri", A, "setColorAttri", with(zone, "value", QJsonArray{"10", "20", "30", "40"}),
         "changezoneattrinotify", Own | B, zoneAttributes("colorAttri", QJsonArray{"10", "20", "30", "40"})},
        {"sendprogress", A, "sendprogress", {{"type", "0"}, {"zones", QJsonArray{QJsonObject{{"id", "z"}}}}},
         "sendprogressnotify", Own | B, {}},
        {"sendprogress with zones object", A, "sendprogress", {{"type", "0"}, {"zones", QJsonObject()}}, "", 0, {}},
        {"zonelock", A, "zoneLock", zone, "zonelocknotify", Own | B, {}},
        {"addarea from own", Own, "addarea", addArea, "addareanotify", A | B,
         with(addArea, "sourceclientid", QString::fromLatin1(kOwnId))},
        {"addarea from remote", A, "addarea", addArea, "addareanotify", Own | A | B,
         with(addArea, "sourceclientid", "remote-a")},
        {"addarea with a number", A, "addarea", with(addArea, "x", 5), "", 0, {}},
        {"deletearea", A, "deletearea", {{"type", "0"}, {"deleteall", "0"}, {"zones", QJsonArray{QJsonObject{{"id", "z"}}}}},
         "deleteareanotify", Own | B, {}},
        {"deletearea zones a string", A, "deletearea", {{"type", "0"}, {"zones", "z"}}, "deleteareanotify", Own | B, {}},
        {"deletearea zone a number", A, "deletearea", {{"type", "0"}, {"zones", QJsonArray{1}}}, "", 0, {}},
        {"deletearea numeric type", A, "deletearea", {{"type", 0}, {"zones", QJsonArray()}}, "", 0, {}},
        {"zoneaction from own", Own, "zoneaction", with(zone, "index", "-1"), "zoneactionnotify", A | B, {}},
        {"zoneaction from remote", A, "zoneaction", with(zone, "index", "-1"), "zoneactionnotify", A | B, {}},
        {"zoneaction unknown zone", A, "zoneaction", {{"type", "1"}, {"id", "zone-9"}, {"action", "3"}}, "", 0, {}},
        {"scenceaction from own", Own, "scenceaction", {{"type", "0"}, {"id", "program-1"}, {"action", "2"}},
         "scenceactionnotify", A | B,
         {{"type", "0"}, {"id", "program-1"}, {"action", "2"},
          {"zones", QJsonArray{QJsonObject{{"id", "zone-1"}, {"sourceid", "element-1"}}}}}},
        {"scenceaction from remote", A, "scenceaction", {{"type", "1"}, {"id", "program-9"}, {"action", "1"}},
         "scenceactionnotify", Own | A | B, {{"type", "1"}, {"id", "program-9"}, {"action", "1"}, {"zones", QJsonArray()}}},
        {"addscence", A, "addscence", {{"id", "p"}, {"groupname", "g"}, {"scencename", "n"}}, "addscencenotify", Own | B,
         {{"id", "p"}, {"groupname", "g"}, {"scencename", "n"}, {"clientid", "remote-a"}}},
        {"removescence", A, "removescence", {{"groupname", "g"}, {"scences", QJsonArray{QJsonObject{{"id", "p"}}}}},
         "removescencenotify", Own | B, {}},
        {"updatescence", A, "updatescence", {{"id", "p"}, {"clientid", "someone"}}, "updatescencenotify", Own | B,
         {{"id", "p"}, {"clientid", "remote-a"}}},
        {"scencechange", Own, "scencechange", {{"id", "p"}, {"image", ""}, {"width", "0"}, {"height", "0"}},
         "scencechangenotify", A | B, {}},
        {"scencechange without width", Own, "scencechange", {{"id", "p"}, {"image", ""}, {"height", "0"}}, "", 0, {}},
        {"seekzone", A, "seekzone", {{"type", "1"}, {"id", "z"}, {"index", "-1"}, {"time", "500"}}, "seekzonenotify",
         Own | A | B, {}},
        {"playlistaction from own", Own, "playlistaction",
         {{"id", "l"}, {"image", ""}, {"imagew", "0"}, {"imageh", "0"}, {"elearray", QJsonArray()}, {"action", "0"}},
         "playlistactionnotify", A | B, {}},
        {"playlistaction from remote", A, "playlistaction",
         {{"id", "l"}, {"image", ""}, {"imagew", "0"}, {"imageh", "0"}, {"elearray", QJsonArray()}},
         "playlistactionnotify", A | B, {}},
        {"deleteelement from own", Own, "deleteelement", deleteElements, "deleteelementnotify", A | B, {}},
        {"deleteelement from remote", A, "deleteelement", deleteElements, "deleteelementnotify", A | B,
         {{"elements", QJsonArray{QJsonObject{{"folderid", "f1"}, {"ids", QJsonArray{QJsonObject{{"id", "e1"}}}}}}}}},
        {"scencebasechange", A, "scencebasechange", {{"id", "p"}, {"scencename", "new"}}, "scencebasechangenotify",
         Own | B, {}},
        {"updateelement", A, "updateelement", {{"id", "e"}, {"width", "640"}, {"height", "480"}, {"name", "n"}},
         "updateelementnotify", Own | A | B, {}},
        {"updateelement without height", A, "updateelement", {{"id", "e"}, {"width", "640"}}, "", 0, {}},
        {"changezonebaseattrpad", A, "changezonebaseattrpad",
         {{"id", "zone-1"}, {"type", "1"}, {"action", "0"}, {"angle", "90"}, {"width", "1"}, {"height", "1"},
          {"posx", "0"}, {"posy", "0"}},
         "changezonebaseattrpadnotify", Own | A | B,
         {{"id", "zone-1"}, {"type", "1"}, {"angle", "90"}, {"rect", QJsonArray{"0", "0", "10", "0", "10", "10", "0", "10"}}}},
        {"changezonebaseattrpad unknown zone", A, "changezonebaseattrpad",
         {{"id", "zone-9"}, {"type", "1"}, {"angle", "90"}, {"width", "1"}, {"height", "1"}, {"posx", "0"}, {"posy", "0"}},
         "", 0, {}},
        {"setvolume", Own, "setvolume", {{"volume", "40"}, {"mute", "1"}}, "setvolumenotify", A | B, {}},
        {"outputaction", A, "outputaction", {{"action", "1"}}, "outputactionnotify", Own | B, {}},
        {"outputaction without action", A, "outputaction", {}, "", 0, {}},
        {"addelementnotify", A, "addelementnotify", {{"targetid", "f"}, {"elements", QJsonArray()}}, "addelementnotify",
         Own | A | B, {}},
        {"loginout", Own, "loginout", {{"action", "loginout"}, {"result", "1"}}, "loginout", A | B, {}},
        {"screenchange", Own, "screenchange", {{"screens", QJsonArray()}}, "screenchangenotify", A | B, {}},
        {"movescence", A, "movescence", {{"targetid", ""}, {"groupname", "g"}, {"scences", QJsonArray{"p"}}},
         "movescencenotify", Own | B, {}},
        {"movescence without groupname", A, "movescence", {{"targetid", ""}, {"scences", QJsonArray{"p"}}}, "", 0, {}},
        {"zonelockall", A, "zonelockall", {{"type", "0"}, {"action", "1"}}, "zonelockallnotify", Own | B, {}},
        {"zonelockall without action", A, "zonelockall", {{"type", "0"}}, "", 0, {}},
        {"applycontroll", B, "applycontroll", lock, "controllerchange", Own | A | B, {{"clientid", "remote-b"}}},
        {"sendelementfileinfo from own", Own, "sendelementfileinfo",
         {{"targetid", "f"}, {"port", -9981}, {"elements", QJsonArray{QJsonObject{{"id", guid}, {"filename", "a.png"},
                                                                                 {"filesize", 10}, {"md5", ""}}}}},
         "addelementnotify", A | B, {{"targetid", "f"}, {"elements", QJsonArray{QJsonObject{{"id", guid}}}}}},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = exchange(c.sender, c.method, c.params);
        for (Who who : {Own, A, B}) {
            const QList<QJsonObject> &messages = got.value(who);
            if (c.recipients & who) {
                // Exactly one message, so a doubled relay fails too. The assert also guards
                // first(), which needs a non-empty list.
                ASSERT_EQ(messages.size(), 1) << "recipient " << who;
                const QJsonObject notice = messages.first();
                EXPECT_EQ(notice.value(QStringLiteral("method")).toString(), c.notice);
                EXPECT_EQ(notice.value(QStringLiteral("params")).toObject(),
                          c.noticeParams.isEmpty() ? c.params : c.noticeParams);
                // Notices carry method and params only.
                EXPECT_EQ(notice.keys(), (QStringList{"method", "params"}));
            } else {
                EXPECT_TRUE(messages.isEmpty()) << "not a recipient: " << who << " got "
                                                << messages.value(0).value(QStringLiteral("method")).toString().toStdString();
            }
        }
    }
    // Left by the rows without zones and without an id; the text for LevelAdjust has a spelling of
    // its own.
    EXPECT_TRUE(log.contains(QStringLiteral("Invalid parameters for changezoneposattr from client:")));
    EXPECT_TRUE(log.contains(QStringLiteral("Invalid parameters for LevelAdjust from client:")));
    // The rows for addscence and updatescence were sent by A, so no program picture may have been
    // sent.
    EXPECT_EQ(model->picturesSent, QStringList());
}

TEST_F(MethodTableTest, ProgramPicturesFollowOnlyTheOwnClientsSceneCommands)
{
    exchange(Own, QStringLiteral("addscence"), {{"id", "p1"}, {"groupname", "g"}, {"scencename", "Program 1"}});
    exchange(A, QStringLiteral("addscence"), {{"id", "p2"}, {"groupname", "g"}, {"scencename", "Program 2"}});
    exchange(Own, QStringLiteral("updatescence"), {{"id", "p3"}, {"clientid", QString::fromLatin1(kOwnId)}});
    exchange(A, QStringLiteral("updatescence"), {{"id", "p4"}});
    // p2 and p4 came from a remote and leave no entry. An entry is id and name joined by a bar;
    // updatescence carried no name, so p3 ends with the bar.
    EXPECT_EQ(model->picturesSent, (QStringList{"p1|Program 1", "p3|"}));
}

TEST_F(MethodTableTest, AnswersGoToTheSenderAloneWithResponseIdAndTimestamp)
{
    struct Case
    {
        const char *name;
        QString method;
        QJsonObject params;
        // Expected answer without responseId and timestamp, which vary and are therefore checked
        // by pattern.
        QJsonObject answer;
    };
    const QList<Case> cases = {
        {"updateprogress", "updateProgress", {{"apply", "1"}},
         {{"method", "updateprogressnotify"}, {"params", QJsonObject{{"port", "34567"}}}}},
        {"applicationforpicture", "applicationforpicture", {{"apply", "1"}},
         {{"method", "applicationforpicturenotify"}, {"params", QJsonObject{{"port", "12345"}}}}},
        {"syncproject", "syncproject", {}, model->projectDataMessage()},
        {"syncprojectnew", "syncprojectnew", {}, model->projectDataMessage()},
        {"applycontroll refused", "applycontroll", {{"user", "x"}, {"password", "y"}},
         {{"method", "applycontrolfail"}, {"params", QJsonObject()}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        a.send(c.method, c.params);
        QJsonObject answer = a.next(c.answer.value(QStringLiteral("method")).toString());
        ASSERT_FALSE(answer.isEmpty());
        // take() removes the field, so once both are taken the rest can be compared with the fixed
        // answer as a whole. The id has to be a lower-case guid without braces.
        const QString responseId = answer.take(QStringLiteral("responseId")).toString();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"))
                        .match(responseId).hasMatch()) << responseId.toStdString();
        const QString timestamp = answer.take(QStringLiteral("timestamp")).toString();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d$")).match(timestamp).hasMatch())
            << timestamp.toStdString();
        EXPECT_EQ(answer, c.answer);
        // The first wait gives a stray copy 200 ms to arrive; by then it should have reached b
        // too, so b is looked at without waiting.
        EXPECT_TRUE(own.next(c.answer.value(QStringLiteral("method")).toString(), 200).isEmpty());
        EXPECT_TRUE(b.next(c.answer.value(QStringLiteral("method")).toString(), 0).isEmpty());
    }
    // Without "apply" there is no answer.
    a.send(QStringLiteral("updateprogress"), {});
    EXPECT_TRUE(a.next(QStringLiteral("updateprogressnotify"), 500).isEmpty());
}

TEST_F(MethodTableTest, ResultsAreForwardedToTheClientTheyName)
{
    a.send(QStringLiteral("velamorresult"), {{"sourceclientid", "remote-b"}, {"result", "1"}});
    const QJsonObject forwarded = b.next(QStringLiteral("velamorresult"));
    EXPECT_EQ(forwarded.value(QStringLiteral("params")).toObject(),
              (QJsonObject{{"sourceclientid", "remote-b"}, {"result", "1"}}));
    EXPECT_TRUE(forwarded.contains(QStringLiteral("responseId")));
    EXPECT_TRUE(a.next(QStringLiteral("velamorresult"), 300).isEmpty());

    // Neither of these two may reach b: one lacks the result, the other names a client that never
    // logged in. Both go over one connection, so the log line for the second also shows that the
    // first has been dealt with.
    a.send(QStringLiteral("velamorresult"), {{"sourceclientid", "remote-b"}});
    a.send(QStringLiteral("velamorresult"), {{"sourceclientid", "nobody"}, {"result", "1"}});
    EXPECT_TRUE(log.waitFor(QStringLiteral("not connected")));
    EXPECT_TRUE(b.next(QStringLiteral("velamorresult"), 300).isEmpty());
}

TEST_F(MethodTableTest, SyncProjectNewSwitchesUnlockingAndAnswersUnlessComplete)
{
    struct Case
    {
        QJsonObject params;
        // Whether projectData comes back; the same flag picks the wait, ten seconds for an answer
        // and half a second for silence.
        bool answered;
        bool unlockAfter;
    };
    // Starts as true so that the first row can show it being switched off.
    unlockAllowed = true;
    // "complete" counts as set when its text reads as a non-zero integer: "1" and "7" allow
    // unlocking and get no answer, while a missing key, "0" and "x" switch unlocking off and bring
    // the project data.
    const QList<Case> cases = {
        {{{"complete", "0"}}, true, false},
        {{}, true, false},
        {{{"complete", "1"}}, false, true},
        {{{"complete", 1}}, true, false}, // a number reads as 0
        {{{"complete", "x"}}, true, false},
        {{{"complete", "7"}}, false, true},
    };
    for (const Case &c : cases) {
        a.send(QStringLiteral("syncprojectnew"), c.params);
        const QJsonObject answer = a.next(QStringLiteral("projectData"), c.answered ? 10000 : 500);
        EXPECT_EQ(!answer.isEmpty(), c.answered);
        exchange(A, QStringLiteral("outputaction"), {}); // the command has been handled
        EXPECT_EQ(unlockAllowed.load(), c.unlockAfter);
    }
}

TEST_F(MethodTableTest, AnnouncedFilesAreCheckedBeforeTheyReachTheReceiver)
{
    const QString id1 = QStringLiteral("11111111-2222-4333-8444-555555555555");
    const QString id2 = QStringLiteral("{66666666-7777-4888-8999-aaaaaaaaaaaa}");
    // Two valid entries followed by eight that must each be skipped without harming the others:
    // two unusable names, sizes of zero, below zero and above the signed 32-bit limit of
    // 2147483647, a missing md5, a missing id and an entry that is no object. An empty md5 is
    // accepted, a missing one is not.
    const QJsonArray elements{
        QJsonObject{{"id", id1}, {"filename", "sub/dir/clip.mp4"}, {"filesize", "1024"}, {"md5", ""}},
        QJsonObject{{"id", id2}, {"filename", "C:\\media\\still.png"}, {"filesize", 2048}, {"md5", "abc"}},
        QJsonObject{{"id", id1}, {"filename", ".."}, {"filesize", "1"}, {"md5", ""}},
        QJsonObject{{"id", id1}, {"filename", "a:b"}, {"filesize", "1"}, {"md5", ""}},
        QJsonObject{{"id", id1}, {"filename", "zero"}, {"filesize", "0"}, {"md5", ""}},
        QJsonObject{{"id", id1}, {"filename", "negative"}, {"filesize", "-5"}, {"md5", ""}},
        QJsonObject{{"id", id1}, {"filename", "huge"}, {"filesize", "3000000000"}, {"md5", ""}},
        QJsonObject{{"id", id1}, {"filename", "nomd5"}, {"filesize", "1"}},
        QJsonObject{{"filename", "noid"}, {"filesize", "1"}, {"md5", ""}},
        QJsonValue("not an object"),
    };
    exchange(A, QStringLiteral("sendelementfileinfo"), {{"targetid", "f"}, {"port", "40001"}, {"elements", elements}});
    ASSERT_EQ(model->received.size(), 2);
    EXPECT_EQ(model->receivedPort, 40001);
    // Only the last part of the path is kept, with "/" and with a backslash as separator; thus
    // sub/dir/clip.mp4 is saved as clip.mp4 directly in the data folder.
    EXPECT_EQ(model->received[0].fileName, QStringLiteral("clip.mp4"));
    EXPECT_EQ(model->received[0].savePath, env.dir.filePath(QStringLiteral("data/data/clip.mp4")));
    EXPECT_EQ(model->received[0].size, 1024);
    EXPECT_EQ(model->received[0].id, id1);
    EXPECT_EQ(model->received[1].fileName, QStringLiteral("still.png"));
    EXPECT_EQ(model->received[1].size, 2048);
    EXPECT_EQ(model->received[1].md5, QStringLiteral("abc"));
    // The two messages belong to the entry without an id and to the plain string: the first says
    // that the id field is missing or not a string, the second that an array entry is not an
    // object.
    EXPECT_TRUE(log.contains(QStringLiteral("元素缺少id字段或id不是字符串类型")));
    EXPECT_TRUE(log.contains(QStringLiteral("elements数组中的元素不是对象类型")));

    // A port as a JSON number is read as well; an id that is not a guid refuses it all.
    model->received.clear();
    exchange(A, QStringLiteral("sendelementfileinfo"),
             {{"targetid", "f"}, {"port", 40002},
              {"elements", QJsonArray{QJsonObject{{"id", "../../etc"}, {"filename", "x"}, {"filesize", "1"}, {"md5", ""}}}}});
    EXPECT_TRUE(model->received.isEmpty());
    // Still the port of the first exchange, so the refused announcement did not get as far as
    // handing 40002 to the model.
    EXPECT_EQ(model->receivedPort, 40001);

    exchange(A, QStringLiteral("sendelementfileinfo"), {{"targetid", "f"}});
    EXPECT_TRUE(log.contains(QStringLiteral("Invalid parameters for sendfileinfo from client:")));
}

TEST_F(MethodTableTest, BadMessagesAreReportedAndTheServerGoesOn)
{
    // Params that are an array and a method that is a number count as the same kind of error,
    // which is why the log below holds the text once for two messages.
    a.sendJson(QJsonObject{{"clientId", "remote-a"}, {"method", "outputaction"}, {"params", QJsonArray()}});
    a.sendJson(QJsonObject{{"clientId", "remote-a"}, {"method", 5}, {"params", QJsonObject()}});
    a.send(QStringLiteral("foo"), {});
    // Makes the fake model throw while scenceaction is handled; the text of the exception has to
    // end up in the log together with the method and the client.
    model->throwOnProgramZones = true;
    a.send(QStringLiteral("scenceaction"), {{"id", "program-1"}, {"action", "2"}});
    const auto got = exchange(A, QStringLiteral("outputaction"), {{"action", "1"}});
    // B's single message is the outputaction notice: none of the four bad messages before it was
    // relayed, and the server still handles commands after the exception.
    EXPECT_EQ(got.value(B).size(), 1);
    // The second of one kind within the interval is only counted.
    EXPECT_EQ(log.count(QStringLiteral("Invalid message format from client:")), 1);
    EXPECT_TRUE(log.contains(QStringLiteral("Unknown method \"foo\" received from client: \"remote-a\"")));
    EXPECT_TRUE(log.contains(QStringLiteral("Error handling method \"scenceaction\" from client \"remote-a\" : program list broken")));
    EXPECT_FALSE(a.closed);
}

TEST_F(MethodTableTest, ResponsesToOneClientArriveInQueueOrder)
{
    // The result numbers the messages from 0 to 49 as they are sent; reading them back in the same
    // order shows that none is lost or overtaken on the way to b.
    for (int i = 0; i < 50; ++i) a.send(QStringLiteral("velamorresult"), {{"sourceclientid", "remote-b"}, {"result", QString::number(i)}});
    for (int i = 0; i < 50; ++i) {
        const QJsonObject forwarded = b.next(QStringLiteral("velamorresult"));
        ASSERT_EQ(forwarded.value(QStringLiteral("params")).toObject().value(QStringLiteral("result")).toString(),
                  QString::number(i));
    }
}
