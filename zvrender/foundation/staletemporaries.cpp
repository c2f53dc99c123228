#include "foundation/staletemporaries.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QtDebug>

#include <functional>
#include <mutex>

namespace {

// Paths already swept in this process; forgotten wholesale past this many (a second
// sweep of a path is harmless).
constexpr int kRememberedPaths = 10000;

bool isQtRandomSuffix(const QString &suffix)
{
    static const QRegularExpression letters(QStringLiteral("^[A-Za-z]{6}$"));
    if (!letters.match(suffix).hasMatch()) return false;
    bool lower = false, laterUpper = false;
    for (int i = 0; i < suffix.size(); ++i) {
        lower = lower || suffix.at(i).isLower();
        laterUpper = laterUpper || (i > 0 && suffix.at(i).isUpper());
    }
    return lower && laterUpper;
}

bool removeIfStale(const QFileInfo &info, const QDateTime &now)
{
    if (info.isSymLink() || !info.isFile() || info.lastModified().secsTo(now) < kStaleTemporaryAgeSeconds) return false;
    // unlink removes the name itself, even were it replaced by a link meanwhile.
    if (!QFile::remove(info.filePath())) return false;
    qInfo() << "Removed the stale temporary file" << info.filePath();
    return true;
}

int sweep(const QString &folder, const std::function<bool(const QString &)> &matches, const QDateTime &now)
{
    int removed = 0;
    // NoSymLinks: a link is never a temporary of ours, and what it points to is not looked at.
    QDirIterator entries(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    while (entries.hasNext()) {
        entries.next();
        const QFileInfo info = entries.fileInfo();
        if (matches(info.fileName()) && removeIfStale(info, now)) ++removed;
    }
    return removed;
}

// True the first time a path is named.
bool firstTime(const QString &path)
{
    static std::mutex mutex;
    static QSet<QString> seen;
    std::lock_guard<std::mutex> lock(mutex);
    if (seen.contains(path)) return false;
    if (seen.size() >= kRememberedPaths) seen.clear();
    seen.insert(path);
    return true;
}

} // namespace

bool isSaveTemporaryOf(const QString &fileName, const QString &targetFileName)
{
    if (targetFileName.isEmpty()) return false;
    // Qt's atomic save: the target's name, a dot and six random letters.
    if (fileName.size() == targetFileName.size() + 7 && fileName.startsWith(targetFileName) &&
        fileName.at(targetFileName.size()) == QLatin1Char('.'))
        return isQtRandomSuffix(fileName.right(6));
    // The picture writers: ".<base>.<32 hex digits>.part.<suffix>".
    const QFileInfo target(targetFileName);
    const QString head = QLatin1Char('.') + target.completeBaseName() + QLatin1Char('.');
    const QString tail = QStringLiteral(".part.") + target.suffix();
    if (fileName.size() != head.size() + 32 + tail.size() || !fileName.startsWith(head) || !fileName.endsWith(tail))
        return false;
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{32}$"));
    return hex.match(fileName.mid(head.size(), 32)).hasMatch();
}

bool isReceivingTemporary(const QString &fileName)
{
    static const QRegularExpression pattern(QStringLiteral("^\\.receiving-[A-Za-z]{6}$"));
    return pattern.match(fileName).hasMatch();
}

int sweepSaveTemporaries(const QString &targetPath, const QDateTime &now)
{
    const QFileInfo target(targetPath);
    const QString name = target.fileName();
    return sweep(target.absolutePath(), [&name](const QString &file) { return isSaveTemporaryOf(file, name); }, now);
}

namespace {

// A name shaped like a temporary of some save: the target is what the name was made from.
bool mayBeSaveTemporary(const QString &fileName)
{
    if (fileName.size() > 7 && isSaveTemporaryOf(fileName, fileName.left(fileName.size() - 7))) return true;
    static const QRegularExpression part(QStringLiteral("^\\.(.+)\\.[0-9a-f]{32}\\.part\\.([^.]*)$"));
    const QRegularExpressionMatch m = part.match(fileName);
    return m.hasMatch() && isSaveTemporaryOf(fileName, m.captured(1) + QLatin1Char('.') + m.captured(2));
}

// The first saves of many files in one folder (a library's thumbnails) would each list the
// whole folder: it is listed once, and only the names that may be temporaries are kept.
QStringList temporaryCandidatesIn(const QString &folder)
{
    static std::mutex mutex;
    static QHash<QString, QStringList> listed;
    std::lock_guard<std::mutex> lock(mutex);
    const auto known = listed.constFind(folder);
    if (known != listed.constEnd()) return *known;
    QStringList candidates;
    QDirIterator entries(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    while (entries.hasNext()) {
        const QString name = QFileInfo(entries.next()).fileName();
        if (mayBeSaveTemporary(name)) candidates << name;
    }
    if (listed.size() >= kRememberedPaths) listed.clear();
    listed.insert(folder, candidates);
    return candidates;
}

} // namespace

int sweepReceivingTemporaries(const QString &folder, const QDateTime &now)
{
    return sweep(folder, isReceivingTemporary, now);
}

void sweepSaveTemporariesOnce(const QString &targetPath)
{
    if (targetPath.isEmpty()) return;
    const QFileInfo target(targetPath);
    if (!firstTime(target.absoluteFilePath())) return;
    const QString name = target.fileName();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const QString &candidate : temporaryCandidatesIn(target.absolutePath())) {
        if (!isSaveTemporaryOf(candidate, name)) continue;
        removeIfStale(QFileInfo(target.absolutePath() + QLatin1Char('/') + candidate), now);
    }
}

void sweepReceivingTemporariesOnce(const QString &folder)
{
    if (!folder.isEmpty() && firstTime(QFileInfo(folder).absoluteFilePath() + QStringLiteral("/.receiving")))
        sweepReceivingTemporaries(folder);
}
