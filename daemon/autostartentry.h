#pragma once

#include <QString>
#include <QStringList>

// The log-on start of the daemon: an XDG autostart entry,
// "<config folder>/autostart/velamor-daemon.desktop", whose command line is the
// daemon's full path in double quotes followed by the arguments.

// Writes the entry and reads it back; true when what was read is what was written.
bool setRegistryAutoStart(const QStringList &arguments);

QString autoStartEntryPath();

// The Exec value for program and arguments, quoted as desktop entries require.
QString autoStartCommandLine(const QString &program, const QStringList &arguments);
