#pragma once

#include "relayvaluerules.h"
#include "zvcommandmodel.h"
#include "zvloginthrottle.h"
#include "zvpeer.h"

#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <unordered_map>

class ZvCommandServer;

// Decides what each incoming command does: the method table from the lower-case method
// name to its handler. Runs on the command server's thread (the GUI thread). Handlers
// check the keys they need, then relay a notice, answer the sender, or call into the
// model (ZvCommandModel) for what only the project and the user interface can do.
class ZvWebSocketParseServer : public QObject
{
    Q_OBJECT

public:
    using MethodHandler = std::function<void(const QString &clientId, const QJsonObject &params, const ZvPeer &peer)>;

    // Who receives a relayed notice.
    enum class Recipients
    {
        Others,    // every logged-in client but the sender
        All,       // the sender included
        AllButOwn, // every client but the program's own
        BySender,  // Others when the program's own client sent it, else All
    };

    ZvWebSocketParseServer();
    ~ZvWebSocketParseServer() override;

    void registerHandlers();
    void dispatch(const QString &clientId, const QJsonObject &message, const ZvPeer &peer);

    void setCommandServer(ZvCommandServer *server);
    void setModel(std::unique_ptr<ZvCommandModel> model);
    ZvCommandModel &model() { return *m_model; }
    QString controllerId() const { return m_controllerId; }
    bool hasMethod(const QString &method) const { return m_handlers.count(method) != 0; }
    QStringList methods() const;

    void sendLoginResult(int code, const QString &clientId, quint64 session = 0);
    ZvLoginThrottle &loginThrottle() { return m_throttle; }
    // A new server: the controller is the program's own client again and no failed
    // attempt is remembered.
    void startAfresh();
    // The session is over: a credentials check still waiting for it is dropped.
    void forgetSession(quint64 session);

    static void defaultZoneAttributes(QJsonObject &record);
    static bool isValidDeleteAreaParams(const QJsonObject &params);
    static bool hasBaseAttrPadKeys(const QJsonObject &params);
    static bool isValidPlaylistActionParams(const QJsonObject &params);
    static bool isValidAddAreaParams(const QJsonObject &params);
    static bool isValidChangeZonePosAttrParams(const QJsonObject &params);

    // Login and control.
    void handleLogin(const QString &clientId, const QJsonObject &params, const ZvPeer &peer);
    void handleApplyControl(const QString &clientId, const QJsonObject &params, const ZvPeer &peer);
    void handleVelamorResult(const QString &clientId, const QJsonObject &params, const ZvPeer &peer);

    // Zone commands.
    void handleAddAreaCommand(const QString &clientId, const QJsonObject &params, const ZvPeer &peer);
    void handleChangeZoneBaseAttrPad(const QString &clientId, const QJsonObject &params, const ZvPeer &peer);
    void handleLevelAdjust(const QString &clientId, const QJsonObject &params, const ZvPeer &peer);
    void handleSetPlayMode(const QString &clientId, const QJsonObject &params, const ZvPeer &peer);
    void handleSetEndMode(const QString &clientId, const QJsonObject &params, const ZvPeer &peer);
    void handleSetSwitchFromBeginning(const QString &clientId, const QJsonObject &params, const ZvPeer &peer);
    void handleSetZoneVolume(const QString &clientId, const QJsonObject &params, const ZvPeer &peer);
    void handleSetColorAttri(const QString &clientId, const QJsonObject &params, const ZvPeer &peer);
    void handleZoneAction(const QString &clientId, const QJsonObject &params, const ZvPeer &peer);

    // Scenes, elements, project and files.
    void handleAddScence(const QString &clientId, const QJsonObject &params, const ZvPeer &peer);
    void handleUpdateScence(const QString &clientId, const QJsonObject &params, const ZvPeer &peer);
    void handleDeleteElement(const QString &clientId, const QJsonObject &params, const ZvPeer &peer);
    void handleSyncProjectNew(const QString &clientId, const QJsonObject &params, const ZvPeer &peer);
    void handleSendProgress(const QString &clientId, const QJsonObject &params, const ZvPeer &peer);
    void handleSendElementFileInfo(const QString &clientId, const QJsonObject &params, const ZvPeer &peer);

private:
    void add(const char *method, MethodHandler handler);
    void addMember(const char *method, void (ZvWebSocketParseServer::*handler)(const QString &, const QJsonObject &,
                                                                              const ZvPeer &));
    // An in-place relay: when every key is present, {"method": notice, "params": params}
    // goes to the recipients.
    void addRelay(const char *method, QStringList requiredKeys, const char *notice, Recipients recipients);
    void addPortAnswer(const char *method, const char *notice, const char *port);
    void relay(const QString &notice, const QJsonObject &params, Recipients recipients, const QString &senderId);
    void relayZoneAttribute(const QString &clientId, const QJsonObject &params, const char *key, const QJsonValue &value);
    QString excludedId(Recipients recipients, const QString &senderId) const;
    bool isOwnClient(const QString &clientId) const;
    void respond(const QString &clientId, const QJsonObject &message);
    // Answers a command that was not applied with "velamorresult" "1" and the reason.
    void refuseCommand(const QString &clientId, const QString &method, const QJsonObject &message, const QString &why);
    // Runs the credentials check now, or later when the peer has failed too often or
    // the budget is spent; a second attempt while one waits, or one that waited its
    // longest, is refused unchecked.
    void throttled(const QString &clientId, const ZvPeer &peer, const char *what, std::function<void()> check,
                   std::function<void()> refuse);
    void awaitCheck(const QString &clientId, const ZvPeer &peer, const char *what, std::function<void()> check,
                    std::function<void()> refuse);
    // checked: the credentials were compared (a refusal unchecked tells nothing).
    void countFailure(const QString &clientId, const ZvPeer &peer, const char *what, bool checked = true);
    void noteFailure(const QString &clientId, const ZvPeer &peer, const char *what);
    void logLoginSummary();
    void checkLogin(const QString &clientId, const QJsonObject &params, const ZvPeer &peer);
    void checkApplyControl(const QString &clientId, const QJsonObject &params, const ZvPeer &peer);

    std::unordered_map<QString, MethodHandler> m_handlers;
    std::unique_ptr<ZvCommandModel> m_model;
    QString m_controllerId;
    ZvCommandServer *m_commandServer = nullptr;
    RelayValueRules m_valueRules;
    ZvLoginThrottle m_throttle;
    QSet<quint64> m_waitingSessions; // sessions with a held credentials check
    // Failed credentials are logged once, then as a sum each while they go on.
    QTimer m_loginSummaryTimer;
    static constexpr int kLoginSummaryMs = 60 * 1000;
    // The client whose project copy keeps the lock screen from unlocking; when it goes,
    // or after kUnlockBlockMs without its "complete", unlocking is allowed again.
    QString m_unlockBlockedBy;
    QTimer m_unlockTimer;
    static constexpr int kUnlockBlockMs = 10 * 60 * 1000;
};
