#pragma once

#include <QModelIndex>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;
class ZvCustomTitleBar;
class ZvElement;
class ZvScheme;
class mediaLibraryWidget;

// Lists every place where materials whose deletion was refused are still used; a click
// on a place asks the library panel to locate it.
class MedialibrayDeleteTip : public QWidget
{
    Q_OBJECT

public:
    explicit MedialibrayDeleteTip(QWidget *parent = nullptr);
    ~MedialibrayDeleteTip() override;

    void setLibraryWidget(mediaLibraryWidget *panel) { m_panel = panel; }
    // The project whose places are listed (not owned); set before showUsages.
    void setScheme(const std::shared_ptr<ZvScheme> &scheme) { m_scheme = scheme; }
    void showUsages(const std::vector<std::shared_ptr<ZvElement>> &elements);
    int rowCount() const { return m_rowCount; }
    QTableView *tableView() const { return m_table; }
    QStandardItemModel *model() const { return m_model; }

public slots:
    void on_tableView_clicked(const QModelIndex &index);
    void on_pushButton_clicked();

private:
    ZvCustomTitleBar *m_titleBar = nullptr;
    QLabel *m_message = nullptr;
    QTableView *m_table = nullptr;
    QPushButton *m_close = nullptr;
    QStandardItemModel *m_model = nullptr;
    QPointer<mediaLibraryWidget> m_panel;
    std::weak_ptr<ZvScheme> m_scheme;
    int m_rowCount = 0;
};
