/*
 * Shows one list entry as a text with a delete button and passes a click on that button to the
 * owning dialog. The row removes nothing itself: it hands over its area, and its kind decides
 * which of the dialog's two removal methods gets it. Both setArea and setOwner therefore have to
 * be called before a click can have its effect.
 */
#include "app/layout/screenmanagementlist.h"

#include "app/common/elidedlabel.h"
#include "app/layout/layoutresources.h"
#include "app/layout/screenmanagement.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

ScreenManagementList::ScreenManagementList(int kind, QWidget *parent)
    : QWidget(parent), m_kind(kind), m_label(new ElidedLabel(QStringLiteral("Output-1(1920*1080)"), this)),
      m_button(new QPushButton(this))
{
    initLayoutResources();
    resize(220, 32);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(3, 0, 9, 0);
    m_label->setObjectName(QStringLiteral("label"));
    m_button->setObjectName(QStringLiteral("pushButton"));
    m_button->setMaximumSize(20, 20);
    m_button->setStyleSheet(QStringLiteral("border-image: url(:/resource/Material collection/delete_32.png);"));
    // A long name is elided before the delete button, never drawn under it.
    layout->addWidget(m_label, 1);
    layout->addWidget(m_button);
    connect(m_button, &QPushButton::clicked, this, &ScreenManagementList::on_pushButton_clicked);
}

void ScreenManagementList::setText(const QString &text)
{
    m_label->setFullText(text);
}

// Returns the whole text as it was set, even while the label shows it shortened.
QString ScreenManagementList::text() const
{
    return m_label->fullText();
}

void ScreenManagementList::styleDeleteButton()
{
    // The new object name is what the #hoverButton selectors below match, so it must change along
    // with the sheet. From then on a search for "pushButton" no longer finds this button. The
    // sheet replaces the border-image set in the constructor.
    m_button->setObjectName(QStringLiteral("hoverButton"));
    m_button->setFixedSize(20, 20);
    m_button->setStyleSheet(QStringLiteral(
        "QPushButton#hoverButton{border:none;background:transparent;font-size:16px;"
        "image:url(:/resource/Material collection/delete_24_normal.png);}"
        "QPushButton#hoverButton:hover{border:none;background:transparent;"
        "image:url(:/resource/Material collection/delete_24_hover.png);}"
        "QPushButton#hoverButton:pressed{border:none;background:transparent;"
        "image:url(:/resource/Material collection/delete_24_normal.png);}"));
}

void ScreenManagementList::on_pushButton_clicked()
{
    // Until setOwner has been called, a click does nothing.
    if (!m_owner) return;
    if (m_kind == 0)
        m_owner->removeOutputRow(m_area);
    else
        m_owner->removeScreenRow(m_area);
}
