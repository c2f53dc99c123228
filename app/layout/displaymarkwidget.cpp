/*
 * Builds a small black panel with one centred label in 72-point type. The label's text is the sole
 * store of the number: setNumber() writes it and text() reads it back.
 */
#include "app/layout/displaymarkwidget.h"

#include <QLabel>
#include <QVBoxLayout>

displayMarkWidget::displayMarkWidget(QWidget *parent) : QWidget(parent), m_label(new QLabel(this))
{
    setObjectName(QStringLiteral("displayMarkWidget"));
    setWindowFlags(Qt::SubWindow | Qt::BypassWindowManagerHint | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    resize(kWidth, kHeight);
    // A QWidget subclass needs this attribute to paint the border and background of its style
    // sheet.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("border: 2px solid #181d24;  background-color: #000000;"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setAlignment(Qt::AlignCenter);
    // The panel's sheet has no selector and so reaches the label too; this stops a second frame
    // around the number.
    m_label->setStyleSheet(QStringLiteral("border: none; color: #68a7f3;"));
    QFont font = m_label->font();
    font.setPointSize(72);
    m_label->setFont(font);
    layout->addWidget(m_label);
}

void displayMarkWidget::setNumber(int n)
{
    m_label->setText(QString::number(n));
}

QString displayMarkWidget::text() const
{
    return m_label->text();
}
