/*
 * Builds a frameless modal dialog that collects a project name and a folder and reports them once
 * they pass the checks. The OK slot does the checking; a failed check shows a message and leaves
 * the dialog open for correction, while success emits NewProjectClose and then closes. Closing
 * also deletes the dialog, so a caller has to take the values from the signal. The border is drawn
 * by hand and its colour depends on the activation state kept by changeEvent.
 */
#include "app/programs/newproject.h"

#include "app/common/lanstr.h"
#include "app/common/stylename.h"
#include "app/common/zvcustomtitlebar.h"
#include "app/common/zvmessagebox.h"
#include "app/programs/projectfolders.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

// The edits, buttons and title bar are made without a parent; the layouts installed on the dialog
// adopt them, and the dialog then deletes them.
NewProject::NewProject(QWidget *parent)
    : QDialog(parent), m_name(new QLineEdit), m_path(new QLineEdit), m_ok(new QPushButton),
      m_titleBar(new ZvCustomTitleBar)
{
    setObjectName(QStringLiteral("NewProject"));
    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_3"));
    outer->setSizeConstraint(QLayout::SetMinimumSize);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->addWidget(m_titleBar);
    outer->addLayout(titleRow, 1);
    auto *nameBox = new QVBoxLayout;
    nameBox->setContentsMargins(20, 20, 20, 20);
    auto *nameLabel = new QLabel(lanStr("Project name"));
    nameLabel->setObjectName(QStringLiteral("label_3"));
    m_name->setObjectName(QStringLiteral("lineEdit_name"));
    nameBox->addWidget(nameLabel);
    nameBox->addWidget(m_name);
    outer->addLayout(nameBox, 2);
    auto *pathBox = new QVBoxLayout;
    pathBox->setContentsMargins(20, 20, 20, 20);
    auto *pathLabel = new QLabel(lanStr("Storage path"));
    pathLabel->setObjectName(QStringLiteral("label"));
    pathLabel->setMaximumHeight(24);
    auto *pathRow = new QHBoxLayout;
    m_path->setObjectName(QStringLiteral("lineEdit_path"));
    auto *choose = new QPushButton(lanStr("Choose"));
    choose->setObjectName(QStringLiteral("pushButton_choose"));
    choose->setMinimumWidth(100);
    pathRow->addWidget(m_path);
    pathRow->addWidget(choose);
    pathBox->addWidget(pathLabel);
    pathBox->addLayout(pathRow);
    outer->addLayout(pathBox, 2);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(20, 20, 20, 20);
    m_ok->setObjectName(QStringLiteral("pushButton_ok"));
    m_ok->setText(lanStr("OK"));
    auto *cancel = new QPushButton(lanStr("Cancel"));
    cancel->setObjectName(QStringLiteral("pushButton_cancel"));
    for (QPushButton *b : {m_ok, cancel}) b->setMinimumWidth(100);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    outer->addLayout(buttons, 2);

    setFixedSize(500, 300);
    // The dialog must live on the heap, and pointers to it or to its edits end with close().
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    m_titleBar->setTitle(lanStr("New Project"));
    // A frameless window has no system title bar, so this widget stands in for it and is told
    // which window it belongs to.
    m_titleBar->setTargetWindow(this);
    for (QWidget *w : {static_cast<QWidget *>(m_name), static_cast<QWidget *>(m_path), static_cast<QWidget *>(m_ok),
                       static_cast<QWidget *>(cancel), static_cast<QWidget *>(choose)})
        w->setFixedHeight(32);
    m_path->setText(projectFolder());
    // The time down to the second keeps default names apart when dialogs are opened in different
    // seconds.
    m_name->setText(lanStr("Project") + QStringLiteral("-") +
                    QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-hh-mm-ss")));
    // A default that setFolderChooser can replace; the chooser is looked up on each click, so it
    // may be changed after construction.
    m_chooseFolder = [this] { return chooseDirectory(this); };

    // The slot and object names fit Qt's connect-by-name pattern. Calling connectSlotsByName as
    // well would run each of these slots twice per click.
    connect(choose, &QPushButton::clicked, this, &NewProject::on_pushButton_choose_clicked);
    connect(m_ok, &QPushButton::clicked, this, &NewProject::on_pushButton_ok_clicked);
    connect(cancel, &QPushButton::clicked, this, &NewProject::on_pushButton_cancel_clicked);
}

void NewProject::on_pushButton_choose_clicked()
{
    m_storagePath = m_chooseFolder();
    m_path->setText(m_storagePath);
}

void NewProject::on_pushButton_ok_clicked()
{
    const QString name = m_name->text();
    const QString path = m_path->text();
    if (!isValidFileName(name)) {
        ZvMessageBox::warningWithButtons(this, lanStr("Warning"),
                                         lanStr("The file name cannot contain any of the following characters.") +
                                             invalidFileNameCharacters(),
                                         lanStr("OK"));
        return;
    }
    // An empty path names the working folder, which exists.
    if (!QFileInfo(path.isEmpty() ? QDir::currentPath() : path).isDir()) {
        ZvMessageBox::warningWithButtons(this, lanStr("Warning"), lanStr("The path does not exist, please reselect."),
                                         lanStr("OK"));
        return;
    }
    // Adds a slash only where the folder lacks one: "D:/work" and "D:/work/" with the name "demo"
    // both give "D:/work/demo.vlprj".
    const QString file = path + (path.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + name +
                         QStringLiteral(".vlprj");
    if (QFileInfo::exists(file)) {
        ZvMessageBox::informationWithButtons(this, lanStr("tips"), lanStr("The name has been used, please change a name!"),
                                             lanStr("OK"));
        return;
    }
    // The folder check above lets an empty path through as the working folder, so an empty path
    // has to be turned down here before anything is emitted.
    if (path.isEmpty() || name.isEmpty()) {
        ZvMessageBox::information(this, lanStr("tips"), lanStr("Please enter complete engineering information!"));
        return;
    }
    if (!m_emitted) {
        // Set before the signal goes out: a receiver may run its own event loop, and another OK
        // click during it must not report the project twice.
        m_emitted = true;
        emit NewProjectClose(path, name);
    }
    close();
}

void NewProject::on_pushButton_cancel_clicked()
{
    close();
}

void NewProject::closeEvent(QCloseEvent *event)
{
    // Reached after OK and after Cancel, as both call close(), so these fields hold the last text
    // typed and do not show that the user confirmed.
    m_projectName = m_name->text();
    m_storagePath = m_path->text();
    event->accept();
}

void NewProject::changeEvent(QEvent *event)
{
    // The frame follows whether the dialog is the active window.
    if (event->type() == QEvent::ActivationChange) {
        m_active = isActiveWindow();
        update();
    }
    QDialog::changeEvent(event);
}

// An inactive dialog gets the same pale blue in every theme. An active one follows the theme, and
// a name other than "Light" or "Dark" gives an invalid QColor.
QColor NewProject::frameColour() const
{
    if (!m_active) return QColor(201, 222, 245);
    const QString theme = currentStyleName();
    if (theme == QLatin1String("Light")) return QColor(238, 238, 242);
    if (theme == QLatin1String("Dark")) return QColor(37, 37, 38);
    return QColor();
}

void NewProject::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QPen(frameColour(), 3, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    // The 3 pixel pen is centred on the rectangle, so without the inset of 1 the left and top
    // lines would be cut off; at x = 1 the line covers pixels 0 to 2.
    painter.drawRect(rect().adjusted(1, 1, -1, -1));
}
