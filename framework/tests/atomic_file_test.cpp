#include "framework/storage/atomic_file.h"

#include "framework/core/errors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

#include <sys/resource.h>
#include <sys/stat.h>

using qd::framework::AtomicWriteOptions;
using qd::framework::IoError;
using qd::framework::readFile;
using qd::framework::writeFileAtomically;

namespace {

// Every entry of the folder, hidden ones included, as "a,b,c".
std::string entries(const QString& folder) {
    return QDir(folder)
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)
        .join(QLatin1Char(','))
        .toStdString();
}

mode_t permissions(const QString& path) {
    struct stat status {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    return status.st_mode & 07777;
}

// Caps the size of files this process may write, so that a write fails halfway like on a full disk
// (root ignores permissions, so a read-only folder would not do).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, savedHandler_);
    }

private:
    rlimit saved_{};
    void (*savedHandler_)(int) = nullptr;
};

TEST(AtomicFile, ReplacesContentAndLeavesNoTemporaryFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("state.json"));
    writeFileAtomically(path, "old");
    writeFileAtomically(path, "new content");
    EXPECT_EQ(readFile(path), QByteArray("new content"));
    EXPECT_EQ(entries(dir.path()), "state.json");
}

// Folder and file names may hold "%1"-like text; the temporary file must still land beside the target.
TEST(AtomicFile, NamesWithPercentDigitsAreKeptAsWritten) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("%2e%2e")));
    const QString path = dir.filePath(QStringLiteral("%2e%2e/%1%3.md"));
    writeFileAtomically(path, "x");
    EXPECT_EQ(readFile(path), QByteArray("x"));
    EXPECT_EQ(entries(dir.filePath(QStringLiteral("%2e%2e"))), "%1%3.md");
}

TEST(AtomicFile, KeepsPermissionBitsOfTheReplacedFile) {
    QTemporaryDir dir;
    for (const mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0755)}) {
        SCOPED_TRACE(mode);
        const QString path = dir.filePath(QStringLiteral("file-%1").arg(mode, 0, 8));
        writeFileAtomically(path, "old");
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
        writeFileAtomically(path, "new");
        EXPECT_EQ(permissions(path), mode);
    }
}

TEST(AtomicFile, NewFileGetsPermissionsFromTheUmask) {
    QTemporaryDir dir;
    const mode_t previous = ::umask(027);
    const QString path = dir.filePath(QStringLiteral("new"));
    writeFileAtomically(path, "x");
    ::umask(previous);
    EXPECT_EQ(permissions(path), mode_t(0640));
}

TEST(AtomicFile, FailedWriteLeavesPreviousStateAndNoTemporaryFile) {
    struct Case {
        const char* name;
        QString target;  // relative to the temporary folder
        const char* reason;
        std::function<void(const QString& path)> attempt;
    };
    const QByteArray large(2 * 1024 * 1024, 'n');
    const Case cases[] = {
        {"target is a folder", QStringLiteral("folder"), "Is a directory",
         [](const QString& path) { writeFileAtomically(path, "new"); }},
        {"parent is a regular file", QStringLiteral("old.txt/child"), "Not a directory",
         [](const QString& path) { writeFileAtomically(path, "new"); }},
        {"parent folder missing", QStringLiteral("missing/child"), "No such file",
         [](const QString& path) { writeFileAtomically(path, "new"); }},
        {"write fails halfway", QStringLiteral("old.txt"), "File too large",
         [&](const QString& path) {
             FileSizeLimit limit(1024 * 1024);
             writeFileAtomically(path, large);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString old = dir.filePath(QStringLiteral("old.txt"));
        writeFileAtomically(old, "old content");
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        writeFileAtomically(dir.filePath(QStringLiteral("folder/inside")), "inside");
        const QString target = dir.filePath(c.target);
        try {
            c.attempt(target);
            ADD_FAILURE() << "no error";
        } catch (const IoError& e) {
            EXPECT_EQ(e.path(), target);
            EXPECT_TRUE(e.message().contains(target)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QLatin1String(c.reason))) << e.message().toStdString();
        }
        EXPECT_EQ(readFile(old), QByteArray("old content"));
        EXPECT_EQ(readFile(dir.filePath(QStringLiteral("folder/inside"))), QByteArray("inside"));
        EXPECT_EQ(entries(dir.path()), "folder,old.txt");
        EXPECT_EQ(entries(dir.filePath(QStringLiteral("folder"))), "inside");
    }
}

TEST(AtomicFile, CreatesMissingParentFoldersOnlyWhenAsked) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a/b/file"));
    EXPECT_THROW(writeFileAtomically(path, "x"), IoError);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("a"))));
    writeFileAtomically(path, "x", AtomicWriteOptions{.createParentFolders = true});
    EXPECT_EQ(readFile(path), QByteArray("x"));
}

TEST(AtomicFile, LargeContentRoundTrips) {
    QTemporaryDir dir;
    QByteArray data(8 * 1024 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < data.size(); ++i) {
        data[i] = char((i * 7919) % 256);  // every byte value, zero included
    }
    const QString path = dir.filePath(QStringLiteral("large.bin"));
    writeFileAtomically(path, data);
    EXPECT_EQ(readFile(path), data);
}

TEST(AtomicFile, ReadingAMissingFileNamesPathAndReason) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("absent"));
    try {
        readFile(path);
        FAIL() << "no error";
    } catch (const IoError& e) {
        EXPECT_EQ(e.path(), path);
        EXPECT_TRUE(e.message().contains(path));
        EXPECT_TRUE(e.message().contains(QStringLiteral("No such file"))) << e.message().toStdString();
    }
}

}  // namespace
