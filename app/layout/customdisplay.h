#pragma once

#include <QDialog>
#include <QModelIndex>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
class ZvCustomTitleBar;
class ZvScheme;

// "Add display": the PC's monitors and a "Custom" entry in a table; the operator picks
// one, may change the size, and the dialog announces the display to add. The screen
// management dialog makes it.
class CustomDisplay : public QDialog
{
    Q_OBJECT

public:
    // Columns of the table.
    enum Column { NameColumn, LocationColumn, ResolutionColumn, BindingColumn };

    // The binding column looks at that project's displays (not owned).
    explicit CustomDisplay(const std::shared_ptr<ZvScheme> &scheme, QWidget *parent = nullptr);
    ~CustomDisplay() override;

    void retranslate();
    void updateStyle();
    // The monitors as they are now, the custom row first; the binding column compares
    // each monitor with the current project's temporary displays.
    void loadOutputs();

    QTableView *table() const { return m_table; }
    QStandardItemModel *model() const { return m_model; }
    QLineEdit *widthEdit() const { return m_w; }
    QLineEdit *heightEdit() const { return m_h; }
    QLineEdit *nameEdit() const { return m_nameEdit; }

signals:
    void AddDisplayFunc(int x, int y, int width, int height, QString name, QString id);

public slots:
    void on_tableView_clicked(const QModelIndex &index);
    void on_pushButtonAdd_clicked();
    void on_pushButtonClose_clicked();

private:
    std::weak_ptr<ZvScheme> m_scheme;
    ZvCustomTitleBar *m_titleBar = nullptr;
    QLabel *m_nameLabel;
    QLineEdit *m_nameEdit;
    QLabel *m_outputsLabel;
    QTableView *m_table;
    QLabel *m_sizeLabel;
    QLineEdit *m_w;
    QLineEdit *m_h;
    QPushButton *m_add;
    QPushButton *m_close;
    QStandardItemModel *m_model = nullptr;
};
