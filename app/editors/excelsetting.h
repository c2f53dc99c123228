/*
 * Form for changing how a workbook element is shown, from page size, margins and page numbers to
 * paging or rolling. An element comes in through initData; after that each slot below answers one
 * control. Input and result are shared element objects, so taking an element in does not take it
 * away from its other holders.
 */
#pragma once

#include <QWidget>

#include <functional>
#include <memory>

// Forward declarations are enough here because these types appear by pointer or shared pointer; a
// source file that calls into them needs their full headers.
class ExcelPreview;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTimer;
class QToolButton;
class ZvCustomTitleBar;
class ZvElement;
class ZvExcelElement;

// The "Excel setting" editor: every control changes a private copy of the workbook at
// once, the preview draws the copy, "OK" copies the display settings into the real
// element and "Cancel" drops the copy. Nothing is sent.
class ExcelSetting : public QWidget
{
    Q_OBJECT

public:
    explicit ExcelSetting(QWidget *parent = nullptr);
    ~ExcelSetting() override;

    void initData(const std::shared_ptr<ZvElement> &element);
    void createPreview();
    void updateStyle();
    void translateUi();

    // Shared pointers keep both elements alive for as long as the editor holds them, even if other
    // holders let go first.
    std::shared_ptr<ZvExcelElement> previewElement;
    std::shared_ptr<ZvExcelElement> editedElement;
    ExcelPreview *preview = nullptr;
    QTimer *pageTimer = nullptr;

    // The widget pointers are null until the form has been built, so nothing may use them before
    // that.
    ZvCustomTitleBar *titleBar = nullptr;
    QWidget *widgetContainer = nullptr;
    QLabel *label = nullptr;
    QLabel *label_2 = nullptr;
    QSpinBox *spinBox_w = nullptr;
    QSpinBox *spinBox_h = nullptr;
    QToolButton *toolButton = nullptr;
    QCheckBox *checkBox_Outputpagenumber = nullptr;
    QLabel *label_18 = nullptr;
    QSpinBox *spinBox_WordSize = nullptr;
    QCheckBox *checkBox_Circularprojection = nullptr;
    QCheckBox *checkBox_invertRGB = nullptr;
    QLabel *label_5 = nullptr;
    QRadioButton *radioButton_page = nullptr;
    QRadioButton *radioButton_roll = nullptr;
    QStackedWidget *stackedWidget = nullptr;
    QCheckBox *checkBox_Interval = nullptr;
    QLabel *label_17 = nullptr;
    QSpinBox *spinBox_Interval = nullptr;
    QLabel *label_6 = nullptr;
    QLabel *label_7 = nullptr;
    QSpinBox *spinBoxSpeed = nullptr;
    QLabel *label_8 = nullptr;
    QLabel *label_Tabdem = nullptr;
    QSpinBox *spinBox_Tandem = nullptr;
    QLabel *label_Pixel = nullptr;
    QLabel *label_11 = nullptr;
    QLabel *label_12 = nullptr;
    QSpinBox *spinBox_MarginTop = nullptr;
    QLabel *label_13 = nullptr;
    QSpinBox *spinBox_MarginDown = nullptr;
    QLabel *label_14 = nullptr;
    QSpinBox *spinBox_MarginLeft = nullptr;
    QLabel *label_15 = nullptr;
    QSpinBox *spinBox_MarginRight = nullptr;
    QLabel *label_16 = nullptr;
    QPushButton *pushButton = nullptr;
    QSpinBox *spinBox_page = nullptr;
    QLabel *label_page = nullptr;
    QWidget *widget = nullptr;
    QPushButton *pushButton_ok = nullptr;
    QPushButton *pushButton_cancel = nullptr;

    // Stands in for the colour dialog in tests; empty: the dialog.
    static std::function<QColor(const QColor &)> colourChooser;

public slots:
    // The names follow Qt's on_object_signal pattern, which connectSlotsByName matches against
    // object names, so a rename has to cover slot and widget together. clicked comes from user
    // action and not from setChecked(), whereas valueChanged also fires when code calls setValue()
    // with a different number.
    void on_checkBox_Outputpagenumber_clicked(bool checked);
    void on_spinBox_WordSize_valueChanged(int value);
    void on_checkBox_Circularprojection_clicked(bool checked);
    void on_checkBox_invertRGB_clicked(bool checked);
    void on_spinBox_w_valueChanged(int value);
    void on_spinBox_h_valueChanged(int value);
    void on_radioButton_page_clicked();
    void on_radioButton_roll_clicked();
    void on_checkBox_Interval_clicked(bool checked);
    void on_spinBox_Interval_valueChanged(int value);
    // editingFinished arrives when Enter is pressed or the box loses focus, so a half-typed
    // number, such as the 1 of 15, does not reach this slot; a valueChanged slot can see it.
    void on_spinBoxSpeed_editingFinished();
    void on_spinBox_Tandem_editingFinished();
    void on_spinBox_MarginTop_valueChanged(int value);
    void on_spinBox_MarginDown_valueChanged(int value);
    void on_spinBox_MarginLeft_valueChanged(int value);
    void on_spinBox_MarginRight_valueChanged(int value);
    void on_spinBox_page_valueChanged(int value);
    void on_pushButton_clicked();
    void on_toolButton_clicked();
    void on_pushButton_ok_clicked();
    void on_pushButton_cancel_clicked();

private:
    void fitTexts();
    void buildForm();
    void refreshPageLabel();
    void setSwatch(const QString &name);
};
