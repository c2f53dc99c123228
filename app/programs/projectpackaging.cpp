/*
 * Gathers a folder, a name and the choice of material for packing a project and hands them over by
 * the PackProjectClose signal; no packing happens here. The project is held weakly, so the size
 * text locks it anew at each use and falls back to "0.00B" once the project is gone. The radio
 * buttons refresh the size, the Choose button fills the path line, and Pack checks both lines
 * before it emits and closes. The dialog deletes itself on close, so it must be created with new
 * and not be used afterwards.
 */
#include "app/programs/projectpackaging.h"

#include "app/common/lanstr.h"
#include "app/common/zvmessagebox.h"
#include "app/programs/projectfolders.h"

#include "zvrender/project/zvscheme.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// The widgets start without a parent; adding their rows to the outer layout makes them children of
// the dialog, which then deletes them.
ProjectPackaging::ProjectPackaging(const std::shared_ptr<ZvScheme> &scheme, QWidget *parent)
    : QDialog(parent), m_scheme(scheme), m_name(new QLineEdit), m_path(new QLineEdit), m_size(new QLabel), m_used(new QRadioButton),
      m_all(new QRadioButton), m_pack(new QPushButton)
{
    setObjectName(QStringLiteral("ProjectPackaging"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, outer->contentsMargins().top(), 20, outer->contentsMargins().bottom());
    auto label = [](const char *name, const char *text) {
        auto *l = new QLabel(lanStr(text));
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    outer->addWidget(label("label_4", "Project name"));
    m_name->setObjectName(QStringLiteral("lineEdit_name_2"));
    outer->addWidget(m_name);
    QLabel *pathLabel = label("label", "Storage path");
    pathLabel->setMaximumHeight(24);
    outer->addWidget(pathLabel);
    auto *pathRow = new QHBoxLayout;
    m_path->setObjectName(QStringLiteral("lineEdit_path_2"));
    auto *choose = new QPushButton(lanStr("Choose"));
    choose->setObjectName(QStringLiteral("pushButton_choose_2"));
    choose->setMinimumWidth(100);
    pathRow->addWidget(m_path);
    pathRow->addWidget(choose);
    outer->addLayout(pathRow);
    QLabel *select = label("label_2", "Select package file");
    select->setFixedHeight(24);
    outer->addWidget(select);
    m_used->setObjectName(QStringLiteral("radioButton"));
    m_used->setText(lanStr("Used material file"));
    m_all->setObjectName(QStringLiteral("radioButton_2"));
    m_all->setText(lanStr("All material file"));
    for (QRadioButton *r : {m_used, m_all}) {
        r->setMinimumHeight(24);
        outer->addWidget(r);
    }
    // setChecked does not emit clicked, so no size slot runs from here; the first size text is set
    // by hand below, with true to match this button.
    m_all->setChecked(true);
    auto *sizeRow = new QHBoxLayout;
    QLabel *sizeCaption = label("label_3", "Project file package size:");
    sizeCaption->setFixedHeight(24);
    m_size->setObjectName(QStringLiteral("label_5"));
    sizeRow->addWidget(sizeCaption);
    sizeRow->addWidget(m_size);
    sizeRow->addStretch();
    outer->addLayout(sizeRow);
    outer->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(11);
    buttons->setContentsMargins(0, 11, 0, 11);
    m_pack->setObjectName(QStringLiteral("pushButton_ok_2"));
    m_pack->setText(lanStr("Pack"));
    auto *cancel = new QPushButton(lanStr("Cancel"));
    cancel->setObjectName(QStringLiteral("pushButton_cancel_2"));
    buttons->addStretch();
    for (QPushButton *b : {m_pack, cancel}) {
        b->setMinimumWidth(100);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    outer->addLayout(buttons);

    setFixedSize(550, 350);
    setWindowTitle(lanStr("Project Packaging"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_size->setText(sizeText(m_scheme.lock(), true));
    m_path->setText(projectFolder());
    // The time is written with hyphens because a colon would make isValidFileName refuse the
    // proposed name.
    m_name->setText(lanStr("Project") + QStringLiteral("-") +
                    QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-hh-mm-ss")));
    // The casts give the braced list one element type; pointers to different widget classes would
    // not deduce one.
    for (QWidget *w : {static_cast<QWidget *>(m_name), static_cast<QWidget *>(m_path), static_cast<QWidget *>(m_pack),
                       static_cast<QWidget *>(cancel), static_cast<QWidget *>(choose)})
        w->setFixedHeight(32);
    // The default chooser; setFolderChooser can put another in its place, since the slot calls
    // whatever is stored here.
    m_chooseFolder = [this] { return chooseDirectory(this); };

    connect(m_used, &QRadioButton::clicked, this, &ProjectPackaging::on_radioButton_clicked);
    connect(m_all, &QRadioButton::clicked, this, &ProjectPackaging::on_radioButton_2_clicked);
    connect(choose, &QPushButton::clicked, this, &ProjectPackaging::on_pushButton_choose_2_clicked);
    connect(m_pack, &QPushButton::clicked, this, &ProjectPackaging::on_pushButton_ok_2_clicked);
    connect(cancel, &QPushButton::clicked, this, &ProjectPackaging::on_pushButton_cancel_2_clicked);
}

QString ProjectPackaging::sizeText(const std::shared_ptr<ZvScheme> &scheme, bool allMaterial)
{
    // Without an open project there is nothing to pack.
    return scheme ? QString::fromStdString(scheme->packageSizeText(allMaterial)) : QStringLiteral("0.00B");
}

void ProjectPackaging::on_radioButton_clicked()
{
    m_size->setText(sizeText(m_scheme.lock(), false));
}

void ProjectPackaging::on_radioButton_2_clicked()
{
    m_size->setText(sizeText(m_scheme.lock(), true));
}

void ProjectPackaging::on_pushButton_choose_2_clicked()
{
    // A cancelled chooseDirectory still returns the default folder, so the path line is
    // overwritten then too. Pack reads the line itself, so a path typed after choosing wins.
    m_storagePath = m_chooseFolder();
    m_path->setText(m_storagePath);
}

void ProjectPackaging::on_pushButton_ok_2_clicked()
{
    const QString name = m_name->text();
    if (!isValidFileName(name)) {
        ZvMessageBox::warning(this, lanStr("Warning "),
                              lanStr("The file name cannot contain any of the following characters.") +
                                  invalidFileNameCharacters());
        return;
    }
    const QString path = m_path->text();
    // isDir is false for a missing folder, for a plain file and for an empty text, so all three
    // end in this message and the dialog stays open.
    if (!QFileInfo(path).isDir()) {
        ZvMessageBox::warningWithButtons(this, lanStr("Warning"), lanStr("The path does not exist, please reselect."),
                                         lanStr("OK"));
        return;
    }
    // True only with the second button checked and the first not: choosing the used material gives
    // false, the untouched default gives true.
    m_allMaterial = !m_used->isChecked() && m_all->isChecked();
    if (path.isEmpty() || name.isEmpty()) {
        ZvMessageBox::informationWithButtons(this, lanStr("Tips"), lanStr("Please enter complete engineering information!"),
                                             lanStr("OK"));
        return;
    }
    // With WA_DeleteOnClose the object goes later, from the event loop, so a second click could
    // still arrive; the flag keeps the signal to one per dialog.
    if (!m_emitted) {
        m_emitted = true;
        emit PackProjectClose(path, name, m_allMaterial);
    }
    close();
}

void ProjectPackaging::on_pushButton_cancel_2_clicked()
{
    close();
}
