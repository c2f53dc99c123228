/*
 * Declares the dialog that edits a play list as rows of materials, together with the widgets and
 * state it works on. A caller hands over the panel and source tree, chooses between a new and an
 * existing play list through the edit flag and the edited collection, and then shows the dialog.
 * The result leaves through two signals and through a replaceable command function. The buttons
 * and inputs arrive at the slots, while the nested form struct holds the widget pointers that
 * those slots work with.
 */
#pragma once

#include <QDialog>
#include <QJsonObject>
#include <QList>
#include <QTime>

#include <functional>
#include <memory>
#include <utility>

// Forward declarations are enough, since the class holds these types by raw pointer or shared_ptr.
// A shared_ptr member can be declared and copied while its type is incomplete, but converting one
// to a base type or calling through it needs the full header in the source file.
class AddMaterial;
class FBaseTreeWidget;
class LibraryPanelHost;
class MaterialList;
class MyDelegate;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTimeEdit;
class QTreeWidgetItem;
class ZvCollectionElement;
class ZvCustomTitleBar;
class ZvElement;

// The play-list editor: makes a new play list from library materials, or changes an
// existing one (name, children, their order and play settings). Every row holds a copy of
// its material, so nothing outside the editor changes until OK, and Cancel leaves all as
// it was. One editor per library panel, hidden between uses.
class MaterialCollection : public QDialog
{
    Q_OBJECT

public:
    using CommandSender = std::function<void(const QJsonObject &)>;

    explicit MaterialCollection(QWidget *parent = nullptr);
    ~MaterialCollection() override;

    // Stores a plain pointer and takes no ownership, so the panel has to outlive its use by this
    // dialog.
    void setLibraryWidget(LibraryPanelHost *panel) { m_panel = panel; }
    void setSourceTree(FBaseTreeWidget *tree);
    void initTree();
    void resetName();
    void clearItems();
    void setListMode(bool compact);
    void loadCollection(std::shared_ptr<ZvCollectionElement> collection);
    // Changes neither the edit flag nor the rows; those have their own calls. The stored
    // shared_ptr keeps the collection alive until another one replaces it, even while the dialog
    // is hidden.
    void setEditedCollection(std::shared_ptr<ZvCollectionElement> collection) { m_editedCollection = collection; }
    void setEditMode(bool edit) { m_editMode = edit; }
    void retranslateTexts();
    void applyTheme();
    // Where the play-list command goes (the command client unless a test says otherwise).
    void setCommandSender(CommandSender sender);

    // Null until the form's widgets have been assigned, as every pointer in the struct starts out
    // null.
    FBaseTreeWidget *tree() const { return ui.treeWidget; }
    AddMaterial *chooser() const { return m_chooser; }
    std::shared_ptr<ZvElement> currentChild() const { return m_currentChild; }

signals:
    // Passes the base type, so a receiver that needs play-list members has to cast down.
    void AddCollection(std::shared_ptr<ZvElement> collection);
    // Carries no argument: a receiver must already know which collection was being edited.
    void UpdateCollection();

public slots:
    // The chooser's rows, in its order: each becomes a row holding a copy of its material.
    void addChosenMaterials(QList<std::pair<QTreeWidgetItem *, MaterialList *>> rows);
    void on_pushButton_add_clicked();
    void on_pushButton_move_up_clicked();
    void on_pushButton_down_clicked();
    void on_pushButton_delete_clicked();
    void on_pushButton_clear_clicked();
    void on_pushButton_basic_clicked();
    void on_pushButton_play_clicked();
    void on_pushButton_advance_clicked();
    void on_pushButton_ok_clicked();
    void on_pushButton_cancel_clicked();
    void on_spinBox_playtime_valueChanged(int value);
    void on_radioButton_playtime_toggled(bool checked);
    void on_radioButton_playduration_toggled(bool checked);
    void on_spinBox_Volume_valueChanged(int value);
    void on_spinBox_Transparency_valueChanged(int value);
    void on_QTimeEdit_playduration_timeChanged(const QTime &time);
    void on_checkBox_clicked(bool checked);
    // The name has no object part, so Qt's matching of on_<object>_<signal> names can't connect
    // this slot. It needs an explicit connect.
    void on_itemClicked();

protected:
    // QDialog's own handler turns Escape into reject() and Enter into a click of the default
    // button; this override gets the key first.
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildForm();
    // The flag is taken by non-const reference, so one helper can serve the basic, play and
    // advanced sections, with a separate flag for each.
    void toggleSection(QWidget *content, QPushButton *button, bool &collapsed);
    void showPlayTime(int ms);
    void sendPlaylistAction(const std::shared_ptr<ZvCollectionElement> &collection);

    struct Form
    {
        QLineEdit *lineEdit = nullptr;
        QLabel *label = nullptr;
        FBaseTreeWidget *treeWidget = nullptr;
        QGroupBox *groupBox = nullptr;
        QPushButton *pushButton_add = nullptr;
        QPushButton *pushButton_move_up = nullptr;
        QPushButton *pushButton_down = nullptr;
        QPushButton *pushButton_delete = nullptr;
        QPushButton *pushButton_clear = nullptr;
        QPushButton *pushButton_basic = nullptr;
        QWidget *widget_basic = nullptr;
        QLabel *label_Volume = nullptr;
        QSpinBox *spinBox_Volume = nullptr;
        QLabel *label_3 = nullptr;
        QSpinBox *spinBox_Transparency = nullptr;
        QCheckBox *checkBox = nullptr;
        QPushButton *pushButton_play = nullptr;
        QWidget *widget_play = nullptr;
        QLabel *label_4 = nullptr;
        QLabel *label_playtime = nullptr;
        QRadioButton *radioButton_playtime = nullptr;
        QSpinBox *spinBox_playtime = nullptr;
        QRadioButton *radioButton_playduration = nullptr;
        QTimeEdit *QTimeEdit_playduration = nullptr;
        QLabel *label_7 = nullptr;
        QLabel *label_6 = nullptr;
        QComboBox *comboBox = nullptr;
        QSpinBox *spinBox_Duration = nullptr;
        QLabel *label_8 = nullptr;
        QLabel *label_5 = nullptr;
        QComboBox *comboBox_2 = nullptr;
        QSpinBox *spinBox_4 = nullptr;
        QPushButton *pushButton_advance = nullptr;
        QWidget *widget_advance = nullptr;
        QCheckBox *checkBox_3 = nullptr;
        QLabel *label_12 = nullptr;
        QLabel *label_13 = nullptr;
        QComboBox *comboBox_3 = nullptr;
        QSpinBox *spinBox_duration = nullptr;
        QCheckBox *checkBox_2 = nullptr;
        QPushButton *pushButton_ok = nullptr;
        QPushButton *pushButton_cancel = nullptr;
    } ui;

    FBaseTreeWidget *m_sourceTree = nullptr;
    AddMaterial *m_chooser = nullptr;
    MyDelegate *m_delegate = nullptr;
    LibraryPanelHost *m_panel = nullptr;
    bool m_editMode = false;
    std::shared_ptr<ZvCollectionElement> m_editedCollection;
    // May be empty; currentChild() hands out a copy, which shares ownership with this one.
    std::shared_ptr<ZvElement> m_currentChild;
    ZvCustomTitleBar *m_titleBar = nullptr;
    bool m_basicCollapsed = false;
    bool m_playCollapsed = false;
    bool m_advancedCollapsed = false;
    // Must hold a target before it is called, since calling an empty std::function throws
    // std::bad_function_call.
    CommandSender m_sendCommand;
};
