#pragma once

#include <QString>
#include <QtGlobal>

// One file that a controller announced with "sendelementfileinfo", handed from the
// command channel to the file receiver in announcement order.
struct ReceiveFileEntry
{
    QString savePath;   // the received-files folder joined with fileName
    QString fileName;   // one path component, checked
    QString md5;
    qint64 size = 0;    // 1 .. 2^31 - 1
    QString id;         // the guid the new element is to carry
};
