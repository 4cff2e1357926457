#include "framework/storage/sqlite_statement.h"

#include "framework/storage/sqlite_connection.h"
#include "framework/storage/sqlite_error.h"

#include <sqlite3.h>

#include <limits>
#include <vector>

namespace qd::framework {

namespace {

// Resets the statement when a convenience call leaves, also by exception, so a failed or abandoned
// run never keeps a read or write lock open.
class ResetOnExit {
public:
    explicit ResetOnExit(sqlite3_stmt* statement) : statement_(statement) {}
    ~ResetOnExit() { sqlite3_reset(statement_); }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    sqlite3_stmt* statement_;
};

SqlValue columnValue(sqlite3_stmt* statement, int index) {
    switch (sqlite3_column_type(statement, index)) {
        case SQLITE_INTEGER:
            return SqlValue(qint64(sqlite3_column_int64(statement, index)));
        case SQLITE_FLOAT:
            return SqlValue(sqlite3_column_double(statement, index));
        case SQLITE_TEXT: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
            return SqlValue(QString::fromUtf8(text, sqlite3_column_bytes(statement, index)));
        }
        case SQLITE_BLOB: {
            const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, index));
            const int size = sqlite3_column_bytes(statement, index);
            // SQLite hands out no pointer for an empty blob; it is still a blob, not NULL.
            return SqlValue(size > 0 ? QByteArray(data, size) : QByteArray(""));
        }
        default:
            return SqlValue();
    }
}

}  // namespace

SqliteStatement::SqliteStatement(std::shared_ptr<SqliteConnection> connection, sqlite3_stmt* statement,
                                 QString sqlLine)
    : connection_(std::move(connection)), statement_(statement), sqlLine_(std::move(sqlLine)) {
    auto shape = std::make_shared<SqliteRow::Shape>();
    shape->path = connection_->path();
    shape->sqlLine = sqlLine_;
    shape->columns = columnNames();
    shape_ = std::move(shape);
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : connection_(std::move(other.connection_)),
      statement_(std::exchange(other.statement_, nullptr)),
      sqlLine_(std::move(other.sqlLine_)),
      shape_(std::move(other.shape_)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(statement_);
        connection_ = std::move(other.connection_);
        statement_ = std::exchange(other.statement_, nullptr);
        sqlLine_ = std::move(other.sqlLine_);
        shape_ = std::move(other.shape_);
    }
    return *this;
}

SqliteStatement::~SqliteStatement() {
    // Finalize before the connection reference goes, which may close the handle.
    sqlite3_finalize(statement_);
}

void SqliteStatement::throwError(int code, const QString& message) const {
    throw SqliteError(code, message, connection_->path(), sqlLine_);
}

int SqliteStatement::parameterCount() const {
    return sqlite3_bind_parameter_count(statement_);
}

int SqliteStatement::columnCount() const {
    return sqlite3_column_count(statement_);
}

QStringList SqliteStatement::columnNames() const {
    QStringList names;
    const int count = columnCount();
    names.reserve(count);
    for (int i = 0; i < count; ++i) {
        names.append(QString::fromUtf8(sqlite3_column_name(statement_, i)));
    }
    return names;
}

SqliteStatement& SqliteStatement::bind(int position, const SqlValue& value) {
    if (position < 1 || position > parameterCount()) {
        throwError(SQLITE_RANGE, QStringLiteral("parameter %1 out of range (the statement has %2)")
                                     .arg(position)
                                     .arg(parameterCount()));
    }
    int rc = SQLITE_OK;
    switch (value.type()) {
        case SqlValue::Type::Null:
            rc = sqlite3_bind_null(statement_, position);
            break;
        case SqlValue::Type::Integer:
            rc = sqlite3_bind_int64(statement_, position, value.toInt64());
            break;
        case SqlValue::Type::Real:
            rc = sqlite3_bind_double(statement_, position, value.toDouble());
            break;
        case SqlValue::Type::Text: {
            const QByteArray utf8 = value.toString().toUtf8();
            // A null data pointer would bind NULL; the empty text stays text.
            rc = sqlite3_bind_text64(statement_, position, utf8.isEmpty() ? "" : utf8.constData(),
                                     sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        case SqlValue::Type::Blob: {
            const QByteArray blob = value.toBlob();
            rc = blob.isEmpty() ? sqlite3_bind_zeroblob(statement_, position, 0)
                                : sqlite3_bind_blob64(statement_, position, blob.constData(),
                                                      sqlite3_uint64(blob.size()), SQLITE_TRANSIENT);
            break;
        }
    }
    if (rc != SQLITE_OK) {
        connection_->throwLastError(sqlLine_);
    }
    return *this;
}

SqliteStatement& SqliteStatement::bind(QAnyStringView name, const SqlValue& value) {
    const QByteArray utf8 = name.toString().toUtf8();
    const int position = sqlite3_bind_parameter_index(statement_, utf8.constData());
    if (position == 0) {
        throwError(SQLITE_RANGE,
                   QStringLiteral("the statement has no parameter named \"%1\"").arg(name.toString()));
    }
    return bind(position, value);
}

void SqliteStatement::clearBindings() {
    sqlite3_clear_bindings(statement_);
}

bool SqliteStatement::step() {
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        return false;
    }
    connection_->throwLastError(sqlLine_, parameterCount() > 0);
}

SqliteRow SqliteStatement::row() const {
    const int count = sqlite3_data_count(statement_);
    if (count == 0 && columnCount() > 0) {
        throwError(SQLITE_MISUSE, QStringLiteral("no current row"));
    }
    QList<SqlValue> values;
    values.reserve(count);
    for (int i = 0; i < count; ++i) {
        values.append(columnValue(statement_, i));
    }
    return SqliteRow(shape_, std::move(values));
}

void SqliteStatement::reset() {
    // The error of the last step was already raised by step(); reset only rewinds.
    sqlite3_reset(statement_);
}

void SqliteStatement::bindExactly(std::span<const SqlValue> values) {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    if (qsizetype(values.size()) != parameterCount()) {
        throwError(SQLITE_RANGE, QStringLiteral("the statement takes %1 values, %2 given")
                                     .arg(parameterCount())
                                     .arg(values.size()));
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        bind(int(i + 1), values[i]);
    }
}

void SqliteStatement::bindExactly(std::initializer_list<SqlNamedValue> values) {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    std::vector<bool> bound(std::size_t(parameterCount()) + 1, false);
    for (const SqlNamedValue& named : values) {
        const QByteArray utf8 = named.name.toUtf8();
        const int position = sqlite3_bind_parameter_index(statement_, utf8.constData());
        if (position == 0) {
            throwError(SQLITE_RANGE,
                       QStringLiteral("the statement has no parameter named \"%1\"").arg(named.name));
        }
        if (bound[std::size_t(position)]) {
            throwError(SQLITE_RANGE, QStringLiteral("parameter \"%1\" given twice").arg(named.name));
        }
        bind(position, named.value);
        bound[std::size_t(position)] = true;
    }
    for (int position = 1; position <= parameterCount(); ++position) {
        if (!bound[std::size_t(position)]) {
            const char* name = sqlite3_bind_parameter_name(statement_, position);
            throwError(SQLITE_RANGE, QStringLiteral("no value given for parameter \"%1\"")
                                         .arg(name ? QString::fromUtf8(name) : QString::number(position)));
        }
    }
}

QList<SqliteRow> SqliteStatement::collectRows(int limit) {
    QList<SqliteRow> rows;
    while (rows.size() < limit && step()) {
        rows.append(row());
    }
    return rows;
}

void SqliteStatement::executeWith(std::span<const SqlValue> values) {
    ResetOnExit resetOnExit(statement_);
    bindExactly(values);
    while (step()) {
    }
}

void SqliteStatement::execute(std::initializer_list<SqlNamedValue> values) {
    ResetOnExit resetOnExit(statement_);
    bindExactly(values);
    while (step()) {
    }
}

QList<SqliteRow> SqliteStatement::queryWith(std::span<const SqlValue> values) {
    ResetOnExit resetOnExit(statement_);
    bindExactly(values);
    return collectRows(std::numeric_limits<int>::max());
}

QList<SqliteRow> SqliteStatement::query(std::initializer_list<SqlNamedValue> values) {
    ResetOnExit resetOnExit(statement_);
    bindExactly(values);
    return collectRows(std::numeric_limits<int>::max());
}

std::optional<SqliteRow> SqliteStatement::queryOptionalWith(std::span<const SqlValue> values) {
    ResetOnExit resetOnExit(statement_);
    bindExactly(values);
    QList<SqliteRow> rows = collectRows(1);
    return rows.isEmpty() ? std::nullopt : std::optional(rows.takeFirst());
}

std::optional<SqliteRow> SqliteStatement::queryOptional(std::initializer_list<SqlNamedValue> values) {
    ResetOnExit resetOnExit(statement_);
    bindExactly(values);
    QList<SqliteRow> rows = collectRows(1);
    return rows.isEmpty() ? std::nullopt : std::optional(rows.takeFirst());
}

SqliteRow SqliteStatement::queryOneWith(std::span<const SqlValue> values) {
    std::optional<SqliteRow> row = queryOptionalWith(values);
    if (!row) {
        throwError(SQLITE_NOTFOUND, QStringLiteral("the query returned no row"));
    }
    return *std::move(row);
}

SqliteRow SqliteStatement::queryOne(std::initializer_list<SqlNamedValue> values) {
    std::optional<SqliteRow> row = queryOptional(values);
    if (!row) {
        throwError(SQLITE_NOTFOUND, QStringLiteral("the query returned no row"));
    }
    return *std::move(row);
}

}  // namespace qd::framework
