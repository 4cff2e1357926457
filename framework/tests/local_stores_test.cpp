#include "framework/data/local/embedding_provider.h"
#include "framework/models/embedding/id_embedding.h"
#include "framework/data/local/id_request.h"
#include "framework/data/local/local_audio_provider.h"
#include "framework/data/local/local_biosignal_provider.h"
#include "framework/data/local/local_chat_history_provider.h"
#include "framework/data/local/local_check_history_provider.h"
#include "framework/data/local/local_database.h"
#include "framework/data/local/local_res_provider.h"
#include "framework/storage/sqlite_error.h"
#include "testing/temp_home.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "testing/run_task.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>
#include <exception>
#include <optional>
#include <type_traits>

#include <functional>

namespace qd::framework {
namespace {

using qd::test::runTask;

const QString kAwkward = QStringLiteral("It's \"quoted\" '); DROP TABLE x; -- 😀 无编号");

LocalRes resource(qint64 objectId, qint64 dataId, const QString& title, qint64 date) {
    LocalRes item;
    item.objectId = objectId;
    item.dataId = dataId;
    item.path = QStringLiteral("/r/item.jpg");
    item.title = title;
    item.content = QString();
    item.type = 7;
    item.stat = 0;
    item.size = 0;
    item.date = date;
    item.status = 1;
    return item;
}

LocalBiosignal sessionAt(std::optional<QString> path) {
    LocalBiosignal session;
    session.path = std::move(path);
    return session;
}

QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class LocalStoresTest : public ::testing::Test {
protected:
    QString directory() { return runTask(getDirectory()); }
    QString pathOf(const char* fileName) {
        return directory() + QLatin1Char('/') + QString::fromLatin1(fileName);
    }

    // A second connection to a store's file, to look at or shape rows no operation reaches.
    SqliteDatabase inspect(const char* fileName) { return SqliteDatabase::open(pathOf(fileName)); }

    test::TempHome home;
};

struct Column {
    QString name;
    QString type;
    bool notNull;
    bool primaryKey;
    friend bool operator==(const Column&, const Column&) = default;
};

void PrintTo(const Column& c, std::ostream* os) {
    *os << c.name.toStdString() << ' ' << c.type.toStdString() << (c.notNull ? " NOT NULL" : "")
        << (c.primaryKey ? " PK" : "");
}

QList<Column> columnsOf(SqliteDatabase& db, const QString& table) {
    QList<Column> columns;
    for (const auto& row :
         db.query("SELECT name, type, \"notnull\", pk FROM pragma_table_info(?) ORDER BY cid", table)) {
        columns.append({row.toString(0), row.toString(1), row.toInt(2) != 0, row.toInt(3) != 0});
    }
    return columns;
}

TEST_F(LocalStoresTest, EachStoreCreatesItsTableInItsOwnFile) {
    LocalBiosignalProvider biosignal;
    LocalCheckHistoryProvider checkHistory;
    LocalChatHistoryProvider chatHistory;
    LocalResProvider res;
    LocalAudioProvider audio;
    EmbeddingProvider embedding;
    struct Case {
        const char* file;
        const char* table;
        std::function<void()> open;
        QList<Column> columns;
    };
    const QString checkPath = pathOf("check_history_v1.db");
    const Case cases[] = {
        {"local_biosignal_v2.db",
         "biosignal_v2",
         [&] { runTask(biosignal.open()); },
         {{"id", "INTEGER", false, true},
          {"uuid", "TEXT", true, false},
          {"twinId", "INTEGER", true, false},
          {"dataId", "INTEGER", true, false},
          {"code", "TEXT", true, false},
          {"path", "TEXT", true, false},
          {"title", "TEXT", true, false},
          {"merchant", "TEXT", true, false},
          {"date", "INTEGER", true, false},
          {"status", "INTEGER", true, false}}},
        {"check_history_v1.db",
         "check_history_v1",
         [&] { EXPECT_EQ(runTask(checkHistory.open()), checkPath); },
         {{"id", "TEXT", false, true},
          {"jsonData", "TEXT", true, false},
          {"type", "INTEGER", true, false},
          {"tableType", "INTEGER", true, false},
          {"tplId", "INTEGER", true, false},
          {"createTime", "BIGINT", true, false},
          {"status", "INTEGER", true, false}}},
        {"chat_history_v1.db",
         "chat_history_v2",
         [&] { runTask(chatHistory.open()); },
         {{"id", "TEXT", false, true},
          {"jsonData", "TEXT", true, false},
          {"type", "INTEGER", true, false},
          {"tableType", "INTEGER", true, false},
          {"modeType", "INTEGER", true, false},
          {"tplId", "INTEGER", true, false},
          {"keyId", "INTEGER", true, false},
          {"createTime", "BIGINT", true, false},
          {"status", "INTEGER", true, false}}},
        {"res_v1.db",
         "res_v1",
         [&] { runTask(res.open()); },
         {{"id", "INTEGER", false, true},
          {"objectId", "INTEGER", true, false},
          {"dataId", "INTEGER", true, false},
          {"path", "TEXT", true, false},
          {"title", "TEXT", true, false},
          {"content", "TEXT", true, false},
          {"type", "INTEGER", true, false},
          {"stat", "INTEGER", true, false},
          {"size", "INTEGER", true, false},
          {"date", "INTEGER", true, false},
          {"status", "INTEGER", true, false}}},
        {"audio.db",
         "audio_v8",
         [&] { runTask(audio.open()); },
         {{"id", "INTEGER", false, true},
          {"clinicalId", "INTEGER", true, false},
          {"dataId", "INTEGER", true, false},
          {"path", "TEXT", true, false},
          {"title", "TEXT", true, false},
          {"text", "TEXT", true, false},
          {"duration", "INTEGER", true, false},
          {"size", "INTEGER", true, false},
          {"date", "INTEGER", true, false},
          {"status", "INTEGER", true, false}}},
        {"embedding.db",
         "embedding_v1",
         [&] { runTask(embedding.open()); },
         {{"id", "INTEGER", true, false},
          {"type", "INTEGER", true, false},
          {"dataId", "INTEGER", true, false},
          {"embedding", "TEXT", true, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        c.open();
        auto db = inspect(c.file);
        EXPECT_EQ(columnsOf(db, QString::fromLatin1(c.table)), c.columns);
        EXPECT_EQ(db.userVersion(), 0);
    }
}

TEST_F(LocalStoresTest, OperationBeforeOpenFails) {
    LocalChatHistoryProvider chat;
    EXPECT_FALSE(chat.isOpen());
    EXPECT_THROW(chat.listByKeyId(1, 2, 3), SqliteError);
}

TEST_F(LocalStoresTest, ReopeningKeepsTheTableAndItsRows) {
    LocalBiosignalProvider first;
    runTask(first.open());
    first.insert(QStringLiteral("u1"), 1, 2, QStringLiteral("c"), QStringLiteral("/p/a"), QStringLiteral("t"),
                 QStringLiteral("m"), 1000);
    runTask(first.open());
    EXPECT_EQ(first.listAll().size(), 1);

    LocalBiosignalProvider second;
    runTask(second.open());
    ASSERT_EQ(second.listAll().size(), 1);
    EXPECT_EQ(second.listAll().first().uuid, QStringLiteral("u1"));
}

TEST_F(LocalStoresTest, CorruptFileFailsItsOwnOpenWhileTheOthersOpen) {
    const QString corruptPath = pathOf("res_v1.db");
    const QByteArray garbage =
        QByteArray("this is not a database, just text that must survive\n").repeated(200);
    {
        QFile file(corruptPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }
    LocalResProvider res;
    try {
        runTask(res.open());
        FAIL() << "a corrupt file must not open";
    } catch (const SqliteError& e) {
        EXPECT_EQ(e.code(), SQLITE_NOTADB);
        EXPECT_EQ(e.path(), corruptPath);
        EXPECT_TRUE(e.message().contains(QStringLiteral("not a database")));
    }
    EXPECT_FALSE(res.isOpen());
    EXPECT_EQ(readBytes(corruptPath), garbage);

    EmbeddingProvider embedding;
    LocalAudioProvider audio;
    LocalChatHistoryProvider chat;
    LocalCheckHistoryProvider check;
    LocalBiosignalProvider biosignal;
    runTask(embedding.open());
    runTask(audio.open());
    runTask(chat.open());
    runTask(check.open());
    runTask(biosignal.open());
    chat.insert(QStringLiteral("m1"), QStringLiteral("{}"), 1, 2, 3, 4, 5, 6);
    EXPECT_EQ(chat.listByKeyId(5, 4, 2).size(), 1);
}

TEST_F(LocalStoresTest, UnopenableLocationsGiveAClearError) {
    // A folder where the database file should be.
    ASSERT_TRUE(QDir().mkpath(pathOf("embedding.db")));
    EmbeddingProvider embedding;
    EXPECT_THROW(runTask(embedding.open()), SqliteError);
    LocalAudioProvider audio;
    runTask(audio.open());
    EXPECT_TRUE(audio.isOpen());
}

TEST_F(LocalStoresTest, ReadOnlyFileFailsAtOpen) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root may write any file";
    }
    LocalAudioProvider audio;
    runTask(audio.open());
    const QString path = pathOf("audio.db");
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner));
    LocalAudioProvider again;
    try {
        runTask(again.open());
        FAIL() << "a read-only file must not open for writing";
    } catch (const SqliteError& e) {
        EXPECT_EQ(e.code(), SQLITE_READONLY);
        EXPECT_EQ(e.path(), path);
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

TEST_F(LocalStoresTest, DocumentsDirectoryThatCannotBeMadeIsAnIoError) {
    const QString path = directory();
    ASSERT_TRUE(QDir(path).removeRecursively());
    {
        QFile blocker(path);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    EXPECT_THROW(runTask(getDirectory()), IoError);
    LocalResProvider res;
    EXPECT_THROW(runTask(res.open()), IoError);
}

TEST_F(LocalStoresTest, TextsTravelAsBoundValues) {
    LocalBiosignalProvider biosignal;
    LocalResProvider res;
    LocalChatHistoryProvider chat;
    EmbeddingProvider embedding;
    runTask(biosignal.open());
    runTask(res.open());
    runTask(chat.open());
    runTask(embedding.open());

    biosignal.insert(kAwkward, 1, 2, kAwkward, kAwkward, kAwkward, kAwkward, 3);
    const auto session = biosignal.queryByUuid(kAwkward);
    ASSERT_TRUE(session.has_value());
    EXPECT_EQ(session->path, kAwkward);
    EXPECT_EQ(session->merchant, kAwkward);
    EXPECT_EQ(biosignal.queryByPath(kAwkward), session);

    LocalRes item = resource(1, 2, kAwkward, 5);
    item.path = kAwkward;
    item.content = kAwkward;
    res.insertItem(item);
    EXPECT_EQ(res.listAll().first().content, kAwkward);

    chat.insert(kAwkward, kAwkward, 1, 14, 2, 7, -1, 10);
    EXPECT_EQ(chat.listByKeyId(-1, 7, 14).first().jsonData, kAwkward);

    embedding.insertEmbedding(1, 2, 3, kAwkward);
    EXPECT_EQ(embedding.queryEmbeddings(2, 3).first().embedding, kAwkward);
}

TEST_F(LocalStoresTest, ChatHistoryKeepsTheFirstMessageOfAnId) {
    LocalChatHistoryProvider chat;
    runTask(chat.open());
    chat.insert(QStringLiteral("m1"), QStringLiteral("{\"v\":1}"), 1, 14, 2, 7, -1, 100);
    chat.insert(QStringLiteral("m1"), QStringLiteral("{\"v\":2}"), 9, 14, 2, 7, -1, 200);
    const auto rows = chat.listByKeyId(-1, 7, 14);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first(), (LocalChatHistory{QStringLiteral("m1"), QStringLiteral("{\"v\":1}"), 1, 100, 0}));
}

TEST_F(LocalStoresTest, ChatHistoryListsAtMostTheOldest200WithStatusZero) {
    LocalChatHistoryProvider chat;
    runTask(chat.open());
    // Inserted newest first, so table order and time order differ. One transaction on a second
    // connection keeps the 250 rows quick; insert() itself is covered above.
    auto db = inspect("chat_history_v1.db");
    db.transaction([&] {
        auto statement = db.prepare(
            "INSERT INTO chat_history_v2 (id, jsonData, type, tableType, modeType, tplId, keyId, createTime, "
            "status) VALUES (?, '{}', 1, ?, 2, 7, ?, ?, ?)");
        for (int i = 250; i >= 1; --i) {
            // No operation sets a status; a message marked otherwise must not be listed.
            statement.execute(QString::number(i), 3, 5, 1000 + i, i == 2 ? 1 : 0);
        }
        // Another conversation and another table type are not listed.
        statement.execute(QStringLiteral("other-key"), 3, 6, 1, 0);
        statement.execute(QStringLiteral("other-table"), 4, 5, 1, 0);
    });

    const auto rows = chat.listByKeyId(5, 7, 3);
    ASSERT_EQ(rows.size(), LocalChatHistoryProvider::kListLimit);
    EXPECT_EQ(rows.first().id, QStringLiteral("1"));
    EXPECT_EQ(rows.at(1).id, QStringLiteral("3"));
    EXPECT_EQ(rows.last().id, QStringLiteral("201"));
    for (int i = 1; i < rows.size(); ++i) {
        EXPECT_LT(rows.at(i - 1).createTime, rows.at(i).createTime);
    }
}

TEST_F(LocalStoresTest, ChatHistoryDeleteRemovesOnlyTableType14OfThatConversation) {
    LocalChatHistoryProvider chat;
    runTask(chat.open());
    chat.insert(QStringLiteral("a"), QStringLiteral("{}"), 1, 14, 2, 7, -1, 1);
    chat.insert(QStringLiteral("b"), QStringLiteral("{}"), 1, 14, 2, 7, -1, 2);
    chat.insert(QStringLiteral("c"), QStringLiteral("{}"), 1, 3, 2, 7, -1, 3);
    chat.insert(QStringLiteral("d"), QStringLiteral("{}"), 1, 14, 2, 8, -1, 4);
    inspect("chat_history_v1.db").execute("UPDATE chat_history_v2 SET status = 1 WHERE id = 'b'");

    chat.deleteByKeyId(-1, 7);

    auto db = inspect("chat_history_v1.db");
    QStringList left;
    for (const auto& row : db.query("SELECT id FROM chat_history_v2 ORDER BY id")) {
        left.append(row.toString(0));
    }
    EXPECT_EQ(left, (QStringList{QStringLiteral("c"), QStringLiteral("d")}));
}

TEST_F(LocalStoresTest, ChatHistoryRowFillsMissingTimeAndStatus) {
    auto db = inspect("probe.db");
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const auto item = LocalChatHistory::fromRow(
        db.queryOne("SELECT 'm' AS id, '{}' AS jsonData, 1 AS type, NULL AS createTime, NULL AS status, "
                    "3 AS keyId"));
    EXPECT_GE(item.createTime, before);
    EXPECT_LE(item.createTime, QDateTime::currentMSecsSinceEpoch());
    EXPECT_EQ(item.status, 0);
    EXPECT_THROW(LocalChatHistory::fromRow(db.queryOne("SELECT 'm' AS id, 'x' AS keyId")), SqliteError);
}

TEST_F(LocalStoresTest, BiosignalSessions) {
    LocalBiosignalProvider biosignal;
    runTask(biosignal.open());
    biosignal.insert(QStringLiteral("u1"), 11, 21, QStringLiteral("S1"), QStringLiteral("/s/one"), QString(),
                     QStringLiteral("quenby"), 1000);
    biosignal.insert(QStringLiteral("u2"), 12, 22, QStringLiteral("S2"), QStringLiteral("/s/two"),
                     QStringLiteral("morning"), QStringLiteral("quenby"), 3000);
    biosignal.insert(QStringLiteral("u3"), 13, 23, QStringLiteral("S3"), QStringLiteral("/s/three"),
                     QStringLiteral("noon"), QStringLiteral("quenby"), 2000);

    const auto first = biosignal.queryByUuid(QStringLiteral("u1"));
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->title, QString::fromUtf8(LocalBiosignalProvider::kDefaultTitle));
    EXPECT_EQ(first->status, 1);
    EXPECT_EQ(biosignal.queryByPath(QStringLiteral("/s/none")), std::nullopt);

    QStringList order;
    for (const auto& session : biosignal.listAll()) {
        order.append(*session.uuid);
    }
    EXPECT_EQ(order, (QStringList{QStringLiteral("u2"), QStringLiteral("u3"), QStringLiteral("u1")}));

    biosignal.updateStatusByUuid(QString(), 4);
    for (const auto& session : biosignal.listAll()) {
        EXPECT_EQ(session.status, 1);
    }
    biosignal.updateStatusByUuid(QStringLiteral("u2"), 4);
    EXPECT_EQ(biosignal.queryByUuid(QStringLiteral("u2"))->status, 4);
    EXPECT_EQ(biosignal.queryByUuid(QStringLiteral("u3"))->status, 1);

    biosignal.remove(*first->id);
    EXPECT_EQ(biosignal.queryByUuid(QStringLiteral("u1")), std::nullopt);
    EXPECT_EQ(biosignal.listAll().size(), 2);
}

TEST_F(LocalStoresTest, LocalResources) {
    LocalResProvider res;
    runTask(res.open());
    LocalRes picture = resource(1, 10, QString(), 100);
    res.insertItem(picture);
    EXPECT_EQ(picture.title, QString::fromUtf8(LocalResProvider::kDefaultTitle));
    LocalRes recording = picture;
    recording.title = QStringLiteral("voice");
    recording.dataId = 11;
    recording.date = 200;
    res.insertItem(recording);
    LocalRes otherSubject = recording;
    otherSubject.objectId = 2;
    res.insertItem(otherSubject);

    auto rows = res.listAll();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.last().title, QString::fromUtf8(LocalResProvider::kDefaultTitle));
    EXPECT_EQ(rows.last().date, 100);

    res.updateStatusByDate(200, 1, 5);
    res.updateStatusByDataId(10, 1, 6);
    QList<int> statuses;
    for (const auto& row : res.listAll()) {
        statuses.append(*row.status);
    }
    // Rows by date (newest first, later insert first on a tie): other subject, recording, picture.
    EXPECT_EQ(statuses, (QList<int>{1, 5, 6}));

    // A record without a title is refused by the table and keeps its own value.
    LocalRes untitled = picture;
    untitled.title.reset();
    EXPECT_THROW(res.insertItem(untitled), SqliteError);
    EXPECT_EQ(untitled.title, std::nullopt);
    EXPECT_EQ(res.listAll().size(), 3);
}

TEST_F(LocalStoresTest, EmbeddingsByTypeAndDataSetInInsertOrder) {
    EmbeddingProvider embedding;
    runTask(embedding.open());
    embedding.insertEmbedding(9, 1, 100, QStringLiteral("[0.5]"));
    embedding.insertEmbedding(3, 1, 100, QStringLiteral("[1,2]"));
    embedding.insertEmbedding(4, 2, 100, QStringLiteral("[3]"));
    embedding.insertEmbedding(5, 1, 101, QStringLiteral("[4]"));
    const auto rows = embedding.queryEmbeddings(1, 100);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0), (Embedding{9, 1, QStringLiteral("[0.5]")}));
    EXPECT_EQ(rows.at(1), (Embedding{3, 1, QStringLiteral("[1,2]")}));
}

TEST(LocalBiosignal, DateText) {
    LocalBiosignal session;
    EXPECT_EQ(session.dateStr(), QStringLiteral("/"));
    session.date = 0;
    EXPECT_EQ(session.dateStr(), QStringLiteral("/"));
    const QDateTime local(QDate(2024, 3, 9), QTime(7, 5, 59));
    session.date = local.toMSecsSinceEpoch();
    EXPECT_EQ(session.dateStr(), QStringLiteral("2024/03/09 07:05"));
}

TEST(LocalBiosignal, SessionName) {
    struct Case {
        const char* name;
        std::optional<QString> path;
        QString expected;
    };
    const Case cases[] = {
        {"last component up to its first dot", QStringLiteral("/data/s/rec.2024.bin"), QStringLiteral("rec")},
        {"component without a dot", QStringLiteral("/data/s/session_12"), QStringLiteral("session_12")},
        {"dots in folders do not count", QStringLiteral("/data.v1/s.x/plain"), QStringLiteral("plain")},
        {"bare name", QStringLiteral("a.b"), QStringLiteral("a")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sessionAt(c.path).sessionName(), c.expected);
    }
    const QRegularExpression fourteenDigits(QStringLiteral("^\\d{14}$"));
    EXPECT_TRUE(fourteenDigits.match(sessionAt(QString()).sessionName()).hasMatch());
    EXPECT_TRUE(fourteenDigits.match(sessionAt(std::nullopt).sessionName()).hasMatch());
}

TEST(IdEmbedding, ReadsAnyNumberAsId) {
    struct Case {
        const char* name;
        const char* json;
        qint64 id;
    };
    const Case cases[] = {
        {"absent id", R"({"vector":[1,2.5]})", 0},
        {"fraction is cut", R"({"id":12.7,"vector":[1,2.5]})", 12},
        {"integer", R"({"id":5,"vector":[1,2.5]})", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto item = fromJson<IdEmbedding>(Json::parse(c.json));
        EXPECT_EQ(item.id, c.id);
        EXPECT_EQ(item.vector, (QList<double>{1.0, 2.5}));
    }
    EXPECT_EQ(toJson(IdEmbedding{3, {0.25}}).dump(), R"({"id":3,"vector":[0.25]})");
    EXPECT_EQ(toJson(IdRequest{8}).dump(), R"({"id":8})");
}

}  // namespace
}  // namespace qd::framework
