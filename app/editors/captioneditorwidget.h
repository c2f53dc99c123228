#pragma once

#include <QDialog>

#include <QColor>

#include <functional>
#include <map>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class SubtitleElementAttri;
class ZvCustomTitleBar;
class ZvElement;
class ZvSubtitleElement;
class ZvSubtitleWidget;

// Index of the rolling-mode combo -> the caption's effect code.
extern const std::map<int, int> rollingModeEffects;

// The "Subtitle" dialog: edits a private copy of one caption, which the live preview
// draws as it will look. "Apply" hands the copy to the opener and editing goes on; "OK"
// accepts and the opener fetches the copy; "Cancel" drops it. The element the dialog
// was opened on is never touched, and nothing is sent.
class CaptionEditorWidget : public QDialog
{
    Q_OBJECT

public:
    CaptionEditorWidget(const std::shared_ptr<ZvElement> &element, QWidget *parent = nullptr);
    ~CaptionEditorWidget() override;

    void setApplyButtonVisible(bool visible);
    void initData();
    std::shared_ptr<ZvElement> getElement() const;
    void translateUi();
    void updateStyle();

    // The widest box a texture can hold; larger boxes are not offered.
    static constexpr int kMaxBoxSide = 16384;

    // The form's controls, by their form names.
    ZvCustomTitleBar *titleBar = nullptr;
    QLabel *label = nullptr;
    QLineEdit *lineEdit_name = nullptr;
    QLabel *label_2 = nullptr;
    QComboBox *comboBox_showMode = nullptr;
    QLabel *label_4 = nullptr;
    QSpinBox *spinBox_width = nullptr;
    QLabel *label_5 = nullptr;
    QSpinBox *spinBox_height = nullptr;
    QLabel *label_9 = nullptr;
    QFontComboBox *fontComboBox = nullptr;
    QComboBox *comboBox_fontSize = nullptr;
    QPushButton *pushButton_bold = nullptr;
    QPushButton *pushButton_incline = nullptr;
    QPushButton *pushButton_underline = nullptr;
    QPushButton *pushButton_fontColor = nullptr;
    QLabel *label_background = nullptr;
    QPushButton *pushButton_backgroundColor = nullptr;
    QPushButton *pushButton_leftAligned = nullptr;
    QPushButton *pushButton_centerAligned = nullptr;
    QPushButton *pushButton_rightAligned = nullptr;
    QPushButton *pushButton_top = nullptr;
    QPushButton *pushButton_center = nullptr;
    QPushButton *pushButton_bottom = nullptr;
    QLabel *labelFontAlpha = nullptr;
    QSlider *horizontalSliderFontAlpha = nullptr;
    QLabel *labelBgAlpha = nullptr;
    QSlider *horizontalSliderBgAlpha = nullptr;
    QLabel *label_10 = nullptr;
    QLabel *label_3 = nullptr;
    QComboBox *comboBox_rollingMode = nullptr;
    QLabel *label_6 = nullptr;
    QComboBox *comboBox_rollingSpeed = nullptr;
    QLabel *label_7 = nullptr;
    QSpinBox *spinBox_spaceBetweenHeadToTail = nullptr;
    QLabel *label_8 = nullptr;
    QDoubleSpinBox *spinBox_flipSpace = nullptr;
    QLabel *label_11 = nullptr;
    QCheckBox *checkBox_autoWrap = nullptr;
    QCheckBox *checkBox_circular = nullptr;
    QCheckBox *checkBox_fold = nullptr;
    QSpinBox *spinBox_foldPixel = nullptr;
    QPlainTextEdit *plainTextEdit = nullptr;
    QLabel *label_tip = nullptr;
    QLabel *label_exceedTip = nullptr;
    ZvSubtitleWidget *widget_Caption = nullptr;
    QPushButton *pushButton_apply = nullptr;
    QPushButton *pushButton_ok = nullptr;
    QPushButton *pushButton_cancel = nullptr;

    std::shared_ptr<ZvSubtitleElement> workingElement;
    std::shared_ptr<SubtitleElementAttri> workingAttri;

signals:
    void ApplySubtitleElem(std::shared_ptr<ZvElement> element);

public slots:
    void on_comboBox_showMode_currentIndexChanged(int index);
    void on_comboBox_rollingMode_currentIndexChanged(int index);
    void on_pushButton_apply_clicked();
    void on_pushButton_ok_clicked();
    void on_pushButton_cancel_clicked();
    void slotGetHAlign(int id);
    void slotGetVAlign(int id);
    void on_spinBox_width_valueChanged(int value);
    void on_spinBox_height_valueChanged(int value);
    void on_pushButton_fontColor_clicked();
    void on_pushButton_backgroundColor_clicked();
    void on_fontComboBox_currentFontChanged(const QFont &font);
    void on_pushButton_bold_toggled(bool checked);
    void on_comboBox_fontSize_currentTextChanged(const QString &text);
    void on_pushButton_incline_toggled(bool checked);
    void on_pushButton_underline_toggled(bool checked);
    void on_lineEdit_name_editingFinished();
    void on_plainTextEdit_textChanged();
    void on_comboBox_rollingSpeed_currentIndexChanged(int index);
    void on_spinBox_spaceBetweenHeadToTail_valueChanged(int value);
    void on_spinBox_flipSpace_valueChanged(double value);
    void on_horizontalSliderFontAlpha_valueChanged(int value);
    void on_horizontalSliderBgAlpha_valueChanged(int value);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildForm();
    void push();
    void refreshSizeNote();
    void applyShowModeVisibility(int mode);
    void applyRollingVisibility(int mode);
    // The colour chooser; a test may stand in for the dialog.
    QColor chooseColour(const QColor &initial);

    QButtonGroup *m_hAlign = nullptr;
    QButtonGroup *m_vAlign = nullptr;
    std::map<QWidget *, const char *> m_texts;

public:
    // Stands in for the colour dialog in tests; empty: the dialog.
    static std::function<QColor(const QColor &)> colourChooser;
};
