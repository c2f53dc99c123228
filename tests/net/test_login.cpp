// Login and control: digests, result codes and their order, the login gate, and who
// may take control.
#include "nettestsupport.h"

#include "net/zvcommandserver.h"
#include "net/zvcommandenvelope.h"
#include "net/zvcredentials.h"
#include "net/zvloginmessages.h"

#include "zvrender/foundation/settingsstore.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace nettest;

namespace {

// Runs the command server inside the test process on a fake model, so that a test can compare what
// arrives over the socket with the server's own state.
class LoginTest : public ::testing::Test
{
protected:
    // Must come first in a test: until then there is no model and no port to connect to. The
    // open-project flag is set before the server receives the model, so the first login already
    // sees it.
    void start(bool projectOpen)
    {
        auto fake = std::make_unique<FakeModel>();
        fake->projectOpen = projectOpen;
        // The plain pointer has to be taken before the move, which leaves fake empty. Ownership
        // goes with the move, so this pointer is for looking and must not be deleted.
        model = fake.get();
        port = startCommandServer(env, std::move(fake));
        ASSERT_NE(port, 0);
    }

    // Results of one login attempt, in arrival order, until the final "0" or "-1" or
    // until nothing more comes.
    QStringList loginResults(TestClient &client, const QJsonObject &params)
    {
        client.send(QStringLiteral("login"), params);
        QStringList codes;
        // Codes such as "-4" and "-3" come ahead of the final one, so a single read is not enough.
        // For an old version without a project the loop collects "-4", "-3", "0" and stops at "0".
        // If nothing arrives in ten seconds, the shorter list is returned and the caller's
        // comparison fails instead of hanging.
        for (;;) {
            const QJsonObject result = client.next(QStringLiteral("LoginResult"), 10000);
            if (result.isEmpty()) break;
            const QJsonObject p = result.value(QStringLiteral("params")).toObject();
            EXPECT_EQ(p.value(QStringLiteral("version")).toString(), QStringLiteral("V2.2"));
            EXPECT_EQ(result.value(QStringLiteral("responseId")).toString().size(), 36);
            codes << p.value(QStringLiteral("result")).toString();
            if (codes.last() == QLatin1String("0") || codes.last() == QLatin1String("-1")) break;
        }
        return codes;
    }

    // Members are destroyed in reverse order, so the environment outlives the log capture declared
    // after it.
    NetEnvironment env;
    LogCapture log;
    // Not owned, and null until start() has run.
    FakeModel *model = nullptr;
    quint16 port = 0;
};

// Logins carry the hex digest of the UTF-8 text, not the text itself; the stored constants are
// wide strings and are converted first.
QString user() { return sha1Hex(QString::fromWCharArray(kUser)); }
QString password() { return sha1Hex(QString::fromWCharArray(kPassword)); }

} // namespace

TEST_F(LoginTest, ResultCodesFollowCredentialsVersionAndOpenProject)
{
    start(true);
    struct Case
    {
        const char *name;
        QJsonObject params;
        QStringList codes;
        bool loggedIn;
    };
    // Version and credentials are judged separately. Text "3" with the right password gives "-4"
    // and still "0", while "1" with a wrong one gives "-4" and then "-1". A missing version or
    // text "4" draws no "-4", but the number 5 does. The digests must match in lower case.
    const QList<Case> cases = {
        {"correct", {{"user", user()}, {"password", password()}}, {"0"}, true},
        {"version 4", {{"user", user()}, {"password", password()}, {"version", "4"}}, {"0"}, true},
        {"old version", {{"user", user()}, {"password", password()}, {"version", "3"}}, {"-4", "0"}, true},
        {"numeric version", {{"user", user()}, {"password", password()}, {"version", 5}}, {"-4", "0"}, true},
        {"wrong password", {{"user", user()}, {"password", sha1Hex("nope")}}, {"-1"}, false},
        {"wrong user", {{"user", sha1Hex("root")}, {"password", password()}}, {"-1"}, false},
        {"upper-case hex", {{"user", user().toUpper()}, {"password", password().toUpper()}}, {"-1"}, false},
        {"clear text", {{"user", "admin"}, {"password", QString::fromWCharArray(kPassword)}}, {"-1"}, false},
        {"old version, wrong", {{"user", user()}, {"password", "x"}, {"version", "1"}}, {"-4", "-1"}, false},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestClient client(env.certificatePath);
        // A fresh id per case (client-1, client-2 and so on) keeps isLoggedIn() from answering for
        // the session of an earlier case.
        const QString id = QStringLiteral("client-%1").arg(++n);
        ASSERT_TRUE(client.open(port));
        ASSERT_EQ(client.handshake(id).value(QStringLiteral("status")).toString(), QStringLiteral("success"));
        EXPECT_EQ(loginResults(client, c.params), c.codes);
        EXPECT_EQ(ZvCommandServer::instance()->isLoggedIn(id), c.loggedIn);
    }
}

TEST_F(LoginTest, MethodNameInAnyCaseReachesTheLogin)
{
    start(true);
    for (const char *method : {"Login", "LOGIN", "lOgIn"}) {
        TestClient client(env.certificatePath);
        ASSERT_TRUE(client.open(port));
        client.handshake(QString::fromLatin1(method));
        client.send(QString::fromLatin1(method), QJsonObject{{"user", user()}, {"password", password()}});
        // It is enough that a LoginResult comes back: that shows the method was recognised, and
        // the codes themselves are covered by the table above.
        EXPECT_FALSE(client.next(QStringLiteral("LoginResult")).isEmpty()) << method;
    }
}

TEST_F(LoginTest, WithoutAProjectTheClientHearsMinusThreeAndIsLoggedInAllTheSame)
{
    start(false);
    TestClient client(env.certificatePath), other(env.certificatePath);
    ASSERT_TRUE(client.open(port));
    client.handshake(QStringLiteral("c"));
    // The order counts: first the version, then the missing project, then success. Neither of the
    // first two ends the login.
    EXPECT_EQ(loginResults(client, {{"user", user()}, {"password", password()}, {"version", "2"}}),
              (QStringList{"-4", "-3", "0"}));
    ASSERT_TRUE(other.connectAndLogin(port, QStringLiteral("o")));
    client.send(QStringLiteral("outputaction"), {{"action", "1"}});
    // Commands from a client that has not logged in are dropped, so a notice reaching the second
    // client proves that the first one really was let in.
    EXPECT_FALSE(other.next(QStringLiteral("outputactionnotify")).isEmpty());
}

TEST_F(LoginTest, MissingFieldsGetNoAnswer)
{
    start(true);
    TestClient client(env.certificatePath);
    ASSERT_TRUE(client.open(port));
    client.handshake(QStringLiteral("c"));
    client.send(QStringLiteral("login"), {{"user", user()}});
    client.send(QStringLiteral("login"), {{"password", password()}});
    // Waiting for the log line first shows that the server has handled such a message; otherwise
    // the short silence checked next might just mean that it was not there yet.
    EXPECT_TRUE(log.waitFor(QStringLiteral("Invalid login parameters from client:")));
    EXPECT_TRUE(client.next(QStringLiteral("LoginResult"), 500).isEmpty());
}

TEST_F(LoginTest, AnEmptyStoredPasswordLogsNobodyIn)
{
    start(true);
    settingsInstance().setLoginPass(L"");
    TestClient client(env.certificatePath);
    ASSERT_TRUE(client.open(port));
    client.handshake(QStringLiteral("c"));
    // The digest sent is that of a text without characters, which a bare comparison with the
    // digest of an empty stored password would accept. The refusal therefore needs a check of its
    // own on the stored password.
    EXPECT_EQ(loginResults(client, {{"user", user()}, {"password", sha1Hex(QString())}}), QStringList{"-1"});
}

TEST_F(LoginTest, ALaterWrongLoginKeepsAnEarlierSuccess)
{
    start(true);
    TestClient client(env.certificatePath);
    ASSERT_TRUE(client.connectAndLogin(port, QStringLiteral("c")));
    EXPECT_EQ(loginResults(client, {{"user", user()}, {"password", "bad"}}), QStringList{"-1"});
    // The "-1" answers that attempt alone; the session's state has to be asked of the server.
    EXPECT_TRUE(ZvCommandServer::instance()->isLoggedIn(QStringLiteral("c")));
}

TEST_F(LoginTest, CommandsBeforeLoginAreDroppedSilentlyAndNothingIsSentToThatClient)
{
    start(true);
    TestClient early(env.certificatePath), member(env.certificatePath);
    ASSERT_TRUE(member.connectAndLogin(port, QStringLiteral("member")));
    ASSERT_TRUE(early.open(port));
    early.handshake(QStringLiteral("early"));
    early.send(QStringLiteral("outputaction"), {{"action", "1"}});
    early.send(QStringLiteral("updateprogress"), {{"apply", "1"}});
    // An unknown method is logged for a logged-in client. Its absence from the log at the end
    // shows that the login gate comes before the method lookup.
    early.send(QStringLiteral("foo"), {});
    // A notice of a logged-in member does not reach the client that has not logged in.
    member.send(QStringLiteral("outputaction"), {{"action", "0"}});
    member.send(QStringLiteral("updateelement"), {{"id", "s"}, {"width", "1"}, {"height", "1"}});
    // This answer to the member's later command shows that the server is at work on its messages
    // before the other client's silence is judged.
    ASSERT_FALSE(member.next(QStringLiteral("updateelementnotify")).isEmpty());
    EXPECT_TRUE(early.next(QStringLiteral("updateprogressnotify"), 500).isEmpty());
    // The wait above looks for one kind of message; this rules out the others, such as the notice
    // of the member's outputaction.
    EXPECT_TRUE(early.received.isEmpty());
    EXPECT_FALSE(log.contains(QStringLiteral("Unknown method")));
}

TEST_F(LoginTest, LockCredentialsGiveControlToEveryonesKnowledge)
{
    start(true);
    TestClient own(env.certificatePath), a(env.certificatePath), b(env.certificatePath), idle(env.certificatePath);
    // The own id comes with the local token. This client holds control from then on, and the
    // ordinary logins of a and b do not take it away.
    ASSERT_TRUE(own.connectAndLogin(port, QString::fromLatin1(kOwnId), localClientToken()));
    ASSERT_TRUE(a.connectAndLogin(port, QStringLiteral("a")));
    ASSERT_TRUE(b.connectAndLogin(port, QStringLiteral("b")));
    ASSERT_TRUE(idle.open(port));
    idle.handshake(QStringLiteral("idle"));
    EXPECT_EQ(ZvCommandServer::instance()->parseServer().controllerId(), QString::fromLatin1(kOwnId));

    // Control is asked for with the lock user and password, a pair separate from the login's but
    // digested the same way.
    a.send(QStringLiteral("applycontroll"), {{"user", sha1Hex(QString::fromWCharArray(kLockUser))},
                                             {"password", sha1Hex(QString::fromWCharArray(kLockPassword))}});
    // The notice goes to the one who took control as well as to the one who lost it and the
    // bystander.
    for (TestClient *c : {&own, &a, &b}) {
        const QJsonObject notice = c->next(QStringLiteral("controllerchange"));
        EXPECT_EQ(notice.value(QStringLiteral("params")).toObject().value(QStringLiteral("clientid")).toString(),
                  QStringLiteral("a"));
        // A notice answers no request, so it has no responseId, whereas a LoginResult carries one.
        EXPECT_FALSE(notice.contains(QStringLiteral("responseId")));
    }
    EXPECT_EQ(ZvCommandServer::instance()->parseServer().controllerId(), QStringLiteral("a"));
    EXPECT_EQ(model->lockScreenShown, 1);
    EXPECT_TRUE(idle.received.isEmpty());

    // The lock user is right here but the password is the login's, which must not open control.
    // The refusal goes to the asker, and the controller hears nothing of it.
    b.send(QStringLiteral("applycontroll"), {{"user", sha1Hex(QString::fromWCharArray(kLockUser))}, {"password", password()}});
    EXPECT_FALSE(b.next(QStringLiteral("applycontrolfail")).isEmpty());
    EXPECT_TRUE(a.next(QStringLiteral("applycontrolfail"), 300).isEmpty());
    EXPECT_EQ(ZvCommandServer::instance()->parseServer().controllerId(), QStringLiteral("a"));

    // The controller leaving changes nothing.
    a.socket()->close();
    ASSERT_TRUE(a.waitClosed());
    EXPECT_TRUE(own.next(QStringLiteral("controllerchange"), 500).isEmpty());
    // The controller id can thus name a client that is no longer connected; code that uses it must
    // not take a live session for granted.
    EXPECT_EQ(ZvCommandServer::instance()->parseServer().controllerId(), QStringLiteral("a"));
}

TEST_F(LoginTest, EmptyLockPasswordNeverGivesControl)
{
    start(true);
    settingsInstance().setLockCredentials(kLockUser, L"");
    TestClient a(env.certificatePath);
    ASSERT_TRUE(a.connectAndLogin(port, QStringLiteral("a")));
    a.send(QStringLiteral("applycontroll"), {{"user", sha1Hex(QString::fromWCharArray(kLockUser))}, {"password", sha1Hex(QString())}});
    EXPECT_FALSE(a.next(QStringLiteral("applycontrolfail")).isEmpty());
    // Checking the model too shows that the refused request had no side effect: a granted one
    // shows the lock screen, as in the test before.
    EXPECT_EQ(model->lockScreenShown, 0);
}

TEST(LoginMessages, BuildersCarryLowerCaseDigestsOfTheUtf8Text)
{
    QJsonObject login;
    ASSERT_TRUE(parseWideJsonObject(buildLoginMessage(L"admin", L"Pa55-wörd"), login));
    EXPECT_EQ(login.value(QStringLiteral("method")).toString(), QStringLiteral("Login"));
    const QJsonObject params = login.value(QStringLiteral("params")).toObject();
    // A literal digest pins the algorithm without relying on the test helper. The password below
    // has a non-ASCII letter, so a different text encoding would change its digest.
    EXPECT_EQ(params.value(QStringLiteral("user")).toString(), QStringLiteral("d033e22ae348aeb5660fc2140aec35850c4da997"));
    EXPECT_EQ(params.value(QStringLiteral("password")).toString(), sha1Hex(QStringLiteral("Pa55-wörd")));
    // The built message leaves the version out, which the server accepts without a "-4".
    EXPECT_FALSE(params.contains(QStringLiteral("version")));

    QJsonObject change;
    ASSERT_TRUE(parseWideJsonObject(buildControllerChangeMessage(L"ctl"), change));
    // Whole objects are compared, so an extra key fails as surely as a missing one. In the results
    // below the number 1 must become the text "1".
    EXPECT_EQ(change, (QJsonObject{{"method", "controllerchange"}, {"params", QJsonObject{{"clientid", "ctl"}}}}));
    EXPECT_EQ(buildLoginOutMessage(1),
              (QJsonObject{{"method", "loginout"}, {"params", QJsonObject{{"action", "loginout"}, {"result", "1"}}}}));
    EXPECT_EQ(buildVelamorResultMessage(QStringLiteral("r"), 1),
              (QJsonObject{{"method", "velamorresult"}, {"params", QJsonObject{{"sourceclientid", "r"}, {"result", "1"}}}}));
    EXPECT_EQ(buildApplyControlFailMessage(), (QJsonObject{{"method", "applycontrolfail"}, {"params", QJsonObject()}}));
}

TEST(LoginMessages, DigestComparisonIsExact)
{
    EXPECT_TRUE(digestsEqual(QStringLiteral("abc"), QStringLiteral("abc")));
    EXPECT_FALSE(digestsEqual(QStringLiteral("abc"), QStringLiteral("abd")));
    // A common prefix is not enough: differing lengths make the digests unequal.
    EXPECT_FALSE(digestsEqual(QStringLiteral("abc"), QStringLiteral("ab")));
    EXPECT_FALSE(digestsEqual(QString(), QStringLiteral("a")));
    // The token must stay the same within the process, since a client passes it back to the server
    // to be recognised.
    EXPECT_EQ(localClientToken(), localClientToken());
    EXPECT_EQ(localClientToken().size(), 64);
}
