/*
 * Sets up a frameless, application-modal dialog and paints it as a half-transparent black
 * rectangle.
 */
#include "app/canvas/loadcoverwidget.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>

loadcoverwidget::loadcoverwidget(QWidget *parent) : QWidget(parent)
{
    setObjectName("loadcoverwidget");
    resize(400, 300);
    setWindowTitle("Form");
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowOpacity(0.7);
    auto *effect = new QGraphicsOpacityEffect(this);
    effect->setOpacity(0.5);
    setGraphicsEffect(effect);
}

void loadcoverwidget::paintEvent(QPaintEvent *event)
{
    {
        // The inner block destroys the painter before the base handler runs, so that two painters
        // are never active on the widget at once.
        QPainter painter(this);
        painter.setOpacity(0.5);
        painter.fillRect(rect(), Qt::black);
    }
    QWidget::paintEvent(event);
}
