#pragma once

#include "support/testenvironment.h"

#include <QByteArray>
#include <QImage>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>

// Runs the converter program as its caller does and makes the documents it converts.
namespace officetest {

struct Run
{
    int status = -2; // -2: did not finish
    QByteArray out;
    QByteArray err;
};

QByteArray b64(const QString &text);

// One converter run whose log, temporary files and profile stay inside `sandbox`
// (XDG_DATA_HOME and TMPDIR point there); extra holds further environment entries.
Run runConverter(const QStringList &arguments, const QString &sandbox,
                 const QProcessEnvironment &extra = QProcessEnvironment());
// The usual four or five arguments: source and destination encoded, then the words.
Run convert(const QString &source, const QString &dest, const QStringList &words, const QString &sandbox,
            const QProcessEnvironment &extra = QProcessEnvironment());
QString logText(const QString &sandbox);

// Documents made by LibreOffice from text, once, in the build tree: "two-pages.docx",
// "two-pages.odt", "two-pages.pdf" (page 1 full of lines, page 2 one line), "show.pptx"
// (three slides red, green hidden, blue), "book.xlsx" (a wide numeric first sheet and a
// red second one), "tall.xlsx" (1100 rows, rows 601, 1051 and the last marked blue,
// green and red), "locked.pdf" (opens only with a password). Empty when LibreOffice
// cannot make it.
QString document(const QString &name);

// Pixels darker than mid-grey inside rect.
int darkPixels(const QImage &image, const QRect &rect);
int pixelsNear(const QImage &image, QRgb colour);
// Processes whose command line mentions text.
QStringList processesMentioning(const QString &text);

} // namespace officetest
