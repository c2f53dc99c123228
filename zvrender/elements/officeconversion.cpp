/*
 * Turns an office document into page pictures by running an external converter, and keeps the
 * pages in a folder named by the document's digest. OfficeConversion::run settles the digest,
 * makes the folder, waits for its turn on it, and starts the converter only when the known pages
 * are not all there. The converter's answer is parsed and checked before the caller sees it. The
 * converter's name, its time limit and the set of busy folders are shared by all threads, so they
 * sit behind mutexes or in an atomic.
 */
#include "elements/officeconversion.h"

#include "foundation/externalprogram.h"
#include "foundation/log.h"
#include "foundation/md5.h"
#include "foundation/settingsstore.h"
#include "foundation/workspacefolders.h"

#include <QDir>
#include <QFileInfo>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>

namespace {

// The converter's whole answer is a dozen characters; more is garbage, not an answer.
constexpr int kMaxReplyBytes = 4096;

std::mutex programMutex;
QString namedProgram;
std::atomic<int> timeLimit{OfficeConversion::kDefaultTimeLimitMs};

// Page folders being written by a converter now.
std::mutex busyMutex;
// One condition serves all folders, so each waiter checks its own folder again on waking.
std::condition_variable busyChanged;
std::set<std::wstring> busyFolders;

// Holds a page folder for one conversion; a second conversion of the same content waits
// for the first and then finds its pages.
class FolderTurn
{
public:
    explicit FolderTurn(std::wstring folder) : m_folder(std::move(folder))
    {
        std::unique_lock<std::mutex> lock(busyMutex);
        // Test and insert happen under one lock, so two waiters cannot both take a freed folder. A
        // thread that holds a turn must not ask for the same folder again: it would wait for
        // itself.
        busyChanged.wait(lock, [this] { return busyFolders.count(m_folder) == 0; });
        busyFolders.insert(m_folder);
    }
    ~FolderTurn()
    {
        {
            std::lock_guard<std::mutex> lock(busyMutex);
            busyFolders.erase(m_folder);
        }
        // All waiters are woken, because a single wake-up could reach one that waits for another
        // folder.
        busyChanged.notify_all();
    }
    FolderTurn(const FolderTurn &) = delete;
    FolderTurn &operator=(const FolderTurn &) = delete;

private:
    const std::wstring m_folder;
};

QString describe(const OfficeConversion::Job &job)
{
    return QString::fromStdWString(job.source);
}

} // namespace

std::wstring OfficeConversion::cacheRoot()
{
    return dataRoot() + L"image/";
}

std::wstring OfficeConversion::pageFolder(const std::wstring &md5)
{
    return cacheRoot() + md5 + L"/";
}

std::wstring OfficeConversion::pageFile(const std::wstring &folder, int page)
{
    return folder + std::to_wstring(page) + L".png";
}

bool OfficeConversion::pagesPresent(const std::wstring &folder, int count)
{
    // No known pages means nothing to reuse, not an empty set that is complete.
    if (count <= 0) return false;
    for (int i = 0; i < count; ++i)
        if (!QFileInfo::exists(QString::fromStdWString(pageFile(folder, i)))) return false;
    return true;
}

QStringList OfficeConversion::arguments(const std::wstring &source, const std::wstring &folder, const char *jobWord,
                                        const std::string &officeWord, const QStringList &extra)
{
    QStringList list;
    // Base64 keeps spaces, quotes and non-ASCII letters of the paths out of the command line.
    list << QString::fromLatin1(QString::fromStdWString(source).toUtf8().toBase64())
         << QString::fromLatin1(QString::fromStdWString(folder).toUtf8().toBase64()) << QString::fromLatin1(jobWord)
         << QString::fromStdString(officeWord);
    return list + extra;
}

std::string OfficeConversion::officeWordFromSettings()
{
    return settingsInstance().officeSoftwareName();
}

std::wstring OfficeConversion::iconPath(const wchar_t *name)
{
    return programDir() + L"../source/" + name;
}

void OfficeConversion::setProgram(const QString &path)
{
    std::lock_guard<std::mutex> lock(programMutex);
    namedProgram = path;
}

QString OfficeConversion::program()
{
    {
        std::lock_guard<std::mutex> lock(programMutex);
        if (!namedProgram.isEmpty()) return namedProgram;
    }
    return findProgram(QStringLiteral("ZvOfficeDispatcher"));
}

void OfficeConversion::setTimeLimitMs(int ms)
{
    // Zero or a negative limit restores the default, so the limit is always positive.
    timeLimit.store(ms > 0 ? ms : kDefaultTimeLimitMs);
}

int OfficeConversion::timeLimitMs()
{
    return timeLimit.load();
}

OfficeConversion::Outcome OfficeConversion::run(Job &job, OfficeReply &reply)
{
    // A digest already set is used as it stands, so a changed document is noticed only with
    // digestEveryTime or an emptied md5. The new digest goes back to the caller in the job.
    if (job.md5.empty() || job.digestEveryTime) {
        const std::string digest = fileMd5(job.source);
        // Without a digest every unreadable document would share the cache root.
        if (digest.empty()) {
            qCWarning(logElements).noquote() << "office document unreadable, not converted:" << describe(job);
            return Outcome::Failed;
        }
        job.md5 = std::wstring(digest.begin(), digest.end());
    }
    const std::wstring folder = pageFolder(job.md5);
    if (!QDir().mkpath(QString::fromStdWString(folder))) {
        qCWarning(logElements).noquote() << "office page folder cannot be made:" << QString::fromStdWString(folder);
        return Outcome::Failed;
    }
    // Taken before the pages are looked for and held until the function returns. Looking first
    // could find the pages of a conversion that is still writing.
    const FolderTurn turn(folder);
    // With knownPages at 0 the converter runs even if the folder holds pages, since nothing tells
    // how many there should be.
    if (job.knownPages > 0 && pagesPresent(folder, job.knownPages)) return Outcome::Reused;

    const QString converter = program();
    if (converter.isEmpty()) {
        qCWarning(logElements).noquote() << "office converter ZvOfficeDispatcher not found; not converted:"
                                         << describe(job);
        return Outcome::Failed;
    }
    const QStringList args = arguments(job.source, folder, job.jobWord, job.officeWord, job.extra);
    const std::string text = RunExternalProgram(converter, args, timeLimitMs(), nullptr, kMaxReplyBytes);
    // Parsed into a local, so a failed conversion leaves the caller's reply as it was.
    OfficeReply parsed;
    if (!OfficeReply::parse(text, parsed)) {
        qCWarning(logElements).noquote() << "office conversion failed (no readable answer) for" << describe(job)
                                         << "answer:" << QString::fromUtf8(text.substr(0, 200).c_str()).simplified();
        return Outcome::Failed;
    }
    if (!parsed.plausible()) {
        qCWarning(logElements).noquote() << "office conversion answered impossible numbers for" << describe(job)
                                         << parsed.count << parsed.width << parsed.height;
        return Outcome::Failed;
    }
    reply = parsed;
    return Outcome::Converted;
}
