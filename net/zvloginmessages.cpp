/*
 * Builds the login and control messages by passing a method name and its parameters to
 * makeNotice(). The builders that return std::wstring also turn the result into compact JSON text
 * through wideText(); the others hand back the object for the caller to send.
 */
#include "zvloginmessages.h"

#include "zvcommandenvelope.h"
#include "zvcredentials.h"

#include "zvrender/foundation/statictables.h"

namespace {

std::wstring wideText(const QJsonObject &message)
{
    return compactJsonText(message).toStdWString();
}

// User and password are hashed separately before they enter the object, so neither is ever in it
// as plain text.
QJsonObject credentialsMessage(const char *method, const std::wstring &user, const std::wstring &password)
{
    return makeNotice(QString::fromLatin1(method),
                      QJsonObject{{QStringLiteral("user"), credentialDigest(user)},
                                  {QStringLiteral("password"), credentialDigest(password)}});
}

} // namespace

std::wstring buildLoginMessage(const std::wstring &user, const std::wstring &password)
{
    return wideText(credentialsMessage("Login", user, password));
}

// The result is sent as a decimal string, not as a JSON number: 0 becomes "0". A reader has to
// convert it back.
QJsonObject buildLoginResultMessage(int result)
{
    return makeNotice(QStringLiteral("LoginResult"), QJsonObject{{QStringLiteral("result"), QString::number(result)},
                                                                 {QStringLiteral("version"), appVersion}});
}

QJsonObject buildLoginOutMessage(int result)
{
    return makeNotice(QStringLiteral("loginout"), QJsonObject{{QStringLiteral("action"), QStringLiteral("loginout")},
                                                              {QStringLiteral("result"), QString::number(result)}});
}

// The parameters go on unchanged and nothing is added, so the caller must supply the fields that
// buildLoginOutMessage() would set itself.
QJsonObject buildLoginOutRelay(const QJsonObject &params)
{
    return makeNotice(QStringLiteral("loginout"), params);
}

// Carries the same two digests as a login; only the method differs. It is sent exactly as spelled
// here, so changing it changes the protocol.
std::wstring buildApplyControlMessage(const std::wstring &user, const std::wstring &password)
{
    return wideText(credentialsMessage("applycontroll", user, password));
}

QJsonObject buildApplyControlFailMessage()
{
    return makeNotice(QStringLiteral("applycontrolfail"), QJsonObject());
}

// Unlike the credentials, the client id is sent as it is.
std::wstring buildControllerChangeMessage(const std::wstring &clientId)
{
    return wideText(makeNotice(QStringLiteral("controllerchange"),
                               QJsonObject{{QStringLiteral("clientid"), QString::fromStdWString(clientId)}}));
}

QJsonObject buildVelamorResultMessage(const QString &sourceClientId, int result)
{
    return makeNotice(QStringLiteral("velamorresult"),
                      QJsonObject{{QStringLiteral("sourceclientid"), sourceClientId},
                                  {QStringLiteral("result"), QString::number(result)}});
}
