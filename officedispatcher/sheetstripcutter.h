#pragma once

#include <QString>

#include <utility>
#include <vector>

class PdfDocument;

// Cuts the first sheet, exported by LibreOffice as one PDF page, into the strip
// pictures the Excel element joins again: along the rows (pictures one below the
// other) or along the columns (one beside the other), at 96 pixels per inch as the
// sheet shows on screen. A picture covers at most 16,777,216 square points and at
// most 16383 points along the split.
class SheetStripCutter
{
public:
    // Points along the split that one picture may cover, given the sheet's extent
    // across the split in whole points; 0 when that extent is 0 or less.
    static int budgetPoints(int acrossPoints);
    // (offset, length) spans in pixels covering `length` pixels, each at most `budget` long.
    static std::vector<std::pair<int, int>> spans(int length, int budget);

    // Saves "0.png", "1.png" ... in destFolder (numbered without gaps over the pictures
    // saved); by rows the slots get the last width and the sum of heights, by columns
    // the sum of widths and the last height. Returns the number saved.
    static int exportSheet(const PdfDocument &document, int pageIndex, const QString &destFolder, int &width,
                           int &height, bool byColumns);
};
