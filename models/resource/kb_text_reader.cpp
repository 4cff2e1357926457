#include "models/resource/kb_text_reader.h"

#include "models/resource/resource_logging.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace qd::models {

namespace {

using framework::IoError;

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

IoError tooLarge(const QString& path, qint64 maxBytes) {
    return IoError(QStringLiteral("Knowledge base text is larger than %1 bytes").arg(maxBytes), path);
}

IoError systemError(const QString& what, const QString& path, int error) {
    return IoError(what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error)), path);
}

// Reads one file opened without following a link at its last step, only when it is a regular file
// (a device or pipe could block or never end). `budget` is what may still be read; it shrinks.
// Returns false when the entry turned out not to be a regular file.
bool readRegularFile(const QString& path, qint64& budget, qint64 maxBytes, QString& out) {
    const QByteArray native = QFile::encodeName(path);
    const int raw = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (raw < 0) {
        if (errno == ELOOP) {
            return false;  // became a link since it was listed
        }
        throw systemError(QStringLiteral("Cannot open knowledge base file"), path, errno);
    }
    const Fd fd(raw);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        throw systemError(QStringLiteral("Cannot inspect knowledge base file"), path, errno);
    }
    if (!S_ISREG(st.st_mode)) {
        return false;
    }
    if (st.st_size > budget) {
        throw tooLarge(path, maxBytes);
    }
    QByteArray bytes;
    bytes.reserve(qsizetype(st.st_size));
    char chunk[64 * 1024];
    while (true) {
        const ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw systemError(QStringLiteral("Cannot read knowledge base file"), path, errno);
        }
        if (n == 0) {
            break;
        }
        if (bytes.size() + n > budget) {
            throw tooLarge(path, maxBytes);  // the file grew past the cap while being read
        }
        bytes.append(chunk, qsizetype(n));
    }
    budget -= bytes.size();
    QStringDecoder decoder(QStringDecoder::Utf8);
    out = decoder.decode(bytes);
    if (decoder.hasError()) {
        throw IoError(QStringLiteral("Knowledge base file is not UTF-8 text"), path);
    }
    return true;
}

bool isInside(const QString& root, const QString& candidate) {
    return candidate.startsWith(root) && candidate.size() > root.size() && candidate[root.size()] == u'/';
}

QString readFolder(const QString& folder, qint64 maxBytes) {
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (root.isEmpty()) {
        return {};
    }
    QStringList files;
    // Links are listed but never entered or read, so a package cannot reach files outside itself
    // and a link loop ends nothing.
    QDirIterator it(root, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo entry = it.fileInfo();
        if (entry.isSymLink()) {
            qCDebug(lcResource) << "Knowledge base skips a link:" << entry.filePath();
            continue;
        }
        const QString path = entry.filePath();
        if (!entry.isFile() || !path.endsWith(QLatin1String(".md"))) {
            continue;
        }
        if (!isInside(root, entry.canonicalFilePath())) {
            continue;
        }
        files.append(path);
    }
    std::sort(files.begin(), files.end());
    qint64 budget = maxBytes;
    QStringList texts;
    texts.reserve(files.size());
    for (const QString& file : files) {
        QString text;
        if (readRegularFile(file, budget, maxBytes, text)) {
            texts.append(std::move(text));
        }
    }
    return texts.join(QStringLiteral("\n\n"));
}

}  // namespace

KbTextOutcome readKbText(const QString& path, qint64 maxBytes) {
    KbTextOutcome outcome;
    try {
        struct stat st {};
        if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &st) != 0) {
            return outcome;  // nothing there
        }
        if (S_ISREG(st.st_mode)) {
            qint64 budget = maxBytes;
            readRegularFile(path, budget, maxBytes, outcome.text);
        } else if (S_ISDIR(st.st_mode)) {
            outcome.text = readFolder(path, maxBytes);
        } else if (S_ISLNK(st.st_mode)) {
            qCInfo(lcResource) << "Knowledge base path is a link and is not read:" << path;
        }
    } catch (const IoError& e) {
        outcome.text.clear();
        outcome.error = e;
    }
    return outcome;
}

}  // namespace qd::models
