/*
 * Builds the modal rename dialog and reports the answer by signal. The caller passes the present
 * name to setOldName, which fills the field and becomes the value that confirming compares with.
 * Both buttons close the dialog, and closing deletes it, so it has to be created with new and not
 * used afterwards.
 */
#include "app/library/rename.h"

#include "app/common/lanstr.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

ReName::ReName(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ReName"));
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setContentsMargins(11, layout->contentsMargins().top(), layout->contentsMargins().right(),
                               layout->contentsMargins().bottom());
    m_lineEdit = new QLineEdit(this);
    m_lineEdit->setObjectName(QStringLiteral("lineEdit"));
    m_lineEdit->setMinimumHeight(28);
    layout->addWidget(m_lineEdit);
    auto *buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    buttons->setSpacing(11);
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_confirm = new QPushButton(this);
    m_confirm->setObjectName(QStringLiteral("pushButton_confirm"));
    m_confirm->setMinimumWidth(60);
    buttons->addWidget(m_confirm);
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("pushButton_cancel"));
    m_cancel->setMinimumWidth(60);
    buttons->addWidget(m_cancel);
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addLayout(buttons);
    // The button slots are found by object name, so this has to follow the naming of both buttons.
    QMetaObject::connectSlotsByName(this);

    setFixedSize(500, 150);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(lanStr("Rename"));
    m_confirm->setText(lanStr("OK"));
    m_cancel->setText(lanStr("Cancel"));
}

ReName::~ReName() = default;

void ReName::setOldName(const QString &name)
{
    m_oldName = name;
    m_lineEdit->setText(name);
}

void ReName::on_pushButton_confirm_clicked()
{
    const QString text = m_lineEdit->text();
    // The comparison is exact: a change of case or an added space counts as a new name. A cleared
    // field is reported as an empty name, which the receiver has to handle.
    if (text != m_oldName) emit renameFinished(text);
    close();
}

void ReName::on_pushButton_cancel_clicked() { close(); }
