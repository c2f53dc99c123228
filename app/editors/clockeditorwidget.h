#pragma once

#include <QDialog>

#include <functional>
#include <map>
#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TimeElementAttri;
class ZvCustomTitleBar;
class ZvElement;
class ZvTimeElement;

// The "Digital Clock" dialog: edits the clock's pending record, which the canvas makes
// current on "OK"; nothing changes on screen meanwhile. The name is written at once.
//
// The pending record is re-read on every edit, and rebuilt as the record in force plus
// the dialog's own changes: an update that arrives for the same clock while the dialog
// is open (it swaps the records) is kept, and the dialog's changes still land in the
// record the canvas will make current.
class ClockEditorWidget : public QDialog
{
    Q_OBJECT

public:
    explicit ClockEditorWidget(QWidget *parent = nullptr);
    ~ClockEditorWidget() override;

    void initData(const std::shared_ptr<ZvElement> &element);
    void updateStyle();
    void translateUi();

    std::shared_ptr<ZvTimeElement> clockElement;
    TimeElementAttri *clockAttri = nullptr;

    ZvCustomTitleBar *titleBar = nullptr;
    QLabel *label_2 = nullptr;
    QLineEdit *lineEdit_clockName = nullptr;
    QLabel *label_12 = nullptr;
    QFontComboBox *fontComboBox = nullptr;
    QLabel *label_13 = nullptr;
    QPushButton *pushButton_bold = nullptr;
    QPushButton *pushButton_incline = nullptr;
    QPushButton *pushButton_underline = nullptr;
    QPushButton *pushButton_fontColor = nullptr;
    QLabel *label_background = nullptr;
    QPushButton *pushButton_backgroundColor = nullptr;
    QComboBox *comboBox_fontSize = nullptr;
    QLabel *label_3 = nullptr;
    QComboBox *comboBox_offsetTime = nullptr;
    QSpinBox *spinBox_date = nullptr;
    QLabel *label_4 = nullptr;
    QSpinBox *spinBox_hours = nullptr;
    QLabel *label_5 = nullptr;
    QSpinBox *spinBox_minutes = nullptr;
    QLabel *label_6 = nullptr;
    QSpinBox *spinBox_seconds = nullptr;
    QLabel *label_7 = nullptr;
    QLabel *label_8 = nullptr;
    QComboBox *comboBox_dateStyle = nullptr;
    QLabel *label_9 = nullptr;
    QLineEdit *lineEdit_fixText = nullptr;
    QLabel *label_10 = nullptr;
    QCheckBox *checkBox_date = nullptr;
    QCheckBox *checkBox_calendar = nullptr;
    QCheckBox *checkBox_time = nullptr;
    QCheckBox *checkBox_week = nullptr;
    QLabel *label_11 = nullptr;
    QCheckBox *checkBox_singleLineDisplay = nullptr;
    QCheckBox *checkBox_localSystemClock = nullptr;
    QPushButton *pushButton_ok = nullptr;
    QPushButton *pushButton_cancel = nullptr;

    // Stands in for the colour dialog in tests; empty: the dialog.
    static std::function<QColor(const QColor &)> colourChooser;

public slots:
    void on_pushButton_bold_clicked(bool checked);
    void on_pushButton_incline_clicked(bool checked);
    void on_pushButton_underline_clicked(bool checked);
    void on_comboBox_dateStyle_currentIndexChanged(int index);
    void on_lineEdit_fixText_textChanged(const QString &text);
    void on_checkBox_date_clicked(bool checked);
    void on_checkBox_time_clicked(bool checked);
    void on_checkBox_calendar_clicked(bool checked);
    void on_checkBox_week_clicked(bool checked);
    void on_checkBox_localSystemClock_clicked(bool checked);
    void on_checkBox_singleLineDisplay_clicked(bool checked);
    void on_fontComboBox_currentFontChanged(const QFont &font);
    void on_spinBox_date_valueChanged(int value);
    void on_spinBox_hours_valueChanged(int value);
    void on_spinBox_minutes_valueChanged(int value);
    void on_spinBox_seconds_valueChanged(int value);
    void on_comboBox_fontSize_currentTextChanged(const QString &text);
    void on_pushButton_fontColor_clicked();
    void on_pushButton_backgroundColor_clicked();
    void on_comboBox_offsetTime_currentIndexChanged(int index);
    void on_lineEdit_clockName_editingFinished();
    void on_pushButton_ok_clicked();
    void on_pushButton_cancel_clicked();

private:
    void buildForm();
    // Records one change of the dialog and rebuilds the pending record with it.
    void edit(const std::string &field, std::function<void(TimeElementAttri &)> change);
    // The record in force with the dialog's changes on it, into the pending record.
    void rebuildPending();
    void chooseColour(QPushButton *button, uint32_t TimeElementAttri::*field, const std::string &name);

    std::map<std::string, std::function<void(TimeElementAttri &)>> m_edits;
};
