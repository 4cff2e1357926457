#pragma once

#include <QString>

namespace qd::framework {

// An exclusive advisory lock on a lock file (created if missing), held through flock(). It excludes
// other FileLock objects in this process as well as other processes, since each FileLock opens the
// file on its own. Released by unlock() or on destruction; the lock file itself stays, because
// deleting it would let two holders lock two different files of the same name.
//
// Not recursive: locking again while held succeeds at once, and one unlock() releases.
class FileLock {
public:
    explicit FileLock(const QString& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Takes the lock if it is free; false when someone else holds it. IoError when the lock file
    // cannot be opened or created.
    bool tryLock();
    // Waits up to timeoutMs for the lock (a negative timeout waits without limit); false when it
    // stayed taken. It polls every few milliseconds and blocks the calling thread meanwhile, so
    // keep timeouts short on the UI thread.
    bool lock(int timeoutMs);
    void unlock();

    bool isLocked() const noexcept { return fd_ >= 0; }
    const QString& path() const noexcept { return path_; }

private:
    QString path_;
    int fd_ = -1;  // open only while the lock is held
};

}  // namespace qd::framework
