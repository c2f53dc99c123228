/*
 * Draws a dashed rounded frame around an icon button and its caption. The geometry is worked out
 * on resize and kept in m_outline, which painting only strokes; the theme is read on each paint,
 * so an update() is enough to follow a theme change.
 */
#include "app/programs/nullprogramlist.h"

#include "app/common/lanstr.h"
#include "app/common/stylename.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

NullProgramList::NullProgramList(QWidget *parent)
    : QWidget(parent), m_button(new QPushButton(this)), m_label(new QLabel(this))
{
    m_button->setObjectName(QStringLiteral("saveProgramButton"));
    m_button->setStyleSheet(QStringLiteral("border: none; border-style: solid; border-color: transparent;"));
    m_button->setIcon(QIcon(QStringLiteral(":/resource/ProgramManagement/insert.png")));
    m_button->setIconSize(QSize(32, 32));
    m_label->setAlignment(Qt::AlignCenter);
    retranslate();
}

void NullProgramList::retranslate()
{
    m_label->setText(lanStr("Save Program"));
    m_button->setToolTip(lanStr("Save Program"));
}

void NullProgramList::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A margin of 4 is kept on each side. At 108 by 108 the inner size is 100, which puts the
    // button at (30, 24) with a size of 40 by 30.
    const int w = width() - 8, h = height() - 8;
    m_outline = QPainterPath();
    m_outline.addRoundedRect(QRectF(4, 4, w, h), 8, 8);
    m_button->setGeometry(int(w * 0.3), int(h * 0.2) + 4, int(w * 0.4), int(h * 0.3));
    m_label->setGeometry(0, int(h * 0.5) + 4 + 5, w, int(h * 0.18));
}

void NullProgramList::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool light = currentStyleName() == QLatin1String("Light");
    painter.setPen(QPen(light ? QColor(204, 206, 219) : QColor(63, 63, 70), 2, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawPath(m_outline);
    painter.end();
    QWidget::paintEvent(event);
}
