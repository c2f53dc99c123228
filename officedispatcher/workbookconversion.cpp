/*
 * Turns the first sheet of a workbook into strip pictures in a destination folder.
 * convertWorkbookJob ends the folder name with a slash and gives SuiteFallback a callback, and a
 * call of it is one convertWorkbook attempt. An attempt exports the sheet through
 * LibreOfficeRunner, parses the layout file that belongs to the export, and has SheetStripCutter
 * write the strips. The result is the number of pictures, and 0 means failure, with the reason of
 * a timeout passed separately in timedOut.
 */
#include "workbookconversion.h"

#include "dispatcherlog.h"
#include "libreofficerunner.h"
#include "sheetlayout.h"
#include "sheetstripcutter.h"
#include "sourcecheck.h"
#include "suitefallback.h"

#include <QFile>

namespace {

// 1 << 20 is 1048576 bytes; a longer layout file is cut there and the parser sees only its front.
constexpr qint64 kLayoutLimit = 1 << 20;

} // namespace

// officeWord only goes into the log lines here; it does not change how the export is run.
int WorkbookConversion::convertWorkbook(const QString &sourcePath, const QString &destFolder, int &width, int &height,
                                        const QString &officeWord, int direction, bool &timedOut)
{
    if (!SourceCheck::usable(QStringLiteral("excel"), sourcePath)) return 0;
    const bool byColumns = direction != 0;
    const QString tag = byColumns ? QStringLiteral(" [v]") : QString();
    LibreOfficeRunner office(QStringLiteral("excel"));
    const LibreOfficeRunner::Outcome outcome = office.exportFirstSheet(sourcePath, byColumns);
    // Set before the failure return, because a timeout and any other failed export both give 0.
    timedOut = outcome == LibreOfficeRunner::Outcome::TimedOut;
    if (outcome != LibreOfficeRunner::Outcome::Converted) {
        // The two-argument arg() fills both places in one pass, so a "%2" inside the path stays as
        // it is.
        DispatcherLog::writeLine(QStringLiteral("ERROR: excel: Open failed path=%1 type=%2").arg(sourcePath, officeWord));
        return 0;
    }
    QFile file(office.layoutPath());
    // A layout file that does not open is parsed as empty bytes, so layout.problem decides that
    // case too.
    const SheetLayout layout = SheetLayout::parse(file.open(QIODevice::ReadOnly) ? file.read(kLayoutLimit) : QByteArray());
    switch (layout.problem) {
    case SheetLayout::Problem::None: break;
    case SheetLayout::Problem::Open:
    case SheetLayout::Problem::Malformed:
        DispatcherLog::writeLine(QStringLiteral("ERROR: excel: Open failed path=%1 type=%2").arg(sourcePath, officeWord));
        return 0;
    case SheetLayout::Problem::NoSheet:
        DispatcherLog::writeLine(QStringLiteral("ERROR: excel: WorkSheets(1) null") + tag);
        return 0;
    case SheetLayout::Problem::Empty:
        DispatcherLog::writeLine(QStringLiteral("ERROR: excel: UsedRange null (sheet empty or protected?)") + tag);
        return 0;
    }
    // Slots are shared with a second attempt: only a successful one may fill them.
    int stripWidth = 0;
    int stripHeight = 0;
    const int saved = SheetStripCutter::exportSheet(layout, office.chunkFolder(), destFolder, stripWidth, stripHeight, byColumns);
    if (saved == 0) {
        DispatcherLog::writeLine(QStringLiteral("ERROR: excel: no images extracted type=%1 direction=%2").arg(officeWord).arg(direction));
        return 0;
    }
    width = stripWidth;
    height = stripHeight;
    return saved;
}

int WorkbookConversion::convertWorkbookJob(const QString &sourcePath, QString destFolder, int &width, int &height,
                                           const QString &officeWord, int direction)
{
    if (!destFolder.endsWith(QLatin1Char('/'))) destFolder += QLatin1Char('/');
    DispatcherLog::writeLine(QStringLiteral("excel: try comType=%1 direction=%2 src=%3").arg(officeWord).arg(direction).arg(sourcePath));
    // The callback refers to this call's parameters, so width and height reach the caller directly
    // from the attempt that succeeds.
    const int count = SuiteFallback::run(QStringLiteral("excel"), officeWord, [&](const QString &word, bool &timedOut) {
        return convertWorkbook(sourcePath, destFolder, width, height, word, direction, timedOut);
    });
    if (count == 0) DispatcherLog::writeLine(QStringLiteral("ERROR: excel: conversion failed both office types src=%1").arg(sourcePath));
    DispatcherLog::writeLine(QStringLiteral("excel: imageCount=%1").arg(count));
    return count;
}
