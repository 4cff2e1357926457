#include "tessary/services/package_files.h"

#include "framework/core/worker.h"
#include "plat/qt/app_module.h"
#include "tessary/core/logging.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <memory>

namespace qd::tessary::package_files {

namespace {

using framework::IoError;

QString randomSuffix() {
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString out;
    out.reserve(16);
    for (int i = 0; i < 16; ++i) {
        out.append(QLatin1Char(kAlphabet[QRandomGenerator::system()->bounded(36)]));
    }
    return out;
}

bool isOwnPrivateDir(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

// A plain byte copy: QFile::copy goes through a temporary file per copy, which is slow by the
// thousand on some file systems. Neither end may be a link.
void copyFile(const QString& source, const QString& target) {
    const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0) {
        throw IoError(QStringLiteral("Cannot copy ") + source, source);
    }
    const int out = ::open(QFile::encodeName(target).constData(),
                           O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (out < 0) {
        ::close(in);
        throw IoError(QStringLiteral("Cannot write ") + target, target);
    }
    char buffer[64 * 1024];
    bool ok = true;
    while (ok) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        for (ssize_t done = 0; done < got && ok;) {
            const ssize_t put = ::write(out, buffer + done, size_t(got - done));
            ok = put > 0;
            done += put > 0 ? put : 0;
        }
    }
    ::close(in);
    if (::close(out) != 0 || !ok) {
        throw IoError(QStringLiteral("Cannot copy ") + source, source);
    }
}

}  // namespace

QString privateTempDir() {
    // The folder goes with the process.
    struct Folder {
        QString path;
        ~Folder() {
            if (!path.isEmpty()) {
                QDir(path).removeRecursively();
            }
        }
    };
    static QMutex mutex;
    static Folder folder;
    QString& current = folder.path;
    static QString base;
    QMutexLocker lock(&mutex);
    const QString systemTemp = QDir::tempPath();
    if (!current.isEmpty() && base == systemTemp && isOwnPrivateDir(current)) {
        return current;
    }
    current = createUniqueDir(systemTemp, QStringLiteral("quillondesk-packages-"));
    base = systemTemp;
    return current;
}

QString createUniqueDir(const QString& parent, const QString& prefix) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString path = parent + u'/' + prefix + randomSuffix();
        if (::mkdir(QFile::encodeName(path).constData(), 0700) == 0) {
            return path;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    throw IoError(QStringLiteral("Cannot create a folder in ") + parent, QString());
}

QString createTempFile(const QString& prefix, const QString& suffix) {
    const QString dir = privateTempDir();
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString path = dir + u'/' + prefix + randomSuffix() + suffix;
        const int fd = ::open(QFile::encodeName(path).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    throw IoError(QStringLiteral("Cannot create a temporary file in ") + dir, QString());
}

bool pathExists(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

void copyTree(const QString& source, const QString& destination) {
    QDir dir;
    if (!dir.mkpath(destination)) {
        throw IoError(QStringLiteral("Cannot create ") + destination, QString());
    }
    const QFileInfoList entries = QDir(source).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QString target = destination + u'/' + entry.fileName();
        if (entry.isSymLink()) {
            continue;
        }
        if (entry.isDir()) {
            copyTree(entry.absoluteFilePath(), target);
        } else if (entry.isFile()) {
            if (QFileInfo(target).isSymLink() && !removePath(target)) {
                throw IoError(QStringLiteral("Cannot replace ") + target, target);
            }
            copyFile(entry.absoluteFilePath(), target);
        }
    }
}

bool removePath(const QString& path) {
    const QFileInfo info(path);
    if (info.isSymLink() || (info.exists() && !info.isDir())) {
        return QFile::remove(path);
    }
    if (!info.exists()) {
        return true;
    }
    // QDir::removeRecursively removes links found inside without following them.
    return QDir(path).removeRecursively();
}

QString sha256OfFile(const QString& path) {
    static const auto digester = plat::appModuleEntry<DeviceDigester>(kFileDigestModule, kFileDigestEntry,
                                                                      lcTessary, "Files cannot be hashed:");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw IoError(QStringLiteral("Cannot read ") + path, path);
    }
    QByteArray digest;
    switch (digester ? digester(&file, &digest) : DigestOutcome::hashFailed) {
    case DigestOutcome::done: return QString::fromLatin1(digest.toHex());
    case DigestOutcome::readFailed: throw IoError(QStringLiteral("Cannot read ") + path, path);
    case DigestOutcome::hashFailed: break;
    }
    throw IoError(QStringLiteral("Cannot hash ") + path, path);
}

QCoro::Task<QString> sha256OfFileAsync(QString path) {
    return framework::runInWorker<QString>([path] { return sha256OfFile(path); });
}

bool digestMatches(const QString& actual, const QString& expected) {
    const QString want = expected.trimmed().toLower();
    return !want.isEmpty() && actual.trimmed().toLower() == want;
}

}  // namespace qd::tessary::package_files
