#pragma once

#include <QDialog>
#include <QList>

#include <utility>

class FBaseTreeWidget;
class MaterialList;
class QPushButton;
class QTreeWidgetItem;
class ZvCustomTitleBar;

// Picks library materials for a play list: a copy of the library's Material tree whose
// selected media rows (folders left out) go back through Confirm.
class AddMaterial : public QDialog
{
    Q_OBJECT

public:
    explicit AddMaterial(QWidget *parent = nullptr);
    ~AddMaterial() override;

    void applyTheme();
    void setupTree();
    // Shows a fresh copy of source, in its layout.
    void loadLibrary(FBaseTreeWidget *source);
    FBaseTreeWidget *tree() const { return ui.treeWidgetAddmatterial; }

signals:
    void Confirm(QList<std::pair<QTreeWidgetItem *, MaterialList *>> rows);

public slots:
    void on_pushButton_ok_clicked();
    void on_pushButton_cancel_clicked();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    struct Form
    {
        FBaseTreeWidget *treeWidgetAddmatterial = nullptr;
        QPushButton *pushButton_ok = nullptr;
        QPushButton *pushButton_cancel = nullptr;
    } ui;
    ZvCustomTitleBar *m_titleBar = nullptr;
};
