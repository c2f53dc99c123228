#pragma once

#include <QObject>
#include <QString>

#include <future>
#include <memory>

class ProjectHost;
class QTimer;
class QWidget;
class ZvScheme;

// The window's project commands: open, open what a peer sent, new, save, save as,
// pack, close and the silent auto-save. Loads, saves and packing run on the project
// worker behind the loading cover while the window keeps serving events; that worker
// runs one task at a time, so two writers never meet on one project file, and every
// file is written beside its target and renamed over it. GUI thread only.
class ProjectCommands : public QObject
{
    Q_OBJECT

public:
    static constexpr int kAutoSaveIntervalMs = 60000;

    explicit ProjectCommands(ProjectHost *host);
    ~ProjectCommands() override; // waits for a running auto-save

    // False (after the message box) when the file does not load; the open project,
    // the library and the play lists stay as they were.
    bool openProject(const QString &path);
    // The project text a peer sent; it lives in the data root under one file name and
    // never opens the outputs by itself.
    bool loadReceivedProject(const QString &projectText);
    bool saveProject();
    bool saveProjectAs(const QString &folder, const QString &name);
    bool packProject(const QString &folder, const QString &name, bool allMaterials);
    bool newProject(const QString &folder, const QString &name);
    // Asks whether to save, then returns to the start page; false when cancelled or
    // when the save failed (the project then stays open).
    bool closeProject();
    // A recent entry: with a project open, asks whether to save it first.
    void openRecentProject(const QString &path);

    // The auto-save timer's work; true when a write was started. Tests call it directly.
    bool autoSaveNow();
    // Before the program ends without asking: a running auto-save finishes, then the
    // project is written as the auto-save writes it, with auto-save on or off; false
    // when that write failed.
    bool saveBeforeExit();
    // Blocks until a started auto-save has written; its result (true without one).
    bool waitForAutoSave();
    // A load, save or packing of these commands is running.
    bool isBusy() const { return busy; }
    QTimer *autoSaveTimer() const { return timer; }

private:
    using SchemePtr = std::shared_ptr<ZvScheme>;

    // Writes the open project's file on the project worker, as the auto-save does; true
    // when a write was started.
    bool writeInBackground();
    bool loadWith(const std::function<SchemePtr()> &loader, bool mayOpenOutputs);
    bool runBehindCover(const QString &text, const std::function<bool()> &task);
    void showTip(const QString &text);
    static void stopScenes(const SchemePtr &scheme);
    // The auto-save's write ended; a failure is shown once.
    void autoSaveEnded(bool written);

    ProjectHost *host;
    QWidget *window;
    QTimer *timer;
    std::future<bool> autoSaveFuture;
    bool busy = false;
    bool autoSaveFailureShown = false;
};
