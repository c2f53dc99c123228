#pragma once

#include "zvrender/foundation/recentprojects.h"

#include <QDialog>
#include <QPixmap>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QUrl;

// One recent project on the start page: its picture, file name and time.
class ProjectList : public QDialog
{
    Q_OBJECT

public:
    explicit ProjectList(QWidget *parent = nullptr);
    void setProjectData(int index, const QString &name, const QString &time, const QString &picturePath);
    int index() const { return m_index; }
    QLabel *nameLabel() const { return m_name; }
    QLabel *timeLabel() const { return m_time; }
    bool hasPicture() const { return !m_picture.isNull(); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int m_index = -1;
    QPixmap m_picture;
    QLabel *m_image;
    QLabel *m_name;
    QLabel *m_time;
};

// What the window shows until a project is open: new project, open a file, and the
// recent projects as picture rows (open, forget, delete the file, show its folder).
// Opening and creating are the window's: the page asks through its signals.
class StartPage : public QWidget
{
    Q_OBJECT

public:
    explicit StartPage(QWidget *parent = nullptr);

    void refreshProjectList();
    void translateUi();
    void updateStyle();
    QListWidget *projectList() const { return m_list; }
    QStackedWidget *pages() const { return m_pages; }
    QPushButton *openCurrentButton() const { return m_open; }
    QToolButton *newButton() const { return m_new; }
    QToolButton *openFileButton() const { return m_openFile; }
    QLabel *emptyLabel() const { return m_noProject; }
    // The path of the record of a row; empty for none.
    QString recordPath(int row) const;
    // The row menu's entries by index: 0 open, 1 forget, 2 delete the file, 3 show the folder.
    void projectMenuAction(int index);
    QMenu *buildProjectMenu();
    // The file chooser and the new-project dialog (tests replace them).
    void setFileChooser(std::function<QStringList()> chooser) { m_chooseFiles = std::move(chooser); }
    void setFolderOpener(std::function<bool(const QUrl &)> opener) { m_openFolder = std::move(opener); }

signals:
    void openRequested(const QString &path);
    void newProjectRequested(const QString &path, const QString &name);

public slots:
    void on_pushButton_open_clicked();
    void on_toolButton_new_clicked();
    void on_toolButton_open_project_clicked();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void chooseFile();
    void openPath(const QString &path);
    void rebuildRows();

    QLabel *m_title = nullptr;
    QLabel *m_recentLabel = nullptr;
    QListWidget *m_list = nullptr;
    QPushButton *m_open = nullptr;
    QToolButton *m_new = nullptr;
    QToolButton *m_openFile = nullptr;
    QStackedWidget *m_pages = nullptr;
    QLabel *m_noProject = nullptr;
    std::vector<RecentProjectRecord> m_records;
    QStringList m_menuTexts;
    std::function<QStringList()> m_chooseFiles;
    std::function<bool(const QUrl &)> m_openFolder;
};
