#pragma once

#include <QList>
#include <QString>

// One running process as /proc shows it.
struct ProcessEntry
{
    qint64 pid = 0;
    QString name;       // file name of its executable
    char state = '?';   // 'R', 'S', 'Z' and so on
};

// The processes that can be read: others' executables may be hidden from us. False
// when /proc cannot be read at all.
bool listProcesses(QList<ProcessEntry> &entries);
