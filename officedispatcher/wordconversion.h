#pragma once

#include <QString>

// The Word job: LibreOffice saves the document as "1.pdf" in the destination folder,
// which then renders like a PDF job. An existing "1.pdf" made from the same document is
// rendered again without converting (PdfOrigin); any other is converted over.
class WordConversion
{
public:
    static int convertWord(const QString &sourcePath, QString destFolder, int &width, int &height,
                           const QString &officeWord);
    // One attempt; true when the destination holds "1.pdf" afterwards.
    static bool convertWordToPdf(const QString &sourcePath, const QString &destFolder, const QString &officeWord,
                                 bool &timedOut);
};
