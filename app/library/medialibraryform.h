/*
 * Gathers the pointers to the media library panel's widgets, so that the panel's code reaches its
 * tabs, trees and buttons through one object. The pointers start null and the class does not free
 * the widgets. The materials page and the play list page carry parallel sets of controls, told
 * apart by the _Compilation suffix. Slots named like on_treeWidget_itemDoubleClicked rely on the
 * matching object name, so a widget and its slot must be renamed together.
 */
#pragma once

#include <QString>

class BaseListWidget;
class FBaseTreeWidget;
class QGroupBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QVBoxLayout;
class QWidget;

// The widgets of the media library panel, with the object names its slots connect by.
class MediaLibraryForm
{
public:
    void setupUi(QWidget *panel);
    void retranslateUi(QWidget *panel);

    QHBoxLayout *horizontalLayout = nullptr;
    QGroupBox *groupBox = nullptr;
    QHBoxLayout *horizontalLayout_4 = nullptr;
    // Page order matters: the panel's Delete key handler reads the current index and takes 0 as
    // materials and 1 as play lists.
    QTabWidget *tabWidget = nullptr;

    QWidget *tabWidget_Material = nullptr;
    QScrollArea *scrollArea_2 = nullptr;
    QWidget *scrollAreaWidgetContents_2 = nullptr;
    QLineEdit *lineEdit_search_name = nullptr;
    QPushButton *pushButton_add = nullptr;
    QPushButton *pushButton_delete = nullptr;
    QPushButton *pushButton_show = nullptr;
    // Shown while files are being imported.
    QProgressBar *progressBar_import = nullptr;
    FBaseTreeWidget *treeWidget = nullptr;

    QWidget *tabWidget_Compilation = nullptr;
    QScrollArea *scrollArea_3 = nullptr;
    QWidget *scrollAreaWidgetContents_3 = nullptr;
    QLineEdit *lineEdit_search_name_Compilation = nullptr;
    QPushButton *pushButton_add_Compilation = nullptr;
    QPushButton *pushButton_delete_Compilation = nullptr;
    QPushButton *pushButton_show_Compilation = nullptr;
    FBaseTreeWidget *treeWidget_Compilation = nullptr;

    QWidget *tabWidget_Tool = nullptr;
    QScrollArea *scrollArea = nullptr;
    QWidget *scrollAreaWidgetContents = nullptr;
    BaseListWidget *listWidget_Tool = nullptr;

    QWidget *tabWidget_output = nullptr;
    QScrollArea *scrollArea_4 = nullptr;
    QWidget *scrollAreaWidgetContents_4 = nullptr;
};
