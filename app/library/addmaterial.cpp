/*
 * Builds a frameless chooser window in code and hands the rows picked in it to whoever listens.
 * The constructor lays out the tree and buttons and wires the slots by object name; setupTree and
 * loadLibrary then prepare and fill the tree. OK emits Confirm and hides the window, while Cancel
 * and a close request just hide it. As hiding is the way out in each case, the object outlives a
 * choice and can be filled and shown again.
 */
#include "app/library/addmaterial.h"

#include "app/common/lanstr.h"
#include "app/common/styletable.h"
#include "app/common/zvcustomtitlebar.h"
#include "app/library/fbasetreewidget.h"
#include "app/library/materiallist.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

AddMaterial::AddMaterial(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AddMaterial"));
    resize(841, 495);
    auto *gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setContentsMargins(0, 0, 0, 0);
    auto *verticalLayout_2 = new QVBoxLayout;
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setContentsMargins(-1, 0, -1, -1);
    auto *horizontalLayout_titleBar = new QHBoxLayout;
    horizontalLayout_titleBar->setObjectName(QStringLiteral("horizontalLayout_titleBar"));
    auto *verticalLayout = new QVBoxLayout;
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(15);
    verticalLayout->setContentsMargins(15, 15, 15, 15);
    ui.treeWidgetAddmatterial = new FBaseTreeWidget(this);
    ui.treeWidgetAddmatterial->setObjectName(QStringLiteral("treeWidgetAddmatterial"));
    ui.treeWidgetAddmatterial->headerItem()->setText(0, QStringLiteral("1"));
    ui.treeWidgetAddmatterial->setHeaderHidden(true);
    auto *horizontalLayout = new QHBoxLayout;
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(25);
    ui.pushButton_ok = new QPushButton(QStringLiteral("OK"), this);
    ui.pushButton_ok->setObjectName(QStringLiteral("pushButton_ok"));
    ui.pushButton_ok->setMinimumWidth(100);
    ui.pushButton_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    ui.pushButton_cancel->setObjectName(QStringLiteral("pushButton_cancel"));
    ui.pushButton_cancel->setMinimumWidth(100);
    horizontalLayout->addStretch();
    horizontalLayout->addWidget(ui.pushButton_ok);
    horizontalLayout->addWidget(ui.pushButton_cancel);
    horizontalLayout->addStretch();
    verticalLayout->addWidget(ui.treeWidgetAddmatterial);
    verticalLayout->addLayout(horizontalLayout);
    verticalLayout_2->addLayout(horizontalLayout_titleBar);
    verticalLayout_2->addLayout(verticalLayout);
    gridLayout->addLayout(verticalLayout_2, 0, 0);
    // Matches the on_<objectName>_<signal> slots to the children, so the buttons must already
    // exist and carry their object names here. Renaming pushButton_ok without renaming its slot
    // would silently cut the connection.
    QMetaObject::connectSlotsByName(this);

    setWindowTitle(lanStr("Add Material"));
    // Takes effect when a close event is accepted. closeEvent ignores it, so closing the window
    // does not delete the object.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    m_titleBar = new ZvCustomTitleBar(this);
    m_titleBar->setTitle(lanStr("Material Collection"));
    m_titleBar->setTargetWindow(this);
    horizontalLayout_titleBar->addWidget(m_titleBar);
    horizontalLayout_titleBar->setContentsMargins(0, 0, 0, 0);
    ui.treeWidgetAddmatterial->setItemDragEnabled(false);
    ui.pushButton_cancel->setText(lanStr("Cancel"));
    ui.pushButton_ok->setText(lanStr("OK"));
}

AddMaterial::~AddMaterial() = default;

void AddMaterial::applyTheme()
{
    applyPopWindowStyle(this);
    applyCompilationTreeStyle(ui.treeWidgetAddmatterial);
}

void AddMaterial::setupTree()
{
    ui.treeWidgetAddmatterial->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Right clicks come out as the tree's customContextMenuRequested signal instead of opening a
    // menu of the tree itself.
    ui.treeWidgetAddmatterial->setContextMenuPolicy(Qt::CustomContextMenu);
    ui.treeWidgetAddmatterial->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    applyCompilationTreeStyle(ui.treeWidgetAddmatterial);
}

void AddMaterial::loadLibrary(FBaseTreeWidget *source)
{
    // A null source leaves the tree as it was.
    if (source) ui.treeWidgetAddmatterial->copyTreeFrom(source);
}

void AddMaterial::on_pushButton_ok_clicked()
{
    // The rows go out before the window hides, so directly connected receivers run while it still
    // shows. An empty selection is not filtered out here, and the rows hold plain pointers, which
    // do not keep their targets alive.
    emit Confirm(ui.treeWidgetAddmatterial->selectedMaterialRows());
    hide();
}

void AddMaterial::on_pushButton_cancel_clicked()
{
    hide();
}

void AddMaterial::keyPressEvent(QKeyEvent *event)
{
    // Covers the main Enter key and the one on the keypad. The key arrives here when the focused
    // child has not used it up.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        on_pushButton_ok_clicked();
        return;
    }
    // Escape is not a way out: only the buttons and the title bar close the chooser.
    QWidget::keyPressEvent(event);
}

// Replaces QDialog's handling, which would reject the dialog. Ignoring the event after hiding
// tells Qt that the close was refused, so the object stays alive; without hide() the window would
// simply stay open.
void AddMaterial::closeEvent(QCloseEvent *event)
{
    hide();
    event->ignore();
}
