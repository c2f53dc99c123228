/*
 * Takes the JSON commands that clients send and turns them into notices for the other clients,
 * answers to the sender or calls on the project model. dispatch is the way in: it checks a
 * message's shape, the session's login, the method name and the values, then runs the handler
 * stored under that name. Handlers are registered once by the constructor; most only test their
 * keys and relay, while the rest consult the model first. Login and control requests take a slower
 * path through a throttle that may postpone the check on a timer. The handlers share the model,
 * the command server, the current controller's id and the state that keeps unlocking blocked while
 * a client copies the project.
 */
#include "zvwebsocketparseserver.h"

#include "commandlog.h"
#include "outsidelog.h"
#include "outsidetext.h"
#include "zvcommandenvelope.h"
#include "zvcommandserver.h"
#include "zvcredentials.h"
#include "zvloginmessages.h"

#include "zvrender/foundation/guid.h"
#include "zvrender/foundation/settingsstore.h"
#include "zvrender/foundation/statictables.h"
#include "zvrender/foundation/workspacefolders.h"

#include <QJsonArray>
#include <QTimer>
#include <QtDebug>

#include <exception>
#include <limits>

namespace {

const QString kType = QStringLiteral("type");
const QString kId = QStringLiteral("id");
const QString kAction = QStringLiteral("action");
const QString kValue = QStringLiteral("value");

// Tests presence only: a key whose value is null or of the wrong type still counts. Handlers that
// depend on a type have to test it themselves.
bool hasKeys(const QJsonObject &params, const QStringList &keys)
{
    for (const QString &key : keys)
        if (!params.contains(key)) return false;
    return true;
}

// A decimal integer given as text, or as a JSON number where peers send one; anything
// else reads as 0.
qint64 readInteger(const QJsonValue &value)
{
    // A number must survive the trip to qint64 and back unchanged, so 12.0 gives 12 while 12.5
    // becomes 12, differs from the original and gives 0. The d != d test catches NaN, which the
    // two range comparisons would let through.
    if (value.isDouble()) {
        const double d = value.toDouble();
        if (d != d || d < double(std::numeric_limits<qint64>::min()) || d > double(std::numeric_limits<qint64>::max()))
            return 0;
        const qint64 n = qint64(d);
        return double(n) == d ? n : 0;
    }
    // Values that are neither number nor text turn into an empty text here, fail to parse and give
    // 0. Callers cannot tell a real 0 from an unreadable value, so 0 must stay unusable for them,
    // as it is for the port and the file size.
    bool ok = false;
    const qint64 n = value.toString().toLongLong(&ok, 10);
    return ok ? n : 0;
}

// The file-name part of an announced name, or an empty text when it is not a usable
// single path component.
QString announcedFileName(const QJsonValue &value)
{
    if (!value.isString()) return QString();
    const QString text = value.toString();
    // Both separators count on every platform, since the sender may run another one. "a/b\c.png"
    // is cut after the backslash and gives "c.png"; without a separator lastIndexOf gives -1 and
    // mid(0) keeps the whole text; "dir/" leaves nothing and is turned down below.
    const int cut = std::max(text.lastIndexOf(QLatin1Char('/')), text.lastIndexOf(QLatin1Char('\\')));
    const QString name = text.mid(cut + 1);
    // "." and ".." would lead to a directory instead of a file, and a colon can introduce a drive
    // or an alternate stream on Windows. The result is later appended to the data directory, so it
    // has to remain one plain component.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QLatin1Char(':')) ||
        name.contains(QChar(0)))
        return QString();
    return name;
}

// Why an announcement cannot be taken as a whole, or an empty text: a file named like
// the receiver's own temporaries would be swept away as one, and one whose name is
// shown reordered would be stored under a name that misleads.
QString refusedAnnouncement(const QJsonArray &elements)
{
    // The first bad name refuses the whole announcement. Elements without a usable name pass here,
    // because handleSendElementFileInfo leaves those out one by one.
    for (const QJsonValue &item : elements) {
        const QString name = announcedFileName(item.toObject().value(QStringLiteral("filename")));
        if (!name.isEmpty() && !isAcceptableReceivedFileName(name))
            return QStringLiteral("the file name %1 is not one a received file may take").arg(outsideTextForLog(name));
    }
    return QString();
}

// Both digests are compared in full whatever the first gives; an empty stored password
// lets nobody in.
bool credentialsMatch(const QJsonObject &params, const std::wstring &user, const std::wstring &password)
{
    const bool userMatches = digestsEqual(params.value(QStringLiteral("user")).toString(), credentialDigest(user));
    const bool passwordMatches =
        digestsEqual(params.value(QStringLiteral("password")).toString(), credentialDigest(password));
    // Both results are computed before this line, so the short-circuit of && cannot skip a
    // comparison and make the answer time depend on which half was wrong.
    return !password.empty() && userMatches && passwordMatches;
}

} // namespace

// Control starts with the local client and the model starts as a plain ZvCommandModel, so commands
// can be dispatched before setModel is called. The summary timer keeps repeating until
// logLoginSummary stops it, while the unlock timer fires once per start.
ZvWebSocketParseServer::ZvWebSocketParseServer()
    : m_model(std::make_unique<ZvCommandModel>()), m_controllerId(localClientId)
{
    registerHandlers();
    connect(&m_loginSummaryTimer, &QTimer::timeout, this, &ZvWebSocketParseServer::logLoginSummary);
    m_unlockTimer.setSingleShot(true);
    connect(&m_unlockTimer, &QTimer::timeout, this, [this] {
        // The id is logged before it is cleared. This is the last resort for a client that stays
        // connected but never reports the end of its copy.
        qCWarning(commandChannelLog) << "Client" << m_unlockBlockedBy << "did not finish copying the project; unlocking is allowed again";
        m_unlockBlockedBy.clear();
        unlockAllowed.exchange(true);
    });
}

void ZvWebSocketParseServer::setCommandServer(ZvCommandServer *server)
{
    // Setting the same server again must not connect the signal a second time. A null server is
    // accepted: relay, respond and the other senders test the pointer and then send nothing.
    if (server == m_commandServer) return;
    m_commandServer = server;
    if (!server) return;
    // A copy that ends with its client no longer keeps the operator out.
    connect(server, &ZvCommandServer::clientDisconnected, this, [this](const QString &clientId) {
        // Only the client that holds the block may lift it by leaving; the disconnection of
        // another one changes nothing. The timer is stopped too, or it would later report a copy
        // that is already over.
        if (m_unlockBlockedBy.isEmpty() || clientId != m_unlockBlockedBy) return;
        qInfo() << "Client" << clientId << "left while copying the project; unlocking is allowed again";
        m_unlockBlockedBy.clear();
        m_unlockTimer.stop();
        unlockAllowed.exchange(true);
    });
}

ZvWebSocketParseServer::~ZvWebSocketParseServer() = default;

void ZvWebSocketParseServer::setModel(std::unique_ptr<ZvCommandModel> model)
{
    // A null model is replaced by a plain one, so m_model is never null and the handlers use it
    // without a test.
    m_model = model ? std::move(model) : std::make_unique<ZvCommandModel>();
}

QStringList ZvWebSocketParseServer::methods() const
{
    QStringList names;
    for (const auto &entry : m_handlers) names << entry.first;
    // Sorted here so that the list does not depend on the order in which the handler table is
    // walked.
    names.sort();
    return names;
}

// Stores a handler under its method name; a second handler for the same name replaces the first.
// Names must be given in lower case, because dispatch lowers the incoming name before the lookup
// and would never find an entry with a capital in it.
void ZvWebSocketParseServer::add(const char *method, MethodHandler handler)
{
    m_handlers[QString::fromLatin1(method)] = std::move(handler);
}

void ZvWebSocketParseServer::addMember(const char *method,
                                       void (ZvWebSocketParseServer::*handler)(const QString &, const QJsonObject &,
                                                                               const ZvPeer &))
{
    add(method, [this, handler](const QString &id, const QJsonObject &params, const ZvPeer &peer) {
        (this->*handler)(id, params, peer);
    });
}

// Registers a command that needs no more than its keys before it is passed on unchanged under the
// notice's name. If a key is missing the command is dropped without an answer or a log line.
void ZvWebSocketParseServer::addRelay(const char *method, QStringList requiredKeys, const char *notice,
                                      Recipients recipients)
{
    const QString noticeName = QString::fromLatin1(notice);
    add(method, [this, requiredKeys, noticeName, recipients](const QString &id, const QJsonObject &params,
                                                             const ZvPeer &) {
        if (hasKeys(params, requiredKeys)) relay(noticeName, params, recipients, id);
    });
}

void ZvWebSocketParseServer::addPortAnswer(const char *method, const char *notice, const char *port)
{
    // The answer is the same for each request, so it is built once at registration and captured by
    // value. The port travels as text, and only the client that asked receives it.
    const QJsonObject answer = makeNotice(QString::fromLatin1(notice), QJsonObject{{QStringLiteral("port"), QString::fromLatin1(port)}});
    add(method, [this, answer](const QString &id, const QJsonObject &params, const ZvPeer &) {
        if (params.contains(QStringLiteral("apply"))) respond(id, answer);
    });
}

void ZvWebSocketParseServer::registerHandlers()
{
    // The table is emptied first, so a repeated call leaves the same set of handlers. Method names
    // are lower case throughout, whereas notice names go out exactly as written here, including
    // the capitals in names such as setZoneMuteNotify.
    m_handlers.clear();
    using R = Recipients;

    addMember("sendelementfileinfo", &ZvWebSocketParseServer::handleSendElementFileInfo);
    add("changezoneposattr", [this](const QString &id, const QJsonObject &params, const ZvPeer &) {
        if (!isValidChangeZonePosAttrParams(params)) {
            OutsideLog::warning("invalid changezoneposattr", OutsideLog::text("Invalid parameters for changezoneposattr from client:", id));
            return;
        }
        qCDebug(commandChannelLog) << "changezoneposattr from client:" << id;
        relay(QStringLiteral("changezoneposattrnotify"), params, R::Others, id);
    });
    add("syncproject", [this](const QString &id, const QJsonObject &, const ZvPeer &) {
        // respond tests the server as well; testing it here avoids building the project data when
        // nobody could receive it.
        if (m_commandServer) respond(id, m_model->projectDataMessage());
    });
    addMember("syncprojectnew", &ZvWebSocketParseServer::handleSyncProjectNew);
    addMember("login", &ZvWebSocketParseServer::handleLogin);
    addMember("applycontroll", &ZvWebSocketParseServer::handleApplyControl);
    addMember("leveladjust", &ZvWebSocketParseServer::handleLevelAdjust);
    addRelay("setzonemute", {kType, kId, kAction}, "setZoneMuteNotify", R::Others);
    addRelay("setlockratio", {kType, kId, kAction}, "setLockRatioNotify", R::Others);
    addRelay("pagechange", {kType, kId, kAction, kValue}, "pageChangeNotify", R::Others);
    addMember("setzonevolume", &ZvWebSocketParseServer::handleSetZoneVolume);
    addMember("setplaymode", &ZvWebSocketParseServer::handleSetPlayMode);
    addMember("setendmode", &ZvWebSocketParseServer::handleSetEndMode);
    addMember("setswitchfrombeginning", &ZvWebSocketParseServer::handleSetSwitchFromBeginning);
    addMember("setcolorattri", &ZvWebSocketParseServer::handleSetColorAttri);
    addMember("sendprogress", &ZvWebSocketParseServer::handleSendProgress);
    addRelay("zonelock", {kType, kId, kAction}, "zonelocknotify", R::Others);
    addMember("addarea", &ZvWebSocketParseServer::handleAddAreaCommand);
    addMember("velamorresult", &ZvWebSocketParseServer::handleVelamorResult);
    add("deletearea", [this](const QString &id, const QJsonObject &params, const ZvPeer &) {
        if (isValidDeleteAreaParams(params)) relay(QStringLiteral("deleteareanotify"), params, R::Others, id);
    });
    addMember("zoneaction", &ZvWebSocketParseServer::handleZoneAction);
    add("scenceaction", [this](const QString &id, const QJsonObject &params, const ZvPeer &) {
        if (!hasKeys(params, {kId, kAction})) return;
        QJsonObject notice = params;
        // The zones come from the model, and insert replaces a "zones" value the sender may have
        // supplied, so clients see the program's own list.
        notice.insert(QStringLiteral("zones"), m_model->programZones(params.value(kId).toString()));
        const QJsonObject message = makeNotice(QStringLiteral("scenceactionnotify"), notice);
        qCDebug(commandChannelLog).noquote() << "ScenceActionNotify:" << outsideTextForLog(compactJsonText(message));
        // A scene action from the local client is not echoed to it, while one from another client
        // reaches everybody, its sender included.
        if (m_commandServer) m_commandServer->broadcast(message, excludedId(R::BySender, id));
    });
    addMember("addscence", &ZvWebSocketParseServer::handleAddScence);
    addRelay("removescence", {QStringLiteral("scences"), QStringLiteral("groupname")}, "removescencenotify", R::Others);
    addMember("updatescence", &ZvWebSocketParseServer::handleUpdateScence);
    addRelay("scencechange", {kId, QStringLiteral("image"), QStringLiteral("width"), QStringLiteral("height")},
             "scencechangenotify", R::Others);
    addPortAnswer("applicationforpicture", "applicationforpicturenotify", "12345");
    // Sent to all clients, so the sender gets its own seek back as a notice, unlike with the
    // commands registered for Others.
    addRelay("seekzone", {kId, QStringLiteral("time"), QStringLiteral("index"), kType}, "seekzonenotify", R::All);
    add("playlistaction", [this](const QString &id, const QJsonObject &params, const ZvPeer &) {
        if (isValidPlaylistActionParams(params)) relay(QStringLiteral("playlistactionnotify"), params, R::AllButOwn, id);
    });
    addMember("deleteelement", &ZvWebSocketParseServer::handleDeleteElement);
    addRelay("scencebasechange", {QStringLiteral("scencename"), kId}, "scencebasechangenotify", R::Others);
    addRelay("updateelement", {kId, QStringLiteral("width"), QStringLiteral("height")}, "updateelementnotify", R::All);
    addMember("changezonebaseattrpad", &ZvWebSocketParseServer::handleChangeZoneBaseAttrPad);
    addRelay("setvolume", {QStringLiteral("volume"), QStringLiteral("mute")}, "setvolumenotify", R::Others);
    addRelay("outputaction", {kAction}, "outputactionnotify", R::Others);
    addRelay("addelementnotify", {QStringLiteral("targetid"), QStringLiteral("elements")}, "addelementnotify", R::All);
    add("loginout", [this](const QString &id, const QJsonObject &params, const ZvPeer &) {
        if (params.contains(kAction) && m_commandServer)
            m_commandServer->broadcast(buildLoginOutRelay(params), excludedId(R::Others, id));
    });
    addRelay("screenchange", {QStringLiteral("screens")}, "screenchangenotify", R::Others);
    addRelay("movescence", {QStringLiteral("targetid"), QStringLiteral("scences"), QStringLiteral("groupname")},
             "movescencenotify", R::Others);
    addPortAnswer("updateprogress", "updateprogressnotify", "34567");
    addRelay("zonelockall", {kType, kAction}, "zonelockallnotify", R::Others);
}

// Runs one message from a client. The order of the steps matters: the login gate stands before the
// lookup, so a session that has not logged in cannot learn or log anything about method names, and
// the value checks stand before the handler, so handlers may rely on them.
void ZvWebSocketParseServer::dispatch(const QString &clientId, const QJsonObject &message, const ZvPeer &peer)
{
    const QJsonValue methodValue = message.value(QStringLiteral("method"));
    const QJsonValue paramsValue = message.value(QStringLiteral("params"));
    if (!methodValue.isString() || !paramsValue.isObject()) {
        OutsideLog::warning("invalid message", OutsideLog::text("Invalid message format from client:", clientId));
        return;
    }
    const QString method = methodValue.toString().toLower();
    const QJsonObject params = paramsValue.toObject();

    const bool login = method == QLatin1String("login");
    // The gate asks about the session, not the client id in the message. Without a server no
    // session counts as logged in, so everything but a login is dropped, and it is dropped
    // silently.
    if (!login && !(m_commandServer && m_commandServer->isSessionLoggedIn(peer.session))) return;

    const auto it = m_handlers.find(method);
    if (it == m_handlers.end()) {
        OutsideLog::warning("unknown method", OutsideLog::text("Unknown method", outsideTextForLog(method),
                                                               "received from client:", clientId));
        return;
    }
    // At the door: nothing a controller sends reaches the project, a notice or a file
    // name before it is checked.
    QJsonObject checked = params;
    // An empty refusal means the command may run. The branch with the empty body is reached when
    // the value rules turn the command down; they were handed refusal to write the reason into,
    // and the test after the chain acts on it. A login skips the text check and the value rules,
    // so it always leaves the chain with no refusal.
    QString refusal;
    if (!login && !holdsOnlyAcceptableText(params))
        refusal = QStringLiteral("a text holds a control character or a non-character");
    else if (!login && !m_valueRules.apply(method, checked, &refusal)) {
    } else if (method == QLatin1String("sendelementfileinfo"))
        refusal = refusedAnnouncement(params.value(QStringLiteral("elements")).toArray());
    if (!refusal.isEmpty()) {
        refuseCommand(clientId, method, message, refusal);
        return;
    }
    // An exception from one handler ends here and does not travel into the caller. Whatever the
    // handler had already changed or sent stays as it is, and the client gets no answer from this
    // place.
    try {
        it->second(clientId, checked, peer);
    } catch (const std::exception &e) {
        qCWarning(commandChannelLog) << "Error handling method" << method << "from client" << clientId << ":" << e.what();
    } catch (...) {
        qCWarning(commandChannelLog) << "Error handling method" << method << "from client" << clientId << ":" << "unknown exception";
    }
}

bool ZvWebSocketParseServer::isOwnClient(const QString &clientId) const
{
    return clientId == localClientId;
}

// Gives the id that a broadcast leaves out, empty for nobody. For a sender "A" that is not the
// local client, Others gives "A", All and BySender give an empty id, and AllButOwn gives the local
// client's id. For the local client itself, BySender gives its own id.
QString ZvWebSocketParseServer::excludedId(Recipients recipients, const QString &senderId) const
{
    switch (recipients) {
    case Recipients::Others: return senderId;
    case Recipients::All: return QString();
    case Recipients::AllButOwn: return localClientId;
    case Recipients::BySender: return isOwnClient(senderId) ? senderId : QString();
    }
    // Reached only by a value outside the cases above, which is then treated like Others.
    return senderId;
}

void ZvWebSocketParseServer::relay(const QString &notice, const QJsonObject &params, Recipients recipients,
                                   const QString &senderId)
{
    if (m_commandServer) m_commandServer->broadcast(makeNotice(notice, params), excludedId(recipients, senderId));
}

void ZvWebSocketParseServer::respond(const QString &clientId, const QJsonObject &message)
{
    if (m_commandServer) m_commandServer->sendResponse(clientId, message);
}

void ZvWebSocketParseServer::refuseCommand(const QString &clientId, const QString &method, const QJsonObject &message,
                                           const QString &why)
{
    // The method name can be logged as it is, because dispatch has already found it in the handler
    // table.
    OutsideLog::warning("refused command", QStringLiteral("Refused %1 from client %2 : %3").arg(method, clientId, why));
    // The answer a controller already knows for a command that was not applied.
    QJsonObject params = buildVelamorResultMessage(clientId, 1).value(QStringLiteral("params")).toObject();
    params.insert(QStringLiteral("method"), method);
    params.insert(QStringLiteral("error"), why);
    // The commandId stands beside "params", so the text check in dispatch has not covered it. It
    // is echoed only when it is a short, acceptable text, which lets the sender match the refusal
    // to its command; otherwise the answer goes out without it.
    const QJsonValue commandId = message.value(QStringLiteral("commandId"));
    if (commandId.isString() && commandId.toString().size() <= kMaxClientIdLength &&
        isAcceptableOutsideText(commandId.toString()))
        params.insert(QStringLiteral("commandId"), commandId);
    respond(clientId, makeNotice(QStringLiteral("velamorresult"), params));
}

// Passes the session along with the client id, which respond does not do. A throttled login may be
// answered well after it arrived, and the session says which connection made the attempt.
void ZvWebSocketParseServer::sendLoginResult(int code, const QString &clientId, quint64 session)
{
    if (m_commandServer) m_commandServer->sendResponse(clientId, buildLoginResultMessage(code), session);
}

// Returns control to the local client and forgets all login history. Emptying the set of waiting
// sessions also disarms checks that are still on a timer: the timers fire, no longer find their
// session and do nothing.
void ZvWebSocketParseServer::startAfresh()
{
    m_controllerId = localClientId;
    m_throttle.clear();
    m_waitingSessions.clear();
    m_loginSummaryTimer.stop();
}

// Fills a record in which every attribute says "unchanged". The notice carries all attributes at
// once, so a receiver can tell the one that was set from those it should leave alone.
void ZvWebSocketParseServer::defaultZoneAttributes(QJsonObject &record)
{
    const QString unchanged = QStringLiteral("-1");
    record.insert(QStringLiteral("volume"), unchanged);
    record.insert(QStringLiteral("playMode"), QJsonObject{{kAction, unchanged}, {kValue, unchanged}});
    record.insert(QStringLiteral("endMode"), QJsonObject{{kAction, unchanged}, {kValue, QString()}});
    record.insert(QStringLiteral("SwitchFromBeginning"), unchanged);
    record.insert(QStringLiteral("colorAttri"), QJsonArray{unchanged, unchanged, unchanged, unchanged});
}

// Each zone must be an object with a text id; one bad zone rejects the whole command, so a
// deletion is never relayed in part.
bool ZvWebSocketParseServer::isValidDeleteAreaParams(const QJsonObject &params)
{
    if (!params.value(kType).isString() || !params.contains(QStringLiteral("zones"))) return false;
    for (const QJsonValue &zone : params.value(QStringLiteral("zones")).toArray())
        if (!zone.isObject() || !zone.toObject().value(kId).isString()) return false;
    return true;
}

bool ZvWebSocketParseServer::hasBaseAttrPadKeys(const QJsonObject &params)
{
    return hasKeys(params, {kId, QStringLiteral("width"), QStringLiteral("height"), kType, QStringLiteral("angle"),
                            QStringLiteral("posx"), QStringLiteral("posy")});
}

bool ZvWebSocketParseServer::isValidPlaylistActionParams(const QJsonObject &params)
{
    return hasKeys(params, {kId, QStringLiteral("image"), QStringLiteral("elearray"), QStringLiteral("imagew"),
                            QStringLiteral("imageh")});
}

bool ZvWebSocketParseServer::isValidAddAreaParams(const QJsonObject &params)
{
    // Every one of these must be JSON text, even the numeric ones: "x": "10" passes, "x": 10 does
    // not. A missing key reads as undefined and fails the same test.
    static const char *const keys[] = {"id",       "type",       "x",          "y",
                                       "w",        "h",          "angle",      "volume",
                                       "volumeable", "playmode", "endmode",    "switchfrombeginning",
                                       "lockrate", "brightness", "contrast",   "saturability",
                                       "transparency"};
    for (const char *key : keys)
        if (!params.value(QLatin1String(key)).isString()) return false;
    return true;
}

bool ZvWebSocketParseServer::isValidChangeZonePosAttrParams(const QJsonObject &params)
{
    const QJsonValue zones = params.value(QStringLiteral("zones"));
    return params.contains(kType) && zones.isArray() && !zones.toArray().isEmpty();
}

// ---- Login and control ----

void ZvWebSocketParseServer::throttled(const QString &clientId, const ZvPeer &peer, const char *what,
                                       std::function<void()> check, std::function<void()> refuse)
{
    // The refusal is given without looking at the credentials, so right and wrong ones get the
    // same reply. The attempt is still counted as a failure, which means that hammering during a
    // wait brings the session closer to being closed.
    if (m_waitingSessions.contains(peer.session)) {
        // One attempt per session waits; a second learns nothing.
        refuse();
        countFailure(clientId, peer, what, false);
        return;
    }
    awaitCheck(clientId, peer, what, std::move(check), std::move(refuse));
}

void ZvWebSocketParseServer::awaitCheck(const QString &clientId, const ZvPeer &peer, const char *what,
                                        std::function<void()> check, std::function<void()> refuse)
{
    // reserve decides between three outcomes: 0 to check now, kRefused to give up, anything else
    // as milliseconds to wait. kRefused has to be tested before the value is used as a time.
    const qint64 wait = m_throttle.reserve(peer);
    if (wait == 0) {
        check();
        return;
    }
    if (wait == ZvLoginThrottle::kRefused) {
        // Waited its longest: refused without a look at the credentials.
        refuse();
        countFailure(clientId, peer, what, false);
        return;
    }
    // Marks the session as waiting, which makes throttled turn away a second attempt. The mark
    // goes when the timer fires, when forgetSession is called or in startAfresh.
    m_waitingSessions.insert(peer.session);
    // singleShot takes an int, so a longer wait is capped instead of wrapping to a negative one. A
    // coarse timer may fire a little early, and the throttle would then ask for another wait,
    // hence the precise one. With this as context the callback is dropped if the object is
    // destroyed first.
    QTimer::singleShot(int(std::min<qint64>(wait, std::numeric_limits<int>::max())), Qt::PreciseTimer, this,
                       [this, clientId, peer, what, check, refuse] {
        // Its session ended meanwhile (or a new server forgot it): nothing is checked,
        // nothing changes.
        if (!m_waitingSessions.remove(peer.session)) return;
        // Asks the throttle again instead of checking straight away, so the attempt may be told to
        // wait once more or be refused. The mark was removed just before and is set anew if
        // another wait follows.
        awaitCheck(clientId, peer, what, check, refuse);
    });
}

void ZvWebSocketParseServer::forgetSession(quint64 session)
{
    // Removing the mark is what cancels the waiting check; its timer still fires but finds nothing
    // to do.
    if (m_waitingSessions.remove(session))
        qInfo() << "A waiting credentials check was dropped: its session ended";
    m_throttle.forgetSession(session);
}

void ZvWebSocketParseServer::noteFailure(const QString &clientId, const ZvPeer &peer, const char *what)
{
    // The first failure after a quiet minute is told at once; the rest are summed up.
    if (m_loginSummaryTimer.isActive()) return;
    qCWarning(commandChannelLog) << what << "refused for client" << outsideTextForLog(clientId) << "from" << peer.address.toString()
               << "; further failed attempts are summed up every" << kLoginSummaryMs / 1000 << "s";
    // Discards the counts gathered before this moment, so that the first summary covers only the
    // period that starts now.
    m_throttle.takeSummary();
    m_loginSummaryTimer.start(kLoginSummaryMs);
}

// Runs at the end of each summary period. A period without failures stops the timer, and since
// noteFailure stays silent only while the timer is active, the next failure after that is logged
// at once again.
void ZvWebSocketParseServer::logLoginSummary()
{
    const ZvLoginThrottle::Summary summary = m_throttle.takeSummary();
    if (summary.failures == 0) {
        m_loginSummaryTimer.stop();
        return;
    }
    qCWarning(commandChannelLog) << "Failed logins and control requests in the last" << kLoginSummaryMs / 1000 << "s:"
               << summary.failures << "from" << summary.addresses << "addresses; the longest wait before a check was"
               << summary.longestWaitMs / 1000 << "s";
}

// Counts a failed attempt and closes the session when the throttle says it has had enough. checked
// is false for attempts refused without looking at the credentials: those reach the throttle but
// are not announced in the log as a first failure.
void ZvWebSocketParseServer::countFailure(const QString &clientId, const ZvPeer &peer, const char *what, bool checked)
{
    // Must come before failed: noteFailure may empty the running counts, and this attempt would be
    // lost from the summary if it were recorded first.
    if (checked) noteFailure(clientId, peer, what);
    if (!m_throttle.failed(peer, checked)) return;
    qCWarning(commandChannelLog) << "Client" << outsideTextForLog(clientId) << "from" << peer.address.toString() << "closed after"
               << m_throttle.settings().closeAfterFailures << "failed attempts";
    if (m_commandServer) m_commandServer->closeSession(peer.session, QStringLiteral("Too many failed attempts"));
}

void ZvWebSocketParseServer::handleLogin(const QString &clientId, const QJsonObject &params, const ZvPeer &peer)
{
    if (!params.contains(QStringLiteral("user")) || !params.contains(QStringLiteral("password"))) {
        OutsideLog::warning("invalid login", OutsideLog::text("Invalid login parameters from client:", clientId));
        return;
    }
    // The callbacks hold copies of the parameters and the peer, because the check may run from a
    // timer long after this call has returned.
    throttled(clientId, peer, "Login", [this, clientId, params, peer] { checkLogin(clientId, params, peer); },
              [this, clientId, peer] { sendLoginResult(-1, clientId, peer.session); });
}

void ZvWebSocketParseServer::checkLogin(const QString &clientId, const QJsonObject &params, const ZvPeer &peer)
{
    // Code -4 does not end the login: the credentials are still checked and a second result
    // follows. Only a version given as text is read, so "3" and a JSON number both bring -4, "4"
    // does not, and a missing version skips the test.
    if (params.contains(QStringLiteral("version"))) {
        const QJsonValue version = params.value(QStringLiteral("version"));
        bool ok = false;
        const int number = version.isString() ? version.toString().toInt(&ok, 10) : 0;
        if ((ok ? number : 0) < 4) sendLoginResult(-4, clientId, peer.session);
    }

    std::wstring user, password;
    settingsInstance().loginCredentials(user, password);
    if (credentialsMatch(params, user, password)) {
        m_throttle.succeeded(peer);
        // Like -4, code -3 is sent in addition to the final result: with no open project the
        // client gets -3 first and then 0.
        if (!m_model->hasOpenProject()) sendLoginResult(-3, clientId, peer.session);
        // The session is marked before the 0 goes out, so a command the client sends on receiving
        // it already passes the gate in dispatch.
        if (m_commandServer) m_commandServer->markLoggedIn(clientId, peer.session, peer.address);
        sendLoginResult(0, clientId, peer.session);
        qInfo() << "Client" << clientId << "logged in";
    } else {
        sendLoginResult(-1, clientId, peer.session);
        countFailure(clientId, peer, "Login");
    }
}

void ZvWebSocketParseServer::handleApplyControl(const QString &clientId, const QJsonObject &params,
                                                const ZvPeer &peer)
{
    if (!params.contains(QStringLiteral("user")) || !params.contains(QStringLiteral("password"))) {
        OutsideLog::warning("invalid applycontroll", OutsideLog::text("Invalid applycontroll parameters from client:", clientId));
        return;
    }
    // Uses the same throttle as the login, so failures of both kinds count together, and one
    // session cannot have a login and a control request waiting at the same time.
    throttled(clientId, peer, "Taking control",
              [this, clientId, params, peer] { checkApplyControl(clientId, params, peer); },
              [this, clientId] { respond(clientId, buildApplyControlFailMessage()); });
}

void ZvWebSocketParseServer::checkApplyControl(const QString &clientId, const QJsonObject &params, const ZvPeer &peer)
{
    std::wstring user, password;
    // Control has its own pair of credentials, separate from those of the login. Since dispatch
    // lets only logged-in sessions reach this command, a client needs both.
    settingsInstance().lockCredentials(user, password);
    if (credentialsMatch(params, user, password)) {
        m_throttle.succeeded(peer);
        m_controllerId = clientId;
        // The excluded id is empty, so the new controller hears of the change as well as the
        // clients that lost or never had control.
        if (m_commandServer) m_commandServer->broadcastText(buildControllerChangeMessage(clientId.toStdWString()), QString());
        m_model->showLockScreen();
    } else {
        respond(clientId, buildApplyControlFailMessage());
        countFailure(clientId, peer, "Taking control");
    }
}

void ZvWebSocketParseServer::handleVelamorResult(const QString &, const QJsonObject &params, const ZvPeer &)
{
    if (!params.contains(QStringLiteral("sourceclientid")) || !params.contains(QStringLiteral("result"))) return;
    // Second half of the addarea exchange: handleAddAreaCommand writes the sender's id into the
    // notice as "sourceclientid", the client that handled it returns that id with its result, and
    // the result is passed to that one client alone.
    respond(params.value(QStringLiteral("sourceclientid")).toString(), makeNotice(QStringLiteral("velamorresult"), params));
}

// ---- Zone commands ----

void ZvWebSocketParseServer::handleAddAreaCommand(const QString &clientId, const QJsonObject &params,
                                                  const ZvPeer &)
{
    if (!isValidAddAreaParams(params)) return;
    QJsonObject notice = params;
    // Replaces any "sourceclientid" the sender wrote itself, so the result finds its way back to
    // the real sender.
    notice.insert(QStringLiteral("sourceclientid"), clientId);
    relay(QStringLiteral("addareanotify"), notice, Recipients::BySender, clientId);
}

void ZvWebSocketParseServer::handleChangeZoneBaseAttrPad(const QString &clientId, const QJsonObject &params,
                                                         const ZvPeer &)
{
    if (!hasBaseAttrPadKeys(params)) return;
    const std::optional<QJsonObject> notice = m_model->applyZoneBaseAttrPad(params);
    // What goes out is the notice the model returned, not the incoming parameters, and the sender
    // gets it too, so that it sees the values that were applied. Without a notice from the model
    // nobody is told.
    if (notice) relay(QStringLiteral("changezonebaseattrpadnotify"), *notice, Recipients::All, clientId);
}

void ZvWebSocketParseServer::handleLevelAdjust(const QString &clientId, const QJsonObject &params, const ZvPeer &)
{
    if (!hasKeys(params, {kType, kId, kAction})) {
        OutsideLog::warning("invalid leveladjust", OutsideLog::text("Invalid parameters for LevelAdjust from client:", clientId));
        return;
    }
    relay(QStringLiteral("leveladjustnotify"), params, Recipients::Others, clientId);
}

// Sends one changed attribute inside a full record. A setzonevolume with action "50" gives volume
// "50" and leaves the others at "-1". The key must be spelled exactly as in defaultZoneAttributes;
// otherwise insert would add a new key and the real attribute would still say unchanged.
void ZvWebSocketParseServer::relayZoneAttribute(const QString &clientId, const QJsonObject &params, const char *key,
                                                const QJsonValue &value)
{
    QJsonObject record;
    defaultZoneAttributes(record);
    record.insert(kType, params.value(kType));
    record.insert(kId, params.value(kId));
    record.insert(QLatin1String(key), value);
    relay(QStringLiteral("changezoneattrinotify"), record, Recipients::Others, clientId);
}

void ZvWebSocketParseServer::handleSetPlayMode(const QString &clientId, const QJsonObject &params, const ZvPeer &)
{
    if (!hasKeys(params, {kType, kId, kAction, kValue})) return;
    relayZoneAttribute(clientId, params, "playMode",
                       QJsonObject{{kAction, params.value(kAction)}, {kValue, params.value(kValue)}});
}

void ZvWebSocketParseServer::handleSetEndMode(const QString &clientId, const QJsonObject &params, const ZvPeer &)
{
    if (!hasKeys(params, {kType, kId, kAction, kValue})) return;
    relayZoneAttribute(clientId, params, "endMode",
                       QJsonObject{{kAction, params.value(kAction)}, {kValue, params.value(kValue)}});
}

void ZvWebSocketParseServer::handleSetSwitchFromBeginning(const QString &clientId, const QJsonObject &params,
                                                          const ZvPeer &)
{
    if (!hasKeys(params, {kType, kId, kAction})) return;
    relayZoneAttribute(clientId, params, "SwitchFromBeginning", params.value(kAction));
}

void ZvWebSocketParseServer::handleSetZoneVolume(const QString &clientId, const QJsonObject &params,
                                                 const ZvPeer &)
{
    if (!hasKeys(params, {kType, kId, kAction})) return;
    // The new volume travels in "action", as it does for the switch setting; this command has no
    // "value" that is read.
    relayZoneAttribute(clientId, params, "volume", params.value(kAction));
}

void ZvWebSocketParseServer::handleSetColorAttri(const QString &clientId, const QJsonObject &params,
                                                 const ZvPeer &)
{
    if (!hasKeys(params, {kType, kId, kValue})) {
        OutsideLog::warning("invalid colorattri", OutsideLog::text("Invalid parameters for ColorAttri from client:", clientId));
        return;
    }
    relayZoneAttribute(clientId, params, "colorAttri", params.value(kValue));
}

void ZvWebSocketParseServer::handleZoneAction(const QString &clientId, const QJsonObject &params, const ZvPeer &)
{
    if (!hasKeys(params, {kId, kAction})) return;
    // The program's own user interface has already done what it announces.
    if (!isOwnClient(clientId) && !m_model->applyZoneAction(params)) return;
    relay(QStringLiteral("zoneactionnotify"), params, Recipients::AllButOwn, clientId);
}

// ---- Scenes, elements, project and files ----

void ZvWebSocketParseServer::handleAddScence(const QString &clientId, const QJsonObject &params, const ZvPeer &)
{
    if (!hasKeys(params, {kId, QStringLiteral("groupname"), QStringLiteral("scencename")})) return;
    QJsonObject notice = params;
    notice.insert(QStringLiteral("clientid"), clientId);
    // The notice goes out before the picture is requested, so clients have heard of the scene by
    // then. Only scenes added by the local client lead to a picture here.
    relay(QStringLiteral("addscencenotify"), notice, Recipients::Others, clientId);
    if (isOwnClient(clientId))
        m_model->sendProgramPicture(params.value(kId).toString(), params.value(QStringLiteral("scencename")).toString());
}

void ZvWebSocketParseServer::handleUpdateScence(const QString &clientId, const QJsonObject &params,
                                                const ZvPeer &)
{
    if (!params.contains(kId)) return;
    QJsonObject notice = params;
    notice.insert(QStringLiteral("clientid"), clientId);
    relay(QStringLiteral("updatescencenotify"), notice, Recipients::Others, clientId);
    if (isOwnClient(clientId)) m_model->sendProgramPicture(params.value(kId).toString(), QString());
}

void ZvWebSocketParseServer::handleDeleteElement(const QString &clientId, const QJsonObject &params,
                                                 const ZvPeer &)
{
    if (!params.contains(QStringLiteral("elements"))) return;
    const QJsonArray elements = params.value(QStringLiteral("elements")).toArray();
    // Also taken when "elements" is not an array, because toArray then gives an empty one.
    if (elements.isEmpty()) {
        qCWarning(commandChannelLog) << "elements数组为空，客户端:" << clientId;
        return;
    }
    QList<QPair<QString, QStringList>> requests;
    for (const QJsonValue &item : elements) {
        if (!item.isObject()) {
            qCWarning(commandChannelLog) << "elements数组中的元素不是对象类型，客户端:" << clientId;
            continue;
        }
        const QJsonObject entry = item.toObject();
        const QJsonValue folder = entry.value(QStringLiteral("folderid"));
        const QJsonArray ids = entry.value(QStringLiteral("ids")).toArray();
        // A request without a folder or ids is left out, and the remaining ones still run, unlike
        // a bad zone in deletearea, which rejects everything.
        if (!folder.isString() || ids.isEmpty()) continue;
        QStringList guids;
        for (const QJsonValue &id : ids)
            if (id.isObject() && id.toObject().value(kId).isString()) guids << id.toObject().value(kId).toString();
        requests.append({folder.toString(), guids});
    }
    if (requests.isEmpty()) return;

    std::map<QString, QStringList> removed;
    // The local client announces a deletion it has already made, so its request is passed on as it
    // stands. For other clients the model deletes, and the notice lists what the model returned
    // instead of what was asked for.
    if (isOwnClient(clientId)) {
        for (const auto &request : requests) removed[request.first] = request.second;
    } else {
        removed = m_model->deleteLibraryItems(requests);
    }
    QJsonArray list;
    // Rebuilds the shape of the incoming command, one object per folder with its ids wrapped as
    // objects, so that notice and command can be read the same way.
    for (const auto &entry : removed) {
        QJsonArray ids;
        for (const QString &guid : entry.second) ids.append(QJsonObject{{kId, guid}});
        list.append(QJsonObject{{QStringLiteral("folderid"), entry.first}, {QStringLiteral("ids"), ids}});
    }
    relay(QStringLiteral("deleteelementnotify"), QJsonObject{{QStringLiteral("elements"), list}}, Recipients::AllButOwn,
          clientId);
}

// Serves a client that copies the project, with "complete" choosing the case. Without it the
// project data is simply sent; with "0" or an unreadable value unlocking is blocked and the data
// is sent; with a non-zero text such as "1" the copy is over, unlocking is allowed again and there
// is no answer.
void ZvWebSocketParseServer::handleSyncProjectNew(const QString &clientId, const QJsonObject &params,
                                                  const ZvPeer &)
{
    qCDebug(commandChannelLog) << "syncproject from client:" << clientId;
    if (params.contains(QStringLiteral("complete"))) {
        const QJsonValue complete = params.value(QStringLiteral("complete"));
        bool ok = false;
        const int value = complete.isString() ? complete.toString().toInt(&ok, 10) : 0;
        if (ok && value != 0) {
            m_unlockBlockedBy.clear();
            m_unlockTimer.stop();
            unlockAllowed.exchange(true);
            return;
        }
        // One blocking client is remembered at a time: a newer copy takes over the block and
        // restarts the timer. The block ends through a completed copy, a disconnection or the
        // timer, and each of these has to clear the id and set unlockAllowed together.
        m_unlockBlockedBy = clientId;
        m_unlockTimer.start(kUnlockBlockMs);
        unlockAllowed.exchange(false);
    }
    respond(clientId, m_model->projectDataMessage());
}

void ZvWebSocketParseServer::handleSendProgress(const QString &clientId, const QJsonObject &params,
                                                const ZvPeer &)
{
    if (params.contains(kType) && params.value(QStringLiteral("zones")).isArray())
        relay(QStringLiteral("sendprogressnotify"), params, Recipients::Others, clientId);
}

void ZvWebSocketParseServer::handleSendElementFileInfo(const QString &clientId, const QJsonObject &params,
                                                       const ZvPeer &peer)
{
    if (!params.contains(QStringLiteral("targetid")) || !params.contains(QStringLiteral("elements"))) {
        OutsideLog::warning("invalid sendfileinfo", OutsideLog::text("Invalid parameters for sendfileinfo from client:", clientId));
        return;
    }
    const QString targetId = params.value(QStringLiteral("targetid")).toString();
    const qint64 portValue = readInteger(params.value(QStringLiteral("port")));
    // A port outside 1 to 65535 becomes 0 instead of being cut to 16 bits: 65537 would otherwise
    // turn into port 1.
    const quint16 port = portValue > 0 && portValue <= 65535 ? quint16(portValue) : 0;
    const QJsonArray elements = params.value(QStringLiteral("elements")).toArray();
    if (elements.isEmpty()) qCWarning(commandChannelLog) << "elements数组为空";

    QStringList ids;
    QList<ReceiveFileEntry> entries;
    for (const QJsonValue &item : elements) {
        if (!item.isObject()) {
            qCWarning(commandChannelLog) << "elements数组中的元素不是对象类型";
            continue;
        }
        const QJsonObject element = item.toObject();
        if (!element.value(kId).isString()) {
            qCWarning(commandChannelLog) << "元素缺少id字段或id不是字符串类型";
            continue;
        }
        const QString id = element.value(kId).toString();
        // The id becomes the element's guid, which names its files.
        if (!isGuidText(id.toStdWString())) {
            qCWarning(commandChannelLog) << "sendelementfileinfo from client" << clientId << "refused: an element id is not a guid";
            // Ends the whole command, unlike the faults above and below, which skip just their
            // element. Nothing has been started yet, because entries are only handed over after
            // the loop.
            return;
        }
        // Noted before the file details are checked, so ids may name elements that get no entry.
        // The local client's branch below uses ids alone, the one for other clients uses entries
        // alone.
        ids << id;
        const QString fileName = announcedFileName(element.value(QStringLiteral("filename")));
        const qint64 size = readInteger(element.value(QStringLiteral("filesize")));
        // The size has to fit a signed 32-bit number: 2147483647 bytes are accepted, one more is
        // skipped. A size of 0 also covers sizes that readInteger could not read.
        if (fileName.isEmpty() || size <= 0 || size > std::numeric_limits<qint32>::max() ||
            !element.contains(QStringLiteral("md5")))
            continue;
        ReceiveFileEntry entry;
        entry.fileName = fileName;
        // No separator is added here, so the path from dataDir has to end with one.
        entry.savePath = QString::fromStdWString(dataDir()) + fileName;
        entry.md5 = element.value(QStringLiteral("md5")).toString();
        entry.size = size;
        entry.id = id;
        qCDebug(commandChannelLog) << "文件信息" << outsideTextForLog(fileName) << "文件大小" << size;
        entries.append(entry);
    }
    if (entries.isEmpty()) qCWarning(commandChannelLog) << "没有有效的文件信息";

    // Files announced by the local client are already on this machine, so only the other clients
    // are told and nothing is fetched. An empty notice from the model means there is nothing to
    // tell.
    if (isOwnClient(clientId)) {
        const QJsonObject notice = m_model->announcedElementsNotify(targetId, ids);
        if (!notice.isEmpty() && m_commandServer) m_commandServer->broadcast(notice, excludedId(Recipients::Others, clientId));
        return;
    }
    // The address is that of the connection the message came in on; the parameters contribute only
    // the port. The call is made even when no entry was usable, so the model must cope with an
    // empty list.
    m_model->receiveAnnouncedFiles(peer.address, port, targetId, entries);
}
