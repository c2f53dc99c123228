/*
 * Refuses wheel events, so Qt offers them to the parent widget.
 */
#include "app/attributes/nowheelcombobox.h"

#include <QWheelEvent>

void NoWheelComboBox::wheelEvent(QWheelEvent *event)
{
    event->ignore();
}
