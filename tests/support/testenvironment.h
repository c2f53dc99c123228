#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <ostream>
#include <string>

#include <pthread.h>

// Readable gtest messages for Qt strings.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QByteArray &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace testenv {

// A fresh folder for one test, removed afterwards, once the work queued on the process's
// serial queue pools (element events) is done.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    // Makes the folder the current one until this goes away; the next test then
    // does not start in a removed folder.
    bool enter();
    // For a process that leaves through exit(), which runs no destructor of a test.
    void remove();
    QString path() const;                       // without trailing "/"
    QString filePath(const QString &relative) const;
    std::wstring widePath(const QString &relative = QString()) const;

private:
    void settleQueuedWork();

    QTemporaryDir m_dir;
    QString m_previousCurrent;
};

bool writeFile(const QString &path, const QByteArray &bytes);
// Looks at the condition every few milliseconds until it holds or limitMs have passed;
// the calling thread's events wait (for workers that need no event loop).
bool waitUntil(const std::function<bool()> &condition, int limitMs = 20000);
// The same, serving the calling thread's events between looks (widgets, sockets,
// queued signals, child processes).
bool waitServing(const std::function<bool()> &condition, int limitMs = 20000);
// Processor time the thread has used, in ms; -1 when it cannot be read.
double threadCpuMs(pthread_t thread);
QByteArray readFile(const QString &path);

} // namespace testenv
