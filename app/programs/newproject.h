#pragma once

#include <QDialog>

#include <functional>

class QLineEdit;
class QPushButton;
class ZvCustomTitleBar;

// Asks for the name and folder of a new project, checks them in a fixed order and hands
// them back through NewProjectClose; it makes nothing itself.
class NewProject : public QDialog
{
    Q_OBJECT

public:
    explicit NewProject(QWidget *parent = nullptr);

    // The folder chooser (tests replace the dialog).
    void setFolderChooser(std::function<QString()> chooser) { m_chooseFolder = std::move(chooser); }
    QLineEdit *nameEdit() const { return m_name; }
    QLineEdit *pathEdit() const { return m_path; }
    QPushButton *okButton() const { return m_ok; }
    ZvCustomTitleBar *titleBar() const { return m_titleBar; }
    bool isActiveFrame() const { return m_active; }
    QColor frameColour() const;

signals:
    void NewProjectClose(QString path, QString name);

public slots:
    void on_pushButton_choose_clicked();
    void on_pushButton_ok_clicked();
    void on_pushButton_cancel_clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QLineEdit *m_name;
    QLineEdit *m_path;
    QPushButton *m_ok;
    ZvCustomTitleBar *m_titleBar;
    QString m_storagePath;
    QString m_projectName;
    bool m_active = true;
    bool m_emitted = false;
    std::function<QString()> m_chooseFolder;
};
