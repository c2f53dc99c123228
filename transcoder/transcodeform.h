#pragma once

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;

// The widgets of the transcoding window and their layout, in the manner of a form made
// with a designer: setupUi builds them as children of the window, with the object
// names that the window's slots are connected by.
class TranscodeForm
{
public:
    void setupUi(QWidget *window);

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

private:
    // The title bar and the framed body; returns the body.
    QWidget *setupFrame(QWidget *window);
    // The table with Import and Delete under it.
    void setupFileColumn(QWidget *body, QHBoxLayout *columns);
    // The output options and Start.
    void setupOptionColumn(QWidget *body, QHBoxLayout *columns);
};
