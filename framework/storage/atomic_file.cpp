#include "framework/storage/atomic_file.h"

#include "framework/core/errors.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qd::framework {

namespace {

[[noreturn]] void throwIo(const char* what, const QString& path, int error) {
    throw IoError(QStringLiteral("%1 \"%2\": %3").arg(QLatin1String(what), path, qt_error_string(error)),
                  path);
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    // Closes now and reports the result; close can be the first call to see a write error.
    int close() { return ::close(std::exchange(fd_, -1)); }

private:
    int fd_;
};

// Removes the temporary file unless it has been renamed into place.
class TemporaryFileGuard {
public:
    explicit TemporaryFileGuard(QByteArray path) : path_(std::move(path)) {}
    ~TemporaryFileGuard() {
        if (!path_.isEmpty()) {
            ::unlink(path_.constData());
        }
    }
    TemporaryFileGuard(const TemporaryFileGuard&) = delete;
    TemporaryFileGuard& operator=(const TemporaryFileGuard&) = delete;
    void release() { path_.clear(); }

private:
    QByteArray path_;
};

int retryOnInterrupt(auto call) {
    int rc;
    do {
        rc = call();
    } while (rc < 0 && errno == EINTR);
    return rc;
}

void writeAll(int fd, const QByteArray& data, const QString& path) {
    const char* cursor = data.constData();
    qsizetype remaining = data.size();
    while (remaining > 0) {
        constexpr qsizetype kChunk = qsizetype(1) << 30;
        const ssize_t written = ::write(fd, cursor, size_t(std::min(remaining, kChunk)));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            throwIo("Cannot write", path, errno);
        }
        cursor += written;
        remaining -= written;
    }
}

// Opens a new file beside the target with a name nobody else uses; O_EXCL makes that certain.
int createTemporaryFile(const QString& folder, const QString& fileName, QByteArray& tempPath,
                        const QString& path) {
    constexpr int kAttempts = 32;
    // Keeps the temporary name within the file system's limit for long target names.
    constexpr qsizetype kKeptNameLength = 60;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // Joined, not formatted: a folder or file name may itself hold "%2" and the like.
        const QString candidate =
            folder + QStringLiteral("/.") + fileName.left(kKeptNameLength) + u'.' +
            QStringLiteral("%1").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0')) +
            QStringLiteral(".tmp");
        tempPath = QFile::encodeName(candidate);
        // 0666 so that the umask decides, as for any new file.
        const int fd = retryOnInterrupt(
            [&] { return ::open(tempPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666); });
        if (fd >= 0) {
            return fd;
        }
        if (errno != EEXIST) {
            throwIo("Cannot create a temporary file to write", path, errno);
        }
    }
    throwIo("Cannot create a temporary file to write", path, EEXIST);
}

}  // namespace

void writeFileAtomically(const QString& path, const QByteArray& data, AtomicWriteOptions options) {
    const QFileInfo info(path);
    const QString fileName = info.fileName();
    if (fileName.isEmpty()) {
        throwIo("Cannot write", path, EISDIR);
    }
    const QString folder = info.absolutePath();
    const QByteArray nativeFolder = QFile::encodeName(folder);
    const QByteArray nativePath = QFile::encodeName(path);

    if (options.createParentFolders) {
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::path(nativeFolder.toStdString()), error);
        if (error) {
            throwIo("Cannot create the folder for", path, error.value());
        }
    }

    struct stat existing {};
    const bool replacesRegularFile =
        ::lstat(nativePath.constData(), &existing) == 0 && S_ISREG(existing.st_mode);

    QByteArray tempPath;
    FileDescriptor file(createTemporaryFile(folder, fileName, tempPath, path));
    TemporaryFileGuard guard(tempPath);

    if (replacesRegularFile) {
        // Owner first: changing it may clear set-id bits that the mode then restores. Only root may
        // give a file away; for anyone else the file simply stays theirs.
        if (::fchown(file.get(), existing.st_uid, existing.st_gid) != 0 && errno != EPERM) {
            throwIo("Cannot keep the owner of", path, errno);
        }
        if (::fchmod(file.get(), existing.st_mode & 07777) != 0) {
            throwIo("Cannot keep the permissions of", path, errno);
        }
    }
    writeAll(file.get(), data, path);
    if (retryOnInterrupt([&] { return ::fsync(file.get()); }) != 0) {
        throwIo("Cannot flush", path, errno);
    }
    if (file.close() != 0) {
        throwIo("Cannot write", path, errno);
    }
    if (::rename(tempPath.constData(), nativePath.constData()) != 0) {
        throwIo("Cannot replace", path, errno);
    }
    guard.release();

    // Makes the rename itself durable. Some file systems cannot flush a folder (EINVAL); there is
    // nothing more to do on them.
    FileDescriptor dir(retryOnInterrupt(
        [&] { return ::open(nativeFolder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }));
    if (dir.get() < 0) {
        throwIo("Cannot flush the folder of", path, errno);
    }
    if (retryOnInterrupt([&] { return ::fsync(dir.get()); }) != 0 && errno != EINVAL) {
        throwIo("Cannot flush the folder of", path, errno);
    }
}

QByteArray readFile(const QString& path) {
    const QByteArray nativePath = QFile::encodeName(path);
    FileDescriptor file(
        retryOnInterrupt([&] { return ::open(nativePath.constData(), O_RDONLY | O_CLOEXEC); }));
    if (file.get() < 0) {
        throwIo("Cannot read", path, errno);
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        throwIo("Cannot read", path, errno);
    }
    // One byte more than the size, so that the end shows without growing; grows if the file does.
    QByteArray data(qsizetype(std::max<off_t>(status.st_size, 0)) + 1, Qt::Uninitialized);
    qsizetype used = 0;
    for (;;) {
        if (used == data.size()) {
            data.resize(data.size() * 2);
        }
        const ssize_t count = ::read(file.get(), data.data() + used, size_t(data.size() - used));
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            throwIo("Cannot read", path, errno);
        }
        if (count == 0) {
            break;
        }
        used += count;
    }
    data.truncate(used);
    return data;
}

}  // namespace qd::framework
