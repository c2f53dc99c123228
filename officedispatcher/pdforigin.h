#pragma once

#include <QByteArray>
#include <QString>

// Which document a Word job's "1.pdf" was made from: the MD5 of the document's bytes,
// kept in "1.pdf.md5" beside it. A later job reuses the PDF only when it is that
// document's; a file of that name from anywhere else is converted over.
class PdfOrigin
{
public:
    // The hex MD5 of the file's bytes; empty when it cannot be read.
    static QByteArray digestOf(const QString &path);
    // Whether the PDF was made from the source. With the source gone, a PDF that a
    // conversion made still counts (its document can no longer be compared, and a lost
    // page is made again from it); one without a record never does.
    static bool madeFrom(const QString &pdfPath, const QString &sourcePath);
    // Before a new PDF takes the name: the old record goes first, so that a run killed
    // in between never leaves a record naming the wrong document.
    static void forget(const QString &pdfPath);
    static bool record(const QString &pdfPath, const QString &sourcePath);

private:
    static QString recordPath(const QString &pdfPath) { return pdfPath + QStringLiteral(".md5"); }
};
