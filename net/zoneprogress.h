#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// How far one element of a zone has come on the real-time canvas.
struct ElementProgress
{
    QString name;
    QString guid;
    qint32 elapsedMs = 0;
    qint32 totalMs = 0;
    bool timeBased = false; // plays by its own clock (audio, video, a collection itself)
    bool playing = false;
};

// One zone of the real-time scene as the progress channel reports it: its element, or a
// collection followed by its children.
struct ZoneProgress
{
    QString zoneId;
    qint32 playingIndex = -1; // the current child among a collection's children, else -1
    QList<ElementProgress> entries;
};
