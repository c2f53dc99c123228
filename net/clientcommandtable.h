#pragma once

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <unordered_map>

class ZvScence;

// What the program does with a notice from its own command server: a table from the
// lower-case method to a shape check and a handler that applies the change to the open
// project, its scenes, the media library, the play lists and (through ZvCommandPanels) the
// user interface. GUI thread only, one notice at a time.
//
// Notices that would load a project or open the outputs wait while a project load or
// save runs (or a received project is being loaded), and then run in arrival order.
class ClientCommandTable
{
public:
    using NoticeHandler = std::function<void(const QString &clientId, const QJsonObject &params)>;
    using Sender = std::function<void(const QJsonObject &message)>;

    ClientCommandTable();
    ~ClientCommandTable();

    void registerHandlers();
    void dispatch(const QString &clientId, const QJsonObject &message);
    static bool isValidMessage(const QJsonObject &message);
    static bool isValidDeleteAreaNotice(const QJsonObject &params);
    static bool isValidThumbnail(const QJsonObject &entry);
    static std::shared_ptr<ZvScence> sceneForType(int type);

    bool hasMethod(const QString &method) const { return m_handlers.count(method) != 0; }
    QStringList methods() const;
    // Where the few answers go; the command client by default.
    void setSender(Sender sender) { m_sender = std::move(sender); }
    // Whether a project load or save runs; the project task pool by default.
    void setBusyCheck(std::function<bool()> busy) { m_busy = std::move(busy); }
    int deferredCount() const { return m_deferred.size(); }

    // Zone notices.
    void handleAddArea(const QJsonObject &params);
    void handleDeleteArea(const QJsonObject &params);
    void handleChangeZoneAttr(const QJsonObject &params);
    void handleChangeZonePosAttr(const QJsonObject &params);
    void handleLevelAdjust(const QString &clientId, const QJsonObject &params);
    void handleSetZoneMute(const QJsonObject &params);
    void handleSetLockRatio(const QJsonObject &params);
    void handlePageChange(const QJsonObject &params);
    void handleZoneLock(const QJsonObject &params);
    void handleZoneLockAll(const QJsonObject &params);
    void handleSeekZone(const QJsonObject &params);
    void handleSendProgress(const QJsonObject &params);

    // Project, scene and element notices.
    void handleProjectData(const QJsonObject &params);
    void handleControllerChange(const QJsonObject &params);
    void handleApplyControlFail(const QJsonObject &params);
    void handleLoginResult(const QJsonObject &params);
    void handleOutputAction(const QJsonObject &params);
    void handleSetVolume(const QJsonObject &params);
    void handleScenceAction(const QJsonObject &params);
    void handleAddScence(const QJsonObject &params);
    void handleUpdateScence(const QJsonObject &params);
    void handleRemoveScence(const QJsonObject &params);
    void handleScenceBaseChange(const QJsonObject &params);
    void handleMoveScence(const QJsonObject &params);
    void handleDeleteElement(const QString &clientId, const QJsonObject &params);
    void handlePlaylistAction(const QJsonObject &params);

    static bool writeThumbnail(const QString &path, const QString &base64Text);

private:
    // The declared shape of one entry: keys that must be present, keys that must be
    // JSON strings, an extra check, and the warning when the shape is wrong (none: silent).
    struct Shape
    {
        QStringList present;
        QStringList strings;
        std::function<bool(const QJsonObject &)> check;
        const char *refusal = nullptr;
        bool refusalNamesClient = false;

        static Shape none() { return Shape(); }
        static Shape keys(QStringList present, const char *refusal = nullptr, bool namesClient = false);
        static Shape textKeys(QStringList keys, const char *refusal);
        static Shape checked(std::function<bool(const QJsonObject &)> check, const char *refusal = nullptr);
    };
    void add(const char *method, Shape shape, void (ClientCommandTable::*handler)(const QJsonObject &));
    void addWithClient(const char *method, Shape shape,
                       void (ClientCommandTable::*handler)(const QString &, const QJsonObject &));
    void addNoEffect(const char *method);
    void insert(const char *method, Shape shape, NoticeHandler handler);
    // True when the notice was put aside until no load or save runs.
    bool deferredWhileBusy(const char *method, const QJsonObject &params);
    void runDeferred();
    bool busy() const;
    void send(const QJsonObject &message);

    std::unordered_map<QString, NoticeHandler> m_handlers;
    QStringList m_order;
    Sender m_sender;
    std::function<bool()> m_busy;
    bool m_loadingProject = false;
    bool m_replaying = false; // a put-aside notice is being handled
    QList<QPair<QString, QJsonObject>> m_deferred;
    QTimer m_deferTimer;
};
