#pragma once

#include "framework/storage/sql_value.h"

#include <QAnyStringView>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace qd::framework {

// One result row, copied out of SQLite so it outlives its statement. Columns are addressed by index
// or by name (the first column of that name). Typed getters are strict (see SqlValue); a mismatch or
// an unknown column raises SqliteError naming the column, the database and the statement.
class SqliteRow {
public:
    SqliteRow() = default;

    int columnCount() const noexcept { return int(values_.size()); }
    QString columnName(int index) const;
    // -1 when the row has no such column.
    int columnIndex(QAnyStringView name) const;
    bool hasColumn(QAnyStringView name) const { return columnIndex(name) >= 0; }

    const SqlValue& value(int index) const;
    const SqlValue& value(QAnyStringView name) const;
    bool isNull(int index) const { return value(index).isNull(); }
    bool isNull(QAnyStringView name) const { return value(name).isNull(); }

    qint64 toInt64(int index) const;
    qint64 toInt64(QAnyStringView name) const;
    int toInt(int index) const;
    int toInt(QAnyStringView name) const;
    double toDouble(int index) const;
    double toDouble(QAnyStringView name) const;
    QString toString(int index) const;
    QString toString(QAnyStringView name) const;
    QByteArray toBlob(int index) const;
    QByteArray toBlob(QAnyStringView name) const;

    std::optional<qint64> toOptionalInt64(int index) const;
    std::optional<qint64> toOptionalInt64(QAnyStringView name) const;
    std::optional<int> toOptionalInt(int index) const;
    std::optional<int> toOptionalInt(QAnyStringView name) const;
    std::optional<double> toOptionalDouble(int index) const;
    std::optional<double> toOptionalDouble(QAnyStringView name) const;
    std::optional<QString> toOptionalString(int index) const;
    std::optional<QString> toOptionalString(QAnyStringView name) const;
    std::optional<QByteArray> toOptionalBlob(int index) const;
    std::optional<QByteArray> toOptionalBlob(QAnyStringView name) const;

private:
    friend class SqliteStatement;

    // What all rows of one statement share.
    struct Shape {
        QString path;
        QString sqlLine;
        QStringList columns;
    };

    SqliteRow(std::shared_ptr<const Shape> shape, QList<SqlValue> values)
        : shape_(std::move(shape)), values_(std::move(values)) {}

    const QString& path() const;
    const QString& sqlLine() const;
    int requireIndex(QAnyStringView name) const;
    template <class R>
    R convert(int index, R (SqlValue::*getter)() const) const;

    std::shared_ptr<const Shape> shape_;
    QList<SqlValue> values_;
};

}  // namespace qd::framework
