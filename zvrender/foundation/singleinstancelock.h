#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

// A per-user single-instance guard named by a key ("MyUniqueAppKey" for the main
// program). The lock file lives in the user's runtime folder, so another user's
// process never blocks ours. Besides QLockFile's own lock, the holder keeps an
// open-file-description lock on the file: the kernel drops it when the holder dies,
// and others can test it without taking anything (isHeld), so a liveness check can
// never keep the holder from starting.
class SingleInstanceLock
{
public:
    explicit SingleInstanceLock(const QString &key);
    ~SingleInstanceLock();

    SingleInstanceLock(const SingleInstanceLock &) = delete;
    SingleInstanceLock &operator=(const SingleInstanceLock &) = delete;

    // Takes the guard without waiting. A lock file left by a process that died is
    // taken over. False when a live process holds it or the folder is not writable.
    bool tryLock();
    void unlock();
    bool isLocked() const { return m_marker >= 0; }

    // True while some process (this one included) holds the guard of key.
    static bool isHeld(const QString &key);

    // The lock file of key: "<user runtime folder>/<key>.lock".
    static QString lockFilePath(const QString &key);

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_file;
    int m_marker = -1;   // descriptor carrying the open-file-description lock
};
