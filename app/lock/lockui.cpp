/*
 * Asks for the lock password and decides who checks it. A click or the Enter key leads to
 * on_pushButton_clicked(), which refuses during a transfer or a back-off, then sends the text to
 * the server when connected, or else compares it with the stored password. A local match lifts the
 * lock at once; a local mismatch is counted and shown in the prompt. updateStyle() has to run
 * after construction, since it gives the widgets the names the style sheets select and fills in
 * the translated texts.
 */
#include "app/lock/lockui.h"

#include "app/common/lanstr.h"
#include "app/common/zvmessagebox.h"
#include "app/lock/lockscreen.h"
#include "net/zvcommandclient.h"
#include "net/zvcommandmodel.h"
#include "net/zvloginmessages.h"
#include "zvrender/foundation/settingsstore.h"
#include "zvrender/foundation/statictables.h"

#include <QCloseEvent>
#include <QCryptographicHash>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Gives 32 bytes for a text of any length, so the comparison below does not depend on how long the
// password is.
QByteArray digestOf(const QString &text)
{
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256);
}

// Takes as long whatever the texts are: the time tells nothing about the password.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    // Two SHA-256 digests have equal sizes, so this early exit is not taken for passwords of
    // different lengths.
    if (a.size() != b.size()) return false;
    unsigned char difference = 0;
    // Differences are gathered with OR rather than ending the loop: 0x41 against 0x43 leaves 0x02
    // set, and later equal bytes cannot clear it.
    for (int i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

// The selectors use the object names given in updateStyle(), not those of the constructor.
// Changing a name in one place without the other leaves that widget unstyled.
const char *const kDarkStyle =
    "#lockUI{background-color:#182029;border:3px solid #3B69A1;}"
    "#container{margin:0 20px;background:transparent;}"
    "#label_title{color:white;font-size:28px;font-weight:300;background:transparent;}"
    "#promptLabel{color:white;font-size:14px;background:transparent;}"
    "#passwordEdit{border:2px solid #5B5F69;border-radius:3px;font-size:16px;background-color:#272B34;color:white;"
    "padding:5px 8px;selection-background-color:#4A90E2;selection-color:white;}"
    "#passwordEdit:focus{border-color:#4A90E2;background-color:#2E323C;}"
    "#messageLabel{color:#FF7B72;font-size:14px;background:transparent;}";
const char *const kLightStyle =
    "#lockUI{background-color:#EEEEF2;border:2px solid #CCCCCC;}"
    "#container{margin:0 20px;background:transparent;}"
    "#label_title{color:black;font-size:28px;font-weight:300;background:transparent;}"
    "#promptLabel{color:black;font-size:16px;background:transparent;}"
    "#passwordEdit{border:2px solid #B2B2B2;border-radius:3px;font-size:14px;background-color:white;color:black;"
    "padding:5px 8px;selection-background-color:#4A90E2;selection-color:white;}"
    "#passwordEdit:focus{border-color:#4A90E2;background-color:#FAFAFA;}"
    "#messageLabel{color:#C62828;font-size:14px;background:transparent;}";
const char *const kCommonStyle =
    "#confirmButton{background-color:#2075DB;border:1px solid #2075DB;color:white;border-radius:3px;font-size:14px;"
    "font-weight:bold;padding:0 8px;min-width:50px;max-width:50px;}"
    "#confirmButton:hover{background-color:#1a65c2;}"
    "#confirmButton:pressed{background-color:#1655a8;}"
    "#lockicon{border:none;background:transparent;}";

} // namespace

lockui::lockui(QWidget *parent) : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("lockui"));
    // Blocks input to the program's other windows while the prompt is visible, which is what holds
    // the operator out of the main window.
    setWindowModality(Qt::ApplicationModal);
    resize(305, 238);

    auto *outer = new QGridLayout(this);
    outer->setObjectName(QStringLiteral("gridLayout_2"));
    outer->setContentsMargins(0, 0, 0, 0);
    widget = new QWidget(this);
    widget->setObjectName(QStringLiteral("widget"));
    outer->addWidget(widget);
    auto *inner = new QGridLayout(widget);
    inner->setContentsMargins(0, 0, 0, 0);
    widget_2 = new QWidget(widget);
    widget_2->setObjectName(QStringLiteral("widget_2"));
    inner->addWidget(widget_2);
    auto *content = new QGridLayout(widget_2);
    content->setContentsMargins(20, 15, 20, 11);
    auto *rows = new QVBoxLayout;
    rows->setSpacing(15);
    content->addLayout(rows, 0, 0);

    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(2);
    pushButton_2 = new QPushButton(widget_2);
    pushButton_2->setObjectName(QStringLiteral("pushButton_2"));
    pushButton_2->setFixedSize(32, 32);
    pushButton_2->setIcon(QIcon(QStringLiteral(":/resource/zvicon/zv_32.ico")));
    pushButton_2->setIconSize(QSize(32, 32));
    // The icon is only decoration; without focus it stays out of the Tab order between the field
    // and the confirm button.
    pushButton_2->setFocusPolicy(Qt::NoFocus);
    label_title = new QLabel(QStringLiteral("Velamor"), widget_2);
    label_title->setObjectName(QStringLiteral("label_title"));
    titleRow->addStretch();
    titleRow->addWidget(pushButton_2);
    titleRow->addWidget(label_title);
    titleRow->addStretch();
    rows->addLayout(titleRow);

    auto *passwordColumn = new QVBoxLayout;
    label_password = new QLabel(QStringLiteral("password"), widget_2);
    label_password->setObjectName(QStringLiteral("label_password"));
    label_password->setFixedHeight(22);
    lineEdit = new QLineEdit(widget_2);
    lineEdit->setObjectName(QStringLiteral("lineEdit"));
    lineEdit->setFixedHeight(30);
    lineEdit->setEchoMode(QLineEdit::Password);
    label_message = new QLabel(widget_2);
    label_message->setObjectName(QStringLiteral("messageLabel"));
    label_message->setTextFormat(Qt::PlainText);
    label_message->hide();
    passwordColumn->addWidget(label_password);
    passwordColumn->addWidget(lineEdit);
    passwordColumn->addWidget(label_message);
    rows->addLayout(passwordColumn);

    auto *buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(0, 0, 0, 10);
    pushButton = new QPushButton(QStringLiteral("confirm"), widget_2);
    pushButton->setObjectName(QStringLiteral("pushButton"));
    pushButton->setFixedSize(50, 30);
    buttonRow->addStretch();
    buttonRow->addWidget(pushButton);
    buttonRow->addStretch();
    rows->addLayout(buttonRow);

    // Links the confirm button to on_pushButton_clicked() through its present name "pushButton".
    // It must happen before updateStyle() renames that button.
    QMetaObject::connectSlotsByName(this);
}

lockui::~lockui() = default;

// Runs at each lock, so a theme or language changed since the last one takes effect. The names are
// changed before the style sheet is set, because setting the sheet is what makes the id selectors
// apply again.
void lockui::updateStyle()
{
    setObjectName(QStringLiteral("lockUI"));
    widget->setObjectName(QStringLiteral("lockUI"));
    widget_2->setObjectName(QStringLiteral("container"));
    label_password->setObjectName(QStringLiteral("promptLabel"));
    lineEdit->setObjectName(QStringLiteral("passwordEdit"));
    pushButton->setObjectName(QStringLiteral("confirmButton"));
    pushButton_2->setObjectName(QStringLiteral("lockicon"));
    setStyleSheet(QString::fromLatin1(currentTheme == QLatin1String("Dark") ? kDarkStyle : kLightStyle)
                  + QString::fromLatin1(kCommonStyle));
    // The password is typed here: the prompt never sends a built-in value.
    label_password->setVisible(true);
    lineEdit->setVisible(true);
    label_password->setText(lanStr("Password"));
    lineEdit->setPlaceholderText(lanStr("enter your PIN"));
    // The field's own 30 px less its padding and border left the 16 px text no room for
    // its descenders ("enter vour PIN").
    lineEdit->ensurePolished();
    // Twice the 5 px padding and 2 px border of the style sheets, plus 2 px to spare. A font
    // height of 19 gives 19 + 14 + 2 = 35 px, while one of 12 gives 28 and stays at 30. Change the
    // numbers here together with the sheets.
    lineEdit->setFixedHeight(std::max(30, lineEdit->fontMetrics().height() + 2 * (5 + 2) + 2));
    label_message->hide();
    pushButton->setText(lanStr("OK"));
    lineEdit->setFocus();
}

void lockui::showWrongPassword()
{
    lineEdit->clear();
    label_message->setText(lanStr("Wrong PIN. Please try again."));
    label_message->show();
    lineEdit->setFocus();
}

void lockui::clearPassword()
{
    lineEdit->clear();
}

// Both conditions are needed: the count stays at the limit after the time has run out, until the
// next attempt lowers it. Before the first back-off the default timer already counts as expired.
bool lockui::isBackingOff() const
{
    return failures >= kAllowedFailures && !backOff.hasExpired();
}

// Compares digests of the UTF-8 text, so the match is exact, including case and spaces.
bool lockui::passwordMatches(const QString &typed) const
{
    std::wstring user, password;
    settingsInstance().lockCredentials(user, password);
    // No password configured means no offline unlock, never an empty match.
    if (password.empty()) return false;
    return sameBytes(digestOf(typed), digestOf(QString::fromStdWString(password)));
}

// The fifth wrong password in a row starts the 30 seconds; the first four only raise the count.
void lockui::countFailure()
{
    ++failures;
    if (failures >= kAllowedFailures) backOff.setRemainingTime(kBackOffMs);
}

// The order of the checks matters: transfer, empty field, back-off, then the password itself. Each
// refusal returns before any password is compared or sent.
void lockui::on_pushButton_clicked()
{
    // Tested before the field is read, so the typed text is still there after the warning and need
    // not be entered again.
    if (!unlockAllowed.load()) {
        ZvMessageBox::warningWithButtons(nullptr, lanStr("Warning"),
                                         lanStr("The engineering files are being transmitted and cannot be unlocked."),
                                         lanStr("OK"), QString(), QString(), 0, -1);
        return;
    }
    const QString typed = lineEdit->text();
    // From here on the text lives only in the local variable, whatever the outcome.
    lineEdit->clear();
    // Pressing Enter in an empty field is not an attempt: it is neither counted nor sent.
    if (typed.isEmpty()) return;
    // A try during the back-off does not raise the count or restart the timer, so the wait is not
    // prolonged.
    if (isBackingOff()) {
        ZvMessageBox::warningWithButtons(nullptr, lanStr("Warning"),
                                         lanStr("Too many wrong passwords. Try again in a moment."), lanStr("OK"),
                                         QString(), QString(), 0, -1);
        return;
    }
    // Brings the count from 5 to 4, so one more wrong password makes it 5 again and starts another
    // 30 seconds.
    if (failures >= kAllowedFailures) failures = kAllowedFailures - 1; // the back-off has run out: one more try

    std::wstring user, password;
    settingsInstance().lockCredentials(user, password);
    ZvCommandClient *client = ZvCommandClient::instance();
    // Being connected rules out the local comparison, even when a password is stored. The prompt
    // stays up after the request is sent; sending alone unlocks nothing.
    if (client->isConnected()) {
        // The server decides; the lock lifts when it names this program the controller.
        client->sendCommandText(buildApplyControlMessage(user, typed.toStdWString()));
        return;
    }
    if (passwordMatches(typed)) {
        // Only failures in a row count, so a success starts again from zero.
        failures = 0;
        // Hides this widget without deleting it, so returning through the slot afterwards is fine.
        hideLockScreen();
    } else {
        countFailure();
        showWrongPassword();
    }
}

void lockui::keyPressEvent(QKeyEvent *event)
{
    // A QLineEdit passes Enter on to its parents, so pressing it in the password field arrives
    // here. Key_Enter is the keypad's key, Key_Return the main one.
    if (event->key() == Qt::Key_Enter || event->key() == Qt::Key_Return) {
        on_pushButton_clicked();
        return;
    }
    // Kept from the base class; a close request that still comes from the window system is refused
    // in closeEvent().
    if (event->key() == Qt::Key_F4 && event->modifiers().testFlag(Qt::AltModifier)) {
        event->ignore();
        return;
    }
    QWidget::keyPressEvent(event);
}

void lockui::closeEvent(QCloseEvent *event)
{
    // Only the program itself takes the prompt away (Alt+F4 and the window menu cannot).
    if (event->spontaneous()) {
        qDebug() << "Alt+F4 被禁用";
        event->ignore();
        return;
    }
    // A close() called from code is not spontaneous and goes through.
    event->accept();
}
