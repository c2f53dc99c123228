/*
 * Puts pictures in place by way of a temporary file beside the target. savePictureFile does it all
 * itself through QSaveFile; for an outside writer, temporaryPicturePath gives the name, and
 * placePictureFile or discardPictureFile must follow.
 */
#include "foundation/picturefile.h"

#include "foundation/staletemporaries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>
#include <QUuid>

bool savePictureFile(const QImage &picture, const std::wstring &target, const char *format)
{
    if (picture.isNull() || target.empty()) return false;
    const QString path = QString::fromStdWString(target);
    const QByteArray name = format && *format ? QByteArray(format) : QFileInfo(path).suffix().toLower().toLatin1();
    sweepSaveTemporariesOnce(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    QImageWriter writer(&file, name);
    if (!writer.write(picture)) {
        file.cancelWriting();
        return false;
    }
    // The target is replaced only here, so a failure earlier leaves the old file as it was.
    return file.commit();
}

std::wstring temporaryPicturePath(const std::wstring &target)
{
    const QFileInfo info(QString::fromStdWString(target));
    sweepSaveTemporariesOnce(info.filePath());
    const QString unique = QUuid::createUuid().toString(QUuid::Id128);
    // For "a/b.png" this is "a/.b.", the unique id, then ".part.png"; staying in the same
    // directory keeps the later rename within one file system.
    return info.dir().filePath("." + info.completeBaseName() + "." + unique + ".part." + info.suffix()).toStdWString();
}

bool placePictureFile(const std::wstring &temporary, const std::wstring &target)
{
    const QString from = QString::fromStdWString(temporary);
    const QString to = QString::fromStdWString(target);
    // QFile::rename never replaces an existing file, so a picture made meanwhile stays.
    const bool placed = QFileInfo(from).isFile() && QFileInfo(from).size() > 0 && QFile::rename(from, to);
    // An empty file or a target that already exists counts as a failure too.
    if (!placed) QFile::remove(from);
    return placed;
}

void discardPictureFile(const std::wstring &temporary)
{
    QFile::remove(QString::fromStdWString(temporary));
}
