/*
 * Gives the code that drives one dialog direct access to its widgets and layouts, instead of a
 * search by object name. The pointers are null until setupUi has run; after that the dialog passed
 * to it owns what they point to, so they must not be used once that dialog is gone.
 */
#pragma once

class D3DRealOutputWidget;
class D3DVirtualWidget;
class QDialog;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollBar;
class QVBoxLayout;
class QWidget;

// The widgets of the "Output Management" dialog, with the object names they are known by.
class ScreenManagementForm
{
public:
    // Call it once, before any member is used. A second call would overwrite the pointers, and Qt
    // does not install a second layout on a dialog that already has one.
    void setupUi(QDialog *dialog);

    QGridLayout *gridLayout_5 = nullptr;
    // setupUi leaves this row, above everything else in the dialog, empty.
    QHBoxLayout *horizontalLayouTitle = nullptr;
    QVBoxLayout *verticalLayout_3 = nullptr;
    QGroupBox *groupBox_output = nullptr;
    QGroupBox *groupBox_screen = nullptr;
    QLabel *label = nullptr;
    QLabel *label_5 = nullptr;
    QPushButton *pushButton_output_add = nullptr;
    QPushButton *pushButton_sceen_add = nullptr;
    QListWidget *listWidget_output = nullptr;
    QListWidget *listWidget_screen = nullptr;

    QLabel *label_27 = nullptr;
    D3DVirtualWidget *widget_virtual = nullptr;
    QWidget *widget_icongroup = nullptr;
    QPushButton *pushButton_virtual_screenLinkage = nullptr;
    QPushButton *pushButton_virtual_moveCanvas = nullptr;
    QPushButton *pushButton_virtual_returnOrigin = nullptr;
    QPushButton *pushButton_virtual_enlarge = nullptr;
    QPushButton *pushButton_virtual_shrink = nullptr;
    QPushButton *pushButton_virtual_selfAdaption = nullptr;
    QScrollBar *verticalScrollBar_virtual = nullptr;
    QScrollBar *horizontalScrollBar_virtual = nullptr;

    QLabel *label_58 = nullptr;
    D3DRealOutputWidget *widget_real = nullptr;
    // The tool column beside widget_real, as widget_icongroup is for widget_virtual.
    QWidget *widget_7 = nullptr;
    QPushButton *pushButton_real_previewDisplay = nullptr;
    QPushButton *pushButton_real_screenNameDisplay = nullptr;
    QPushButton *pushButton_real_moveCanvas = nullptr;
    QPushButton *pushButton_real_returnOrigin = nullptr;
    QPushButton *pushButton_real_enlarge = nullptr;
    QPushButton *pushButton_real_shrink = nullptr;
    QPushButton *pushButton_real_selfAdaption = nullptr;
    QScrollBar *verticalScrollBar_real = nullptr;
    QScrollBar *horizontalScrollBar_real = nullptr;

    QWidget *widget_Replaceable = nullptr;
    // The empty inner host of the right-hand column, nested inside widget_Replaceable.
    QWidget *widget_dynamic = nullptr;

    QPushButton *pushButton_mark = nullptr;
    QPushButton *pushButton_8 = nullptr; // Apply
    QPushButton *pushButton_6 = nullptr; // OK
    QPushButton *pushButton_7 = nullptr; // Cancel
};
