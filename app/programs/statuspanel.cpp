/*
 * Sets up an application-modal dialog of 400 by 300 that deletes itself on close, so create it
 * with new.
 */
#include "app/programs/statuspanel.h"

#include "app/common/lanstr.h"

StatusPanel::StatusPanel(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("StatusPanel"));
    resize(400, 300);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(lanStr("Status Panel"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
}
