#include "framework/storage/sqlite_database.h"
#include "framework/storage/sqlite_error.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <limits>
#include <stdexcept>
#include <type_traits>

using qd::framework::Sql;
using qd::framework::SqliteDatabase;
using qd::framework::SqliteError;
using qd::framework::SqliteTransaction;
using qd::framework::SqlValue;

// SQL text can only come from literals (or the named escape hatch): nothing built at run time.
static_assert(!std::is_convertible_v<QString, Sql>);
static_assert(!std::is_convertible_v<const char*, Sql>);
static_assert(!std::is_convertible_v<std::string, Sql>);

namespace {

class SqliteDatabaseTest : public ::testing::Test {
protected:
    QString path(const QString& name = QStringLiteral("test.db")) const { return dir_.filePath(name); }
    SqliteDatabase openWithTable() {
        auto db = SqliteDatabase::open(path());
        db.exec("CREATE TABLE IF NOT EXISTS item (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, v)");
        return db;
    }
    static qint64 count(SqliteDatabase& db) { return db.queryOne("SELECT count(*) FROM item").toInt64(0); }

    QTemporaryDir dir_;
};

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(SqliteDatabaseTest, ValuesRoundTripWithTheirStorageClass) {
    struct Case {
        const char* name;
        SqlValue value;
    };
    const Case cases[] = {
        {"null", SqlValue()},
        {"zero", 0},
        {"int64 max", std::numeric_limits<qint64>::max()},
        {"int64 min", std::numeric_limits<qint64>::min()},
        {"real", 3.25},
        {"negative tiny real", -1.5e-300},
        {"plain text", QStringLiteral("hello")},
        {"empty text is not null", QString()},
        {"quotes", QStringLiteral("It's \"quoted\" ''")},
        {"backslashes", QStringLiteral("C:\\dir\\n\\\\")},
        {"emoji", QStringLiteral("😀")},
        {"chinese", QStringLiteral("无编号 本地监测数据")},
        {"injection stays data", QStringLiteral("'); DROP TABLE item; --")},
        {"blob with zero bytes", QByteArray("\x00\x01\x00\xff", 4)},
        {"empty blob is not null", QByteArray()},
        {"optional empty is null", std::optional<int>()},
        {"optional with value", std::optional<QString>(QStringLiteral("x"))},
    };
    auto db = openWithTable();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.execute("INSERT INTO item (name, v) VALUES (?, ?)", QString::fromUtf8(c.name), c.value);
        const auto row = db.queryOne("SELECT v FROM item WHERE id = ?", db.lastInsertRowId());
        EXPECT_EQ(row.value("v").type(), c.value.type());
        EXPECT_EQ(row.value("v"), c.value);
    }
    EXPECT_EQ(count(db), qint64(std::size(cases)));
}

TEST_F(SqliteDatabaseTest, NamedBindingAndTypedGetters) {
    auto db = openWithTable();
    db.execute("INSERT INTO item (name, v) VALUES (:name, :v)",
               {{":v", 42}, {":name", QStringLiteral("本地资源")}});
    EXPECT_EQ(db.changes(), 1);

    const auto row = db.queryOne("SELECT id, name, v, NULL AS missing FROM item WHERE name = :name",
                                 {{":name", QStringLiteral("本地资源")}});
    EXPECT_EQ(row.columnCount(), 4);
    EXPECT_EQ(row.toString("name"), QStringLiteral("本地资源"));
    EXPECT_EQ(row.toString(1), QStringLiteral("本地资源"));
    EXPECT_EQ(row.toInt64("v"), 42);
    EXPECT_EQ(row.toInt("v"), 42);
    EXPECT_DOUBLE_EQ(row.toDouble("v"), 42.0);  // an integer widens to a real
    EXPECT_EQ(row.toOptionalInt64("missing"), std::nullopt);
    EXPECT_EQ(row.toOptionalString("name"), QStringLiteral("本地资源"));

    EXPECT_FALSE(db.queryOptional("SELECT * FROM item WHERE name = ?", QStringLiteral("none")).has_value());
    try {
        db.queryOne("SELECT * FROM item WHERE name = ?", QStringLiteral("none"));
        FAIL() << "no error";
    } catch (const SqliteError& e) {
        EXPECT_EQ(e.code(), SQLITE_NOTFOUND);
    }
}

TEST_F(SqliteDatabaseTest, WrongTypeOrUnknownColumnIsAnErrorNamingTheColumn) {
    auto db = openWithTable();
    db.execute("INSERT INTO item (name, v) VALUES (?, ?)", QStringLiteral("a"), nullptr);
    const auto row = db.queryOne("SELECT name, v FROM item");

    struct Case {
        const char* name;
        std::function<void()> read;
        int code;
        QString mentions;
    };
    const Case cases[] = {
        {"text as integer", [&] { row.toInt64("name"); }, SQLITE_MISMATCH, QStringLiteral("\"name\"")},
        {"null as text", [&] { row.toString("v"); }, SQLITE_MISMATCH, QStringLiteral("\"v\"")},
        {"unknown name", [&] { row.value("nope"); }, SQLITE_RANGE, QStringLiteral("nope")},
        {"index out of range", [&] { row.value(2); }, SQLITE_RANGE, QStringLiteral("2")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.read();
            ADD_FAILURE() << "no error";
        } catch (const SqliteError& e) {
            EXPECT_EQ(e.code(), c.code);
            EXPECT_TRUE(e.message().contains(c.mentions)) << e.message().toStdString();
            EXPECT_EQ(e.path(), path());
        }
    }
}

TEST_F(SqliteDatabaseTest, EveryParameterMustGetExactlyOneValue) {
    // SQLite would bind NULL to anything left out; a miscounted call must fail instead.
    auto db = openWithTable();
    struct Case {
        const char* name;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"too few", [&] { db.execute("INSERT INTO item (name, v) VALUES (?, ?)", QStringLiteral("a")); }},
        {"too many", [&] { db.execute("INSERT INTO item (name) VALUES (?)", QStringLiteral("a"), 1); }},
        {"named missing",
         [&] {
             db.execute("INSERT INTO item (name, v) VALUES (:n, :v)", {{":n", "a"}});
         }},
        {"unknown name",
         [&] {
             db.execute("INSERT INTO item (name) VALUES (:n)", {{":n", "a"}, {":x", 1}});
         }},
        {"name twice",
         [&] {
             db.execute("INSERT INTO item (name, v) VALUES (:n, :v)", {{":n", "a"}, {":n", "b"}});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.call();
            ADD_FAILURE() << "no error";
        } catch (const SqliteError& e) {
            EXPECT_EQ(e.code(), SQLITE_RANGE);
        }
    }
    EXPECT_EQ(count(db), 0);
}

TEST_F(SqliteDatabaseTest, ConstraintViolationCarriesCodesButNoValues) {
    auto db = openWithTable();
    db.execute("INSERT INTO item (name) VALUES (?)", QStringLiteral("patient-zhang-3"));
    struct Case {
        const char* name;
        std::function<void()> call;
        int extendedCode;
    };
    const Case cases[] = {
        {"unique",
         [&] { db.execute("INSERT INTO item (name) VALUES (?)", QStringLiteral("patient-zhang-3")); },
         SQLITE_CONSTRAINT_UNIQUE},
        {"not null", [&] { db.execute("INSERT INTO item (name, v) VALUES (?, ?)", nullptr, 7); },
         SQLITE_CONSTRAINT_NOTNULL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.call();
            ADD_FAILURE() << "no error";
        } catch (const SqliteError& e) {
            EXPECT_EQ(e.code(), SQLITE_CONSTRAINT);
            EXPECT_EQ(e.extendedCode(), c.extendedCode);
            EXPECT_EQ(e.path(), path());
            EXPECT_TRUE(e.sqlLine().startsWith(QStringLiteral("INSERT INTO item")))
                << e.sqlLine().toStdString();
            EXPECT_FALSE(e.message().contains(QStringLiteral("zhang"))) << e.message().toStdString();
        }
    }
    EXPECT_EQ(count(db), 1);
}

TEST_F(SqliteDatabaseTest, TransactionRollsBackOnExceptionAndKeepsEarlierRows) {
    auto db = openWithTable();
    db.execute("INSERT INTO item (name) VALUES (?)", QStringLiteral("before"));
    EXPECT_THROW(db.transaction([&] {
        db.execute("INSERT INTO item (name) VALUES (?)", QStringLiteral("inside"));
        throw std::runtime_error("abort");
    }),
                 std::runtime_error);
    const auto rows = db.query("SELECT name FROM item");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].toString(0), QStringLiteral("before"));

    {
        SqliteTransaction transaction(db);
        db.execute("INSERT INTO item (name) VALUES (?)", QStringLiteral("never committed"));
    }
    EXPECT_EQ(count(db), 1);
}

TEST_F(SqliteDatabaseTest, CommittedTransactionPersistsAcrossReopen) {
    {
        auto db = openWithTable();
        const qint64 id = db.transaction([&] {
            db.execute("INSERT INTO item (name) VALUES (?)", QStringLiteral("a"));
            db.execute("INSERT INTO item (name) VALUES (?)", QStringLiteral("b"));
            return db.lastInsertRowId();
        });
        EXPECT_EQ(id, 2);
    }
    auto reopened = openWithTable();
    EXPECT_EQ(count(reopened), 2);
}

TEST_F(SqliteDatabaseTest, NestedTransactionRollsBackOnlyItsOwnWork) {
    auto db = openWithTable();
    db.transaction([&] {
        db.execute("INSERT INTO item (name) VALUES (?)", QStringLiteral("outer"));
        EXPECT_THROW(db.transaction([&] {
            db.execute("INSERT INTO item (name) VALUES (?)", QStringLiteral("inner"));
            throw std::runtime_error("inner fails");
        }),
                     std::runtime_error);
        db.transaction(
            [&] { db.execute("INSERT INTO item (name) VALUES (?)", QStringLiteral("inner kept")); });
    });
    QStringList names;
    for (const auto& row : db.query("SELECT name FROM item ORDER BY id")) {
        names << row.toString("name");
    }
    EXPECT_EQ(names.join(QLatin1Char(',')).toStdString(), "outer,inner kept");
}

TEST_F(SqliteDatabaseTest, UserVersionRoundTripsAndPersists) {
    {
        auto db = SqliteDatabase::open(path());
        EXPECT_EQ(db.userVersion(), 0);
        db.transaction([&] { db.setUserVersion(7); });
    }
    EXPECT_EQ(SqliteDatabase::open(path(), SqliteDatabase::OpenMode::ReadOnly).userVersion(), 7);
}

TEST_F(SqliteDatabaseTest, ExecRunsScriptsWithTriggersAndRefusesValues) {
    auto db = openWithTable();
    db.exec(R"(
        -- an audit trail kept by a trigger
        CREATE TABLE audit (name TEXT);
        CREATE TRIGGER item_audit AFTER INSERT ON item BEGIN
            INSERT INTO audit (name) VALUES (new.name);
        END;
    )");
    db.execute("INSERT INTO item (name) VALUES (?)", QStringLiteral("x"));
    EXPECT_EQ(db.queryOne("SELECT name FROM audit").toString(0), QStringLiteral("x"));

    EXPECT_THROW(db.exec("DELETE FROM item WHERE name = ?"), SqliteError);
    // A second statement would be silently ignored by SQLite.
    EXPECT_THROW(db.prepare("DELETE FROM audit; DELETE FROM item"), SqliteError);
    EXPECT_EQ(count(db), 1);
}

TEST_F(SqliteDatabaseTest, PreparedStatementIsReusableAndOutlivesTheDatabaseObject) {
    auto statement = [&] {
        auto db = openWithTable();
        return db.prepare("INSERT INTO item (name, v) VALUES (?, ?)");
    }();
    for (int i = 0; i < 3; ++i) {
        statement.execute(QStringLiteral("n%1").arg(i), i);
    }
    auto db = SqliteDatabase::open(path());
    EXPECT_EQ(count(db), 3);
}

TEST_F(SqliteDatabaseTest, Fts5MatchesEnglishAndChinese) {
    auto db = SqliteDatabase::open(path());
    db.exec(R"(
        CREATE VIRTUAL TABLE note USING fts5(body);
        CREATE VIRTUAL TABLE note_cjk USING fts5(body, tokenize = 'trigram');
    )");
    const QString bodies[] = {QStringLiteral("fresh apple pie"), QStringLiteral("受试者本地监测数据已上传")};
    for (const QString& body : bodies) {
        db.execute("INSERT INTO note (body) VALUES (?)", body);
        db.execute("INSERT INTO note_cjk (body) VALUES (?)", body);
    }
    const auto english = db.query("SELECT body FROM note WHERE note MATCH ?", QStringLiteral("apple"));
    ASSERT_EQ(english.size(), 1);
    EXPECT_EQ(english[0].toString(0), bodies[0]);
    const auto chinese =
        db.query("SELECT body FROM note_cjk WHERE note_cjk MATCH ?", QStringLiteral("监测数据"));
    ASSERT_EQ(chinese.size(), 1);
    EXPECT_EQ(chinese[0].toString(0), bodies[1]);
}

TEST_F(SqliteDatabaseTest, Fts5QueryErrorsDoNotEchoTheSearchText) {
    auto db = SqliteDatabase::open(path());
    db.exec("CREATE VIRTUAL TABLE note USING fts5(body)");
    const QString queries[] = {QStringLiteral("zhang3: x"), QStringLiteral("*zhang3"),
                               QStringLiteral("NEAR(a b, zhang3)")};
    for (const QString& query : queries) {
        SCOPED_TRACE(query.toStdString());
        try {
            db.query("SELECT * FROM note WHERE note MATCH ?", query);
            ADD_FAILURE() << "no error";
        } catch (const SqliteError& e) {
            EXPECT_FALSE(e.message().contains(QStringLiteral("zhang3"))) << e.message().toStdString();
        }
    }
}

TEST_F(SqliteDatabaseTest, FileThatIsNotADatabaseFailsAtOpenAndKeepsItsBytes) {
    QByteArray garbage(4096, '\0');
    for (int i = 0; i < garbage.size(); ++i) {
        garbage[i] = char((i * 131 + 7) % 251);
    }
    struct Case {
        const char* name;
        QByteArray bytes;
        SqliteDatabase::OpenMode mode;
    };
    const Case cases[] = {
        {"garbage, create", garbage, SqliteDatabase::OpenMode::Create},
        {"garbage, read-only", garbage, SqliteDatabase::OpenMode::ReadOnly},
        {"short text", QByteArray("not a database at all\n"), SqliteDatabase::OpenMode::ReadWrite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QString::fromUtf8(c.name) + QStringLiteral(".db"));
        writeBytes(file, c.bytes);
        try {
            SqliteDatabase::open(file, c.mode);
            ADD_FAILURE() << "opened";
        } catch (const SqliteError& e) {
            EXPECT_EQ(e.code(), SQLITE_NOTADB);
            EXPECT_EQ(e.path(), file);
            EXPECT_TRUE(e.message().contains(file));
            EXPECT_TRUE(e.message().contains(QStringLiteral("not a database"))) << e.message().toStdString();
        }
        EXPECT_EQ(readBytes(file), c.bytes);
    }
}

TEST_F(SqliteDatabaseTest, UnopenableLocationsFailAtOpenWithoutCreatingAnything) {
    writeBytes(path(QStringLiteral("plain-file")), "x");
    struct Case {
        const char* name;
        QString file;
        SqliteDatabase::OpenMode mode;
    };
    const Case cases[] = {
        {"missing folder", path(QStringLiteral("missing/test.db")), SqliteDatabase::OpenMode::Create},
        {"parent is a file", path(QStringLiteral("plain-file/test.db")), SqliteDatabase::OpenMode::Create},
        {"missing file, read-write", path(QStringLiteral("absent.db")), SqliteDatabase::OpenMode::ReadWrite},
        {"missing file, read-only", path(QStringLiteral("absent.db")), SqliteDatabase::OpenMode::ReadOnly},
        {"empty path", QString(), SqliteDatabase::OpenMode::Create},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            SqliteDatabase::open(c.file, c.mode);
            ADD_FAILURE() << "opened";
        } catch (const SqliteError& e) {
            EXPECT_EQ(e.code(), SQLITE_CANTOPEN);
            EXPECT_EQ(e.path(), c.file);
            EXPECT_TRUE(e.message().contains(QStringLiteral("cannot open"))) << e.message().toStdString();
        }
        if (!c.file.isEmpty()) {
            EXPECT_FALSE(QFile::exists(c.file));
        }
    }
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("missing"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("absent.db"))));
}

TEST_F(SqliteDatabaseTest, ReadOnlyDatabaseRefusesWrites) {
    openWithTable();
    auto db = SqliteDatabase::open(path(), SqliteDatabase::OpenMode::ReadOnly);
    try {
        db.execute("INSERT INTO item (name) VALUES (?)", QStringLiteral("a"));
        FAIL() << "written";
    } catch (const SqliteError& e) {
        EXPECT_EQ(e.code(), SQLITE_READONLY);
    }
}

}  // namespace
