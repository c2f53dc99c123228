#include "singleinstancelock.h"

#include "userruntimepath.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace {

struct flock wholeFileWriteLock()
{
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;   // to the end, however long
    lock.l_pid = 0;   // required for open-file-description locks
    return lock;
}

} // namespace

SingleInstanceLock::SingleInstanceLock(const QString &key) : m_path(lockFilePath(key)) {}

SingleInstanceLock::~SingleInstanceLock() { unlock(); }

QString SingleInstanceLock::lockFilePath(const QString &key) { return userRuntimePath(key + ".lock"); }

bool SingleInstanceLock::tryLock()
{
    if (isLocked()) return true;
    auto file = std::make_unique<QLockFile>(m_path);
    // A guard lives as long as its program: only a dead holder makes it stale, never age.
    file->setStaleLockTime(0);
    if (!file->tryLock(0)) return false;

    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;   // file unlocks as it goes
    struct flock lock = wholeFileWriteLock();
    if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        ::close(fd);
        return false;
    }
    m_file = std::move(file);
    m_marker = fd;
    return true;
}

void SingleInstanceLock::unlock()
{
    if (m_marker >= 0) {
        ::close(m_marker);
        m_marker = -1;
    }
    if (m_file) {
        m_file->unlock();
        m_file.reset();
    }
}

bool SingleInstanceLock::isHeld(const QString &key)
{
    const int fd = ::open(QFile::encodeName(lockFilePath(key)).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;   // no lock file: nobody holds it
    struct flock lock = wholeFileWriteLock();
    const bool held = ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return held;
}
