#pragma once

#include <QDateTime>
#include <QString>

// A program killed while it saves or receives a file leaves its temporary file behind:
// Qt's atomic save names it "<target>.XXXXXX" where the file system cannot make unnamed
// files, the picture writers ".<base>.<32 hex digits>.part.<suffix>", the file receiver
// ".receiving-XXXXXX" (X: a letter). These sweeps remove such files, and only those:
// regular files (never links, never what a link points to) untouched for ten minutes or
// more, so that a save in progress, ours or another program's, keeps its file.

constexpr qint64 kStaleTemporaryAgeSeconds = 10 * 60;

// Whether a file name is one a save of the target could have left. A Qt temporary name
// of all lower-case, all upper-case or capitalised letters is taken for a user's file
// ("settings.xml.backup") and kept.
bool isSaveTemporaryOf(const QString &fileName, const QString &targetFileName);
bool isReceivingTemporary(const QString &fileName);

// Removes the stale temporaries of one target beside it, or of the receiver in a folder;
// returns how many went. `now` is for tests.
int sweepSaveTemporaries(const QString &targetPath, const QDateTime &now = QDateTime::currentDateTimeUtc());
int sweepReceivingTemporaries(const QString &folder, const QDateTime &now = QDateTime::currentDateTimeUtc());

// The same, once per target or folder in this process: before its first save or use.
void sweepSaveTemporariesOnce(const QString &targetPath);
void sweepReceivingTemporariesOnce(const QString &folder);
