#pragma once

#include "videoinfo.h"

#include <QMap>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSettings;
class QTableWidget;
class ZvTranscodingTool;

// The one window of the transcoding tool: imported files in a table, the output
// options, and the progress of every file of a batch. It owns the runner.
class ZvTranscodeWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ZvTranscodeWidget(QWidget *parent = nullptr);
    ~ZvTranscodeWidget() override;

    // What an accepted import dialog does with its files: probe them and add rows.
    void importFiles(const QStringList &paths);
    bool isTranscodingNow() const { return isTranscoding; }
    // The runner the window drives; null once the window has closed.
    ZvTranscodingTool *transcodingRunner() const { return runner; }

    // The settings file transcode.ini, opened anew; the values are stored on release.
    static std::shared_ptr<QSettings> openSettings();

private slots:
    void on_pushButton_import_clicked();
    void on_pushButton_delete_clicked();
    void on_pushButton_change_clicked();
    void on_pushButton_start_clicked();
    void on_pushButton_close_clicked();
    void on_comboBox_rate_currentIndexChanged(int index);
    void on_comboBox_fps_currentIndexChanged(int index);
    void onTableWidgetCellClicked(int row, int column);

    void onTaskStarted(const QString &taskId);
    void onTaskProgressChanged(const QString &taskId, double progress);
    void onTaskCompleted(const QString &taskId, bool success);
    void onAllTasksCompleted();
    void onTaskErrorOccurred(const QString &taskId, const QString &errorMessage);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void setupForm();
    void initUi();
    void retranslateWidget();
    void connectRunnerSignals();
    void addVideoInfo(const VideoInfo &info);
    QStringList getSelectedFiles() const;
    void updateRowProgress(const QString &path, double progress);
    void setControlsEnabled(bool enabled);
    void warn(const QString &text);
    QCheckBox *rowCheckBox(int row) const;
    void onRowCheckChanged(QCheckBox *box, bool checked);

    int rowCounter = 1;
    bool isTranscoding = false;
    QMap<QString, QString> taskFiles;
    bool dragging = false;
    QPoint dragOffset;
    ZvTranscodingTool *runner = nullptr;

    QLabel *label_icon = nullptr;
    QLabel *label_title = nullptr;
    QPushButton *pushButton_close = nullptr;
    QTableWidget *tableWidget = nullptr;
    QPushButton *pushButton_import = nullptr;
    QPushButton *pushButton_delete = nullptr;
    QLabel *label_savePath = nullptr;
    QLineEdit *lineEdit_path = nullptr;
    QPushButton *pushButton_change = nullptr;
    QLabel *label_coding = nullptr;
    QComboBox *comboBox_code = nullptr;
    QLabel *label_quality = nullptr;
    QComboBox *comboBox_quality = nullptr;
    QLabel *label_rate = nullptr;
    QComboBox *comboBox_rate = nullptr;
    QLineEdit *lineEdit_rate = nullptr;
    QLabel *label_kbps = nullptr;
    QLabel *label_fpsCaption = nullptr;
    QComboBox *comboBox_fps = nullptr;
    QLineEdit *lineEdit_fps = nullptr;
    QLabel *label_fps = nullptr;
    QLabel *label_resolution = nullptr;
    QLineEdit *lineEdit_w = nullptr;
    QLabel *label_star = nullptr;
    QLineEdit *lineEdit_h = nullptr;
    QPushButton *pushButton_start = nullptr;
    QCheckBox *checkBox_all = nullptr;
};
