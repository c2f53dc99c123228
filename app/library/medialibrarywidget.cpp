/*
 * Builds the media library panel and carries out what the user or the command channel asks of it:
 * adding, importing, locating and removing elements, and placing them on a canvas. Files and
 * folders go through importPaths to the background importer, whose batches return to
 * applyImportBatch; that writes to the library first and to the tree second. Elements made in a
 * dialog, such as captions, web pages and capture devices, go through GeneratedElementPlacer
 * instead. New file rows are completed by fillMaterialRow, which may start a thumbnail task whose
 * result comes back by signal. m_importJobs ties a batch to its target folder, and a batch without
 * an entry there is ignored.
 */
#include "app/library/medialibrarywidget.h"

#include "app/common/lanstr.h"
#include "app/common/openfilelist.h"
#include "app/common/shellvalues.h"
#include "app/common/tipswindow.h"
#include "app/common/zvmessagebox.h"
#include "app/common/zvcustomtitlebar.h"
#include "app/editors/audiocapturewidget.h"
#include "app/editors/captioneditorwidget.h"
#include "app/library/baselistwidget.h"
#include "app/library/fbasetreewidget.h"
#include "app/library/generatedelementplacer.h"
#include "app/library/libraryimporter.h"
#include "app/library/libraryresources.h"
#include "app/library/materialaddlist.h"
#include "app/library/materiallist.h"
#include "app/library/medialibraryform.h"
#include "app/library/ndisearch.h"
#include "app/library/streamingmedia.h"
#include "app/library/thumbnailworkers.h"
#include "app/library/toolwidget.h"
#include "app/library/videocapturewidget.h"
#include "app/webview/addwebsitewidget.h"
#include "app/webview/webaddress.h"
#include "net/elementmessages.h"
#include "net/zonemessages.h"
#include "net/zvcommandclient.h"
#include "zvrender/element/elementfactory.h"
#include "zvrender/element/zvelementmanager.h"
#include "zvrender/element/zvfolderelement.h"
#include "zvrender/elements/clocktext.h"
#include "zvrender/elements/zvexternvideoelement.h"
#include "zvrender/elements/zvsubtitleelement.h"
#include "zvrender/elements/zvtimeelement.h"
#include "zvrender/elements/zvwebelement.h"
#include "zvrender/foundation/canvasselectors.h"
#include "zvrender/foundation/debuglog.h"
#include "zvrender/foundation/workspacefolders.h"
#include "zvrender/scene/zvzone.h"

#include <QFileDialog>
#include <QPointer>
#include <QUrl>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QQueue>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QtDebug>

#include <algorithm>
#include <set>

namespace {

// Qt reads a filter as "name (patterns)" only when it ends in the closing bracket; a
// trailing ";" made it read the whole text as patterns, so the first and the last kind
// of each filter (".mp4", ".pdf", ".doc") were never listed.
const char *const kMediaFilters[] = {
    "All files (*.mp4 *.rmvb *.mpg *.flv *.vob *.f4v *.mpeg *.3gp *.avi *.mkv *.mov *.m4v *.webm *.ts *.asf *.trp "
    "*.ps *.hlv *.wmv *.png *.jpg *.jpeg *.bmp *.JPG *.JPEG *.gif *.mp3 *.mp2 *.midi *.aac *.ogg *.wav *.doc *.docx "
    "*.wps *.xls *xlsx *.xla *.xlm *.xlt *.xll *.wks *.et *.ppt *.pptx *dps *.pdf)",
    "Video files (*.mp4 *.rmvb *.mpg *.flv *.vob *.f4v *.mpeg *.3gp *.avi *.mov *.m4v *.webm *.ts *.asf *.trp *.ps "
    "*.hlv *.wmv)",
    "Image files (*.png *.jpg *.jpeg *.bmp *.JPG *.JPEG *.gif)",
    "Audio files (*.mp3 *.mp2 *.midi *.aac *.ogg *.wav)",
    "Office files (*.doc *.docx *.wps *.xls *xlsx *.xla *.xlm *.xlt *.xll *.wks *.et *.ppt *.pptx *dps *.pdf)",
};

// Latin-1 is enough because the filters are plain ASCII.
QStringList filterList(std::initializer_list<const char *> filters)
{
    QStringList list;
    for (const char *filter : filters) list.append(QString::fromLatin1(filter));
    return list;
}

} // namespace

// The workers are made before the signals below are connected to them, and setupUi runs before the
// first use of a widget in ui.
mediaLibraryWidget::mediaLibraryWidget(QWidget *parent) : QWidget(parent), ui(new MediaLibraryForm)
{
    initLibraryResources();
    setFocusPolicy(Qt::StrongFocus);
    m_thumbnails = new ThumbnailWorkers(this);
    // The batch is passed on as an untyped pointer and cast back in applyImportBatch, so nothing
    // but a LibraryImporter::Batch may be handed over here.
    m_importer = new LibraryImporter([this](const LibraryImporter::Batch &batch) { applyImportBatch(&batch); }, this);
    ui->setupUi(this);
    // The four tiles past the caption are named but never shown; the two shown are made
    // by every fill of the tool list.
    for (size_t i = 2; i < m_toolWidgets.size(); ++i) m_toolWidgets[i] = new ToolWidget;
    retranslateTexts();
    ui->tabWidget->setCurrentIndex(m_currentTab);
    connect(this, &mediaLibraryWidget::show_thumbnail, this, &mediaLibraryWidget::on_show_thumbnail);
    // The workers' signal feeds the panel's own show_thumbnail, which is connected to the slot
    // above. Emitting show_thumbnail directly therefore updates a row in the same way as a
    // finished task.
    connect(m_thumbnails, &ThumbnailWorkers::thumbnailReady, this, &mediaLibraryWidget::show_thumbnail);
    // The tree asks for rows through these signals and gets them from the same methods that the
    // reload uses.
    connect(ui->treeWidget, &FBaseTreeWidget::AddFolder, this, &mediaLibraryWidget::addFolderRows);
    connect(ui->treeWidget, &FBaseTreeWidget::AddMaterial, this, &mediaLibraryWidget::fillMaterialRow);
    ui->pushButton_delete->hide();
    ui->pushButton_delete_Compilation->hide();

    // Rows still making their thumbnail cannot be dragged; dropped files import without
    // blocking the window.
    const auto busy = [this](const ElementPtr &element) { return m_thumbnails->isBusy(element); };
    ui->treeWidget->setBusyTest(busy);
    ui->treeWidget_Compilation->setBusyTest(busy);
    // The false means that files dropped at the top level send no file info; files dropped on a
    // folder do, as applyImportBatch decides.
    ui->treeWidget->setFileDropHandler(
        [this](const QStringList &paths, const FolderPtr &folder, QTreeWidgetItem *) { importPaths(paths, folder, false); });

    // Kept as replaceable functions; sendCommand and sendAddArea do nothing when their function is
    // empty.
    m_sendCommand = [](const QJsonObject &command) { ZvCommandClient::instance()->sendCommand(command); };
    m_sendCommandText = [](const std::wstring &text) { ZvCommandClient::instance()->sendCommandText(text); };
}

mediaLibraryWidget::~mediaLibraryWidget()
{
    // The workers report to this panel: they end before it does.
    delete m_importer;
    m_importer = nullptr;
    delete m_thumbnails;
    m_thumbnails = nullptr;
    // The first two tiles were handed to the tool list with setItemWidget and go with it. The
    // others were made without a parent, so they are deleted here.
    for (size_t i = 2; i < m_toolWidgets.size(); ++i) delete m_toolWidgets[i].data();
    delete ui;
}

FBaseTreeWidget *mediaLibraryWidget::materialTree() const { return ui->treeWidget; }
FBaseTreeWidget *mediaLibraryWidget::compilationTree() const { return ui->treeWidget_Compilation; }

// Both are asked because an applied import batch can start thumbnail tasks that outlast the import
// itself.
bool mediaLibraryWidget::isIdle() const { return m_importer->isIdle() && m_thumbnails->busyCount() == 0; }

void mediaLibraryWidget::sendCommand(const QJsonObject &command)
{
    if (m_sendCommand) m_sendCommand(command);
}

// ---- The add list ----

void mediaLibraryWidget::fillAddMaterialMenu(QMenu *menu)
{
    for (int number = 0; number < kMaterialAddCount; ++number) {
        const MaterialAddEntry &entry = kMaterialAddList[number];
        QAction *action = menu->addAction(lanStr(entry.text));
        // The action carries its position in kMaterialAddList, so the order of that table matters
        // to whatever reads the number back.
        action->setData(QVariant(uint(number)));
        connect(action, SIGNAL(triggered()), this, SLOT(slot_MateriaMenu()));
        action->setIcon(QIcon(QString::fromLatin1(entry.icon)));
        if (entry.separatorAfter) menu->addSeparator();
    }
}

// Runs one entry of the add list. Entries 1, 3 and 7 take no notice of target: a local folder goes
// by the current row, while office files and new folders go to the top level. An unknown number
// does nothing.
void mediaLibraryWidget::runAddEntry(int number, AddTarget target)
{
    const bool into = target == IntoFolder;
    switch (number) {
    // Turned round because addLocalMaterial asks whether to stay at the top level, while the other
    // methods ask whether to go into the folder.
    case 0: addLocalMaterial(!into); break;
    case 1: addLocalFolder(); break;
    case 2: addSubtitle(into); break;
    case 3: addOfficeFiles(); break;
    case 4: addWebsite(into); break;
    case 5: addStreamingMedia(into); break;
    case 6: addNdiSource(into); break;
    case 7: newFolder(); break;
    case 8: addVideoCapture(into); break;
    case 9: addAudioCapture(into); break;
    default: break;
    }
}

// Differs from runAddEntry in entry 0 alone: local files go to the folder of the current row,
// where runAddEntry with TopLevel would put them at the top level.
void mediaLibraryWidget::runMaterialMenuEntry(int number)
{
    if (number == 0)
        addLocalMaterial(false);
    else
        runAddEntry(number, TopLevel);
}

void mediaLibraryWidget::chooseMediaFiles()
{
    QStringList filters;
    for (const char *filter : kMediaFilters) filters.append(QString::fromLatin1(filter));
    // The hook, when set, takes the place of the file dialog. The choice stays in m_fileList, and
    // the callers take an empty list as nothing chosen.
    m_fileList = m_hooks.chooseFiles ? m_hooks.chooseFiles(filters) : getOpenFileList(filters, false);
}

// importPaths reads a null result as the top level.
mediaLibraryWidget::FolderPtr mediaLibraryWidget::currentTargetFolder() const
{
    return ui->treeWidget->folderOfItem(ui->treeWidget->currentItem());
}

// Asks about the row above the item, so for a folder's row the answer concerns the folder around
// it and not the folder itself. A null item gives null.
mediaLibraryWidget::FolderPtr mediaLibraryWidget::parentFolderOf(QTreeWidgetItem *item) const
{
    return item ? ui->treeWidget->folderOfItem(item->parent()) : nullptr;
}

void mediaLibraryWidget::addLocalMaterial(bool atTopLevel)
{
    chooseMediaFiles();
    if (m_fileList.isEmpty()) return;
    importPaths(m_fileList, atTopLevel ? nullptr : currentTargetFolder(), false);
}

void mediaLibraryWidget::addOfficeFiles()
{
    // Entry 4 is the office filter; the number has to follow if kMediaFilters is reordered.
    const QStringList filters = filterList({kMediaFilters[4]});
    m_fileList = m_hooks.chooseFiles ? m_hooks.chooseFiles(filters) : getOpenFileList(filters, false);
    if (m_fileList.isEmpty()) return;
    // These go to the top level, where file info is sent only if the job asks for it, hence the
    // true.
    importPaths(m_fileList, nullptr, true);
}

void mediaLibraryWidget::addLocalFolder()
{
    const QString path = m_hooks.chooseFolder
                             ? m_hooks.chooseFolder()
                             : QFileDialog::getExistingDirectory(this, lanStr("Select Folder"), QStringLiteral("/"),
                                                                 QFileDialog::ShowDirsOnly);
    // A cancelled dialog returns an empty path.
    if (path.isEmpty()) return;
    WriteDebugLog(path.toStdString());
    // The directory goes in as a single path, and the folders in it come back as entries of the
    // import batches.
    importPaths({path}, currentTargetFolder(), false);
}

// Counts the folders at the top level and adds one: with three there, the next is "folder" in the
// current language followed by 4. Nested folders do not count.
QString mediaLibraryWidget::nextFolderName() const
{
    int folders = 0;
    for (const ElementPtr &element : ZvElementManager::GetInstance().m_Collections)
        if (element && element->getType() == ZV_ELEMENT_FOLDER) ++folders;
    return lanStr("folder") + QString::number(folders + 1);
}

// Leaves the row as the one selected and current row, scrolled into view. The row must already be
// in the tree.
void mediaLibraryWidget::selectOnly(FBaseTreeWidget *tree, QTreeWidgetItem *row)
{
    tree->clearSelection();
    row->setSelected(true);
    tree->setCurrentItem(row);
    tree->scrollToItem(row);
}

void mediaLibraryWidget::newFolder()
{
    FolderPtr folder;
    // The new folder comes back through the second argument, and makeFolderRow reads its name
    // without a null test. The name is worked out before the folder is added, so the folder does
    // not count itself.
    ZvElementManager::GetInstance().addLibraryFolder(nextFolderName().toStdWString(), folder, nullptr);
    QTreeWidgetItem *row = makeFolderRow(nullptr, -1, folder);
    selectOnly(ui->treeWidget, row);
}

// ---- Importing ----

void mediaLibraryWidget::importPaths(const QStringList &paths, const FolderPtr &folder, bool sendTopLevel)
{
    if (paths.isEmpty()) return;
    // The import runs on after this returns. Its job must be entered in m_importJobs before the
    // first batch is applied, because applyImportBatch drops a batch whose job it does not find.
    const quint64 job = m_importer->import(paths);
    m_importJobs[job] = ImportJob{folder, sendTopLevel, 0, 0};
    // A range of 0 to 0 makes QProgressBar show a moving busy bar, which serves until the first
    // batch brings a total.
    ui->progressBar_import->setRange(0, 0);
    ui->progressBar_import->show();
}

// Takes one batch of finished elements into the library and the tree, then updates the progress.
// An element enters the library before its row is made. Plain rows are collected and inserted
// together, while a folder gets its row at once, since later entries may need it as their parent.
void mediaLibraryWidget::applyImportBatch(const void *data)
{
    const auto &batch = *static_cast<const LibraryImporter::Batch *>(data);
    auto job = m_importJobs.find(batch.job);
    // The job is unknown after reloadLibrary has cleared the list; the batch then leaves the
    // library untouched.
    if (job == m_importJobs.end()) return;
    ZvElementManager &library = ZvElementManager::GetInstance();
    FBaseTreeWidget *tree = ui->treeWidget;
    // Rows are looked up afresh for each batch: the user may move rows in between.
    std::map<const ZvElement *, QTreeWidgetItem *> rows;
    // A failed search is remembered as well, so a folder without a row is looked for once per
    // batch. The folder must not be null.
    auto rowOf = [&](const FolderPtr &folder) -> QTreeWidgetItem * {
        auto found = rows.find(folder.get());
        if (found != rows.end()) return found->second;
        QTreeWidgetItem *row = tree->findItemByElement(folder);
        rows[folder.get()] = row;
        return row;
    };
    // The paths each list holds, read once per batch: a lookup per file through a list of
    // thousands made a large import quadratic.
    std::map<const ZvElementManager::ElementList *, std::set<std::wstring>> pathsOf;
    // The returned reference stays valid while further lists are read, because a std::map does not
    // move its entries.
    auto pathsIn = [&](const ZvElementManager::ElementList &list) -> std::set<std::wstring> & {
        auto found = pathsOf.find(&list);
        if (found != pathsOf.end()) return found->second;
        std::set<std::wstring> &paths = pathsOf[&list];
        for (const ElementPtr &element : list)
            if (element) paths.insert(element->getPath());
        return paths;
    };
    // New rows go into the tree together, one insertion per parent: the view lays out
    // every row widget again at each insertion, so a row at a time was quadratic.
    struct NewRow
    {
        // The item is outside the tree until insertWaiting runs, so its content is kept here and
        // filled in afterwards.
        QTreeWidgetItem *row;
        ElementPtr element;
        bool send;
        QString folderId;
    };
    std::vector<NewRow> newRows;
    std::map<QTreeWidgetItem *, QList<QTreeWidgetItem *>> waiting; // parent row (null: top level)
    // Inserts the collected rows and then fills them, in that order: fillMaterialRow finds the
    // tree from the row, and an item widget can be set only on a row in a tree. With nothing
    // waiting it does nothing.
    auto insertWaiting = [&] {
        for (auto &parentRows : waiting) {
            if (parentRows.first)
                parentRows.first->addChildren(parentRows.second);
            else
                tree->addTopLevelItems(parentRows.second);
        }
        waiting.clear();
        for (NewRow &made : newRows) fillMaterialRow(made.row, made.element, true, made.send, made.folderId);
        newRows.clear();
    };
    for (const LibraryImporter::Entry &entry : batch.entries) {
        // An entry from inside an imported folder names that folder; the others fall back to the
        // target chosen when the import began.
        const FolderPtr parent = entry.parent ? entry.parent : job->second.folder;
        QTreeWidgetItem *parentRow = parent ? rowOf(parent) : nullptr;
        // A folder whose row is gone (deleted meanwhile) takes the elements without rows.
        const bool showRow = !parent || parentRow;
        if (entry.element->getType() == ZV_ELEMENT_FOLDER) {
            const auto folder = std::static_pointer_cast<ZvFolderElement>(entry.element);
            library.addLibraryElement(folder, parent);
            // The rows before it first, so that the tree keeps the library's order.
            insertWaiting();
            // Remembered so that the folder's files in this batch find their parent row without a
            // search of the tree.
            if (showRow) rows[folder.get()] = makeFolderRow(parentRow, -1, folder);
            else rows[folder.get()] = nullptr;
            continue;
        }
        // The same file twice in one list gives one element.
        std::set<std::wstring> &paths = pathsIn(parent ? parent->children : library.m_Collections);
        // The set holds the paths already in that list as well as those added by this batch, so a
        // file imported a second time is skipped too. Paths are compared as text within one list:
        // the same file may appear again in another folder.
        if (!paths.insert(entry.element->getPath()).second) continue;
        library.addLibraryElement(entry.element, parent);
        if (!showRow) continue;
        auto *row = new QTreeWidgetItem;
        waiting[parentRow].append(row);
        // Inside a folder file info is asked for in every case; at the top level the job decides,
        // which is true for addOfficeFiles and false for the other imports started here.
        const bool send = parent ? true : job->second.sendTopLevel;
        newRows.push_back({row, entry.element, send, parent ? QString::fromStdWString(parent->guid()) : QString()});
    }
    insertWaiting();
    job->second.done = batch.done;
    job->second.total = batch.total;
    // Removed before the sums below, so a finished job leaves the totals. If one job ends at 10 of
    // 10 while another stands at 3 of 20, the bar shows 3 of 20.
    if (batch.last) m_importJobs.erase(job);
    int done = 0;
    int total = 0;
    for (const auto &open : m_importJobs) {
        done += open.second.done;
        total += open.second.total;
    }
    if (!m_importJobs.empty()) {
        // At least 1, because a range ending at 0 would turn the bar back into the busy display.
        ui->progressBar_import->setRange(0, std::max(total, 1));
        ui->progressBar_import->setValue(done);
        emit importProgress(done, total);
    }
    finishImportIfIdle();
}

// Does nothing while a job is open. Otherwise it hides the bar and emits 0 of 0, which is how
// listeners learn that no import is left; reloadLibrary uses it too after clearing the jobs.
void mediaLibraryWidget::finishImportIfIdle()
{
    if (!m_importJobs.empty()) return;
    ui->progressBar_import->hide();
    emit importProgress(0, 0);
}

// ---- Generated elements ----

// The caption editor on a new caption; on OK the edited caption joins the library. A
// cancelled editor leaves nothing behind: the caption was never added.
void mediaLibraryWidget::addSubtitle(bool intoFolder)
{
    // createElementByType only makes the element; it joins the library in placeGeneratedElement,
    // after OK.
    const auto caption = std::dynamic_pointer_cast<ZvSubtitleElement>(createElementByType(ZV_ELEMENT_CAPTION));
    if (!caption) return;
    caption->currentAttri().measureText();
    auto *editor = new CaptionEditorWidget(caption);
    editor->setApplyButtonVisible(false);
    // The capture shares ownership of the caption, which keeps it alive while the editor is open.
    connect(editor, &QDialog::accepted, this, [this, editor, caption, intoFolder] {
        qDebug() << "operator ()" << "ok";
        // The editor's own element holds the edits, and they are copied back to the caption that
        // will be placed.
        caption->copyAttriFrom(std::dynamic_pointer_cast<ZvSubtitleElement>(editor->getElement()));
        caption->createEffect(0);
        caption->createEffect(1);
        // The caption shows the tool's picture, so the placer below is told not to make a
        // thumbnail.
        caption->setThumb(programDir() + L"../resource/tool/subtitle_48.png");
        placeGeneratedElement(caption, intoFolder, false);
    });
    editor->initData();
}

// The add-website dialog, numbered after the web pages directly in the target folder (or
// at the top level); a refused address is said, not stored.
void mediaLibraryWidget::addWebsite(bool intoFolder)
{
    // Without a current row there is no folder to add to.
    if (intoFolder && !ui->treeWidget->currentItem()) return;
    // The hook replaces the whole dialog, including the check of the address.
    if (m_hooks.addWebsite) {
        m_hooks.addWebsite(intoFolder);
        return;
    }
    const FolderPtr folder = intoFolder ? currentTargetFolder() : nullptr;
    // With two web pages already in the target, the dialog gets the number 3.
    auto *dialog = new addWebsiteWidget(countWebPages(folder) + 1, dialogParent());
    QPointer<mediaLibraryWidget> self(this);
    connect(dialog, &addWebsiteWidget::addWebsite, this, [self, intoFolder](const QString &name, const QString &address) {
        if (!self) return;
        QUrl target;
        if (!normaliseWebAddress(address.trimmed(), target)) {
            ZvMessageBox::warning(self->dialogParent(), lanStr("Add Error"), lanStr("Invalid web address."));
            return;
        }
        const auto page = std::dynamic_pointer_cast<ZvWebElement>(createElementByType(ZV_ELEMENT_WEB));
        if (!page) return;
        page->setName(name.toStdWString());
        // What is stored is the typed address without outer blanks; target served only for the
        // check above.
        page->setPath(address.trimmed().toStdWString());
        // A page is laid out at this size whatever the default size of new elements is.
        page->setWidth(800);
        page->setHeight(600);
        GeneratedElementPlacer(self, self->ui->treeWidget, intoFolder).place(page);
    });
    dialog->show();
}

// A null folder means the top level. Pages in subfolders are not counted, and null entries are
// passed over.
int mediaLibraryWidget::countWebPages(const FolderPtr &folder) const
{
    const auto &list = folder ? folder->children : ZvElementManager::GetInstance().m_Collections;
    return int(std::count_if(list.begin(), list.end(),
                             [](const auto &element) { return element && element->getType() == ZV_ELEMENT_WEB; }));
}

// The dialog is given the panel, the tree and the target before it is shown. No signal is
// connected here to bring a result back, and the dialog deletes itself when closed.
void mediaLibraryWidget::addStreamingMedia(bool intoFolder)
{
    auto *dialog = new streamingmedia(dialogParent());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setPanel(this);
    dialog->setTree(ui->treeWidget);
    dialog->setIntoFolder(intoFolder);
    dialog->show();
    dialog->prepare();
    dialog->applyTheme();
}

// Set up like the streaming dialog. The timer at the end takes the dialog as its context, so the
// search is not started on a dialog that has been destroyed meanwhile.
void mediaLibraryWidget::addNdiSource(bool intoFolder)
{
    auto *dialog = new NDISearch(dialogParent());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setPanel(this);
    dialog->setTree(ui->treeWidget);
    dialog->setIntoFolder(intoFolder);
    dialog->resize(700, 664);
    dialog->show();
    dialog->applyTheme();
    // The search starts once the dialog is on screen.
    QTimer::singleShot(0, dialog, &NDISearch::startSearch);
}

// Capture elements keep the device name as their path, which is why a search by path finds the
// device.
bool mediaLibraryWidget::topLevelHoldsDevice(const QString &deviceName)
{
    ZvElementManager &library = ZvElementManager::GetInstance();
    return library.findElementByPath(deviceName.toStdWString(), library.m_Collections) != nullptr;
}

// The camera chooser; on "Confirm" the chosen camera joins the library with the chosen
// picture format, unless the top level holds that camera already.
void mediaLibraryWidget::addVideoCapture(bool intoFolder)
{
    std::vector<CaptureDeviceEntry> entries;
    // Each device is listed together with whether the library holds it already. The hook, when
    // set, supplies the devices instead of the system.
    for (const CaptureDeviceInfo &device : m_hooks.listVideoDevices ? m_hooks.listVideoDevices()
                                                                    : listVideoCaptureDevices())
        entries.push_back({device, topLevelHoldsDevice(QString::fromStdString(device.name))});
    auto *dialog = new VideoCaptureWidget(dialogParent());
    dialog->loadDeviceList(entries);
    connect(dialog, &QDialog::accepted, this, [this, dialog, intoFolder] {
        int width = 0, height = 0, fps = 0;
        QString name, device;
        // Asked again although the list was marked on opening, because the library can change
        // while the dialog is up.
        if (!dialog->getSelection(width, height, fps, name, device) || topLevelHoldsDevice(device)) return;
        const auto camera = std::dynamic_pointer_cast<ZvExternVideoElement>(createElementByType(ZV_ELEMENT_VIDEO_CAPTURE));
        if (!camera) return;
        camera->setCaptureFormat(width, height, fps);
        camera->setName(name.toStdWString());
        // The device name goes in as the path, which is what topLevelHoldsDevice searches for the
        // next time.
        camera->setPath(device.toStdWString());
        // The element gets the size of the chosen picture format: choosing 1280 by 720 makes it
        // 1280 by 720.
        camera->setSize(width, height);
        placeGeneratedElement(camera, intoFolder, true);
    });
    dialog->show();
}

// The audio-capture chooser; on "Confirm" the chosen input joins the library, unless
// the top level holds it already.
void mediaLibraryWidget::addAudioCapture(bool intoFolder)
{
    std::vector<AudioCaptureEntry> entries;
    for (const CaptureDeviceInfo &device : m_hooks.listAudioDevices ? m_hooks.listAudioDevices()
                                                                    : listAudioCaptureDevices())
        entries.push_back({device, topLevelHoldsDevice(QString::fromStdString(device.name))});
    auto *dialog = new AudioCaptureWidget(dialogParent());
    dialog->loadDeviceList(entries);
    connect(dialog, &QDialog::accepted, this, [this, dialog, intoFolder] {
        QString name, device;
        // The same second look as for cameras: the input may have been added since the dialog
        // opened.
        if (!dialog->getSelection(name, device) || topLevelHoldsDevice(device)) return;
        // The base type is enough here, since only the name and the path are set.
        const std::shared_ptr<ZvElement> input = createElementByType(ZV_ELEMENT_AUDIO_CAPTURE);
        if (!input) return;
        input->setName(name.toStdWString());
        input->setPath(device.toStdWString());
        placeGeneratedElement(input, intoFolder, true);
    });
    dialog->show();
}

// The common last step for captions and capture devices. makeThumbnail is false for an element
// that already brings its own picture.
void mediaLibraryWidget::placeGeneratedElement(const ElementPtr &element, bool intoFolder, bool makeThumbnail)
{
    GeneratedElementPlacer placer(this, ui->treeWidget, intoFolder);
    placer.setMakesThumbnail(makeThumbnail);
    placer.place(element);
}

// ---- Rows from the command channel ----

void mediaLibraryWidget::addMaterialItem(const ElementPtr &element, const FolderPtr &folder)
{
    // This adds the row alone; it does not put the element into the library.
    if (!element) return;
    QTreeWidgetItem *row = nullptr;
    if (folder) {
        QTreeWidgetItem *folderRow = ui->treeWidget->findItemByElement(folder);
        // With the folder's row gone no row is made, rather than one at the top level where the
        // element does not belong.
        if (!folderRow) return;
        row = new QTreeWidgetItem(folderRow);
    } else {
        row = new QTreeWidgetItem(ui->treeWidget);
    }
    // An existing thumbnail is used or a task started as for other new rows, but no file info is
    // sent.
    fillMaterialRow(row, element, true, false, QString());
}

void mediaLibraryWidget::addCollectionItem(const ElementPtr &collection)
{
    if (!collection) return;
    fillCompilationRow(new QTreeWidgetItem(ui->treeWidget_Compilation), collection, true);
}

void mediaLibraryWidget::removeMaterialItems(IdMap ids)
{
    // Just the ids count here, not the keys they are grouped under. Each row is looked up when its
    // turn comes, so no pointer is kept to a row that an earlier removal may have deleted along
    // with its folder; an id without a row is passed over.
    for (const auto &entry : ids)
        for (const QString &id : entry.second)
            if (QTreeWidgetItem *row = ui->treeWidget->findItemByGuid(id.toStdWString())) ui->treeWidget->removeItem(row);
}

void mediaLibraryWidget::removeCollectionItems(IdMap ids)
{
    for (const auto &entry : ids)
        for (const QString &id : entry.second)
            if (QTreeWidgetItem *row = ui->treeWidget_Compilation->findItemByGuid(id.toStdWString()))
                ui->treeWidget_Compilation->removeItem(row);
}

// Searches the material tree level by level, so a row near the top is found before a deeper one,
// and then the playlists. Without a match the tab and the current row stay as they are.
void mediaLibraryWidget::locateMaterial(const QString &id)
{
    FBaseTreeWidget *tree = ui->treeWidget;
    QQueue<QTreeWidgetItem *> queue;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) queue.enqueue(tree->topLevelItem(i));
    auto matches = [&](FBaseTreeWidget *t, QTreeWidgetItem *row) {
        const ElementPtr element = t->elementOfItem(row);
        // A folder never matches, but its children are still queued below.
        return element && element->getType() != ZV_ELEMENT_FOLDER && QString::fromStdWString(element->guid()) == id;
    };
    while (!queue.isEmpty()) {
        QTreeWidgetItem *row = queue.dequeue();
        if (matches(tree, row)) {
            // The tab comes first, so that the tree is on screen when it scrolls.
            setCurrentTab(0);
            tree->scrollToItem(row, QAbstractItemView::PositionAtCenter);
            tree->setCurrentItem(row);
            return;
        }
        for (int i = 0; i < row->childCount(); ++i) queue.enqueue(row->child(i));
    }
    FBaseTreeWidget *lists = ui->treeWidget_Compilation;
    for (int i = 0; i < lists->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = lists->topLevelItem(i);
        if (matches(lists, row)) {
            setCurrentTab(1);
            lists->scrollToItem(row, QAbstractItemView::PositionAtCenter);
            lists->setCurrentItem(row);
            return;
        }
    }
}

// ---- Drops on the canvases ----

void mediaLibraryWidget::onItemDropped(const QPoint &pos)
{
    const int canvasKind = currentCanvasType();
    // Only the first two tabs hold rows that can be dropped; for the tool tab this gives null and
    // the drop is ignored.
    FBaseTreeWidget *tree = m_currentTab == 0 ? ui->treeWidget : m_currentTab == 1 ? ui->treeWidget_Compilation : nullptr;
    if (!tree) return;
    // Cleared before the tests below, so the mark also goes away when the drop comes to nothing.
    tree->clearDropIndicator();
    tree->viewport()->update();
    QTreeWidgetItem *current = tree->currentItem();
    if (!current) return;
    const ElementPtr element = tree->elementOfItem(current);
    // A folder has no picture of its own to place, so a folder drop ends here.
    if (!element || element->getType() == ZV_ELEMENT_FOLDER) return;
    placeOnCanvas(canvasKind, element, pos);
}

// Makes a new clock or caption from a dropped tool tile, adds it to the library, announces it and
// places it on the canvas. Another tool kind returns before anything is made.
void mediaLibraryWidget::onToolDropped(const QPoint &pos, int toolKind)
{
    const int canvasKind = currentCanvasType();
    ElementPtr element;
    int added = -1;
    const QString toolFolder = QString::fromStdWString(programDir()) + QStringLiteral("../resource/tool/");
    if (toolKind == 1) {
        added = ZvElementManager::GetInstance().addNewElement(ZV_ELEMENT_CLOCK, element, nullptr);
        if (auto clock = std::dynamic_pointer_cast<ZvTimeElement>(element)) {
            int w = 0;
            int h = 0;
            MakeClockText(clock->currentAttri(), w, h);
            // The size is stored as a pair: if either side is below 1, both become 0. A text of
            // 120 by 40 is kept, while 120 by 0 gives 0 by 0.
            clock->width.store(w < 1 || h < 1 ? 0 : w);
            clock->height.store(w < 1 || h < 1 ? 0 : h);
            clock->setThumb((toolFolder + QStringLiteral("clock_48.png")).toStdWString());
        }
    } else if (toolKind == 2) {
        added = ZvElementManager::GetInstance().addNewElement(ZV_ELEMENT_CAPTION, element, nullptr);
        if (auto caption = std::dynamic_pointer_cast<ZvSubtitleElement>(element)) {
            caption->currentAttri().measureText();
            caption->setThumb((toolFolder + QStringLiteral("subtitle_48.png")).toStdWString());
        }
    } else {
        return;
    }
    if (!element) return;
    // The empty folder id goes with an element at the top level. The message depends on the
    // element alone, not on the return value tested next.
    sendAddElementNotify(QString(), element);
    // A row is made only for the return value 0; other values still go on to the canvas step.
    if (added == 0) {
        auto *row = new QTreeWidgetItem(ui->treeWidget);
        fillMaterialRow(row, element, true, false, QString());
        setCurrentTab(0);
        selectOnly(ui->treeWidget, row);
    }
    QListWidgetItem *tile = ui->listWidget_Tool->currentItem();
    // Without a current tile the new element stays in the library but is not placed on a canvas.
    if (!tile) return;
    if (auto *tool = qobject_cast<ToolWidget *>(ui->listWidget_Tool->itemWidget(tile))) tool->setElement(element);
    placeOnCanvas(canvasKind, element, pos);
}

void mediaLibraryWidget::placeOnCanvas(int canvasKind, const ElementPtr &element, const QPoint &pos)
{
    // Canvas kind 1 is passed on as 1 and every other value as 0. Without the hook the drop has no
    // effect on a canvas.
    if (m_hooks.placeOnCanvas) m_hooks.placeOnCanvas(canvasKind == 1 ? 1 : 0, element, pos);
}

void mediaLibraryWidget::setCurrentTab(int index) { ui->tabWidget->setCurrentIndex(index); }

// Serves rows of either tree, as the tree is found from the row itself. A null row, or one outside
// an FBaseTreeWidget, gives null.
std::shared_ptr<ZvElement> mediaLibraryWidget::elementOfItem(QTreeWidgetItem *row) const
{
    auto *tree = row ? qobject_cast<FBaseTreeWidget *>(row->treeWidget()) : nullptr;
    return tree ? tree->elementOfItem(row) : nullptr;
}

void mediaLibraryWidget::requestLocation(const QString &id, int kind) { emit get_location(id, kind); }

// The panel stands in as parent while there is no main window.
QWidget *mediaLibraryWidget::dialogParent() { return mainWindowInstance ? mainWindowInstance : this; }

void mediaLibraryWidget::showTip(const QString &text)
{
    auto *tip = new tipsWindow(text, dialogParent());
    // The tip frees itself when closed, so no pointer to it is kept.
    tip->setAttribute(Qt::WA_DeleteOnClose);
    tip->show();
    applyPopWindowStyle(tip);
}

// ---- Command messages ----

void mediaLibraryWidget::sendAddElementNotify(QString folderId, std::shared_ptr<ZvElement> element)
{
    sendCommand(buildAddElementNotify(folderId, {element}));
}

void mediaLibraryWidget::sendElementFileInfo(const QString &folderId, const QString &elementId, const QString &path,
                                             int port)
{
    // The port is cut to 16 bits without a sign before it is widened again: the -9981 passed by
    // on_show_thumbnail becomes 65536 - 9981 = 55555.
    sendCommand(buildSendElementFileInfoMessage(folderId, {elementId}, {path}, unsigned(quint16(port))));
}

void mediaLibraryWidget::sendAddArea(const std::shared_ptr<ZvZone> &zone)
{
    // This message is ready-made text and goes out through m_sendCommandText, not through
    // sendCommand, so the test for a missing sender is made here.
    if (!zone || !m_sendCommandText) return;
    m_sendCommandText(buildAddAreaMessage(zone, currentCanvasType()));
}
