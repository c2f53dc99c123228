/*
 * Stores a document's MD5 beside the PDF made from it and compares the two later; forget comes
 * before a new PDF is written and record after.
 */
#include "pdforigin.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

constexpr qint64 kRecordLimit = 64; // 32 hex digits; anything longer is not ours

} // namespace

QByteArray PdfOrigin::digestOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Md5);
    // False after a read error, so a partly read file yields no digest.
    if (!hash.addData(&file)) return {};
    return hash.result().toHex();
}

bool PdfOrigin::madeFrom(const QString &pdfPath, const QString &sourcePath)
{
    QFile record(recordPath(pdfPath));
    if (!record.open(QIODevice::ReadOnly)) return false;
    const QByteArray recorded = record.read(kRecordLimit).trimmed();
    if (recorded.size() != 32) return false;
    if (!QFileInfo(sourcePath).isFile()) return true;
    // An unreadable source gives an empty digest, which cannot equal the 32 characters required
    // above.
    return digestOf(sourcePath) == recorded;
}

void PdfOrigin::forget(const QString &pdfPath)
{
    QFile::remove(recordPath(pdfPath));
}

bool PdfOrigin::record(const QString &pdfPath, const QString &sourcePath)
{
    const QByteArray digest = digestOf(sourcePath);
    if (digest.isEmpty()) return false;
    QSaveFile file(recordPath(pdfPath));
    // QSaveFile replaces the record only at commit, so a partial one never appears. The extra byte
    // is the line break.
    return file.open(QIODevice::WriteOnly) && file.write(digest + '\n') == digest.size() + 1 && file.commit();
}
