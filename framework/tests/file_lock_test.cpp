#include "framework/storage/file_lock.h"

#include "framework/core/errors.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using qd::framework::FileLock;
using qd::framework::IoError;

namespace {

TEST(FileLock, ExcludesASecondHolderInTheSameProcessUntilReleased) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("app.lock"));
    FileLock second(path);
    {
        FileLock first(path);
        ASSERT_TRUE(first.tryLock());
        EXPECT_TRUE(QFile::exists(path));
        EXPECT_FALSE(second.tryLock());
        EXPECT_FALSE(second.lock(30));
        EXPECT_FALSE(second.isLocked());

        first.unlock();
        EXPECT_TRUE(second.tryLock());
        EXPECT_FALSE(first.tryLock());
        second.unlock();
        ASSERT_TRUE(first.tryLock());
    }  // destruction releases
    EXPECT_TRUE(second.tryLock());
}

TEST(FileLock, UnopenableLockFileIsAnIoError) {
    QTemporaryDir dir;
    FileLock lock(dir.filePath(QStringLiteral("missing/app.lock")));
    EXPECT_THROW(lock.tryLock(), IoError);
}

class FileLockBetweenProcesses : public ::testing::Test {
protected:
    void SetUp() override {
        flock_ = QStandardPaths::findExecutable(QStringLiteral("flock"));
        if (flock_.isEmpty()) {
            GTEST_SKIP() << "flock (util-linux) not installed";
        }
        path_ = dir_.filePath(QStringLiteral("app.lock"));
    }

    // Exit code of `flock -n`, which gives 75 when the lock is taken.
    int otherProcessTryLock() {
        QProcess process;
        process.start(flock_, {QStringLiteral("-n"), QStringLiteral("-E"), QStringLiteral("75"), path_,
                               QStringLiteral("true")});
        EXPECT_TRUE(process.waitForFinished(10000));
        return process.exitCode();
    }

    // Starts a process that holds the lock until its standard input is closed.
    void startHolder(QProcess& holder) {
        holder.start(flock_,
                     {path_, QStringLiteral("sh"), QStringLiteral("-c"), QStringLiteral("echo locked; cat")});
        ASSERT_TRUE(holder.waitForReadyRead(10000));
        ASSERT_EQ(holder.readAllStandardOutput(), QByteArray("locked\n"));
    }

    QTemporaryDir dir_;
    QString flock_;
    QString path_;
};

TEST_F(FileLockBetweenProcesses, OtherProcessCannotTakeTheLockWhileHeld) {
    FileLock lock(path_);
    ASSERT_TRUE(lock.tryLock());
    EXPECT_EQ(otherProcessTryLock(), 75);
    lock.unlock();
    EXPECT_EQ(otherProcessTryLock(), 0);
}

TEST_F(FileLockBetweenProcesses, WaitsForTheLockHeldByAnotherProcess) {
    QProcess holder;
    startHolder(holder);
    FileLock lock(path_);
    EXPECT_FALSE(lock.tryLock());
    EXPECT_FALSE(lock.lock(50));

    holder.closeWriteChannel();  // the holder exits and releases
    EXPECT_TRUE(lock.lock(10000));
    EXPECT_TRUE(holder.waitForFinished(10000));
}

}  // namespace
