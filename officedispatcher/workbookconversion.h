#pragma once

#include <QString>

// The Excel job: LibreOffice Calc cuts the used range of the workbook's first sheet into
// chunks of whole rows or columns and prints each to a PDF page of its own
// (sheetexport.py); the pages become the strip pictures (SheetStripCutter).
class WorkbookConversion
{
public:
    // direction 0 cuts by rows, any other value by columns.
    static int convertWorkbookJob(const QString &sourcePath, QString destFolder, int &width, int &height,
                                  const QString &officeWord, int direction);
    static int convertWorkbook(const QString &sourcePath, const QString &destFolder, int &width, int &height,
                               const QString &officeWord, int direction, bool &timedOut);
};
