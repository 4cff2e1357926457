#include "framework/storage/sqlite_connection.h"

#include "framework/storage/sqlite_error.h"

#include <sqlite3.h>

#include <QRegularExpression>

#include <memory>

namespace qd::framework {

namespace {

// SQLite texts that quote the input back after a fixed prefix: everything after it is cut.
constexpr const char* kEchoingPrefixes[] = {"no such column: ", "unknown special query: "};

QString redactEchoedInput(QString message) {
    static const QRegularExpression quoted(QStringLiteral("\"[^\"]*\"?"));
    message.replace(quoted, QStringLiteral("\"…\""));
    for (const char* prefix : kEchoingPrefixes) {
        const qsizetype at = message.indexOf(QLatin1String(prefix));
        if (at >= 0) {
            message = message.left(at + qsizetype(qstrlen(prefix))) + QStringLiteral("…");
        }
    }
    return message;
}

}  // namespace

SqliteConnection::~SqliteConnection() {
    // close_v2 never fails for a valid handle; our statements are already finalized by then.
    sqlite3_close_v2(handle_);
}

void SqliteConnection::throwLastError(const QString& sqlLine, bool redactEchoed) const {
    QString message = QString::fromUtf8(sqlite3_errmsg(handle_));
    if (redactEchoed) {
        message = redactEchoedInput(message);
    }
    throw SqliteError(sqlite3_extended_errcode(handle_), message, path_, sqlLine);
}

void SqliteConnection::exec(const Sql& script) {
    const char* cursor = script.text().data();
    const char* const end = cursor + script.text().size();
    while (cursor < end) {
        sqlite3_stmt* raw = nullptr;
        const char* tail = nullptr;
        const int rc = sqlite3_prepare_v3(handle_, cursor, int(end - cursor), 0, &raw, &tail);
        std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(raw, &sqlite3_finalize);
        if (rc != SQLITE_OK) {
            throwLastError(firstLineOf({cursor, std::size_t(end - cursor)}));
        }
        const QString line = firstLineOf({cursor, std::size_t(tail - cursor)});
        cursor = tail;
        if (!statement) {
            continue;  // only blanks or a comment
        }
        if (sqlite3_bind_parameter_count(statement.get()) > 0) {
            throw SqliteError(SQLITE_RANGE, QStringLiteral("a script takes no values; use execute()"), path_,
                              line);
        }
        int stepRc = SQLITE_ROW;
        while (stepRc == SQLITE_ROW) {
            stepRc = sqlite3_step(statement.get());
        }
        if (stepRc != SQLITE_DONE) {
            throwLastError(line);
        }
    }
}

sqlite3_stmt* SqliteConnection::prepareOne(const Sql& sql) {
    const char* const begin = sql.text().data();
    const int size = int(sql.text().size());
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v3(handle_, begin, size, 0, &raw, &tail) != SQLITE_OK) {
        throwLastError(firstLineOf(sql.text()));
    }
    std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(raw, &sqlite3_finalize);
    if (!statement) {
        throw SqliteError(SQLITE_MISUSE, QStringLiteral("the SQL text holds no statement"), path_,
                          firstLineOf(sql.text()));
    }
    sqlite3_stmt* rest = nullptr;
    const int restRc = sqlite3_prepare_v3(handle_, tail, int(begin + size - tail), 0, &rest, nullptr);
    sqlite3_finalize(rest);
    if (restRc != SQLITE_OK || rest) {
        throw SqliteError(SQLITE_MISUSE, QStringLiteral("more than one statement; use exec() for scripts"),
                          path_, firstLineOf(sql.text()));
    }
    return statement.release();
}

QString SqliteConnection::firstLineOf(std::string_view sql) {
    constexpr qsizetype kMaxLength = 120;
    const QString all = QString::fromUtf8(sql.data(), qsizetype(sql.size())).trimmed();
    QString line = all.left(all.indexOf(QLatin1Char('\n'))).trimmed();
    if (line.size() > kMaxLength) {
        line = line.left(kMaxLength) + QStringLiteral("…");
    }
    return line;
}

}  // namespace qd::framework
