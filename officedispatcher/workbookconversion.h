#pragma once

#include <QString>

// The Excel job: LibreOffice Calc exports the workbook to PDF with each sheet on one
// page, and the first sheet's page is cut into strip pictures (SheetStripCutter).
class WorkbookConversion
{
public:
    // direction 0 cuts by rows, any other value by columns.
    static int convertWorkbookJob(const QString &sourcePath, QString destFolder, int &width, int &height,
                                  const QString &officeWord, int direction);
    static int convertWorkbook(const QString &sourcePath, const QString &destFolder, int &width, int &height,
                               const QString &officeWord, int direction, bool &timedOut);
};
