#pragma once

#include <QWidget>

#include <memory>

class QPushButton;
class QLabel;
class QSlider;
class QSpinBox;
class SettingsStore;

// The "lock screen" dialog: the cover's transparency, and the Lock button. It edits a
// copy of the settings and commits it on OK or Lock. GUI thread.
class LockSetting : public QWidget
{
    Q_OBJECT

public:
    explicit LockSetting(QWidget *parent = nullptr);
    ~LockSetting() override;

    void initData();
    QSlider *slider() const { return horizontalSlider; }
    QSpinBox *spinBox() const { return spinBox_; }

public slots:
    void on_spinBox_valueChanged(int value);
    void on_horizontalSlider_valueChanged(int value);
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();
    void on_pushButton_3_clicked();

private:
    void commit();

    std::unique_ptr<SettingsStore> workingCopy;
    QWidget *widgetContainer = nullptr;
    QLabel *label = nullptr;
    QSlider *horizontalSlider = nullptr;
    QSpinBox *spinBox_ = nullptr;
    QPushButton *pushButton = nullptr;
    QPushButton *pushButton_2 = nullptr;
    QPushButton *pushButton_3 = nullptr;
};
