// The lock screen over the main window with the installation's lock credentials: the
// prompt, the offline unlock, control taken and given back over the command channel,
// and the transparency dialog.
#include "../mainwindow/peerclient.h"
#include "../mainwindow/shelltestsupport.h"
#include "../screenink.h"

#include "app/lock/lockcoverwidget.h"
#include "app/lock/lockscreen.h"
#include "app/lock/locksetting.h"
#include "app/lock/lockui.h"
#include "app/mainwindow/mainwindow.h"
#include "net/zvcommandclient.h"
#include "net/zvcommandmodel.h"
#include "zvrender/foundation/installationconfig.h"
#include "zvrender/foundation/settingsstore.h"
#include "zvrender/foundation/statictables.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWindow>
#include <QtTest>

#include <gtest/gtest.h>

using namespace shelltest;

namespace {

// The SHA-1 of the UTF-8 text as 40 lowercase hex digits, the form in which the peer sends user
// and password in these tests.
QString digest(const std::wstring &text)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(QString::fromStdWString(text).toUtf8(), QCryptographicHash::Sha1).toHex());
}

// The environment is the first member and so is destroyed last, after the window that was made in
// it. The password comes from the installation's configuration, so the tests hold no copy of it.
class LockScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        env.seedSettings({"language=0", "autosave=true", "style=4", "showFPS=false"});
        const InstallationConfig &install = InstallationConfig::instance();
        // A fatal failure here skips the test body, but TearDown still runs; that is why the
        // window may be null there and the saved opacity has a default.
        ASSERT_FALSE(install.lockPassword.empty()) << "the installation names a lock password";
        lockPassword = QString::fromStdWString(install.lockPassword);
        // The credentials are written to the settings for each test, because one test replaces the
        // password with an empty one.
        settingsInstance().setLockCredentials(install.lockUser, install.lockPassword);
        savedOpacity = settingsInstance().opacity();
        window = makeMainWindow();
    }
    // The lock is taken off before the window beneath it is destroyed. The flag and the opacity
    // are global, so they are put back for the tests that follow.
    void TearDown() override
    {
        hideLockScreen();
        unlockAllowed = true;
        settingsInstance().setOpacity(savedOpacity);
        window.reset();
    }

    // Types into the prompt and presses Enter.
    void typeAndEnter(const QString &text)
    {
        // The text is set directly and replaces what the field held, and the key goes to the
        // prompt itself. The helper therefore works whichever widget has the focus.
        lockui *prompt = lockPrompt();
        prompt->passwordEdit()->setText(text);
        QTest::keyClick(prompt, Qt::Key_Return);
    }
    // Waits until the client reports the loss, because the prompt treats a password differently
    // with and without a connection. A test that needs the offline path calls this before it
    // types.
    void goOffline()
    {
        ZvCommandClient::instance()->shutdown();
        ASSERT_TRUE(waitFor([] { return !ZvCommandClient::instance()->isConnected(); }));
    }

    ShellEnvironment env;
    std::unique_ptr<MainWindow> window;
    QString lockPassword;
    int savedOpacity = 50;
};

} // namespace

TEST_F(LockScreenTest, TheCoverAndPromptSitOverTheWindowAndAShowWhileLockedChangesNothing)
{
    hideLockScreen(); // before any lock: nothing to do
    EXPECT_FALSE(isScreenLocked());
    // Opacity 0 is told apart from the 100 set further down: if the second show applied the
    // settings again, the cover's opacity would change from 0.0 to 1.0.
    settingsInstance().setOpacity(0);
    showLockScreen();
    ASSERT_TRUE(isScreenLocked());
    lockcoverwidget *cover = lockCover();
    lockui *prompt = lockPrompt();
    ASSERT_TRUE(cover && prompt);
    // The rectangle is taken before the window moves and serves both for the centring check and
    // for the later check that the cover stayed where it was.
    const QRect r = window->geometry();
    // The cover lies exactly over the window, its title row included, as the screen has them.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(cover));
    // Frame positions are settled by the window system after the show, so they are waited for and
    // not compared at once.
    EXPECT_TRUE(waitFor([&] { return cover->frameGeometry() == window->frameGeometry(); }))
        << "cover " << cover->frameGeometry().y() << " window " << window->frameGeometry().y();
    EXPECT_EQ(QRect(cover->mapToGlobal(QPoint(0, 0)), cover->size()),
              QRect(window->mapToGlobal(QPoint(0, 0)), window->size()));
    // The prompt is 400 by 240 and centred. For a window of 1200 by 800 at (100, 50), x is 100 +
    // 800 / 2 = 500 and y is 50 + 560 / 2 = 330.
    EXPECT_EQ(prompt->geometry(), QRect(r.x() + (r.width() - 400) / 2, r.y() + (r.height() - 240) / 2, 400, 240));
    EXPECT_DOUBLE_EQ(cover->windowOpacity(), 0.0);
    EXPECT_TRUE(prompt->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), prompt) << "the modal prompt keeps the window from input";
    EXPECT_EQ(prompt->objectName(), "lockUI");
    EXPECT_TRUE(prompt->passwordEdit()->isVisible()) << "the password is typed, never built in";
    EXPECT_EQ(prompt->passwordEdit()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(prompt->confirmButton()->text(), "OK");
    saveScreenshot(prompt, "lock-light");
    // The theme is a global that updateStyle has to be told about, so it is restored and applied
    // again after the dark picture.
    const QString theme = currentTheme;
    currentTheme = "Dark";
    prompt->updateStyle();
    saveScreenshot(prompt, "lock-dark");
    currentTheme = theme;
    prompt->updateStyle();

    // Position and opacity both change while the screen is locked. A second show that did its work
    // again would give itself away by a cover 50 pixels further right.
    window->move(window->x() + 50, window->y());
    settingsInstance().setOpacity(100);
    showLockScreen();
    EXPECT_EQ(lockCover(), cover) << "no second cover";
    EXPECT_EQ(cover->geometry().x(), r.x()) << "no new geometry";
    EXPECT_DOUBLE_EQ(cover->windowOpacity(), 0.0);

    // Alt+F4 and a close by the window system leave the prompt on screen.
    QTest::keyClick(prompt, Qt::Key_F4, Qt::AltModifier);
    // The key press tests the prompt's own handling, while closing the window handle takes the
    // route of a close button or a window manager. Both have to be refused.
    ASSERT_TRUE(prompt->windowHandle());
    prompt->windowHandle()->close(); // as the window system asks
    EXPECT_TRUE(prompt->isVisible());
}

// Wrong, empty and right text are tried in this order on one prompt. After the unlock the prompt
// and cover are hidden but still reachable, which is what lets their visibility be checked.
TEST_F(LockScreenTest, OfflineAWrongPasswordStaysLockedAndTheRightOneUnlocks)
{
    goOffline();
    showLockScreen();
    typeAndEnter("not the password");
    EXPECT_TRUE(isScreenLocked());
    EXPECT_TRUE(lockPrompt()->passwordEdit()->text().isEmpty()) << "the typed text does not stay";
    typeAndEnter(QString());
    EXPECT_TRUE(isScreenLocked());
    typeAndEnter(lockPassword);
    EXPECT_FALSE(isScreenLocked());
    EXPECT_FALSE(lockPrompt()->isVisible());
    EXPECT_FALSE(lockCover()->isVisible());

    // And again: the lock can be shown after an unlock.
    showLockScreen();
    EXPECT_TRUE(lockPrompt()->isVisible());
    lockPrompt()->confirmButton()->click(); // empty: nothing
    EXPECT_TRUE(isScreenLocked());
}

TEST_F(LockScreenTest, FiveWrongPasswordsInARowHoldEvenTheRightOneBack)
{
    goOffline();
    showLockScreen();
    // The count comes from the prompt's own constant, so the test follows when the limit changes.
    // Each guess is a different text.
    for (int i = 0; i < lockui::kAllowedFailures; ++i) typeAndEnter(QStringLiteral("guess %1").arg(i));
    EXPECT_TRUE(lockPrompt()->isBackingOff());
    // The answerer is in place before the key press that brings up the box. The password typed is
    // the right one, so the lock can only hold because of the failures before it.
    BoxAnswerer answer("OK");
    typeAndEnter(lockPassword);
    EXPECT_EQ(answer.text(), "Too many wrong passwords. Try again in a moment.");
    EXPECT_TRUE(isScreenLocked());
}

// An empty entry equals the empty stored password, so a plain comparison would unlock. The prompt
// must refuse it, and a single space as well.
TEST_F(LockScreenTest, NoLockPasswordConfiguredMeansNoOfflineUnlock)
{
    settingsInstance().setLockCredentials(L"user", L"");
    goOffline();
    showLockScreen();
    typeAndEnter(QString());
    typeAndEnter(QStringLiteral(" "));
    EXPECT_TRUE(isScreenLocked());
}

TEST_F(LockScreenTest, WhileAPeerTransmitsTheButtonOnlyWarns)
{
    goOffline();
    showLockScreen();
    // The flag is cleared with the screen already locked, and the right password is typed, so the
    // refusal comes from the flag and not from the password. TearDown sets it again.
    unlockAllowed = false;
    BoxAnswerer answer("OK");
    typeAndEnter(lockPassword);
    EXPECT_TRUE(answer.answered());
    EXPECT_EQ(answer.title(), "Warning");
    EXPECT_EQ(answer.text(), "The engineering files are being transmitted and cannot be unlocked.");
    EXPECT_TRUE(isScreenLocked());
}

TEST_F(LockScreenTest, APeerTakingControlLocksAndTheRightPasswordTakesItBack)
{
    // The program's own client has to be connected first, because the last part of the test sends
    // the password through it to the server.
    ASSERT_TRUE(waitFor([] { return ZvCommandClient::instance()->isConnected(); }));
    PeerClient peer;
    ASSERT_TRUE(peer.connectAndLogin());
    std::wstring user, password;
    // The credentials are read back from the settings, so the peer sends digests of the same
    // values that SetUp stored.
    settingsInstance().lockCredentials(user, password);

    // A wrong password from the peer takes nothing.
    peer.send("applycontroll", QJsonObject{{"user", digest(user)}, {"password", digest(L"wrong")}});
    bool found = false;
    // Messages that arrive before the refusal are dropped, since the returned list is not used.
    // The refusal must come before the lock state is checked, or the check could run too early.
    peer.until([](const QJsonObject &m) { return m.value("method").toString() == "applycontrolfail"; }, &found);
    EXPECT_TRUE(found);
    EXPECT_FALSE(isScreenLocked());

    peer.send("applycontroll", QJsonObject{{"user", digest(user)}, {"password", digest(password)}});
    // The lock follows from a message that travels through the server, so it is waited for.
    ASSERT_TRUE(waitFor([] { return isScreenLocked(); }));

    // Connected, a wrong password goes to the server and is refused: still locked, and
    // the right one makes the server name this program the controller again.
    typeAndEnter("wrong");
    typeAndEnter(lockPassword);
    ASSERT_TRUE(waitFor([] { return !isScreenLocked(); }));
    // Compares the client id as well as the method, so a controllerchange that names another
    // client, such as the peer, is passed over.
    peer.until([](const QJsonObject &m) {
        return m.value("method").toString() == "controllerchange"
               && m.value("params").toObject().value("clientid").toString() == localClientId;
    }, &found);
    EXPECT_TRUE(found);
}

// The three rounds build on each other. The slider starts at 50, again at 50 after Cancel, and at
// 31 after OK saved 30 + 1; Lock then saves 71 and locks.
TEST_F(LockScreenTest, TheTransparencyDialogSavesOnOkAndLockAndNotOnCancel)
{
    const QString settingsFile = env.dataRoot() + "config/settings.xml";
    settingsInstance().setOpacity(50);
    struct Case
    {
        const char *button;
        int value;
        bool saved;
        bool locks;
    };
    for (const Case &c : {Case{"pushButton_2", 20, false, false}, Case{"pushButton", 30, true, false},
                          Case{"pushButton_3", 70, true, true}}) {
        // With the file removed, its existence after the click proves that this round wrote it.
        QFile::remove(settingsFile);
        auto *dialog = new LockSetting(window.get());
        dialog->initData();
        dialog->show();
        EXPECT_EQ(dialog->slider()->value(), settingsInstance().opacity());
        // Slider and spin box are each moved once, with different values, so that both directions
        // of the link are seen. The value that counts in the end is the spin box's, one above the
        // value in the table.
        dialog->slider()->setValue(c.value);
        EXPECT_EQ(dialog->spinBox()->value(), c.value) << "the slider moves the spin box";
        dialog->spinBox()->setValue(c.value + 1);
        EXPECT_EQ(dialog->slider()->value(), c.value + 1) << "and the other way round";
        // Read after the controls moved but before the click, so the Cancel round checks that the
        // click itself leaves the opacity alone.
        const int before = settingsInstance().opacity();
        QList<QPushButton *> buttons = dialog->findChildren<QPushButton *>();
        QPushButton *target = nullptr;
        // Buttons are found by their visible text; the names in the table merely choose it:
        // pushButton is OK, pushButton_2 is Cancel and pushButton_3 is Lock.
        for (QPushButton *b : buttons)
            if (b->text() == (std::string(c.button) == "pushButton" ? "OK"
                              : std::string(c.button) == "pushButton_2" ? "Cancel" : "Lock"))
                target = b;
        ASSERT_TRUE(target) << c.button;
        target->click();
        EXPECT_EQ(QFile::exists(settingsFile), c.saved) << c.button;
        EXPECT_EQ(settingsInstance().opacity(), c.saved ? c.value + 1 : before) << c.button;
        EXPECT_EQ(isScreenLocked(), c.locks) << c.button;
        if (c.locks) {
            // The percentage becomes a fraction, 71 / 100 = 0.71, and may be off by one step of 1
            // / 255, about 0.004.
            EXPECT_NEAR(lockCover()->windowOpacity(), (c.value + 1) / 100.0, 1.0 / 255); // 8 bits on X
        }
        // The Lock round leaves the screen locked, so the lock is removed here; for the other
        // rounds there is nothing to hide.
        hideLockScreen();
    }
}

// A wrong PIN typed and confirmed as a person does, with the program's own connection and
// without: the prompt says it was wrong, the field is empty again, and its hint shows
// whole (the field's text rectangle holds the hint's letters, descenders included).
TEST_F(LockScreenTest, AWrongPinIsSaidClearedAndTheHintShowsWhole)
{
    const QString savedTheme = currentTheme;
    // The prompt's label that says so, when one shows.
    const auto saidWrong = [](lockui *prompt) -> QLabel * {
        for (QLabel *label : prompt->findChildren<QLabel *>())
            if (label->isVisible() && label->text() == "Wrong PIN. Please try again.") return label;
        return nullptr;
    };
    // The connected round has to come first, because goOffline shuts the client down and nothing
    // in this test connects it again.
    for (const bool connected : {true, false}) {
        SCOPED_TRACE(connected ? "connected" : "offline");
        if (connected) {
            ASSERT_TRUE(waitFor([] { return ZvCommandClient::instance()->isConnected(); }));
        } else {
            goOffline();
        }
        for (const char *theme : {"Light", "Dark"}) {
            SCOPED_TRACE(theme);
            currentTheme = theme;
            // The lock is shown anew for each theme, so a message left over from the round before
            // would fail the check made before the first try.
            showLockScreen();
            lockui *prompt = lockPrompt();
            ASSERT_TRUE(prompt && prompt->isVisible());
            ASSERT_TRUE(QTest::qWaitForWindowExposed(prompt));
            QLineEdit *field = prompt->passwordEdit();
            EXPECT_FALSE(saidWrong(prompt)) << "no message before a try";

            // The style is asked for the room it leaves for text inside the frame, with the font
            // and state of the real field. The hint fits when that room is at least as high as a
            // line of the font and as wide as the hint.
            QStyleOptionFrame option;
            option.initFrom(field);
            option.rect = field->rect();
            option.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
            const QRect textRoom = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
            const QFontMetrics metrics(field->font());
            EXPECT_GE(textRoom.height(), metrics.height()) << "the hint \"" << field->placeholderText().toStdString()
                                                           << "\" is cut at its foot";
            EXPECT_GE(textRoom.width(), metrics.horizontalAdvance(field->placeholderText()));

            // Uses real clicks and key presses, unlike typeAndEnter, so the focus and the confirm
            // button are tested too.
            QTest::mouseClick(field, Qt::LeftButton);
            QTest::keyClicks(field, "1234");
            EXPECT_EQ(field->text(), "1234");
            QTest::mouseClick(prompt->confirmButton(), Qt::LeftButton);
            // When connected, the answer comes back from the server, so the message is waited for
            // before the field and the lock are checked.
            EXPECT_TRUE(waitFor([&] { return saidWrong(prompt) != nullptr; }, 20000)) << "nothing said";
            EXPECT_TRUE(field->text().isEmpty()) << "the field keeps \"" << field->text().toStdString() << "\"";
            EXPECT_TRUE(isScreenLocked());
            // Gives the prompt at least 150 ms of event handling to paint itself before the
            // picture is taken. The file name carries the connection and theme, as in
            // wrong-pin-offline-Dark.png, so the four pictures do not overwrite each other.
            for (int i = 0; i < 5; ++i) QTest::qWait(30);
            const QString dir = qEnvironmentVariable("VELAMOR_BUILD_DIR") + "/test-output/lock";
            QDir().mkpath(dir);
            screenink::grabOnScreen(prompt, prompt->rect())
                .save(QStringLiteral("%1/wrong-pin-%2-%3.png").arg(dir, connected ? "connected" : "offline", theme));
            if (QLabel *said = saidWrong(prompt)) {
                // The label's position is turned into prompt coordinates, as the label may sit
                // inside another widget.
                const QRect message(said->mapTo(prompt, QPoint(0, 0)), said->size());
                EXPECT_TRUE(prompt->rect().contains(message)) << "the message lies outside the prompt";
                EXPECT_GE(said->width(), said->fontMetrics().horizontalAdvance(said->text())) << "the message is cut";
            }
            hideLockScreen();
        }
    }
    currentTheme = savedTheme;
}
