/*
 * Routes JSON notices to member functions. Registration wraps each handler in a check of its
 * parameters and stores it under a lower-case name; dispatch() tests the envelope, looks the name
 * up and runs the wrapper, which calls the handler only if the check passes. A handler that must
 * not run during a load or save first asks deferredWhileBusy(), which may queue the notice; a
 * timer later sends it through dispatch() again. The handlers defined here translate the
 * parameters into calls on the panels, the current scheme and the media library, and a few answer
 * through send().
 */
#include "clientcommandtable.h"
#include "commandlog.h"
#include "noticefields.h"

#include "scencemessages.h"
#include "wirevalues.h"
#include "zonelookup.h"
#include "zonemessages.h"
#include "zvcommandenvelope.h"
#include "zvcommandclient.h"
#include "zvcommandpanels.h"
#include "zvloginmessages.h"
#include "zvwebsocketparseserver.h"

#include "zvrender/element/collectionregistry.h"
#include "zvrender/element/elementfactory.h"
#include "zvrender/element/zvcollectionelement.h"
#include "zvrender/element/zvelement.h"
#include "zvrender/element/zvelementbase.h"
#include "zvrender/element/zvelementmanager.h"
#include "zvrender/element/zvfolderelement.h"
#include "zvrender/foundation/staletemporaries.h"
#include "zvrender/foundation/statictables.h"
#include "zvrender/foundation/workspacefolders.h"
#include "zvrender/foundation/zvelementtype.h"
#include "zvrender/project/projecttaskpool.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvzone.h"

#include <QDir>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSaveFile>
#include <QtDebug>

#include <climits>
#include <cmath>
#include <exception>
#include <set>

using namespace noticefields;

namespace {

// The end of a load or save is not signalled to this class, so the timer asks again at this
// interval as long as notices are queued.
constexpr int kDeferPollMs = 50;

// Names that the peer copy gives its pictures: a guid followed by ".webp".
bool isThumbnailName(const QString &name)
{
    // The class holds no separator and no dot, so a name such as "../a.webp" does not match. A
    // braced guid has 38 characters and fits the limit of 64.
    static const QRegularExpression form(QStringLiteral("^[0-9A-Za-z{}-]{1,64}\\.webp$"));
    return form.match(name).hasMatch();
}

} // namespace

// Both default functions fetch the client or the pool only when called, so building a table
// touches neither, and setSender() or setBusyCheck() can replace them first. The timer is only set
// up here; deferredWhileBusy() starts it.
ClientCommandTable::ClientCommandTable()
    : m_sender([](const QJsonObject &message) { ZvCommandClient::instance()->sendCommand(message); }),
      m_busy([] { return projectTaskPool().isBusy(); })
{
    m_deferTimer.setInterval(kDeferPollMs);
    // Capturing this is sound because the timer is a member: it and its connection end with the
    // table.
    QObject::connect(&m_deferTimer, &QTimer::timeout, [this] { runDeferred(); });
    registerHandlers();
}

ClientCommandTable::~ClientCommandTable() = default;

// Names come in order of registration, which the unordered map could not give.
QStringList ClientCommandTable::methods() const
{
    return m_order;
}

// Stores a wrapper that owns the shape and the handler. The method must be given in lower case,
// since dispatch() lowers the incoming name before the lookup and would not find "LoginResult".
// The refusal text is kept as a bare pointer, so it has to outlive the table, as a string literal
// does.
void ClientCommandTable::insert(const char *method, Shape shape, NoticeHandler handler)
{
    const QString name = QString::fromLatin1(method);
    // The first registration of a name wins; a second one changes neither the handler nor the
    // order list.
    if (m_handlers.count(name)) return;
    m_order << name;
    m_handlers[name] = [shape = std::move(shape), handler = std::move(handler)](const QString &clientId,
                                                                                const QJsonObject &params) {
        bool ok = true;
        // Presence is enough here: a key whose value is JSON null passes. The strings test below
        // is stricter, because a missing key gives an undefined value, which is no string either.
        for (const QString &key : shape.present) ok = ok && params.contains(key);
        for (const QString &key : shape.strings) ok = ok && params.value(key).isString();
        // The extra check runs only once the key tests have passed, so it may build on them.
        if (ok && shape.check) ok = shape.check(params);
        if (!ok) {
            if (shape.refusal && shape.refusalNamesClient) qCWarning(commandChannelLog) << shape.refusal << clientId;
            else if (shape.refusal) qCWarning(commandChannelLog) << shape.refusal;
            return;
        }
        handler(clientId, params);
    };
}

// Adapts a handler that has no use for the client id. The lambda keeps this, which stays right
// because the QTimer member makes the table impossible to copy.
void ClientCommandTable::add(const char *method, Shape shape, void (ClientCommandTable::*handler)(const QJsonObject &))
{
    insert(method, std::move(shape), [this, handler](const QString &, const QJsonObject &params) { (this->*handler)(params); });
}

void ClientCommandTable::addWithClient(const char *method, Shape shape,
                                       void (ClientCommandTable::*handler)(const QString &, const QJsonObject &))
{
    insert(method, std::move(shape),
           [this, handler](const QString &clientId, const QJsonObject &params) { (this->*handler)(clientId, params); });
}

// Registers a notice that is known but changes nothing here, so that dispatch() does not log it as
// an unknown method.
void ClientCommandTable::addNoEffect(const char *method)
{
    insert(method, Shape::none(), [](const QString &, const QJsonObject &) {});
}

// Asks only that the keys exist, whatever their type; without a refusal text a wrong notice is
// dropped silently.
ClientCommandTable::Shape ClientCommandTable::Shape::keys(QStringList present, const char *refusal, bool namesClient)
{
    Shape shape;
    shape.present = std::move(present);
    shape.refusal = refusal;
    shape.refusalNamesClient = namesClient;
    return shape;
}

ClientCommandTable::Shape ClientCommandTable::Shape::textKeys(QStringList keys, const char *refusal)
{
    Shape shape;
    shape.strings = std::move(keys);
    shape.refusal = refusal;
    return shape;
}

ClientCommandTable::Shape ClientCommandTable::Shape::checked(std::function<bool(const QJsonObject &)> check,
                                                             const char *refusal)
{
    Shape shape;
    shape.check = std::move(check);
    shape.refusal = refusal;
    return shape;
}

// Can be called again: both containers are emptied first, because insert() would otherwise ignore
// every name it already knows. It must not be called from inside a handler, since clearing the map
// destroys the wrapper that is still running.
void ClientCommandTable::registerHandlers()
{
    m_handlers.clear();
    m_order.clear();
    using T = ClientCommandTable;
    using S = Shape;
    const QStringList typeIdAction{kType, kId, kAction};

    add("projectdata", S::textKeys({QStringLiteral("project")}, "Invalid parameters for projectdata"), &T::handleProjectData);
    add("controllerchange", S::textKeys({QStringLiteral("clientid")}, "Invalid parameters for controllerchange"),
        &T::handleControllerChange);
    add("applycontrolfail", S::none(), &T::handleApplyControlFail);
    add("addareanotify", S::checked(&ZvWebSocketParseServer::isValidAddAreaParams, "Invalid parameters for handleAddArea"),
        &T::handleAddArea);
    add("deleteareanotify", S::checked(&T::isValidDeleteAreaNotice, "Invalid deleteareanotify parameters"),
        &T::handleDeleteArea);
    add("changezoneattrinotify",
        S::keys({kType, kId, QStringLiteral("volume"), QStringLiteral("playMode"), QStringLiteral("endMode"),
                 QStringLiteral("SwitchFromBeginning"), QStringLiteral("colorAttri")}),
        &T::handleChangeZoneAttr);
    addWithClient("leveladjustnotify", S::keys(typeIdAction, "Invalid parameters for LevelAdjust from client:", true),
                  &T::handleLevelAdjust);
    add("setzonemutenotify", S::keys(typeIdAction), &T::handleSetZoneMute);
    add("setlockrationotify", S::keys(typeIdAction), &T::handleSetLockRatio);
    add("pagechangenotify", S::keys({kType, kId, kAction, kValue}), &T::handlePageChange);
    add("sendprogressnotify", S::none(), &T::handleSendProgress);
    add("zonelocknotify", S::none(), &T::handleZoneLock);
    add("changezoneposattrnotify", S::checked(&ZvWebSocketParseServer::isValidChangeZonePosAttrParams),
        &T::handleChangeZonePosAttr);
    addNoEffect("zoneactionnotify");
    add("scenceactionnotify", S::keys({kId, kAction}), &T::handleScenceAction);
    add("addscencenotify", S::keys({kId, QStringLiteral("groupname"), QStringLiteral("scencename")}), &T::handleAddScence);
    add("updatescencenotify", S::keys({kId}), &T::handleUpdateScence);
    add("removescencenotify", S::keys({QStringLiteral("scences"), QStringLiteral("groupname")}), &T::handleRemoveScence);
    addNoEffect("scencechangenotify");
    addNoEffect("applicationforpicturenotify");
    add("seekzonenotify", S::keys({kId, QStringLiteral("time"), QStringLiteral("index"), kType}), &T::handleSeekZone);
    add("playlistactionnotify", S::checked(&ZvWebSocketParseServer::isValidPlaylistActionParams), &T::handlePlaylistAction);
    addNoEffect("addelementnotify");
    addWithClient("deleteelementnotify", S::keys({QStringLiteral("elements")}), &T::handleDeleteElement);
    add("scencebasechangenotify", S::keys({QStringLiteral("scencename"), kId}), &T::handleScenceBaseChange);
    add("setvolumenotify", S::keys({QStringLiteral("volume"), QStringLiteral("mute")}), &T::handleSetVolume);
    add("outputactionnotify", S::keys({kAction}), &T::handleOutputAction);
    add("movescencenotify", S::keys({QStringLiteral("targetid"), QStringLiteral("scences"), QStringLiteral("groupname")}),
        &T::handleMoveScence);
    add("zonelockallnotify", S::keys({kType, kAction}), &T::handleZoneLockAll);
    // The answer to the program's own login, which every start sends.
    add("loginresult", S::textKeys({QStringLiteral("result")}, "Invalid parameters for LoginResult"),
        &T::handleLoginResult);
}

// Only logs; no state depends on the answer. The code is compared as text, and a JSON number never
// gets here because the registered shape demands a string. "-3" passes without a word, while an
// unlisted code such as "7" ends in the last warning.
void ClientCommandTable::handleLoginResult(const QJsonObject &params)
{
    const QString code = params.value(QStringLiteral("result")).toString();
    // "-3" (no project open) comes before a "0".
    if (code == QLatin1String("0"))
        qInfo() << "Logged in to the command server";
    else if (code == QLatin1String("-1"))
        qCWarning(commandChannelLog) << "The command server refused the program's own login: the stored login credentials do not match";
    else if (code != QLatin1String("-3"))
        qCWarning(commandChannelLog) << "The command server answered the program's own login with" << code;
}

// An empty params object is accepted, a missing one is not; what it must contain is left to the
// shape of the method.
bool ClientCommandTable::isValidMessage(const QJsonObject &message)
{
    return message.value(QStringLiteral("method")).isString() && message.value(QStringLiteral("params")).isObject();
}

// The steps go from cheap to specific: handshake answer, envelope, name, handler. Replayed notices
// also come through here, with an empty client id, so their shape is checked a second time.
void ClientCommandTable::dispatch(const QString &clientId, const QJsonObject &message)
{
    // The server's answer to the handshake is no command; the transport has read it.
    if (message.value(QStringLiteral("type")).toString() == QLatin1String("handshake_response")) return;
    if (!isValidMessage(message)) {
        qCWarning(commandChannelLog) << "Invalid message format from server";
        return;
    }
    // Senders may use any case: "SetVolumeNotify" finds "setvolumenotify".
    const QString method = message.value(QStringLiteral("method")).toString().toLower();
    const auto it = m_handlers.find(method);
    if (it == m_handlers.end()) {
        qCWarning(commandChannelLog) << "Unknown method" << method << "received from server";
        return;
    }
    // A handler that throws a std::exception costs only its own notice. Without the catch the
    // exception would travel into the event loop that delivered the message, and runDeferred()
    // would not get to reset its replay flag.
    try {
        it->second(clientId, message.value(QStringLiteral("params")).toObject());
    } catch (const std::exception &e) {
        qCWarning(commandChannelLog) << "Error handling method" << method << ":" << e.what();
    }
}

// Joins two sources: the flag handleProjectData() holds while a received project loads, and the
// replaceable check. An empty check function counts as not busy.
bool ClientCommandTable::busy() const
{
    return m_loadingProject || (m_busy && m_busy());
}

// A caller must return at once on true and must not have changed anything yet, since the whole
// notice is handled again later. The method has to be the registered name, because the replay
// looks it up. The client id is not kept.
bool ClientCommandTable::deferredWhileBusy(const char *method, const QJsonObject &params)
{
    // Later ones queue behind earlier ones, so they keep their order.
    if (!busy() && (m_deferred.isEmpty() || m_replaying)) return false;
    m_deferred.append({QString::fromLatin1(method), params});
    if (!m_deferTimer.isActive()) m_deferTimer.start();
    return true;
}

// Asks busy() before each notice, as the one just replayed may have started new work. If a project
// load leaves the pool busy, a queued output request stays in the list and the timer, still
// active, tries again.
void ClientCommandTable::runDeferred()
{
    while (!m_deferred.isEmpty() && !busy()) {
        // Taken out before it is handled, because the handler may run the event loop: a notice
        // arriving then can append to the list, and a nested timer tick must not find this one
        // again.
        const QPair<QString, QJsonObject> next = m_deferred.takeFirst();
        m_replaying = true;
        dispatch(QString(), QJsonObject{{QStringLiteral("method"), next.first}, {QStringLiteral("params"), next.second}});
        m_replaying = false;
    }
    // Stopping is harmless for later arrivals; the next notice put aside starts the timer again.
    if (m_deferred.isEmpty()) m_deferTimer.stop();
}

// An empty object is dropped, so a caller can hand over a builder's result without testing it.
void ClientCommandTable::send(const QJsonObject &message)
{
    if (m_sender && !message.isEmpty()) m_sender(message);
}

std::shared_ptr<ZvScence> ClientCommandTable::sceneForType(int type)
{
    return sceneOfCanvasType(type);
}

// An empty zones array passes, which lets a notice with "deleteall" name no zone. One entry
// without a string id refuses the whole notice.
bool ClientCommandTable::isValidDeleteAreaNotice(const QJsonObject &params)
{
    if (!params.value(kType).isString() || !params.value(QStringLiteral("zones")).isArray()) return false;
    for (const QJsonValue &zone : params.value(QStringLiteral("zones")).toArray())
        if (!zone.isObject() || !zone.toObject().value(kId).isString()) return false;
    return true;
}

// Width and height must be strings too, although writing the picture uses only the name and the
// image.
bool ClientCommandTable::isValidThumbnail(const QJsonObject &entry)
{
    for (const char *key : {"name", "image", "width", "height"})
        if (!entry.value(QLatin1String(key)).isString()) return false;
    return true;
}

// ---- Project, scene and element notices ----

void ClientCommandTable::handleProjectData(const QJsonObject &params)
{
    // Comes before any file is written, so a notice that is put aside does not store its
    // thumbnails twice.
    if (deferredWhileBusy("projectdata", params)) return;
    const QJsonArray thumbnails = params.value(QStringLiteral("thumbnails")).toArray();
    // The pictures are written before the project is loaded, so they are already on disk when the
    // loader runs. A bad entry is skipped; the remaining ones and the project still go ahead.
    if (!thumbnails.isEmpty()) {
        const QString folder = QString::fromStdWString(dataRoot()) + QStringLiteral("thumbnail/");
        QDir().mkpath(folder);
        for (const QJsonValue &item : thumbnails) {
            const QJsonObject entry = item.toObject();
            if (!isValidThumbnail(entry)) {
                qCWarning(commandChannelLog) << "Invalid thumbnail parameters";
                continue;
            }
            QString name = entry.value(QStringLiteral("name")).toString();
            // Keeps what follows the last separator of either kind. In "C:/x/ab.webp" the last one
            // is at index 4, so mid(5) gives "ab.webp"; with no separator both searches give -1
            // and mid(0) keeps the whole name. The form is tested after this cut, on the name that
            // is really used.
            name = name.mid(std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\'))) + 1);
            if (!isThumbnailName(name)) {
                qCWarning(commandChannelLog) << "Invalid thumbnail parameters";
                continue;
            }
            writeThumbnail(folder + name, entry.value(QStringLiteral("image")).toString());
        }
    }
    const QString project = params.value(QStringLiteral("project")).toString();
    // An empty string satisfies the registered shape, so a notice can carry thumbnails alone.
    if (project.isEmpty()) return;
    // The loader keeps the event loop running; a second project or an output request
    // that arrives meanwhile waits for it.
    struct Loading
    {
        bool &flag;
        // Runs on every way out, an exception included. If the flag stayed set, busy() would
        // remain true and the queued notices would never run.
        ~Loading() { flag = false; }
    } loading{m_loadingProject};
    // Set only after the deferredWhileBusy() call above, which would otherwise see the flag and
    // put this very notice aside.
    m_loadingProject = true;
    ZvCommandPanels::instance().loadReceivedProject(project);
}

// QSaveFile writes to a temporary file and replaces the target only in commit(), so an earlier
// picture survives a failed or short write. The decoder skips characters outside the base64
// alphabet, so damaged text gives wrong or empty bytes and not an error.
bool ClientCommandTable::writeThumbnail(const QString &path, const QString &base64Text)
{
    const QByteArray bytes = QByteArray::fromBase64(base64Text.toUtf8());
    // Called before open(), while this save has no temporary file of its own yet.
    sweepSaveTemporariesOnce(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(commandChannelLog) << "Cannot open file for writing:" << path << "Error:" << file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        qCWarning(commandChannelLog) << "Failed to write thumbnail to:" << path;
        return false;
    }
    return true;
}

// The notice names the client now in control: the lock screen goes away if that is this program
// and appears for any other id.
void ClientCommandTable::handleControllerChange(const QJsonObject &params)
{
    if (params.value(QStringLiteral("clientid")).toString() == localClientId)
        ZvCommandPanels::instance().hideLockScreen();
    else
        ZvCommandPanels::instance().showLockScreen();
}

void ClientCommandTable::handleApplyControlFail(const QJsonObject &)
{
    ZvCommandPanels::instance().refuseUnlock();
}

// Only opening waits for a running load; closing takes effect at once. Any action other than 1
// closes.
void ClientCommandTable::handleOutputAction(const QJsonObject &params)
{
    const bool open = wireInt(params.value(kAction)) == 1;
    if (open && deferredWhileBusy("outputactionnotify", params)) return;
    if (open)
        ZvCommandPanels::instance().openOutputPort(true);
    else
        ZvCommandPanels::instance().closeOutputPort(true);
}

void ClientCommandTable::handleSetVolume(const QJsonObject &params)
{
    ZvCommandPanels::instance().applySceneVolume(wireInt(params.value(QStringLiteral("volume"))),
                                                 wireInt(params.value(QStringLiteral("mute"))) != 0, true);
}

// Action 1 finds its program by id, whereas the other actions ignore the id and use the scene of
// the given type. Type 1 with action 3, for example, pauses what getPreScence() returns. An
// unknown id, or another type, leaves the pointer null and nothing happens.
void ClientCommandTable::handleScenceAction(const QJsonObject &params)
{
    const std::shared_ptr<ZvScheme> scheme = getCurScheme();
    if (!scheme) return;
    const int type = wireInt(params.value(kType));
    const int action = wireInt(params.value(kAction));
    std::shared_ptr<ZvScence> program;
    if (action == 1)
        program = scheme->findScence(params.value(kId).toString().toStdWString());
    else if (type == 0)
        program = scheme->getRealScence();
    else if (type == 1)
        program = scheme->getPreScence();
    if (!program) return;
    switch (action) {
    case 1:
        // The draw window of this type is stopped before the program is exchanged and started only
        // afterwards, so the two calls must stay around playProgram().
        ZvCommandPanels::instance().stopDrawWindow(type);
        scheme->playProgram(program, type);
        ZvCommandPanels::instance().startDrawWindow(type);
        break;
    case 2: program->play(); break;
    case 3: program->pause(); break;
    case 4: program->stop(true, false); break;
    default: break;
    }
}

void ClientCommandTable::handleAddScence(const QJsonObject &params)
{
    const QString guid = params.value(kId).toString();
    const QString name = ZvCommandPanels::instance().addProgram(params.value(QStringLiteral("groupname")).toString(), guid);
    // No name means that no program was added, so no answer goes out.
    if (name.isEmpty()) return;
    send(buildScenceChangeMessage(guid.toStdWString(), name));
}

void ClientCommandTable::handleUpdateScence(const QJsonObject &params)
{
    const std::shared_ptr<ZvScheme> scheme = getCurScheme();
    const QString guid = params.value(kId).toString();
    const std::shared_ptr<ZvScence> program = scheme ? scheme->findScence(guid.toStdWString()) : nullptr;
    if (!program) return;
    // The canvas is saved into the program first, so that the panel update and the answer follow
    // the saved state.
    scheme->saveCanvasToProgram(program);
    ZvCommandPanels::instance().updateProgram(guid);
    send(buildScenceChangeMessage(guid.toStdWString(), QString::fromStdWString(program->getName())));
}

// The set removes duplicates and sorts, and an entry without an id becomes an empty string that is
// erased: "b", "a", "b" and a missing id leave "a", "b".
void ClientCommandTable::handleRemoveScence(const QJsonObject &params)
{
    std::set<QString> ids;
    for (const QJsonValue &item : params.value(QStringLiteral("scences")).toArray())
        ids.insert(item.toObject().value(kId).toString());
    ids.erase(QString());
    if (ids.empty()) return;
    QStringList ordered;
    for (const QString &id : ids) ordered << id;
    ZvCommandPanels::instance().removePrograms(ordered, params.value(QStringLiteral("groupname")).toString());
}

void ClientCommandTable::handleScenceBaseChange(const QJsonObject &params)
{
    ZvCommandPanels::instance().renameProgram(params.value(kId).toString(),
                                              params.value(QStringLiteral("scencename")).toString());
}

// Here the entries are plain strings, not objects with an id, and their order is passed on as
// sent.
void ClientCommandTable::handleMoveScence(const QJsonObject &params)
{
    QStringList guids;
    for (const QJsonValue &item : params.value(QStringLiteral("scences")).toArray()) guids << item.toString();
    ZvCommandPanels::instance().movePrograms(params.value(QStringLiteral("groupname")).toString(),
                                             params.value(QStringLiteral("targetid")).toString(), guids);
}

void ClientCommandTable::handleDeleteElement(const QString &clientId, const QJsonObject &params)
{
    const QJsonArray elements = params.value(QStringLiteral("elements")).toArray();
    if (elements.isEmpty()) {
        qCWarning(commandChannelLog) << "elements数组为空，客户端:" << clientId;
        return;
    }
    ZvElementManager &library = ZvElementManager::GetInstance();
    for (const QJsonValue &item : elements) {
        if (!item.isObject()) {
            qCWarning(commandChannelLog) << "elements数组中的元素不是对象类型，客户端:" << clientId;
            continue;
        }
        const QJsonObject entry = item.toObject();
        if (!entry.value(QStringLiteral("folderid")).isString() || !entry.value(QStringLiteral("ids")).isArray())
            continue;
        // The folder pointer is null when the id is unknown or names something that is not a
        // folder; the removal is still attempted with that null.
        const std::shared_ptr<ZvElement> found = libraryElement(entry.value(QStringLiteral("folderid")).toString());
        const auto folder = std::dynamic_pointer_cast<ZvFolderElement>(found);
        for (const QJsonValue &id : entry.value(QStringLiteral("ids")).toArray()) {
            const QString guid = id.toObject().value(kId).toString();
            if (!guid.isEmpty()) library.removeLibraryElementByGuid(guid.toStdWString(), folder);
        }
    }
}

// Works on clones, so the play settings sent for the list do not alter the library's own elements.
// An id that is not in the library is left out, and the list gets shorter.
void ClientCommandTable::handlePlaylistAction(const QJsonObject &params)
{
    std::vector<std::shared_ptr<ZvElement>> copies;
    for (const QJsonValue &item : params.value(QStringLiteral("elearray")).toArray()) {
        const QJsonObject entry = item.toObject();
        const std::shared_ptr<ZvElement> source = libraryElement(entry.value(QStringLiteral("eleid")).toString());
        const std::shared_ptr<ZvElement> copy = source ? cloneElement(source) : nullptr;
        if (!copy) continue;
        const int volume = wireInt(entry.value(QStringLiteral("volume")));
        const int value = wireInt(entry.value(QStringLiteral("propertiesvalue")));
        const bool byDuration = wireInt(entry.value(QStringLiteral("playproperties"))) != 0;
        // Both settings records of the clone receive the same values; one that does not exist is
        // skipped.
        for (int index = 0; index < 2; ++index) {
            const ZvElementBasePtr record = copy->playSettings(index);
            if (!record) continue;
            record->volume = volume;
            record->transparency = int16_t(wireInt(entry.value(QStringLiteral("transparency"))));
            record->keepProportion = wireInt(entry.value(QStringLiteral("keepproportion"))) != 0;
            // The one value is read in two ways: with a nonzero "playproperties" a value of 30
            // gives mode 1 and a duration of 30, with zero it gives mode 2 and 30 plays.
            record->playMode = byDuration ? 1 : 2;
            if (byDuration)
                record->playDuration = value;
            else
                record->playTimes = value;
        }
        copies.push_back(copy);
    }
    // Only action 0 creates a list; for any other action the clones are simply released.
    if (wireInt(params.value(kAction)) != 0 || copies.empty()) return;
    // The list takes the id from the notice and not a new one, so later notices can refer to it by
    // that id.
    const auto playlist = CollectionRegistry::instance().createCollection(
        copies, params.value(QStringLiteral("name")).toString().toStdWString(), params.value(kId).toString().toStdWString());
    if (playlist) ZvCommandPanels::instance().addCollectionItem(playlist);
}
