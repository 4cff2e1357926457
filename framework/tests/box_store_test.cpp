#include "framework/storage/box_store.h"
#include "framework/core/errors.h"

#include "testing/decoder_fixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qd::framework {
namespace {

const QString kBox = QStringLiteral("user_device_sync_time.hive");

TEST(BoxStore, ValuesSurviveReopeningTheFolder) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("user_data_hive_v1"));
    {
        BoxStore store(folder);
        Box& box = store.openBox(kBox);
        box.put(QStringLiteral("ring-1"), 1705309200000);
        box.put(QStringLiteral("ring-2"), 7);
        box.remove(QStringLiteral("ring-2"));
        EXPECT_EQ(&store.openBox(kBox), &box) << "a box is opened once";
    }
    BoxStore reopened(folder);
    const Box& box = reopened.openBox(kBox);
    EXPECT_EQ(box.get(QStringLiteral("ring-1")), Json(1705309200000));
    EXPECT_EQ(box.get(QStringLiteral("ring-2")), std::nullopt);
    EXPECT_EQ(box.keys(), QStringList{QStringLiteral("ring-1")});
}

TEST(BoxStore, AFailedWriteKeepsFileAndMemoryAsTheyWere) {
    QTemporaryDir dir;
    BoxStore store(dir.path());
    Box& box = store.openBox(kBox);
    box.put(QStringLiteral("a"), 1);
    // A folder in place of the file makes the rename fail.
    ASSERT_TRUE(QFile::remove(box.filePath()));
    ASSERT_TRUE(QDir(dir.path()).mkdir(kBox));

    EXPECT_THROW(box.put(QStringLiteral("b"), 2), IoError);
    EXPECT_EQ(box.get(QStringLiteral("b")), std::nullopt);
    EXPECT_EQ(box.size(), 1);
}

TEST(BoxStore, ACorruptBoxIsMovedAsideNotLost) {
    QTemporaryDir dir;
    QFile file(QDir(dir.path()).filePath(kBox));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{not json");
    file.close();

    BoxStore store(dir.path());
    EXPECT_EQ(store.openBox(kBox).size(), 0);
    const QStringList aside = QDir(dir.path()).entryList({kBox + QStringLiteral(".corrupt-*")});
    ASSERT_EQ(aside.size(), 1);
    QFile kept(QDir(dir.path()).filePath(aside.first()));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "{not json");
}

// Files that parse, but not into something the store can hold: a value nested 55,000 deep once
// opened, then overflowed the stack at the first put.
TEST(BoxStore, FilesThatAreNoUsableObjectAreMovedAside) {
    const std::pair<const char*, std::string> cases[] = {
        {"nested 55,000 deep", test::fixtures::boxFileTooDeep()},
        {"a number beyond the double range", "{\"k\":1e999}"},
        {"a list", "[1]"},
        {"empty", ""},
    };
    for (const auto& [name, contents] : cases) {
        QTemporaryDir dir;
        QFile file(QDir(dir.path()).filePath(kBox));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents.data(), qint64(contents.size()));
        file.close();

        BoxStore store(dir.path());
        Box& box = store.openBox(kBox);
        EXPECT_EQ(box.size(), 0) << name;
        box.put(QStringLiteral("k"), 1);
        EXPECT_EQ(box.get(QStringLiteral("k")), Json(1)) << name;
        EXPECT_EQ(QDir(dir.path()).entryList({kBox + QStringLiteral(".corrupt-*")}).size(), 1) << name;
    }
}

TEST(BoxStore, BoxNamesArePlainFileNames) {
    QTemporaryDir dir;
    BoxStore store(dir.filePath(QStringLiteral("boxes")));
    for (const QString& name : {QStringLiteral("../escape"), QStringLiteral("a/b"), QStringLiteral(".."),
                                QStringLiteral(""), QStringLiteral(".")}) {
        EXPECT_THROW(store.openBox(name), Error) << name.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("escape"))));
}

}  // namespace
}  // namespace qd::framework
