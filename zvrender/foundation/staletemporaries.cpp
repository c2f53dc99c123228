#include "foundation/staletemporaries.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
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

int sweep(const QString &folder, const std::function<bool(const QString &)> &matches, const QDateTime &now)
{
    int removed = 0;
    // NoSymLinks: a link is never a temporary of ours, and what it points to is not looked at.
    QDirIterator entries(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    while (entries.hasNext()) {
        entries.next();
        const QFileInfo info = entries.fileInfo();
        if (!matches(info.fileName()) || info.isSymLink() || !info.isFile()) continue;
        if (info.lastModified().secsTo(now) < kStaleTemporaryAgeSeconds) continue;
        // unlink removes the name itself, even were it replaced by a link meanwhile.
        if (QFile::remove(info.filePath())) {
            qInfo() << "Removed the stale temporary file" << info.filePath();
            ++removed;
        }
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

int sweepReceivingTemporaries(const QString &folder, const QDateTime &now)
{
    return sweep(folder, isReceivingTemporary, now);
}

void sweepSaveTemporariesOnce(const QString &targetPath)
{
    if (!targetPath.isEmpty() && firstTime(QFileInfo(targetPath).absoluteFilePath())) sweepSaveTemporaries(targetPath);
}

void sweepReceivingTemporariesOnce(const QString &folder)
{
    if (!folder.isEmpty() && firstTime(QFileInfo(folder).absoluteFilePath() + QStringLiteral("/.receiving")))
        sweepReceivingTemporaries(folder);
}
