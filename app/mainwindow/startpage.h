#pragma once

#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;

// What the window shows until a project is open: the product name, the recent projects
// (a double-click opens one) and a button to open a project file.
class StartPage : public QWidget
{
    Q_OBJECT

public:
    explicit StartPage(QWidget *parent = nullptr);

    void refreshProjectList();
    void translateUi();
    void updateStyle();
    QListWidget *projectList() const { return m_list; }

signals:
    void openRequested(const QString &path);

private:
    void chooseFile();

    QLabel *m_title = nullptr;
    QLabel *m_recentLabel = nullptr;
    QListWidget *m_list = nullptr;
    QPushButton *m_open = nullptr;
};

// The open-file dialog of the shell: several files, in the remembered project folder
// (forProjects) or media folder; the folder the dialog last showed is remembered.
QStringList getOpenFileList(const QStringList &filters, bool forProjects);
