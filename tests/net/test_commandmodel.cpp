// The command model over a real open project: logins, the project copy a controller
// takes, zone lookups and changes made by remote commands, library deletions, and the
// order in which one client receives replies and notices.
#include "nettestsupport.h"
#include "projectfixture.h"

#include "net/zvcommandmodel.h"
#include "net/zvcommandserver.h"
#include "net/zvcredentials.h"

#include "zvrender/element/zvelementmanager.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvzone.h"

#include <QImage>
#include <QSignalSpy>
#include <QJsonArray>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace nettest;

namespace {

// Converts the wide-character ids of ProjectFixture to QString, so that they can be put into
// commands and compared with the text in answers.
QString q(const wchar_t *text)
{
    return QString::fromWCharArray(text);
}

// Every test here begins with a running server that handles commands through a ZvCommandModel, an
// open fixture project, and two logged-in clients. The usual pattern is to send a command from a,
// read the notice at b to see what another controller learns, and then look into the project
// itself for the change.
class CommandModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        port = startCommandServer(env, std::make_unique<ZvCommandModel>());
        // Port 0 stands for a failed start. A fatal failure in SetUp makes gtest skip the test
        // body, so no test runs on clients that never logged in.
        ASSERT_NE(port, 0);
        ASSERT_TRUE(a.connectAndLogin(port, QStringLiteral("remote-a")));
        ASSERT_TRUE(b.connectAndLogin(port, QStringLiteral("remote-b")));
    }

    // Sends one login over a fresh connection and gathers the result codes that come back, up to
    // and including "0". Since the login goes out once, a list such as {"-3", "0"} means two
    // answers to the same command. A failed connection gives a text that matches no expected list,
    // so the comparison fails with a readable reason.
    QStringList loginResults(const QString &clientId)
    {
        TestClient client(env.certificatePath);
        if (!client.open(port)) return {QStringLiteral("no connection")};
        client.handshake(clientId);
        client.send(QStringLiteral("login"), {{"user", sha1Hex(QString::fromWCharArray(kUser))},
                                              {"password", sha1Hex(QString::fromWCharArray(kPassword))}});
        QStringList codes;
        for (;;) {
            const QJsonObject answer = client.next(QStringLiteral("LoginResult"));
            // An empty object means that no further LoginResult came. Leaving here returns the
            // codes gathered so far; without this exit nothing but a "0" would end the loop.
            if (answer.isEmpty()) break;
            codes << answer.value("params").toObject().value("result").toString();
            if (codes.last() == QLatin1String("0")) break;
        }
        return codes;
    }

    // The order of these members matters: project, a and b take paths from env in their
    // initialisers, so env has to be built first. Destruction runs in reverse, so the clients are
    // gone before the project and the certificate folder.
    NetEnvironment env;
    LogCapture log;
    ProjectFixture project{env.dir.filePath(QStringLiteral("media"))};
    quint16 port = 0;
    TestClient a{env.certificatePath}, b{env.certificatePath};
};

TEST_F(CommandModelTest, LoginSaysMinusThreeOnlyWhileNoProjectIsOpen)
{
    EXPECT_EQ(loginResults(QStringLiteral("with-project")), QStringList{"0"});
    // Taking the current scheme away closes the project as far as the command model can tell. The
    // same credentials then draw "-3" before the "0": the login still succeeds, and the extra code
    // reports the absent project.
    setCurScheme(nullptr);
    EXPECT_EQ(loginResults(QStringLiteral("without-project")), (QStringList{"-3", "0"}));
}

TEST_F(CommandModelTest, ProjectDataHoldsTheProjectTextAndWebpPictures)
{
    a.send(QStringLiteral("syncproject"), {});
    const QJsonObject params = a.next(QStringLiteral("projectData"), 30000).value("params").toObject();
    ASSERT_FALSE(params.isEmpty());
    EXPECT_EQ(params.value("output").toString(), QStringLiteral("0"));

    QXmlStreamReader xml(params.value("project").toString());
    QStringList elements;
    // A syntax error also makes atEnd() true, so malformed text ends this loop early instead of
    // hanging it. That is why hasError() has to be checked afterwards.
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement) elements << xml.name().toString();
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(elements.value(0), QStringLiteral("project"));

    const QJsonArray thumbnails = params.value("thumbnails").toArray();
    // The loop below would pass without checking anything on an empty array, so at least one
    // picture is demanded first.
    ASSERT_FALSE(thumbnails.isEmpty());
    for (const QJsonValue &entry : thumbnails) {
        const QJsonObject picture = entry.toObject();
        EXPECT_TRUE(picture.value("name").toString().endsWith(".webp"));
        const QByteArray bytes = QByteArray::fromBase64(picture.value("image").toString().toLatin1());
        // A WebP file is a RIFF container: four bytes "RIFF", a four-byte size, then "WEBP" at
        // offset 8. Data shorter than 12 bytes gives a shorter piece and fails here, before the
        // decoder is tried.
        ASSERT_EQ(bytes.mid(8, 4), QByteArray("WEBP"));
        QImage decoded;
        ASSERT_TRUE(decoded.loadFromData(bytes, "WEBP"));
        // Width and height travel as decimal strings, so the decoded size is turned into text for
        // the comparison.
        EXPECT_EQ(QString::number(decoded.width()), picture.value("width").toString());
        EXPECT_EQ(QString::number(decoded.height()), picture.value("height").toString());
    }

    setCurScheme(nullptr);
    a.send(QStringLiteral("syncproject"), {});
    const QJsonObject none = a.next(QStringLiteral("projectData"));
    // With no project open, params is an empty string and not an object. The type has to be
    // checked separately, because toString() on an object would also give an empty string and the
    // next line would pass.
    EXPECT_TRUE(none.value("params").isString());
    EXPECT_EQ(none.value("params").toString(), QString());
}

// A reply and a notice to one client leave in the order the handlers made them.
TEST_F(CommandModelTest, RepliesAndNoticesReachTheSenderInTheOrderMade)
{
    constexpr int kRounds = 20;
    for (int i = 0; i < kRounds; ++i) {
        // Each round sends two commands without waiting: the first is answered by a notice, the
        // second by a reply. With both kinds in flight for 20 rounds, a notice that overtook a
        // reply, or the reverse, would show in the sequence.
        a.send(QStringLiteral("seekzone"), {{"id", q(ProjectFixture::kRotatedId)}, {"time", QString::number(i)},
                                            {"index", "-1"}, {"type", "0"}});
        a.send(QStringLiteral("syncproject"), {});
    }
    // 20 rounds make 2 * 20 = 40 messages. The assertion also protects the loop below, which reads
    // indexes 0 to 39 with at().
    ASSERT_TRUE(waitUntil([&] { return a.received.size() >= 2 * kRounds; }, 60000));
    QStringList methods;
    for (const QJsonObject &m : a.received) methods << m.value("method").toString();
    // Even positions hold notices and odd ones replies: 0 is seekzonenotify, 1 is projectData, 2
    // is seekzonenotify again. The index is printed so that a failure shows where the order broke.
    for (int i = 0; i < 2 * kRounds; ++i)
        ASSERT_EQ(methods.at(i), i % 2 ? QStringLiteral("projectData") : QStringLiteral("seekzonenotify")) << i;
}

TEST_F(CommandModelTest, BaseAttributesFromAControllerChangeTheZoneAndReachEveryone)
{
    // One value of the action field together with the check of what it must have changed. A null
    // action stands for a command that leaves the field out.
    struct Case
    {
        const char *action;
        std::function<bool(const ZvRectValues &, int angle)> changed;
    };
    // The three commands carry the same size, position and angle, and the action picks what is
    // applied: "1" the size, "2" the position, none the angle. The zone is not reset between
    // cases, so each check looks just at its own values.
    const Case cases[] = {
        {"1", [](const ZvRectValues &r, int) { return r.width == 200 && r.height == 100; }},
        {"2", [](const ZvRectValues &r, int) { return r.x == -40 && r.y == 70; }},
        {nullptr, [](const ZvRectValues &, int angle) { return angle == 45; }},
    };
    for (const Case &c : cases) {
        QJsonObject params{{"id", q(ProjectFixture::kRotatedId)}, {"type", "0"}, {"angle", "45"}, {"width", "200"},
                           {"height", "100"}, {"posx", "-40"}, {"posy", "70"}};
        if (c.action) params.insert("action", c.action);
        a.send(QStringLiteral("changezonebaseattrpad"), params);
        // Waiting for b's notice also tells the test that the command has been handled, so the
        // zone can be read afterwards.
        const QJsonObject notice = b.next(QStringLiteral("changezonebaseattrpadnotify")).value("params").toObject();
        ASSERT_EQ(notice.value("id").toString(), q(ProjectFixture::kRotatedId));
        EXPECT_FALSE(a.next(QStringLiteral("changezonebaseattrpadnotify")).isEmpty()) << "the sender hears it too";
        const ZvAreaRect rect = project.rotated->rectSnapshot();
        EXPECT_TRUE(c.changed(project.rotated->getRect(), rect.angle)) << (c.action ? c.action : "none");
        EXPECT_EQ(notice.value("angle").toString(), QString::number(rect.angle));
        // The corners are sent as eight strings, two for each of the four corners, starting with
        // the x of corner 0. The expected text is made with "%g", which gives at most six
        // significant digits, so texts are compared and not raw floating-point values.
        const QJsonArray corners = notice.value("rect").toArray();
        ASSERT_EQ(corners.size(), 8);
        EXPECT_EQ(corners.at(0).toString(), QString::asprintf("%g", rect.corners[0].x));
    }

    // The zone of the other canvas is not found under this type: nothing changes or goes out.
    const ZvRectValues before = project.preZone->getRect();
    a.send(QStringLiteral("changezonebaseattrpad"), {{"id", q(ProjectFixture::kPreId)}, {"type", "0"}, {"action", "1"},
                                                     {"angle", "0"}, {"width", "9"}, {"height", "9"}, {"posx", "0"},
                                                     {"posy", "0"}});
    // This second command serves as a marker. Commands from one client are handled in the order
    // sent, so once b sees outputactionnotify, a notice caused by the command before it would
    // already be in got. That proves silence without waiting for a timeout.
    a.send(QStringLiteral("outputaction"), {{"action", "0"}});
    bool found = false;
    const QList<QJsonObject> got =
        b.until([](const QJsonObject &m) { return m.value("method").toString() == "outputactionnotify"; }, &found);
    ASSERT_TRUE(found);
    EXPECT_TRUE(got.isEmpty());
    // The refused command asked for a width of 9, so an unchanged width shows that the zone was
    // left alone.
    EXPECT_EQ(project.preZone->getRect().width, before.width);
}

TEST_F(CommandModelTest, ZoneActionFromAControllerSelectsTheZoneAndUnknownZonesStaySilent)
{
    a.send(QStringLiteral("zoneaction"), {{"id", q(ProjectFixture::kMutedId)}, {"type", "0"}, {"action", "0"},
                                          {"index", "-1"}});
    EXPECT_FALSE(a.next(QStringLiteral("zoneactionnotify")).isEmpty());
    EXPECT_FALSE(b.next(QStringLiteral("zoneactionnotify")).isEmpty());
    // The notice alone would not prove that the action was carried out, so the selection is read
    // from the real scene.
    EXPECT_EQ(project.scheme->getRealScence()->getSelectedZone(), project.muted);

    // An unknown id must produce no notice. The outputaction that follows marks the end of what b
    // has to look through.
    a.send(QStringLiteral("zoneaction"), {{"id", "no-such-zone"}, {"type", "0"}, {"action", "0"}, {"index", "-1"}});
    a.send(QStringLiteral("outputaction"), {{"action", "0"}});
    bool found = false;
    const QList<QJsonObject> got =
        b.until([](const QJsonObject &m) { return m.value("method").toString() == "outputactionnotify"; }, &found);
    ASSERT_TRUE(found);
    EXPECT_TRUE(got.isEmpty());
}

TEST_F(CommandModelTest, DeleteElementRemovesOnlyWhatNothingShows)
{
    const QString spare = QString::fromStdWString(project.spare->guid());
    const QString inUse = QString::fromStdWString(project.image->guid());
    // Ids are grouped by folder: elements is a list of folders, each with a folderid and a list of
    // objects holding one id. One request mixes a deletable element with one that a zone shows, so
    // a refusal of the second must not stop the first.
    a.send(QStringLiteral("deleteelement"),
           {{"elements", QJsonArray{QJsonObject{{"folderid", "top"},
                                                {"ids", QJsonArray{QJsonObject{{"id", spare}}, QJsonObject{{"id", inUse}}}}}}}});
    const QJsonObject notice = b.next(QStringLiteral("deleteelementnotify")).value("params").toObject();
    const QJsonArray folders = notice.value("elements").toArray();
    ASSERT_EQ(folders.size(), 1);
    const QJsonArray onlySpare{QJsonObject{{"id", spare}}};
    // The notice names what was really deleted, not what was asked for. A controller that dropped
    // the other id from its own list would no longer match the library.
    EXPECT_EQ(folders.at(0).toObject().value("ids").toArray(), onlySpare);
    ZvElementManager &library = ZvElementManager::GetInstance();
    EXPECT_EQ(library.findElementByGuid(library.m_Collections, spare.toStdWString()), nullptr);
    EXPECT_NE(library.findElementByGuid(library.m_Collections, inUse.toStdWString()), nullptr);
}

TEST_F(CommandModelTest, SceneActionListsTheProgramsZonesWithTheirRectangles)
{
    a.send(QStringLiteral("scenceaction"), {{"type", "1"}, {"id", q(ProjectFixture::kProgramId)}, {"action", "2"}});
    const QJsonObject notice = b.next(QStringLiteral("scenceactionnotify")).value("params").toObject();
    const QJsonArray zones = notice.value("zones").toArray();
    // The assertion comes before at(0), which needs a non-empty array. The first zone is the one
    // that shows the fixture's image, turned by 30 and 400 wide.
    ASSERT_EQ(zones.size(), 2);
    const QJsonObject first = zones.at(0).toObject();
    EXPECT_EQ(first.value("sourceid").toString(), QString::fromStdWString(project.image->guid()));
    const QJsonObject group = first.value("rectgroup").toObject();
    EXPECT_EQ(group.value("angle").toString(), QStringLiteral("30"));
    EXPECT_EQ(group.value("width").toString(), QStringLiteral("400"));
    EXPECT_EQ(group.value("rect").toArray().size(), 8);
    // Just the presence of these keys is checked here, so their values may change without breaking
    // this test.
    for (const char *key : {"keepproportion", "lock", "playmode", "volume", "soundoff", "exitduration"})
        EXPECT_TRUE(group.contains(QLatin1String(key))) << key;

    a.send(QStringLiteral("scenceaction"), {{"type", "1"}, {"id", "b0000000-0000-4000-8000-0000000000ff"}, {"action", "2"}});
    EXPECT_EQ(b.next(QStringLiteral("scenceactionnotify")).value("params").toObject().value("zones").toArray(),
              QJsonArray());
}

TEST_F(CommandModelTest, AControllerThatLeavesMidCopyNoLongerKeepsTheLockScreenShut)
{
    // The flag is set first, so that finding it false further down can be put down to the project
    // copy and not to an earlier state.
    unlockAllowed = true;
    // Held by pointer so that each client can be disconnected at a chosen moment with reset().
    auto copier = std::make_unique<TestClient>(env.certificatePath);
    auto other = std::make_unique<TestClient>(env.certificatePath);
    ASSERT_TRUE(copier->connectAndLogin(port, QStringLiteral("copier")));
    ASSERT_TRUE(other->connectAndLogin(port, QStringLiteral("other")));
    copier->send(QStringLiteral("syncprojectnew"), {{"complete", "0"}});
    ASSERT_FALSE(copier->next(QStringLiteral("projectData"), 30000).isEmpty());
    EXPECT_FALSE(unlockAllowed.load());

    // The spy has to exist before the client goes, or the signal could come before anything
    // records it.
    QSignalSpy left(ZvCommandServer::instance(), &ZvCommandServer::clientDisconnected);
    other.reset();
    ASSERT_TRUE(waitUntil([&] { return !left.isEmpty(); }, 10000));
    EXPECT_EQ(left.first().first().toString(), QStringLiteral("other"));
    EXPECT_FALSE(unlockAllowed.load()) << "another client's leaving changes nothing";

    // The copier leaves without ever reporting its copy as complete, so its departure is what must
    // release the flag. The server notices the closed connection some time later, hence the wait.
    copier.reset();
    EXPECT_TRUE(waitUntil([] { return unlockAllowed.load(); }, 10000));
}

} // namespace
