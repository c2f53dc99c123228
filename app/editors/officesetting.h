#pragma once

#include <QWidget>

#include <memory>

class DocumentSettings;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class ZvCustomTitleBar;
class ZvElement;

// The "Setting" editor of a Word, PowerPoint or PDF element: output page size (a preset
// or a custom size), automatic page turning and its interval, loop, colour inversion and
// page numbers. Nothing changes before "OK", which writes every value at once.
class officesetting : public QWidget
{
    Q_OBJECT

public:
    officesetting(QWidget *parent, bool animationMode);
    ~officesetting() override;

    void setElement(const std::shared_ptr<ZvElement> &element);
    void initData();
    void updateStyle();
    void translateUi();

    std::shared_ptr<ZvElement> editedElement;
    bool animationMode = false;

    ZvCustomTitleBar *titleBar = nullptr;
    QWidget *widgetContainer = nullptr;
    QLabel *label_2 = nullptr;
    QCheckBox *checkBox_Autoplay = nullptr;
    QLabel *label_3 = nullptr;
    QSpinBox *spinBox_interval = nullptr;
    QLabel *label_4 = nullptr;
    QLabel *label_8 = nullptr;
    QCheckBox *checkBox_ColorInvert = nullptr;
    QCheckBox *checkBox_Circularprojection = nullptr;
    QCheckBox *checkBox_Outputpagenumber = nullptr;
    QLabel *label_7 = nullptr;
    QSpinBox *spinBox_WordSize = nullptr;
    QStackedWidget *stackedWidget = nullptr;
    QLabel *label_5 = nullptr;
    QComboBox *comboBox_Resolutionratio = nullptr;
    QWidget *widget_custom = nullptr;
    QSpinBox *spinBox_customw = nullptr;
    QSpinBox *spinBox_customh = nullptr;
    QPushButton *pushButton = nullptr;
    QPushButton *pushButton_2 = nullptr;

public slots:
    void on_comboBox_Resolutionratio_currentTextChanged(const QString &text);
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();

private:
    void fitTexts();
    void buildForm();
    // The element's page settings: Word and PDF elements and PowerPoint elements keep
    // one record each.
    DocumentSettings *settings() const;
};
