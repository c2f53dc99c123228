#include "app/mainwindow/startpage.h"

#include "app/common/lanstr.h"
#include "app/common/styletable.h"
#include "zvrender/foundation/recentprojects.h"
#include "zvrender/foundation/statictables.h"
#include "zvrender/foundation/workspacefolders.h"

#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

StartPage::StartPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("startPage"));
    m_title = new QLabel(QStringLiteral("Velamor"), this);
    QFont big = m_title->font();
    big.setPixelSize(36);
    big.setBold(true);
    m_title->setFont(big);
    m_title->setAlignment(Qt::AlignCenter);
    m_recentLabel = new QLabel(this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("listWidget_program"));
    m_list->setMaximumWidth(720);
    m_open = new QPushButton(this);
    m_open->setObjectName(QStringLiteral("openProjectButton"));
    m_open->setMinimumHeight(36);

    auto *column = new QVBoxLayout;
    column->addStretch(1);
    column->addWidget(m_title);
    column->addSpacing(24);
    column->addWidget(m_recentLabel);
    column->addWidget(m_list, 4);
    column->addWidget(m_open, 0, Qt::AlignLeft);
    column->addStretch(1);
    auto *row = new QHBoxLayout(this);
    row->addStretch(1);
    row->addLayout(column, 3);
    row->addStretch(1);

    connect(m_open, &QPushButton::clicked, this, &StartPage::chooseFile);
    connect(m_list, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        emit openRequested(item->data(Qt::UserRole).toString());
    });
    translateUi();
    refreshProjectList();
}

void StartPage::refreshProjectList()
{
    m_list->clear();
    std::vector<RecentProjectRecord> records;
    loadRecentProjects(records);
    for (const RecentProjectRecord &record : records) {
        auto *item = new QListWidgetItem(QString::fromStdWString(record.name) + QStringLiteral("    ")
                                             + QString::fromStdWString(record.date),
                                         m_list);
        item->setData(Qt::UserRole, QString::fromStdWString(record.path));
        item->setToolTip(QString::fromStdWString(record.path));
    }
}

void StartPage::translateUi()
{
    m_recentLabel->setText(lanStr("Recent Projects"));
    m_open->setText(lanStr("Open"));
}

void StartPage::updateStyle()
{
    m_list->setStyleSheet(themeStyleSheet(QStringLiteral("listWidget_program")));
    m_open->setStyleSheet(themeStyleSheet(QStringLiteral("QPushButton")));
}

void StartPage::chooseFile()
{
    const QStringList files = getOpenFileList({QStringLiteral("File(*.zvproj *.vlprj)")}, true);
    if (files.size() == 1) emit openRequested(files.first());
}

QStringList getOpenFileList(const QStringList &filters, bool forProjects)
{
    if (filters.isEmpty()) {
        qWarning() << "类型过滤器为空";
        return {};
    }
    QString &remembered = forProjects ? projectFolderPath : mediaFolderPath;
    if (remembered.isEmpty() || !QFileInfo(remembered).isDir()) {
        QString source = QDir::cleanPath(QString::fromStdWString(programDir()) + QStringLiteral("../source"));
        if (!QDir().mkpath(source)) {
            qDebug() << "目录创建失败:" << source;
            source = QDir::tempPath();
        }
        remembered = source;
    }
    QFileDialog dialog(nullptr, lanStr("Open file"), remembered);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters(filters);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setViewMode(QFileDialog::Detail);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    remembered = dialog.directory().absolutePath();
    return accepted ? dialog.selectedFiles() : QStringList();
}
