#pragma once

#include <QString>

class PdfDocument;

// The PowerPoint job: LibreOffice Impress exports the presentation (hidden slides
// included, so that slide n stays file n - 1) to PDF, and each slide is rendered at
// the requested size, or at its own size at 96 pixels per inch.
class PresentationConversion
{
public:
    // The slots hold the requested size on entry (0 x 0: the slides' own size) and the
    // reported size on return.
    static int convertPresentationJob(const QString &sourcePath, QString destFolder, int &width, int &height,
                                      const QString &officeWord);
    static int convertPresentation(const QString &sourcePath, const QString &destFolder, int &width, int &height,
                                   const QString &officeWord, bool &timedOut);
    // Renders one slide to exactly width x height; false for a size below 1 or above the limit.
    static bool exportSlide(const PdfDocument &document, int index, const QString &target, int width, int height);
};
