#include "zvtranscodewidget.h"

#include "videoinfoprobe.h"
#include "zvtranscodingtool.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QDoubleValidator>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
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
#include <QVBoxLayout>

namespace {

const int kRowHeight = 32;
const int kColumnWidths[7] = {40, 140, 120, 90, 90, 80, 100};
const QString kUnknown = QStringLiteral("未知");

const char *kTableStyle =
    "QTableWidget { background-color: rgb(24, 32, 41); alternate-background-color: rgb(30, 39, 50);"
    " gridline-color: rgb(63, 73, 84); color: white; border: none; outline: none; }"
    "QTableWidget::item { padding: 5px; }"
    "QTableWidget::item:focus { outline: none; }"
    "QToolTip { background-color: rgb(40, 45, 55); color: white; border: 1px solid rgb(59, 105, 161); }";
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

QString frameRateText(double fps)
{
    return fps > 0 ? QString::number(fps, 'g', 6) : kUnknown;
}

QString durationText(double seconds)
{
    if (!(seconds > 0)) return kUnknown;
    const qint64 whole = static_cast<qint64>(seconds);
    return QString("%1:%2:%3")
        .arg(whole / 3600, 2, 10, QChar('0'))
        .arg(whole / 60 % 60, 2, 10, QChar('0'))
        .arg(whole % 60, 2, 10, QChar('0'));
}

QTableWidgetItem *fileItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return item;
}

// A check box centred in a cell, in a container without margins.
QWidget *checkBoxCell(QCheckBox *box)
{
    auto *container = new QWidget;
    auto *layout = new QHBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignCenter);
    layout->addWidget(box);
    return container;
}

// Fills a combo box without running its index-changed slot, keeping the chosen index.
void refill(QComboBox *box, const QStringList &items, int initialIndex)
{
    const bool blocked = box->blockSignals(true);
    int index = initialIndex;
    if (box->count() > 0) {
        index = box->currentIndex();
        box->clear();
    }
    box->addItems(items);
    box->setCurrentIndex(index);
    box->blockSignals(blocked);
}

QLabel *caption(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

} // namespace

ZvTranscodeWidget::ZvTranscodeWidget(QWidget *parent) : QWidget(parent)
{
    setupForm();
    setWindowTitle("ZvTranscodingTool");
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    initUi();
    runner = new ZvTranscodingTool;
    const QString ffmpeg = findFfmpegExecutable();
    if (!ffmpeg.isEmpty()) runner->setFfmpegPath(ffmpeg);
    connectRunnerSignals();
    // Offered only where this ffmpeg has the encoder; the items keep their indexes.
    if (auto *model = qobject_cast<QStandardItemModel *>(comboBox_code->model()))
        model->item(EncoderHap)->setEnabled(runner->isEncoderAvailable(EncoderHap));
}

ZvTranscodeWidget::~ZvTranscodeWidget() { delete runner; }

void ZvTranscodeWidget::setupForm()
{
    setObjectName("ZvTranscodeWidget");
    resize(961, 500);
    setMinimumSize(840, 500);
    setMaximumSize(961, 500);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto *titleRow = new QWidget(this);
    titleRow->setObjectName("widget_title");
    titleRow->setFixedHeight(30);
    titleRow->setAttribute(Qt::WA_StyledBackground);
    titleRow->setStyleSheet("#widget_title { background-color: rgb(59, 105, 161); }");
    auto *titleLayout = new QHBoxLayout(titleRow);
    titleLayout->setContentsMargins(2, 0, 0, 0);
    titleLayout->setSpacing(0);
    label_icon = caption(titleRow, "label_icon");
    label_icon->setFixedSize(28, 28);
    label_icon->setScaledContents(true);
    label_title = caption(titleRow, "label_title");
    QFont titleFont("Microsoft YaHei", 12);
    titleFont.setBold(false);
    label_title->setFont(titleFont);
    label_title->setStyleSheet("color: white;");
    pushButton_close = new QPushButton(titleRow);
    pushButton_close->setObjectName("pushButton_close");
    pushButton_close->setFixedSize(30, 30);
    pushButton_close->setIconSize(QSize(24, 24));
    pushButton_close->setFlat(true);
    pushButton_close->setStyleSheet("QPushButton { border: none; background: transparent; }"
                                    "QPushButton:hover { background-color: rgb(26, 95, 180); }"
                                    "QPushButton:pressed { background-color: rgb(21, 76, 147); }");
    titleLayout->addWidget(label_icon);
    titleLayout->addWidget(label_title, 1);
    titleLayout->addWidget(pushButton_close);
    root->addWidget(titleRow);

    auto *frame = new QFrame(this);
    frame->setObjectName("frame_body");
    frame->setStyleSheet("#frame_body { background-color: rgb(59, 105, 161); }"
                         "#widget_body { background-color: rgb(24, 32, 41); }");
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(2, 0, 2, 2);
    auto *body = new QWidget(frame);
    body->setObjectName("widget_body");
    body->setAttribute(Qt::WA_StyledBackground);
    frameLayout->addWidget(body);
    root->addWidget(frame, 1);

    auto *columns = new QHBoxLayout(body);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);

    // Left column: the table with Import and Delete under it.
    auto *left = new QVBoxLayout;
    left->setSpacing(6);
    tableWidget = new QTableWidget(body);
    tableWidget->setObjectName("tableWidget");
    tableWidget->setFixedWidth(660);
    left->addWidget(tableWidget, 1);
    auto *leftButtons = new QHBoxLayout;
    leftButtons->setContentsMargins(10, 0, 0, 12);
    leftButtons->setSpacing(10);
    pushButton_import = new QPushButton(body);
    pushButton_import->setObjectName("pushButton_import");
    pushButton_import->setFixedSize(80, 30);
    pushButton_delete = new QPushButton(body);
    pushButton_delete->setObjectName("pushButton_delete");
    pushButton_delete->setFixedSize(80, 30);
    leftButtons->addWidget(pushButton_import);
    leftButtons->addWidget(pushButton_delete);
    leftButtons->addStretch();
    left->addLayout(leftButtons);
    columns->addLayout(left);

    // Right column: the options.
    auto *right = new QFrame(body);
    right->setObjectName("frame_options");
    right->setStyleSheet("#frame_options { border: 1px solid rgb(63, 73, 84); }"
                         "#frame_options QLabel { color: white; }"
                         "#frame_rateBox, #frame_fpsBox { border: 1px solid rgb(63, 73, 84); }"
                         "#label_kbps, #label_fps { background-color: rgb(63, 73, 84); }");
    auto *options = new QVBoxLayout(right);
    options->setContentsMargins(10, 10, 10, 12);
    options->setSpacing(10);

    auto addRow = [&](QLabel *label, QWidget *field, QWidget *extra = nullptr) {
        auto *row = new QHBoxLayout;
        label->setFixedWidth(80);
        row->addWidget(label);
        row->addWidget(field);
        if (extra) row->addWidget(extra);
        row->addStretch();
        options->addLayout(row);
    };
    auto makeCombo = [&](const char *name) {
        auto *combo = new QComboBox(right);
        combo->setObjectName(name);
        combo->setFixedHeight(24);
        return combo;
    };
    auto unitBox = [&](const char *boxName, QLineEdit *&edit, const char *editName, QLabel *&unit,
                       const char *unitName) {
        auto *box = new QFrame(right);
        box->setObjectName(boxName);
        auto *layout = new QHBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        edit = new QLineEdit(box);
        edit->setObjectName(editName);
        edit->setFixedSize(60, 24);
        edit->setAlignment(Qt::AlignCenter);
        unit = caption(box, unitName);
        unit->setFixedHeight(24);
        unit->setAlignment(Qt::AlignCenter);
        unit->setMinimumWidth(36);
        layout->addWidget(edit);
        layout->addWidget(unit);
        return box;
    };

    label_savePath = caption(right, "label_savePath");
    lineEdit_path = new QLineEdit(right);
    lineEdit_path->setObjectName("lineEdit_path");
    lineEdit_path->setFixedHeight(24);
    {
        auto *row = new QHBoxLayout;
        row->addWidget(label_savePath);
        row->addWidget(lineEdit_path, 1);
        options->addLayout(row);
    }
    pushButton_change = new QPushButton(right);
    pushButton_change->setObjectName("pushButton_change");
    pushButton_change->setFixedSize(80, 24);
    {
        auto *row = new QHBoxLayout;
        row->addStretch();
        row->addWidget(pushButton_change);
        options->addLayout(row);
    }
    label_coding = caption(right, "label_coding");
    comboBox_code = makeCombo("comboBox_code");
    comboBox_code->setFixedWidth(120);
    addRow(label_coding, comboBox_code);
    label_quality = caption(right, "label_quality");
    comboBox_quality = makeCombo("comboBox_quality");
    comboBox_quality->setFixedWidth(120);
    addRow(label_quality, comboBox_quality);
    label_rate = caption(right, "label_rate");
    comboBox_rate = makeCombo("comboBox_rate");
    comboBox_rate->setFixedWidth(85);
    addRow(label_rate, comboBox_rate, unitBox("frame_rateBox", lineEdit_rate, "lineEdit_rate", label_kbps, "label_kbps"));
    label_fpsCaption = caption(right, "label_fpsCaption");
    comboBox_fps = makeCombo("comboBox_fps");
    comboBox_fps->setFixedWidth(85);
    addRow(label_fpsCaption, comboBox_fps, unitBox("frame_fpsBox", lineEdit_fps, "lineEdit_fps", label_fps, "label_fps"));
    label_resolution = caption(right, "label_resolution");
    lineEdit_w = new QLineEdit(right);
    lineEdit_w->setObjectName("lineEdit_w");
    lineEdit_w->setFixedSize(80, 24);
    label_star = caption(right, "label_star");
    QFont starFont = label_star->font();
    starFont.setPointSize(11);
    label_star->setFont(starFont);
    label_star->setAlignment(Qt::AlignCenter);
    label_star->setFixedWidth(16);
    lineEdit_h = new QLineEdit(right);
    lineEdit_h->setObjectName("lineEdit_h");
    lineEdit_h->setFixedSize(80, 24);
    {
        auto *row = new QHBoxLayout;
        label_resolution->setFixedWidth(80);
        row->addWidget(label_resolution);
        row->addWidget(lineEdit_w);
        row->addWidget(label_star);
        row->addWidget(lineEdit_h);
        row->addStretch();
        options->addLayout(row);
    }
    options->addStretch();
    pushButton_start = new QPushButton(right);
    pushButton_start->setObjectName("pushButton_start");
    pushButton_start->setFixedSize(80, 30);
    {
        auto *row = new QHBoxLayout;
        row->addStretch();
        row->addWidget(pushButton_start);
        options->addLayout(row);
    }
    columns->addWidget(right, 1);

    label_kbps->setText(tr("Kbps"));
    label_fps->setText(tr("FPS"));
    label_star->setText(tr("*"));
    QMetaObject::connectSlotsByName(this);
}

void ZvTranscodeWidget::initUi()
{
    tableWidget->clear();
    tableWidget->setStyleSheet(kTableStyle);
    tableWidget->setColumnCount(7);
    tableWidget->setRowCount(1);
    tableWidget->setWordWrap(false);
    for (int c = 0; c < 7; ++c) tableWidget->setColumnWidth(c, kColumnWidths[c]);

    for (int c = 1; c < 7; ++c) {
        auto *item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled);
        item->setTextAlignment(Qt::AlignCenter);
        item->setForeground(Qt::white);
        tableWidget->setItem(0, c, item);
    }
    checkBox_all = new QCheckBox;
    checkBox_all->setObjectName("checkBox_all");
    tableWidget->setCellWidget(0, 0, checkBoxCell(checkBox_all));
    connect(checkBox_all, &QCheckBox::stateChanged, this, [this](int state) {
        for (int row = 1; row < tableWidget->rowCount(); ++row)
            if (QCheckBox *box = rowCheckBox(row)) box->setChecked(state == Qt::Checked);
    });

    tableWidget->horizontalHeader()->hide();
    tableWidget->verticalHeader()->hide();
    tableWidget->setAlternatingRowColors(true);
    tableWidget->setSelectionBehavior(QAbstractItemView::SelectItems);
    tableWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tableWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tableWidget->verticalHeader()->setDefaultSectionSize(kRowHeight);
    tableWidget->setRowHeight(0, kRowHeight);
    connect(tableWidget, &QTableWidget::cellClicked, this, &ZvTranscodeWidget::onTableWidgetCellClicked);

    lineEdit_path->setEnabled(false);
    lineEdit_path->setText(openSettings()
                               ->value("ZvSavePath", QStandardPaths::writableLocation(QStandardPaths::DesktopLocation))
                               .toString());

    lineEdit_rate->setValidator(new QIntValidator(100, 100000, lineEdit_rate));
    auto *fpsValidator = new QDoubleValidator(1, 120, 2, lineEdit_fps);
    fpsValidator->setNotation(QDoubleValidator::StandardNotation);
    lineEdit_fps->setValidator(fpsValidator);
    lineEdit_w->setValidator(new QIntValidator(1, 9999, lineEdit_w));
    lineEdit_h->setValidator(new QIntValidator(1, 9999, lineEdit_h));
    lineEdit_w->setAlignment(Qt::AlignCenter);
    lineEdit_h->setAlignment(Qt::AlignCenter);
    lineEdit_w->setText("1920");
    lineEdit_h->setText("1080");
    lineEdit_rate->setEnabled(false);
    lineEdit_fps->setEnabled(false);

    pushButton_start->setStyleSheet(kStartStyle);
    for (QPushButton *button : {pushButton_import, pushButton_delete, pushButton_change})
        button->setStyleSheet(kDarkStyle);
    label_icon->setPixmap(QPixmap(":/transtool_icon.png"));
    pushButton_close->setIcon(QIcon(":/windowClose_16.png"));

    retranslateWidget();
}

void ZvTranscodeWidget::retranslateWidget()
{
    pushButton_import->setText(tr("Import"));
    pushButton_delete->setText(tr("Delete"));
    pushButton_change->setText(tr("Change"));
    pushButton_start->setText(tr("Start"));
    label_savePath->setText(tr("Save Path"));
    label_coding->setText(tr("Coding"));
    label_quality->setText(tr("Quality"));
    label_rate->setText(tr("Code Rate"));
    label_fpsCaption->setText(tr("Frame Rate"));
    label_resolution->setText(tr("Resolution"));
    label_title->setText(" " + tr("Transcoding Tool"));

    const QString headers[7] = {QString(), tr("Import Path"), tr("Encoding Format"), tr("Frame Rate"),
                                tr("Resolution"), tr("Duration"), tr("Progress")};
    for (int c = 1; c < 7; ++c)
        if (QTableWidgetItem *item = tableWidget->item(0, c)) item->setText(headers[c]);

    refill(comboBox_code, {tr("Self Adaptive"), tr("h264"), tr("h265"), tr("vp9"), tr("hap")}, 0);
    refill(comboBox_quality, {tr("Low"), tr("Mid"), tr("High")}, 1);
    refill(comboBox_rate, {tr("Self Adaptive"), tr("Custom")}, 0);
    refill(comboBox_fps, {tr("Self Adaptive"), "24", "30", "60", tr("Custom")}, 0);
}

void ZvTranscodeWidget::connectRunnerSignals()
{
    connect(runner, &ZvTranscodingTool::taskStarted, this, &ZvTranscodeWidget::onTaskStarted);
    connect(runner, &ZvTranscodingTool::taskProgressChanged, this, &ZvTranscodeWidget::onTaskProgressChanged);
    connect(runner, &ZvTranscodingTool::taskCompleted, this, &ZvTranscodeWidget::onTaskCompleted);
    connect(runner, &ZvTranscodingTool::allTasksCompleted, this, &ZvTranscodeWidget::onAllTasksCompleted);
    connect(runner, &ZvTranscodingTool::taskErrorOccurred, this, &ZvTranscodeWidget::onTaskErrorOccurred);
}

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
    const QString start = openSettings()
                              ->value("ZvTranscodePath", QStandardPaths::writableLocation(QStandardPaths::DesktopLocation))
                              .toString();
    QFileDialog dialog(this, tr("Open file"), start,
                       "Video files (*.mp4 *.rmvb *.mpg *.flv *.vob *.f4v *.mpeg *.3gp *.avi *.mov *.m4v *.webm "
                       "*.ts *.asf *.trp *.ps *.hlv *.wmv);");
    dialog.setObjectName("importDialog");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setViewMode(QFileDialog::Detail);
    if (dialog.exec() != QDialog::Accepted) return;
    openSettings()->setValue("ZvTranscodePath", dialog.directory().absolutePath());
    importFiles(dialog.selectedFiles());
}

void ZvTranscodeWidget::importFiles(const QStringList &paths)
{
    const QList<VideoInfo> infos = probeVideoInfos(paths);
    for (const VideoInfo &info : infos) addVideoInfo(info);
}

void ZvTranscodeWidget::addVideoInfo(const VideoInfo &info)
{
    if (!info.errorString.isEmpty()) {
        qWarning() << "Failed to add video info:" << info.errorString;
        return;
    }
    const int row = rowCounter;
    tableWidget->setRowCount(rowCounter + 1);

    auto *box = new QCheckBox;
    connect(box, &QCheckBox::toggled, this, [this, box](bool checked) { onRowCheckChanged(box, checked); });
    tableWidget->setCellWidget(row, 0, checkBoxCell(box));

    auto *pathItem = fileItem(info.filePath);
    pathItem->setToolTip(info.filePath);
    pathItem->setData(Qt::UserRole, info.filePath);
    tableWidget->setItem(row, 1, pathItem);
    tableWidget->setItem(row, 2, fileItem(info.codecName.isEmpty() ? info.codec.toUpper() : info.codecName));
    tableWidget->setItem(row, 3, fileItem(frameRateText(info.frameRate)));
    tableWidget->setItem(row, 4, fileItem(info.width >= 1 && info.height >= 1
                                              ? QString("%1*%2").arg(info.width).arg(info.height)
                                              : kUnknown));
    tableWidget->setItem(row, 5, fileItem(durationText(info.duration)));
    tableWidget->setItem(row, 6, fileItem("--"));
    tableWidget->setRowHeight(row, kRowHeight);
    ++rowCounter;
    qDebug() << "Added video info for:" << QFileInfo(info.filePath).fileName();
}

QCheckBox *ZvTranscodeWidget::rowCheckBox(int row) const
{
    QWidget *cell = tableWidget->cellWidget(row, 0);
    return cell ? cell->findChild<QCheckBox *>() : nullptr;
}

void ZvTranscodeWidget::onRowCheckChanged(QCheckBox *box, bool checked)
{
    if (!checked) return;
    // The row the box sits in now: rows above it may have been deleted.
    for (int row = 1; row < tableWidget->rowCount(); ++row) {
        if (rowCheckBox(row) != box) continue;
        const QTableWidgetItem *item = tableWidget->item(row, 4);
        const QStringList parts = item ? item->text().split('*') : QStringList();
        if (parts.size() != 2) return;
        const int width = parts[0].toInt();
        const int height = parts[1].toInt();
        if (width == 0 || height == 0) return;
        lineEdit_w->setText(QString::number(width));
        lineEdit_h->setText(QString::number(height));
        return;
    }
}

void ZvTranscodeWidget::onTableWidgetCellClicked(int row, int column)
{
    qDebug() << "Cell clicked at row:" << row << "column:" << column;
    if (row <= 0 || row >= tableWidget->rowCount()) return;
    if (QCheckBox *box = rowCheckBox(row)) box->setChecked(!box->isChecked());
}

QStringList ZvTranscodeWidget::getSelectedFiles() const
{
    QStringList files;
    for (int row = 1; row < tableWidget->rowCount(); ++row) {
        const QCheckBox *box = rowCheckBox(row);
        const QTableWidgetItem *item = tableWidget->item(row, 1);
        const QString path = item ? item->data(Qt::UserRole).toString() : QString();
        if (box && box->isChecked() && !path.isEmpty()) files << path;
    }
    return files;
}

void ZvTranscodeWidget::on_pushButton_delete_clicked()
{
    QList<int> rows;
    for (int row = 1; row < tableWidget->rowCount(); ++row)
        if (QCheckBox *box = rowCheckBox(row); box && box->isChecked()) rows << row;
    for (int i = rows.size() - 1; i >= 0; --i) {
        tableWidget->removeRow(rows[i]);
        --rowCounter;
    }
}

void ZvTranscodeWidget::on_pushButton_change_clicked()
{
    QFileDialog dialog(this, tr("Selete Directory"), lineEdit_path->text());
    dialog.setObjectName("outputDialog");
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setOption(QFileDialog::ReadOnly);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString folder = dialog.selectedFiles().first();
    qDebug() << "选择的目录：" << folder;
    lineEdit_path->setText(folder);
    openSettings()->setValue("ZvSavePath", folder);
}

void ZvTranscodeWidget::warn(const QString &text) { QMessageBox::warning(this, tr("Warning"), text); }

void ZvTranscodeWidget::on_pushButton_start_clicked()
{
    if (isTranscoding || !runner) return;
    const QStringList files = getSelectedFiles();
    if (files.isEmpty()) return warn(tr("Please select at least one video file!"));
    const QString folder = lineEdit_path->text();
    if (folder.isEmpty() || !QDir(folder).exists()) return warn(tr("Please select a valid output directory!"));
    {
        // A name of our own making, so no file of the user's is touched by the test.
        QTemporaryFile probe(folder + "/test_write_XXXXXX.tmp");
        if (!probe.open()) return warn(tr("Output directory is not writable!\nPlease select another directory."));
    }
    runner->setOutputDir(folder);
    runner->setEncoderType(comboBox_code->currentIndex());
    runner->setQuality(comboBox_quality->currentIndex());

    const int width = lineEdit_w->text().toInt();
    const int height = lineEdit_h->text().toInt();
    if (width < 1 || height < 1) return warn(tr("Please enter valid resolution!"));
    runner->setResolution(width, height);

    if (comboBox_rate->currentIndex() == 0) {
        runner->setBitrate("auto");
    } else {
        if (lineEdit_rate->text().isEmpty()) return warn(tr("Please enter bitrate!"));
        runner->setBitrate(lineEdit_rate->text() + "k");
    }
    const int fpsIndex = comboBox_fps->currentIndex();
    if (fpsIndex == 0) {
        runner->setFrameRate("auto");
    } else if (fpsIndex == 4) {
        if (lineEdit_fps->text().isEmpty()) return warn(tr("Please enter frame rate!"));
        runner->setFrameRate(lineEdit_fps->text());
    } else {
        runner->setFrameRate(comboBox_fps->itemText(fpsIndex));
    }

    taskFiles.clear();
    for (int row = 1; row < tableWidget->rowCount(); ++row) {
        QCheckBox *box = rowCheckBox(row);
        if (!box || !box->isChecked()) continue;
        QTableWidgetItem *item = tableWidget->item(row, 6);
        if (!item) {
            item = fileItem(QString());
            tableWidget->setItem(row, 6, item);
        }
        item->setText("0%");
        item->setForeground(QColor(255, 255, 0));
        item->setTextAlignment(Qt::AlignCenter);
    }
    setControlsEnabled(false);

    for (const QString &file : files) {
        const QString taskId = runner->addTask(file);
        if (taskId.isEmpty()) {
            warn(tr("Failed to add task for file: %1").arg(QFileInfo(file).fileName()));
            continue;
        }
        taskFiles.insert(taskId, file);
        updateRowProgress(file, 0);
    }
    if (taskFiles.isEmpty()) {
        warn(tr("Failed to add any tasks!"));
        setControlsEnabled(true);
        return;
    }
    openSettings()->setValue("ZvSavePath", folder);
    if (runner->startTasks()) {
        isTranscoding = true;
    } else {
        warn(tr("Failed to start transcoding tasks!"));
        setControlsEnabled(true);
    }
}

void ZvTranscodeWidget::updateRowProgress(const QString &path, double progress)
{
    int found = -1;
    for (int row = 1; row < tableWidget->rowCount() && found < 0; ++row) {
        const QTableWidgetItem *item = tableWidget->item(row, 1);
        if (item && item->data(Qt::UserRole).toString() == path) found = row;
    }
    if (found < 0) {
        qWarning() << "File path not found in table:" << path;
        return;
    }
    QTableWidgetItem *item = tableWidget->item(found, 6);
    if (!item) {
        item = fileItem(QString());
        tableWidget->setItem(found, 6, item);
    }
    QString text;
    QColor colour;
    if (progress >= 100) {
        text = tr("Completed");
        colour = QColor(0, 200, 0);
    } else if (progress < 0) {
        text = tr("Failed");
        colour = QColor(255, 0, 0);
    } else {
        text = QString("%1%").arg(progress, 0, 'f', 1);
        colour = progress > 0 ? QColor(255, 200, 0) : QColor(255, 255, 0);
    }
    item->setText(text);
    item->setForeground(colour);
    item->setTextAlignment(Qt::AlignCenter);
    if (progress != 0) tableWidget->viewport()->repaint();
}

void ZvTranscodeWidget::setControlsEnabled(bool enabled)
{
    for (QWidget *w : std::initializer_list<QWidget *>{pushButton_import, pushButton_delete, pushButton_change,
                                                       comboBox_code, comboBox_quality, comboBox_rate, comboBox_fps,
                                                       lineEdit_w, lineEdit_h, tableWidget, pushButton_start})
        w->setEnabled(enabled);
    lineEdit_path->setEnabled(false);
    lineEdit_rate->setEnabled(enabled && comboBox_rate->currentIndex() != 0);
    lineEdit_fps->setEnabled(enabled && comboBox_fps->currentIndex() == 4);
}

void ZvTranscodeWidget::on_comboBox_rate_currentIndexChanged(int index)
{
    lineEdit_rate->setEnabled(index != 0);
    if (index == 0) lineEdit_rate->clear();
}

void ZvTranscodeWidget::on_comboBox_fps_currentIndexChanged(int index)
{
    lineEdit_fps->setEnabled(index == 4);
    if (index != 4) lineEdit_fps->clear();
}

void ZvTranscodeWidget::onTaskStarted(const QString &taskId) { updateRowProgress(taskFiles.value(taskId), 0); }

void ZvTranscodeWidget::onTaskProgressChanged(const QString &taskId, double progress)
{
    const QString path = taskFiles.value(taskId);
    if (!path.isEmpty()) updateRowProgress(path, progress);
}

void ZvTranscodeWidget::onTaskCompleted(const QString &taskId, bool success)
{
    const QString path = taskFiles.value(taskId);
    if (!path.isEmpty()) updateRowProgress(path, success ? 100 : -1);
}

void ZvTranscodeWidget::onAllTasksCompleted()
{
    isTranscoding = false;
    setControlsEnabled(true);
}

void ZvTranscodeWidget::onTaskErrorOccurred(const QString &taskId, const QString &errorMessage)
{
    const QString path = taskFiles.value(taskId);
    if (path.isEmpty()) return;
    updateRowProgress(path, -1);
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
    box.exec();
    if (box.clickedButton() != yes) return;
    if (runner) runner->stopAllTasks();
    isTranscoding = false;
    close();
}

void ZvTranscodeWidget::closeEvent(QCloseEvent *event)
{
    delete runner;
    runner = nullptr;
    event->accept();
}

void ZvTranscodeWidget::mousePressEvent(QMouseEvent *event)
{
    QRect area = label_title->geometry();
    area.moveTopLeft(label_title->mapTo(this, QPoint(0, 0)));
    area.setLeft(0);
    area.setWidth(width());
    if (event->button() == Qt::LeftButton && area.contains(event->pos())) {
        dragging = true;
        dragOffset = event->globalPos() - frameGeometry().topLeft();
        event->accept();
    }
    QWidget::mousePressEvent(event);
}

void ZvTranscodeWidget::mouseMoveEvent(QMouseEvent *event)
{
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
