#pragma once

#include "app/library/ndifinder.h"

#include <QWidget>

#include <memory>
#include <vector>

class LibraryPanelHost;
class QFormLayout;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTreeWidget;
class QVBoxLayout;
class ZvCustomTitleBar;
class ZvElement;

// The dialog that lists the NDI sources on the network, tells which the library already
// shows, and adds an unused one as an NDI material (at the top level, or into the folder
// of the Material tree's current row).
class NDISearch : public QWidget
{
    Q_OBJECT

public:
    // Sources shown at most: the list comes from the network.
    static constexpr int kMaxSources = 500;

    explicit NDISearch(QWidget *parent = nullptr);
    ~NDISearch() override;

    void setPanel(LibraryPanelHost *panel) { m_panel = panel; }
    void setTree(QTreeWidget *tree) { m_tree = tree; }
    void setIntoFolder(bool intoFolder) { m_intoFolder = intoFolder; }

    void startSearch();
    void refreshSources();
    void fillSources(std::vector<NdiSource> sources);
    void applyTheme();

    std::shared_ptr<ZvElement> element() const { return m_element; }

public slots:
    void on_flashButton_clicked();
    void on_confirmButton_clicked();
    void on_cancelButton_clicked();
    void on_NDIListWidget_itemClicked(QListWidgetItem *item);

private:
    // The NDI layer's finder, or null after telling the user that NDI cannot start.
    NdiFinder *finderOrWarn();
    void warn(const QString &text);

    struct Form
    {
        QGridLayout *gridLayout_2 = nullptr;
        QVBoxLayout *verticalLayout_2 = nullptr;
        QHBoxLayout *horizontalLayout_title = nullptr;
        QWidget *widget = nullptr;
        QGridLayout *gridLayout = nullptr;
        QVBoxLayout *verticalLayout = nullptr;
        QFormLayout *formLayout = nullptr;
        QLabel *label = nullptr;
        QLineEdit *materialNameEdit = nullptr;
        QListWidget *NDIListWidget = nullptr;
        QHBoxLayout *horizontalLayout_3 = nullptr;
        QPushButton *flashButton = nullptr;
        QPushButton *confirmButton = nullptr;
        QPushButton *cancelButton = nullptr;
    } ui;

    std::shared_ptr<ZvElement> m_element;
    QTreeWidget *m_tree = nullptr;
    LibraryPanelHost *m_panel = nullptr;
    bool m_intoFolder = false;
    ZvCustomTitleBar *m_titleBar = nullptr;
};
