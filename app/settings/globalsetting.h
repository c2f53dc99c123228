/*
 * Ties a set of settings pages to a SettingsStore that the widget owns. The check box, combo box
 * and spin box slots receive the new value as their argument, while the button and line edit slots
 * take none. workingCopy() and audioList() give other code access to the store and the audio list.
 * The store and the control types are only forward declared, so the header needs nothing from Qt
 * but QWidget.
 */
#pragma once

#include <QWidget>

#include <memory>

class AudioMappingListWidget;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class SettingsStore;

// The "System Setting" dialog: seven pages over a private copy of the live settings.
// Every control writes the copy at once; OK commits the copy into the live store and
// writes config/settings.xml, Cancel throws it away. GUI thread.
class GlobalSetting : public QWidget
{
    Q_OBJECT

public:
    explicit GlobalSetting(QWidget *parent = nullptr);
    // Defined out of line because SettingsStore is incomplete here, and unique_ptr needs the
    // complete type where it deletes the store.
    ~GlobalSetting() override;

    void initData();
    void updateStyle();
    void translateUi();
    // The method is const but the store is not: unique_ptr does not pass its constness on, so
    // callers can change the copy. The dereference needs settings to be non-null.
    SettingsStore &workingCopy() const { return *settings; }
    AudioMappingListWidget *audioList() const { return audiowidget; }

public slots:
    void on_pushButton_procedure_clicked();
    void on_pushButton_office_clicked();
    void on_pushButton_video_clicked();
    void on_pushButton_graphics_clicked();
    void on_pushButton_output_clicked();
    void on_pushButton_users_clicked();
    void on_pushButton_audio_clicked();
    // QCheckBox emits clicked for a click, not for setChecked(), so setting the box from code does
    // not run a slot connected to that signal.
    void on_checkBox_startuponboot_clicked(bool checked);
    void on_checkBox_autoSaveProjectFile_clicked(bool checked);
    void on_checkBox_autoOpenProjectFile_clicked(bool checked);
    void on_checkBox_CanvasDefaultPlay_clicked(bool checked);
    // Unlike clicked, QComboBox's currentIndexChanged also fires when code changes the index, and
    // it passes -1 when the box is left without a selection.
    void on_comboBox_resolut_currentIndexChanged(int index);
    void on_comboBox_officemode_currentIndexChanged(int index);
    void on_comboBox_scrollDirection_currentIndexChanged(int index);
    void on_cbx_decoderSettings_currentIndexChanged(int index);
    void on_cbx_playMode_currentIndexChanged(int index);
    void on_cbx_adapterSetting_currentIndexChanged(int index);
    void on_cbx_outputmode_currentIndexChanged(int index);
    void on_checkBox_EnableOutputFps_clicked(bool checked);
    void on_spinBox_fps_valueChanged(int value);
    void on_checkBox_Openoutput_clicked(bool checked);
    // QLineEdit emits editingFinished on Return or on loss of focus, not for each keystroke, and
    // the signal carries no text.
    void on_lineEdit_user_editingFinished();
    void on_lineEdit_pass_editingFinished();
    void on_pushButton_addmap_clicked();
    void on_pushButton_2_clicked();
    void on_pushButton_3_clicked();

private:
    void buildForm();
    void loadGeneralPage();
    void loadOfficeSettings();
    void loadVideoSettings();
    void loadGraphicsSettings();
    void loadOutputSettings();
    void loadSoundMaps();
    void listAudioOutputDevices();
    void updateFpsVisibility(int mode);
    void showRestartNotice();
    void showPage(QPushButton *button, QWidget *page);

    std::unique_ptr<SettingsStore> settings;
    QButtonGroup *navigation = nullptr;
    bool audioLoaded = false;

    QWidget *widget = nullptr;
    QGroupBox *groupBox_3 = nullptr;
    QPushButton *pushButton_procedure = nullptr;
    QPushButton *pushButton_office = nullptr;
    QPushButton *pushButton_video = nullptr;
    QPushButton *pushButton_graphics = nullptr;
    QPushButton *pushButton_output = nullptr;
    QPushButton *pushButton_users = nullptr;
    QPushButton *pushButton_audio = nullptr;
    QStackedWidget *stackedWidget = nullptr;
    QWidget *page_office = nullptr;
    QWidget *page_video = nullptr;
    QWidget *page_proceduresetting = nullptr;
    QWidget *page_users = nullptr;
    QWidget *page_graphicscard = nullptr;
    QWidget *page_outputSetting = nullptr;
    QWidget *page_audio = nullptr;
    QCheckBox *checkBox_startuponboot = nullptr;
    QCheckBox *checkBox_autoSaveProjectFile = nullptr;
    QCheckBox *checkBox_autoOpenProjectFile = nullptr;
    QCheckBox *checkBox_CanvasDefaultPlay = nullptr;
    QComboBox *comboBox_resolut = nullptr;
    QComboBox *comboBox_officemode = nullptr;
    QComboBox *comboBox_scrollDirection = nullptr;
    QComboBox *cbx_decoderSettings = nullptr;
    QComboBox *cbx_playMode = nullptr;
    QComboBox *cbx_adapterSetting = nullptr;
    QComboBox *cbx_outputmode = nullptr;
    QCheckBox *checkBox_EnableOutputFps = nullptr;
    QWidget *widget_fps = nullptr;
    QSpinBox *spinBox_fps = nullptr;
    QCheckBox *checkBox_Openoutput = nullptr;
    QLineEdit *lineEdit_user = nullptr;
    QLineEdit *lineEdit_pass = nullptr;
    QPushButton *pushButton_addmap = nullptr;
    // Starts null like the other widget pointers, so audioList() returns null until this is
    // assigned.
    AudioMappingListWidget *audiowidget = nullptr;
    QPushButton *pushButton_2 = nullptr;
    QPushButton *pushButton_3 = nullptr;
};
