#pragma once

#include <QString>

// The Word and PDF jobs' renderer: page i of a PDF becomes "<i>.png" in the
// destination folder at one pixel per point.
class PdfPageRenderer
{
public:
    // Returns the page count (at most the page limit), 0 when the PDF cannot be opened.
    // The slots receive the pixel size of the last page rendered. destFolder ends with "/".
    static int renderPdfToPng(const QString &pdfPath, const QString &destFolder, int &width, int &height);
};
