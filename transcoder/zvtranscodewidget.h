#pragma once

#include "transcodeform.h"

#include <QMap>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class QSettings;
class TranscodeFileTable;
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
    void initUi();
    void retranslateWidget();
    void fitTexts();
    void connectRunnerSignals();
    void setControlsEnabled(bool enabled);
    void warn(const QString &text);

    TranscodeForm ui;
    TranscodeFileTable *files = nullptr; // a child of the form's table
    bool isTranscoding = false;
    QMap<QString, QString> taskFiles; // task id to file path
    bool dragging = false;
    QPoint dragOffset;
    ZvTranscodingTool *runner = nullptr;
};
