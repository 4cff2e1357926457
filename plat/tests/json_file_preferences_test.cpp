#include "plat/qt/json_file_preferences.h"

#include "testing/decoder_fixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using qd::plat::JsonFilePreferences;

struct TypedCase {
    const char* name;
    QVariant value;
    QMetaType::Type expectedType;
};

class JsonFilePreferencesTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath("prefs/preferences.json"); }
};

TEST_F(JsonFilePreferencesTest, ValuesKeepTheirTypeAcrossReopen) {
    const TypedCase cases[] = {
        {"bool", true, QMetaType::Bool},
        {"int", 42, QMetaType::LongLong},
        {"negativeLong", qint64(-9'000'000'000LL), QMetaType::LongLong},
        {"double", 2.5, QMetaType::Double},
        {"integralDouble", 7.0, QMetaType::Double},
        {"text", QString("研究 'quoted' \"double\""), QMetaType::QString},
        {"numericText", QString("7"), QMetaType::QString},
        {"list", QStringList{"a", "语言"}, QMetaType::QStringList},
    };
    {
        JsonFilePreferences prefs(path());
        for (const auto& c : cases) {
            prefs.setValue(c.name, c.value);
        }
    }
    JsonFilePreferences reopened(path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QVariant read = reopened.value(c.name);
        EXPECT_EQ(read.typeId(), c.expectedType);
        EXPECT_EQ(read.toString(), c.value.toString());
        EXPECT_EQ(read.toStringList(), c.value.toStringList());
    }
}

TEST_F(JsonFilePreferencesTest, RemoveAndClearPersist) {
    {
        JsonFilePreferences prefs(path());
        prefs.setValue("a", 1);
        prefs.setValue("b", 2);
        prefs.remove("a");
    }
    JsonFilePreferences reopened(path());
    EXPECT_FALSE(reopened.contains("a"));
    EXPECT_TRUE(reopened.contains("b"));
    reopened.clear();
    EXPECT_TRUE(JsonFilePreferences(path()).keys().isEmpty());
}

TEST_F(JsonFilePreferencesTest, CorruptFileIsMovedAsideNotLost) {
    QDir().mkpath(dir.filePath("prefs"));
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{not json");
    file.close();

    JsonFilePreferences prefs(path());
    EXPECT_TRUE(prefs.keys().isEmpty());
    const QStringList aside = QDir(dir.filePath("prefs")).entryList({"preferences.json.corrupt-*"});
    ASSERT_EQ(aside.size(), 1);
    QFile kept(dir.filePath("prefs/" + aside.first()));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "{not json");
}

TEST_F(JsonFilePreferencesTest, FilesThatAreNoUsableObjectAreMovedAside) {
    const std::pair<const char*, std::string> cases[] = {
        {"nested 55,000 deep", qd::test::fixtures::boxFileTooDeep()},
        {"a number beyond the double range", "{\"n\":1e999}"},
        {"a list", "[\"a\"]"},
    };
    for (const auto& [name, contents] : cases) {
        QTemporaryDir folder;
        const QString file = folder.filePath("preferences.json");
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(contents.data(), qint64(contents.size()));
        out.close();

        JsonFilePreferences prefs(file);
        EXPECT_TRUE(prefs.keys().isEmpty()) << name;
        prefs.setValue("a", 1);
        EXPECT_EQ(JsonFilePreferences(file).value("a").toLongLong(), 1) << name;
        EXPECT_EQ(QDir(folder.path()).entryList({"preferences.json.corrupt-*"}).size(), 1) << name;
    }
}

TEST_F(JsonFilePreferencesTest, FailedWriteRaisesAndKeepsTheOldValue) {
    // A regular file where the folder should be: the write cannot succeed, even as root.
    QFile blocker(dir.filePath("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    JsonFilePreferences prefs(dir.filePath("blocked/preferences.json"));

    EXPECT_THROW(prefs.setValue("k", 1), qd::plat::PlatformError);
    EXPECT_FALSE(prefs.contains("k"));
}

TEST_F(JsonFilePreferencesTest, SameValueWritesNothingOtherTypeDoes) {
    JsonFilePreferences prefs(path());
    prefs.setValue("flag", true);
    // Replaced by a folder: any write from now on fails.
    ASSERT_TRUE(QFile::remove(path()));
    ASSERT_TRUE(QDir().mkpath(path()));
    EXPECT_NO_THROW(prefs.setValue("flag", true));
    EXPECT_THROW(prefs.setValue("flag", 1), qd::plat::PlatformError);
    EXPECT_EQ(prefs.value("flag").metaType(), QMetaType::fromType<bool>());
}

TEST_F(JsonFilePreferencesTest, RefusesValuesAPreferenceCannotHold) {
    JsonFilePreferences prefs(path());
    EXPECT_THROW(prefs.setValue("k", QVariant(QByteArray("raw"))), qd::plat::PlatformError);
    EXPECT_FALSE(prefs.contains("k"));
}

}  // namespace
