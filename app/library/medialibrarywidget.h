#pragma once

#include "app/library/librarypanelhost.h"
#include "app/library/medialibraydeletetip.h"
#include "zvrender/media/capturedevices.h"

#include <QJsonObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CustomWidget;
class FBaseTreeWidget;
class LibraryImporter;
class MaterialCollection;
class MaterialList;
class MediaLibraryForm;
class MedialibrayDeleteTip;
class MyDelegate;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class ThumbnailWorkers;
class ToolWidget;
class ZvElement;
class ZvFolderElement;
class ZvScheme;
class ZvZone;

// The media library panel: the library of the open project as a tree of folders and
// materials, the play lists, the tool tiles. It adds files, folders and generated
// materials, keeps the rows in the library's order through every drag, makes thumbnails
// on worker threads, renames and deletes, and mirrors every change on the command
// channel.
class mediaLibraryWidget : public QWidget, public LibraryPanelHost
{
    Q_OBJECT

public:
    using ElementPtr = std::shared_ptr<ZvElement>;
    using FolderPtr = std::shared_ptr<ZvFolderElement>;
    using IdMap = std::map<QString, QStringList>;

    // What the panel opens of other parts of the program; each is filled by the part
    // that owns the window (empty: the entry does nothing).
    struct Hooks
    {
        // Puts an element on an editing canvas (0 real-time, 1 pre-compilation); the
        // program editor, which owns the canvases, fills it.
        std::function<void(int canvasKind, const ElementPtr &, const QPoint &)> placeOnCanvas;
        std::function<void(bool intoFolder)> addWebsite;
        // The media file dialog; returns the chosen paths.
        std::function<QStringList(const QStringList &filters)> chooseFiles;
        std::function<QString()> chooseFolder;
        // The capture devices the choosers offer (the machine's own when empty).
        std::function<std::vector<CaptureDeviceInfo>()> listVideoDevices;
        std::function<std::vector<CaptureDeviceInfo>()> listAudioDevices;
    };

    explicit mediaLibraryWidget(QWidget *parent = nullptr);
    ~mediaLibraryWidget() override;

    Hooks &hooks() { return m_hooks; }
    // The project whose zones the library's rows are placed in and looked up in (not
    // owned); the opener hands each project that is made current.
    void setScheme(const std::shared_ptr<ZvScheme> &scheme) { m_scheme = scheme; }
    // Where commands go (the program's command client unless replaced).
    void setCommandSender(std::function<void(const QJsonObject &)> sender) { m_sendCommand = std::move(sender); }
    void setCommandTextSender(std::function<void(const std::wstring &)> sender) { m_sendCommandText = std::move(sender); }

    FBaseTreeWidget *materialTree() const;
    FBaseTreeWidget *compilationTree() const;
    MediaLibraryForm *form() const { return ui; }
    ThumbnailWorkers *thumbnailWorkers() const { return m_thumbnails; }
    LibraryImporter *importer() const { return m_importer; }
    MedialibrayDeleteTip *deleteTip() const { return m_deleteTip; }
    MaterialCollection *collectionEditor() const { return m_collectionEditor; }
    CustomWidget *usageDialog() const;
    // The shown tool tiles: clock, then caption.
    ToolWidget *toolTile(int row) const;
    int currentTab() const { return m_currentTab; }
    // No import queued or running and no thumbnail awaited.
    bool isIdle() const;

    // Adding.
    void fillAddMaterialMenu(QMenu *menu);
    // An entry of the main window's &Material menu (the add list's numbers): local files go
    // into the current row's folder, everything else to the top level.
    void runMaterialMenuEntry(int number);
    void chooseMediaFiles();
    void addLocalMaterial(bool atTopLevel);
    void addOfficeFiles();
    void addLocalFolder();
    void newFolder();
    void addSubtitle(bool intoFolder);
    void addWebsite(bool intoFolder);
    // Web page materials directly in the folder, or at the library's top level.
    int countWebPages(const FolderPtr &folder) const;
    void addStreamingMedia(bool intoFolder);
    void addNdiSource(bool intoFolder);
    void addVideoCapture(bool intoFolder);
    void addAudioCapture(bool intoFolder);
    // Whether an element at the library's top level has that device as its media path.
    static bool topLevelHoldsDevice(const QString &deviceName);
    // Imports files and folders of the disk without blocking: into the folder (or the top
    // level); files directly in the target are announced when sendTopLevel is set, files
    // inside a folder always.
    void importPaths(const QStringList &paths, const FolderPtr &folder, bool sendTopLevel);
    // The placing steps of a generated element that a dialog accepted.
    void placeGeneratedElement(const ElementPtr &element, bool intoFolder, bool makeThumbnail);
    void addMaterialItem(const ElementPtr &element, const FolderPtr &folder);
    void addCollectionItem(const ElementPtr &collection);
    void removeMaterialItems(IdMap ids);
    void removeCollectionItems(IdMap ids);
    void locateMaterial(const QString &id);
    void onItemDropped(const QPoint &pos);
    // Tool kind 1 clock, 2 caption.
    void onToolDropped(const QPoint &pos, int toolKind);
    void setCurrentTab(int index) override;
    void sendAddElementNotify(QString folderId, std::shared_ptr<ZvElement> element) override;
    std::shared_ptr<ZvElement> elementOfItem(QTreeWidgetItem *row) const override;
    void requestLocation(const QString &id, int kind) override;
    void sendElementFileInfo(const QString &folderId, const QString &elementId, const QString &path, int port);
    void sendAddArea(const std::shared_ptr<ZvZone> &zone);

    // Rows.
    void fillMaterialRow(QTreeWidgetItem *row, std::shared_ptr<ZvElement> element, bool newRow, bool sendFileInfo,
                         QString folderId) override;
    void fillCompilationRow(QTreeWidgetItem *row, const ElementPtr &collection, bool newRow);
    void fillElementRow(QTreeWidget *tree, QTreeWidgetItem *row, std::shared_ptr<ZvElement> element) override;
    void startThumbnailTask(FBaseTreeWidget *tree, const ElementPtr &element, bool make, bool sendFileInfo,
                            const QString &folderId);
    void applyTheme();
    void keepTabsWhole();

    // Reload.
    void reloadLibrary();
    void reloadMaterialTree();
    void reloadCompilationTree();
    void fillToolList();
    void nameToolTiles();
    void addFolderRows(QTreeWidgetItem *row, std::shared_ptr<ZvFolderElement> folder, int depth, bool newRows,
                       bool sendFileInfo, QString folderId);
    void refreshFolderRows(QTreeWidgetItem *folderRow, FBaseTreeWidget *tree);
    void retranslateTexts();

    // Deleting.
    void deleteSelectedMaterials();
    void deleteSelectedCollections();
    void sendDeleteElements(IdMap ids);

    // Commands of the menus (also run by their dispatchers).
    void insertFolderBeside();
    void insertTopLevelFolder();
    void createSubFolder();
    void renameCurrentMaterial();
    void renameCurrentCollection();
    void replaceCurrentMaterial();
    void openContainingFolder();
    void queryMaterialUsage();
    void duplicateCollection();
    void editCollection();
    void queryCollectionUsage();
    // Whether "Accessing folders" is offered for the element: a local file that exists.
    static bool hasFileLocation(const ElementPtr &element);
    // Whether an element's media file is missing (a local path that names no file).
    static bool isMediaMissing(const ElementPtr &element);
    static QString sizeText(const ElementPtr &element);
    static QString typeWord(int type);
    // The rows and menus a menu request would show (built, not run), for the menu tests.
    QMenu *buildMaterialMenu(QWidget *parent);
    QMenu *buildCompilationMenu(QWidget *parent);

signals:
    void show_thumbnail(FBaseTreeWidget *tree, QString thumb, std::shared_ptr<ZvElement> element, bool sendFileInfo,
                        QString folderId);
    void get_location(QString id, int kind);
    void changeAtrributeZoneName(std::shared_ptr<ZvElement> element);
    // Import progress: files looked at and found; both 0 when every import has ended.
    void importProgress(int done, int total);

public slots:
    void on_pushButton_add_clicked();
    void on_pushButton_add_Compilation_clicked();
    void on_pushButton_delete_clicked();
    void on_pushButton_delete_Compilation_clicked();
    void on_pushButton_show_clicked();
    void on_pushButton_show_Compilation_clicked();
    void on_lineEdit_search_name_textChanged(const QString &text);
    void on_lineEdit_search_name_Compilation_textChanged(const QString &text);
    void on_tabWidget_currentChanged(int index);
    void on_treeWidget_customContextMenuRequested(const QPoint &pos);
    void on_treeWidget_Compilation_customContextMenuRequested(const QPoint &pos);
    void on_treeWidget_itemDoubleClicked(QTreeWidgetItem *item, int column);
    void on_treeWidget_Compilation_itemDoubleClicked(QTreeWidgetItem *item, int column);
    void slot_AddMateriaMenu();
    void slot_MateriaMenu();
    void slot_FileMateriaMenu();
    void slot_AddFileMateriaMenu();
    void slot_AddFolderMenu();
    void slot_AddFolderMateriaMenu();
    void slot_FolderMenu();
    void slot_CompilationMenu();
    void slot_CompilationMenuBlank();
    void slot_Rename(const QString &name);
    void slot_RenameCollection(const QString &name);
    void update_collection();
    void on_update_text_show(std::shared_ptr<ZvElement> element);
    void on_show_thumbnail(FBaseTreeWidget *tree, QString thumb, std::shared_ptr<ZvElement> element,
                           bool sendFileInfo, QString folderId);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    enum AddTarget { TopLevel, IntoFolder, NoTarget };
    void runAddEntry(int number, AddTarget target);
    int senderNumber() const;
    FolderPtr currentTargetFolder() const;
    FolderPtr parentFolderOf(QTreeWidgetItem *item) const;
    QTreeWidgetItem *makeFolderRow(QTreeWidgetItem *parent, int index, const FolderPtr &folder);
    void selectOnly(FBaseTreeWidget *tree, QTreeWidgetItem *row);
    QString nextFolderName() const;
    void showDeleteTip(const std::vector<ElementPtr> &refused);
    void applyImportBatch(const void *batch);
    void finishImportIfIdle();
    void showInRow(FBaseTreeWidget *tree, MaterialList *widget, const ElementPtr &element, const QString &thumb,
                   bool withDuration);
    void sendCommand(const QJsonObject &command);
    void placeOnCanvas(int canvasKind, const ElementPtr &element, const QPoint &pos);
    // Makes the play-list editor on first use; false when it already existed.
    bool ensureCollectionEditor();
    void placeCollectionEditor();
    // Parent of the panel's dialogs: the main window when there is one.
    QWidget *dialogParent();
    // A pop-up that tells one thing and does not block the panel.
    void showTip(const QString &text);
    void writeDetailColumns(QTreeWidgetItem *row, const ElementPtr &element);
    // The row widget in the tree's layout, new or the row's own; null when an existing
    // row has none.
    MaterialList *layOutRow(FBaseTreeWidget *tree, QTreeWidgetItem *row, const ElementPtr &element, bool newRow);

    MediaLibraryForm *ui = nullptr;
    QStringList m_fileList;
    MyDelegate *m_materialDelegate = nullptr;
    MyDelegate *m_compilationDelegate = nullptr;
    int m_rowTextHeight = 0;
    int m_currentTab = 0;
    std::weak_ptr<ZvScheme> m_scheme;
    QPointer<MedialibrayDeleteTip> m_deleteTip;
    MaterialCollection *m_collectionEditor = nullptr;
    QPointer<CustomWidget> m_usageDialog;
    // Clock, caption, then four tiles that are named but never shown. The tool list owns
    // the two it shows and deletes them when it is cleared, so a reload makes them anew.
    std::array<QPointer<ToolWidget>, 6> m_toolWidgets;
    bool m_reloaded = false;
    Hooks m_hooks;
    ThumbnailWorkers *m_thumbnails = nullptr;
    LibraryImporter *m_importer = nullptr;
    // Imports under way: the target folder and announcement flag of each job.
    struct ImportJob
    {
        FolderPtr folder;
        bool sendTopLevel = false;
        int done = 0;
        int total = 0;
    };
    std::map<quint64, ImportJob> m_importJobs;
    std::function<void(const QJsonObject &)> m_sendCommand;
    std::function<void(const std::wstring &)> m_sendCommandText;
};
