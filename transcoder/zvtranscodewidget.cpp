/*
 * Collects video files, lets the user choose output options and hands the ticked files to
 * ZvTranscodingTool as one batch. Import probes the files and fills the table; Start checks the
 * form, copies the options to the runner, queues the ticked files and notes each task id in
 * taskFiles. The runner's signals carry that id back, and the slots turn it into a path to find
 * the row whose progress changes. isTranscoding is set once a batch has started and cleared when
 * it ends or is stopped; meanwhile Start does nothing and the close button asks first.
 */
#include "zvtranscodewidget.h"

#include "transcodefiletable.h"
#include "videoinfoprobe.h"
#include "zvtranscodingtool.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QDoubleValidator>
#include <QFileDialog>
#include <QFileInfo>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryFile>

#include <algorithm>

namespace {

const char *kStartStyle =
    "QPushButton { background-color: rgb(32, 117, 219); color: white; border: none; border-radius: 2px; }"
    "QPushButton:hover { background-color: rgb(26, 95, 180); }"
    "QPushButton:pressed { background-color: rgb(21, 76, 147); }"
    "QPushButton:disabled { background-color: rgb(200, 200, 200); color: rgb(100, 100, 100); }";
const char *kDarkStyle =
    "QPushButton { background-color: rgb(24, 28, 38); color: white; border: 1px solid rgb(63, 73, 84);"
    " border-radius: 2px; }"
    "QPushButton:hover { background-color: rgb(26, 95, 180); }"
    "QPushButton:pressed { background-color: rgb(21, 76, 147); }"
    "QPushButton:disabled { background-color: rgb(200, 200, 200); color: rgb(100, 100, 100); }";

// Fills a combo box without running its index-changed slot, keeping the chosen index.
void refill(QComboBox *box, const QStringList &items, int initialIndex)
{
    // Unblocked, clear() would report index -1, and the frame rate slot would then wipe a custom
    // value the user had typed.
    const bool blocked = box->blockSignals(true);
    int index = initialIndex;
    if (box->count() > 0) {
        // The initial index counts only for an empty box. On a refill after a choice of item 2,
        // item 2 is chosen again under its new text, so a list must keep its order and length.
        index = box->currentIndex();
        box->clear();
    }
    box->addItems(items);
    box->setCurrentIndex(index);
    // Puts back the earlier state instead of plain false, so a caller that had blocked the box
    // itself keeps it blocked.
    box->blockSignals(blocked);
}

// The desktop folder, the default of both folders, made when it is missing: a fresh
// account may have none, and Start refuses a folder that does not exist. The home folder
// where it cannot be made.
QString desktopFolder()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (!desktop.isEmpty() && (QDir(desktop).exists() || QDir().mkpath(desktop))) return desktop;
    return QDir::homePath();
}

} // namespace

ZvTranscodeWidget::ZvTranscodeWidget(QWidget *parent) : QWidget(parent)
{
    ui.setupUi(this);
    ui.label_kbps->setText(tr("Kbps"));
    ui.label_fps->setText(tr("FPS"));
    ui.label_star->setText(tr("*"));
    QMetaObject::connectSlotsByName(this);
    setWindowTitle("ZvTranscodingTool");
    // Without a system frame there is no title bar or close button, so the mouse handlers below
    // move the window and pushButton_close closes it.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    initUi();
    // Has no parent: closeEvent or the destructor deletes it.
    runner = new ZvTranscodingTool;
    const QString ffmpeg = findFfmpegExecutable();
    // Must come before the encoder check below, which asks the ffmpeg found through this path.
    // With nothing found, the runner keeps the path it already has.
    if (!ffmpeg.isEmpty()) runner->setFfmpegPath(ffmpeg);
    connectRunnerSignals();
    // Offered only where this ffmpeg has the encoder; the items keep their indexes.
    if (auto *model = qobject_cast<QStandardItemModel *>(ui.comboBox_code->model()))
        model->item(EncoderHap)->setEnabled(runner->isEncoderAvailable(EncoderHap));
}

// Does nothing after closeEvent, which leaves runner null. Otherwise the runner has to go here,
// before QWidget destroys the form's widgets, because its destructor emits signals whose slots
// still use them.
ZvTranscodeWidget::~ZvTranscodeWidget() { delete runner; }

void ZvTranscodeWidget::initUi()
{
    // Needed before retranslateWidget, which sets the headers through it.
    files = new TranscodeFileTable(ui.tableWidget);
    connect(files, &TranscodeFileTable::resolutionChosen, this, [this](int width, int height) {
        ui.lineEdit_w->setText(QString::number(width));
        ui.lineEdit_h->setText(QString::number(height));
    });

    // The folder is never typed; it changes through the Change dialog. A stored folder is shown
    // unchecked, since Start tests it anyway.
    ui.lineEdit_path->setEnabled(false);
    const std::shared_ptr<QSettings> settings = openSettings();
    ui.lineEdit_path->setText(settings->contains("ZvSavePath") ? settings->value("ZvSavePath").toString()
                                                               : desktopFolder());

    ui.lineEdit_rate->setValidator(new QIntValidator(100, 100000, ui.lineEdit_rate));
    auto *fpsValidator = new QDoubleValidator(1, 120, 2, ui.lineEdit_fps);
    // The default notation would also accept exponents such as 1e2. Two decimals allow rates like
    // 29.97.
    fpsValidator->setNotation(QDoubleValidator::StandardNotation);
    ui.lineEdit_fps->setValidator(fpsValidator);
    ui.lineEdit_w->setValidator(new QIntValidator(1, 9999, ui.lineEdit_w));
    ui.lineEdit_h->setValidator(new QIntValidator(1, 9999, ui.lineEdit_h));
    ui.lineEdit_w->setAlignment(Qt::AlignCenter);
    ui.lineEdit_h->setAlignment(Qt::AlignCenter);
    ui.lineEdit_w->setText("1920");
    ui.lineEdit_h->setText("1080");
    // Both boxes start at "Self Adaptive", but refill() sets that without running their slots, so
    // the matching disabled state is set by hand.
    ui.lineEdit_rate->setEnabled(false);
    ui.lineEdit_fps->setEnabled(false);

    ui.pushButton_start->setStyleSheet(kStartStyle);
    for (QPushButton *button : {ui.pushButton_import, ui.pushButton_delete, ui.pushButton_change})
        button->setStyleSheet(kDarkStyle);
    ui.label_icon->setPixmap(QPixmap(":/transtool_icon.png"));
    ui.pushButton_close->setIcon(QIcon(":/windowClose_16.png"));

    retranslateWidget();
}

// Sets the visible texts and can be run again: refill() keeps the chosen items, and fitTexts()
// comes last because it measures the new texts.
void ZvTranscodeWidget::retranslateWidget()
{
    ui.pushButton_import->setText(tr("Import"));
    ui.pushButton_delete->setText(tr("Delete"));
    ui.pushButton_change->setText(tr("Change"));
    ui.pushButton_start->setText(tr("Start"));
    ui.label_savePath->setText(tr("Save Path"));
    ui.label_coding->setText(tr("Coding"));
    ui.label_quality->setText(tr("Quality"));
    ui.label_rate->setText(tr("Code Rate"));
    ui.label_fpsCaption->setText(tr("Frame Rate"));
    ui.label_resolution->setText(tr("Resolution"));
    ui.label_title->setText(" " + tr("Transcoding Tool"));

    files->setHeaders({QString(), tr("Import Path"), tr("Encoding Format"), tr("Frame Rate"), tr("Resolution"),
                       tr("Duration"), tr("Progress")});

    // The order is a contract: Start passes the index unchanged to setEncoderType, so it has to
    // match the encoder constants.
    refill(ui.comboBox_code, {tr("Self Adaptive"), tr("h264"), tr("h265"), tr("vp9"), tr("hap")}, 0);
    // The index goes to setQuality, where 0, 1 and 2 become the rate factors 28, 23 and 18.
    refill(ui.comboBox_quality, {tr("Low"), tr("Mid"), tr("High")}, 1);
    refill(ui.comboBox_rate, {tr("Self Adaptive"), tr("Custom")}, 0);
    // Index 0 means automatic and index 4 custom, and other methods test for these numbers. The
    // items between are passed to the runner as text, so they stay untranslated.
    refill(ui.comboBox_fps, {tr("Self Adaptive"), "24", "30", "60", tr("Custom")}, 0);
    fitTexts();
}

void ZvTranscodeWidget::fitTexts()
{
    // The form's widths, widened where this language's texts need more: the captions stay
    // one column, a box shows its longest item whole, and the window grows to hold them.
    QList<QLabel *> captions = {ui.label_coding, ui.label_quality, ui.label_rate, ui.label_fpsCaption,
                                ui.label_resolution};
    // The form's own caption width is the lower limit. If the longest caption needs 95 pixels, all
    // five get 95; if none needs more than 80, they get 80.
    int column = 80;
    for (QLabel *caption : captions) {
        // Applies the style and its font first; a size hint taken earlier could be measured with
        // another font.
        caption->ensurePolished();
        column = std::max(column, caption->sizeHint().width());
    }
    for (QLabel *caption : captions) caption->setFixedWidth(column);
    const std::pair<QComboBox *, int> boxes[] = {
        {ui.comboBox_code, 120}, {ui.comboBox_quality, 120}, {ui.comboBox_rate, 85}, {ui.comboBox_fps, 85}};
    for (const auto &[box, width] : boxes) {
        box->ensurePolished();
        box->setFixedWidth(std::max(width, box->sizeHint().width()));
    }
    const int needed = std::max(961, minimumSizeHint().width());
    // The maximum has to be raised before the resize, which it would otherwise cut short. With a
    // needed width of 1010, a window 961 wide grows to 1010.
    setMaximumWidth(needed);
    if (width() < needed) resize(needed, height());
}

// Both objects live on the same thread, so these are direct calls: the slots run inside the
// runner's emit, even while its destructor runs.
void ZvTranscodeWidget::connectRunnerSignals()
{
    connect(runner, &ZvTranscodingTool::taskStarted, this, &ZvTranscodeWidget::onTaskStarted);
    connect(runner, &ZvTranscodingTool::taskProgressChanged, this, &ZvTranscodeWidget::onTaskProgressChanged);
    connect(runner, &ZvTranscodingTool::taskCompleted, this, &ZvTranscodeWidget::onTaskCompleted);
    connect(runner, &ZvTranscodingTool::allTasksCompleted, this, &ZvTranscodeWidget::onAllTasksCompleted);
    connect(runner, &ZvTranscodingTool::taskErrorOccurred, this, &ZvTranscodeWidget::onTaskErrorOccurred);
}

// Without a usable data folder the bare file name remains, which puts the file in the current
// folder.
std::shared_ptr<QSettings> ZvTranscodeWidget::openSettings()
{
    QString file = "transcode.ini";
    const QString location = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!location.isEmpty()) {
        const QString folder = location + "/TAVIK/ZvRender/transcode/";
        if (QDir(folder).exists() || QDir().mkpath(folder)) file = folder + "transcode.ini";
    }
    return std::make_shared<QSettings>(file, QSettings::IniFormat);
}

void ZvTranscodeWidget::on_pushButton_import_clicked()
{
    const std::shared_ptr<QSettings> settings = openSettings();
    const QString start =
        settings->contains("ZvTranscodePath") ? settings->value("ZvTranscodePath").toString() : desktopFolder();
    QFileDialog dialog(this, tr("Open file"), start,
                       "Video files (*.mp4 *.rmvb *.mpg *.flv *.vob *.f4v *.mpeg *.3gp *.avi *.mov *.m4v *.webm "
                       "*.ts *.asf *.trp *.ps *.hlv *.wmv);");
    dialog.setObjectName("importDialog");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setViewMode(QFileDialog::Detail);
    if (dialog.exec() != QDialog::Accepted) return;
    // The temporary settings object is released at the end of this statement, which stores the
    // value. A cancelled dialog has returned before this and leaves the old folder in place.
    openSettings()->setValue("ZvTranscodePath", dialog.directory().absolutePath());
    importFiles(dialog.selectedFiles());
}

void ZvTranscodeWidget::importFiles(const QStringList &paths)
{
    const QList<VideoInfo> infos = probeVideoInfos(paths);
    // Records of failed probes are passed on too; their errorString tells the table.
    for (const VideoInfo &info : infos) files->addFile(info);
}

void ZvTranscodeWidget::on_pushButton_delete_clicked()
{
    files->deleteCheckedRows();
}

void ZvTranscodeWidget::on_pushButton_change_clicked()
{
    QFileDialog dialog(this, tr("Selete Directory"), ui.lineEdit_path->text());
    dialog.setObjectName("outputDialog");
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setOption(QFileDialog::ReadOnly);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString folder = dialog.selectedFiles().first();
    qDebug() << "选择的目录：" << folder;
    ui.lineEdit_path->setText(folder);
    openSettings()->setValue("ZvSavePath", folder);
}

void ZvTranscodeWidget::warn(const QString &text) { QMessageBox::warning(this, tr("Warning"), text); }

// Checks the form first, then locks the controls, queues the files and starts the batch. A refused
// check may leave some options already set in the runner, which does no harm: no task is queued
// yet, and the next Start sets them all again.
void ZvTranscodeWidget::on_pushButton_start_clicked()
{
    if (isTranscoding || !runner) return;
    const QStringList chosen = files->checkedFiles();
    if (chosen.isEmpty()) return warn(tr("Please select at least one video file!"));
    const QString folder = ui.lineEdit_path->text();
    if (folder.isEmpty() || !QDir(folder).exists()) return warn(tr("Please select a valid output directory!"));
    {
        // A name of our own making, so no file of the user's is touched by the test.
        QTemporaryFile probe(folder + "/test_write_XXXXXX.tmp");
        // Opening creates a real file, which shows more than the existence test above. It is
        // removed when the object leaves this block.
        if (!probe.open()) return warn(tr("Output directory is not writable!\nPlease select another directory."));
    }
    runner->setOutputDir(folder);
    runner->setEncoderType(ui.comboBox_code->currentIndex());
    runner->setQuality(ui.comboBox_quality->currentIndex());

    const int width = ui.lineEdit_w->text().toInt();
    const int height = ui.lineEdit_h->text().toInt();
    // toInt() gives 0 for an empty field, so this also catches a missing number.
    if (width < 1 || height < 1) return warn(tr("Please enter valid resolution!"));
    runner->setResolution(width, height);

    if (ui.comboBox_rate->currentIndex() == 0) {
        // With "auto" the runner uses the quality setting instead of a bit rate. A custom 5000 is
        // passed as "5000k".
        runner->setBitrate("auto");
    } else {
        if (ui.lineEdit_rate->text().isEmpty()) return warn(tr("Please enter bitrate!"));
        runner->setBitrate(ui.lineEdit_rate->text() + "k");
    }
    const int fpsIndex = ui.comboBox_fps->currentIndex();
    if (fpsIndex == 0) {
        runner->setFrameRate("auto");
    } else if (fpsIndex == 4) {
        if (ui.lineEdit_fps->text().isEmpty()) return warn(tr("Please enter frame rate!"));
        runner->setFrameRate(ui.lineEdit_fps->text());
    } else {
        runner->setFrameRate(ui.comboBox_fps->itemText(fpsIndex));
    }

    // Ids of the previous batch would otherwise remain, and the emptiness test below would not
    // show whether this batch has any task.
    taskFiles.clear();
    files->markCheckedRowsWaiting();
    setControlsEnabled(false);

    for (const QString &file : chosen) {
        // Probes the file before it returns, so a long list takes a while here. A file that is
        // refused is reported and skipped, and the others still go on.
        const QString taskId = runner->addTask(file);
        if (taskId.isEmpty()) {
            warn(tr("Failed to add task for file: %1").arg(QFileInfo(file).fileName()));
            continue;
        }
        taskFiles.insert(taskId, file);
        files->setProgress(file, 0);
    }
    if (taskFiles.isEmpty()) {
        warn(tr("Failed to add any tasks!"));
        // No batch was started, so no allTasksCompleted will come to unlock the controls.
        setControlsEnabled(true);
        return;
    }
    openSettings()->setValue("ZvSavePath", folder);
    if (runner->startTasks()) {
        // Set in time because startTasks() only schedules the first task. If it ran one directly,
        // a quick failure could end the batch before this line, and the flag would stay set.
        isTranscoding = true;
    } else {
        warn(tr("Failed to start transcoding tasks!"));
        setControlsEnabled(true);
    }
}

// The close button is left out on purpose of the batch lock, so a running batch can still be
// stopped.
void ZvTranscodeWidget::setControlsEnabled(bool enabled)
{
    for (QWidget *w : std::initializer_list<QWidget *>{ui.pushButton_import, ui.pushButton_delete, ui.pushButton_change,
                                                       ui.comboBox_code, ui.comboBox_quality, ui.comboBox_rate, ui.comboBox_fps,
                                                       ui.lineEdit_w, ui.lineEdit_h, ui.tableWidget, ui.pushButton_start})
        w->setEnabled(enabled);
    ui.lineEdit_path->setEnabled(false);
    // Unlocking must not open fields that their boxes keep shut: with 30 FPS chosen, index 2, the
    // custom frame rate field stays disabled.
    ui.lineEdit_rate->setEnabled(enabled && ui.comboBox_rate->currentIndex() != 0);
    ui.lineEdit_fps->setEnabled(enabled && ui.comboBox_fps->currentIndex() == 4);
}

void ZvTranscodeWidget::on_comboBox_rate_currentIndexChanged(int index)
{
    ui.lineEdit_rate->setEnabled(index != 0);
    // An old number would otherwise reappear when Custom is chosen again; Start insists on a fresh
    // one.
    if (index == 0) ui.lineEdit_rate->clear();
}

void ZvTranscodeWidget::on_comboBox_fps_currentIndexChanged(int index)
{
    ui.lineEdit_fps->setEnabled(index == 4);
    if (index != 4) ui.lineEdit_fps->clear();
}

void ZvTranscodeWidget::onTaskStarted(const QString &taskId) { files->setProgress(taskFiles.value(taskId), 0); }

void ZvTranscodeWidget::onTaskProgressChanged(const QString &taskId, double progress)
{
    const QString path = taskFiles.value(taskId);
    if (!path.isEmpty()) files->setProgress(path, progress);
}

void ZvTranscodeWidget::onTaskCompleted(const QString &taskId, bool success)
{
    const QString path = taskFiles.value(taskId);
    // -1 marks a failed row, while 0 to 100 is progress.
    if (!path.isEmpty()) files->setProgress(path, success ? 100 : -1);
}

// May arrive more than once, as stopAllTasks() and the runner's destructor both emit it. It only
// resets state, so a repeat changes nothing.
void ZvTranscodeWidget::onAllTasksCompleted()
{
    isTranscoding = false;
    setControlsEnabled(true);
}

void ZvTranscodeWidget::onTaskErrorOccurred(const QString &taskId, const QString &errorMessage)
{
    const QString path = taskFiles.value(taskId);
    // An error without a task, such as starting an empty queue, carries an empty id and has no row
    // to mark.
    if (path.isEmpty()) return;
    files->setProgress(path, -1);
    qDebug() << "Task error for file:" << path << "Error:" << errorMessage;
}

void ZvTranscodeWidget::on_pushButton_close_clicked()
{
    if (!isTranscoding) {
        close();
        return;
    }
    QMessageBox box(QMessageBox::Question, tr("Confirm"), tr("Transcoding is in progress. Stop all tasks and close?"));
    box.setObjectName("confirmClose");
    QPushButton *yes = box.addButton(tr("Yes"), QMessageBox::YesRole);
    box.addButton(tr("No"), QMessageBox::NoRole);
    // The batch goes on while the question is open and may even finish. Yes still closes the
    // window then, and stopping an idle runner is harmless.
    box.exec();
    if (box.clickedButton() != yes) return;
    if (runner) runner->stopAllTasks();
    isTranscoding = false;
    close();
}

void ZvTranscodeWidget::closeEvent(QCloseEvent *event)
{
    // The destructor stops a running ffmpeg and emits its last signals, so the slots run once more
    // here, while the form still exists. The null pointer afterwards makes Start return at once
    // and keeps the destructor from deleting twice.
    delete runner;
    runner = nullptr;
    event->accept();
}

void ZvTranscodeWidget::mousePressEvent(QMouseEvent *event)
{
    QRect area = ui.label_title->geometry();
    // The label's geometry is relative to its parent, so its corner is mapped to window
    // coordinates. The strip is then stretched: a title 30 high at (40, 8) makes the full window
    // width draggable from y 8 to 37.
    area.moveTopLeft(ui.label_title->mapTo(this, QPoint(0, 0)));
    area.setLeft(0);
    area.setWidth(width());
    if (event->button() == Qt::LeftButton && area.contains(event->pos())) {
        dragging = true;
        // Keeps the grabbed point under the pointer. Grabbed at (500, 300) with the window at
        // (400, 280), the offset is (100, 20); a pointer at (510, 320) then moves the window to
        // (410, 300).
        dragOffset = event->globalPos() - frameGeometry().topLeft();
        event->accept();
    }
    QWidget::mousePressEvent(event);
}

void ZvTranscodeWidget::mouseMoveEvent(QMouseEvent *event)
{
    // The button is tested as well as the flag, so a release that never reached this window does
    // not leave it stuck to the pointer.
    if (dragging && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPos() - dragOffset);
        event->accept();
    }
    QWidget::mouseMoveEvent(event);
}

void ZvTranscodeWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        dragging = false;
        event->accept();
    }
    QWidget::mouseReleaseEvent(event);
}
