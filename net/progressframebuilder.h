#pragma once

#include "zoneprogress.h"

#include <QByteArray>
#include <QList>

#include <memory>

class ZvScheme;

// What the progress channel reports of a project: for every zone of the real-time scene,
// in drawing order, its element (a collection first, then its children) with its play
// position, length and state on the real-time canvas. Reads only the published draw list
// and the elements' thread-safe queries, so it may run on any thread.
class ProgressFrameBuilder
{
public:
    static QList<ZoneProgress> collect(const std::shared_ptr<ZvScheme> &project);
    // The progress frame of collect's records.
    static QByteArray buildProgressFrame(const std::shared_ptr<ZvScheme> &project);
};
