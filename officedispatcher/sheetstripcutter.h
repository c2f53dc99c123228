#pragma once

#include <QString>

class SheetLayout;

// Turns the sheet export's chunk PDFs into the strip pictures the Excel element joins
// again: along the rows (pictures one below the other) or along the columns (one beside
// the other), at 96 pixels per inch as the sheet shows on screen. A chunk that
// LibreOffice printed nothing of (blank cells only) is a white picture of its size.
class SheetStripCutter
{
public:
    // Dots per inch for a sheet this many points across the cut: 96, or less when a
    // strip would be wider than a picture may be (all strips alike, so that they join).
    static double resolutionFor(double acrossPoints);

    // Saves "0.png", "1.png" ... in destFolder (numbered without gaps over the pictures
    // saved) from chunkFolder's "chunkN.pdf"; by rows the slots get the last width and the
    // sum of heights, by columns the sum of widths and the last height. Returns the
    // number saved.
    static int exportSheet(const SheetLayout &layout, const QString &chunkFolder, const QString &destFolder, int &width,
                           int &height, bool byColumns);
};
