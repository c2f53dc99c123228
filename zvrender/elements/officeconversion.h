#pragma once

#include "elements/officereply.h"

#include <QString>
#include <QStringList>

#include <string>

// The calling side of the office converter (ZvOfficeDispatcher, beside the program): the
// page cache in the data root's "image/" folder, one folder per document content named
// by its MD5, with the pages 0.png, 1.png, ...; the reuse rule; the converter's argument
// list; running it with a time limit; and its reply.
//
// A conversion blocks its caller (a library thumbnail worker) until the converter ends or
// its time runs out; never call it on a render loop or the GUI thread. Conversions into
// one page folder take turns, so two copies of one file never write it together.
class OfficeConversion
{
public:
    struct Job
    {
        std::wstring source;   // the document, as the element stores it
        std::wstring md5;      // the element's digest: used while set, else computed
        bool digestEveryTime = false;
        const char *jobWord = "zvword";
        std::string officeWord = "ms";
        QStringList extra;     // arguments after the office word
        int knownPages = 0;    // page files the element's last conversion left
    };

    enum class Outcome { Reused, Converted, Failed };

    // Computes the digest when needed (into job.md5), makes the page folder, and runs the
    // converter unless all known pages are there. Converted fills reply (plausible
    // numbers only); Reused leaves it alone. An unreadable document fails.
    static Outcome run(Job &job, OfficeReply &reply);

    static std::wstring cacheRoot();
    // The page folder of a digest, ending in "/".
    static std::wstring pageFolder(const std::wstring &md5);
    static std::wstring pageFile(const std::wstring &folder, int page);
    // Whether the files of pages 0 to count - 1 are all there (only existence counts).
    static bool pagesPresent(const std::wstring &folder, int count);
    // The converter's arguments: base64 of the source's and the folder's UTF-8, the job
    // word, the office word, then the extra arguments.
    static QStringList arguments(const std::wstring &source, const std::wstring &folder, const char *jobWord,
                                 const std::string &officeWord, const QStringList &extra);
    // "ms" or "wps" as the settings choose.
    static std::string officeWordFromSettings();
    // A kind's icon beside the program: program folder + "../source/" + name.
    static std::wstring iconPath(const wchar_t *name);

    // The converter that runs: ZvOfficeDispatcher from the program folder (then PATH)
    // unless one is named here; an empty name goes back to that.
    static void setProgram(const QString &path);
    static QString program();
    // How long a converter may run before it is stopped and the conversion fails.
    static void setTimeLimitMs(int ms);
    static int timeLimitMs();
    static constexpr int kDefaultTimeLimitMs = 10 * 60 * 1000;
};
