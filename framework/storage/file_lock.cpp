#include "framework/storage/file_lock.h"

#include "framework/core/errors.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace qd::framework {

namespace {

constexpr int kPollIntervalMs = 10;

}  // namespace

FileLock::FileLock(const QString& path) : path_(path) {}

FileLock::~FileLock() {
    unlock();
}

bool FileLock::tryLock() {
    if (fd_ >= 0) {
        return true;
    }
    const QByteArray nativePath = QFile::encodeName(path_);
    int fd;
    do {
        fd = ::open(nativePath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int error = errno;
        throw IoError(
            QStringLiteral("Cannot open the lock file \"%1\": %2").arg(path_, qt_error_string(error)), path_);
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        fd_ = fd;
        return true;
    }
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) {
        return false;
    }
    throw IoError(QStringLiteral("Cannot lock \"%1\": %2").arg(path_, qt_error_string(error)), path_);
}

bool FileLock::lock(int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever)
                                                : QDeadlineTimer(timeoutMs));
    for (;;) {
        if (tryLock()) {
            return true;
        }
        if (deadline.hasExpired()) {
            return false;
        }
        const qint64 remaining = deadline.isForever() ? kPollIntervalMs : deadline.remainingTime();
        QThread::msleep(ulong(std::clamp<qint64>(remaining, 1, kPollIntervalMs)));
    }
}

void FileLock::unlock() {
    if (fd_ < 0) {
        return;
    }
    // Unlock explicitly before closing: a child forked meanwhile shares the open file description,
    // and closing our descriptor alone would leave the lock held by it.
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

}  // namespace qd::framework
