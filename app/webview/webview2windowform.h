#pragma once

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QWidget;
class Webview2Widget;

// The widgets of a web element's browser window, named as the window's slots expect
// (Qt binds "on_<name>_<signal>" slots by these names): the title row, the control bar
// (navigation, address, page offset and size, resolution) and the page area.
struct Webview2WindowForm
{
    void setupUi(QWidget *window);

    QWidget *horizontalWidget = nullptr; // title row
    QLabel *label_title = nullptr;
    QPushButton *pushButton_close = nullptr;
    QWidget *horizontalWidget1 = nullptr; // control bar
    QScrollArea *scrollArea = nullptr;
    QWidget *horizontalWidget_2 = nullptr;
    QPushButton *pushButton_back = nullptr;
    QPushButton *pushButton_front = nullptr;
    QPushButton *pushButton_refresh = nullptr;
    QWidget *horizontalWidget_3 = nullptr;
    QLineEdit *lineEdit_url = nullptr;
    QPushButton *pushButton_go = nullptr;
    QLabel *label_x = nullptr;
    QSpinBox *spinBox_x = nullptr;
    QLabel *label_y = nullptr;
    QSpinBox *spinBox_y = nullptr;
    QLabel *label_w = nullptr;
    QSpinBox *spinBox_w = nullptr;
    QLabel *label_h = nullptr;
    QSpinBox *spinBox_h = nullptr;
    QLabel *label_resolution = nullptr;
    QComboBox *comboBox_reslotion = nullptr;
    QWidget *horizontalWidget2 = nullptr; // page row
    Webview2Widget *widget = nullptr;
};
