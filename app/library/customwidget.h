#pragma once

#include <QWidget>

#include <memory>

class LibraryPanelHost;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QModelIndex;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QVBoxLayout;
class ZvCustomTitleBar;
class ZvElement;
class ZvScheme;

// The usage window of a library item: every place of the open project that shows the
// element (zones of the two current canvases, programs of the program groups), one row
// each; a click on a row asks the library panel to jump there.
class CustomWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CustomWidget(QWidget *parent = nullptr);
    ~CustomWidget() override;

    void setPanel(LibraryPanelHost *panel) { m_panel = panel; }
    // Lists the element's places as the project holds them now; empty changes nothing.
    void setElement(std::shared_ptr<ZvElement> element);
    // The project whose places are listed (not owned); set before setElement.
    void setScheme(const std::shared_ptr<ZvScheme> &scheme) { m_scheme = scheme; }

    int usageCount() const { return m_usageCount; }
    QStandardItemModel *usageModel() const { return m_usageModel; }

public slots:
    void on_tableView_clicked(const QModelIndex &index);
    void on_tableView_doubleClicked(const QModelIndex &index);
    void on_pushButton_2_clicked();

private:
    // True when the row's place was sent; a place that the project no longer has is not
    // sent, and the list is refreshed instead.
    bool locate(const QModelIndex &index);

    struct Form
    {
        QGridLayout *gridLayout = nullptr;
        QVBoxLayout *verticalLayout_2 = nullptr;
        QHBoxLayout *horizontalLayout = nullptr;
        QVBoxLayout *verticalLayout = nullptr;
        QHBoxLayout *horizontalLayout_2 = nullptr;
        QLabel *label_2 = nullptr;
        QLabel *label_3 = nullptr;
        QPushButton *pushButton_2 = nullptr;
        QTableView *tableView = nullptr;
    } ui;

    std::shared_ptr<ZvElement> m_element;
    QStandardItemModel *m_usageModel = nullptr;
    LibraryPanelHost *m_panel = nullptr;
    std::weak_ptr<ZvScheme> m_scheme;
    ZvCustomTitleBar *m_titleBar = nullptr;
    int m_usageCount = 0;
};
