#include "framework/storage/sqlite_row.h"

#include "framework/storage/sqlite_error.h"

#include <sqlite3.h>

namespace qd::framework {

namespace {

const QString& emptyString() {
    static const QString empty;
    return empty;
}

}  // namespace

const QString& SqliteRow::path() const {
    return shape_ ? shape_->path : emptyString();
}

const QString& SqliteRow::sqlLine() const {
    return shape_ ? shape_->sqlLine : emptyString();
}

QString SqliteRow::columnName(int index) const {
    return shape_ && index >= 0 && index < shape_->columns.size() ? shape_->columns.at(index) : QString();
}

int SqliteRow::columnIndex(QAnyStringView name) const {
    if (!shape_) {
        return -1;
    }
    for (int i = 0; i < shape_->columns.size(); ++i) {
        if (QAnyStringView::equal(shape_->columns.at(i), name)) {
            return i;
        }
    }
    return -1;
}

int SqliteRow::requireIndex(QAnyStringView name) const {
    const int index = columnIndex(name);
    if (index < 0) {
        throw SqliteError(SQLITE_RANGE,
                          QStringLiteral("no column named \"%1\" in the result").arg(name.toString()), path(),
                          sqlLine());
    }
    return index;
}

const SqlValue& SqliteRow::value(int index) const {
    if (index < 0 || index >= values_.size()) {
        throw SqliteError(
            SQLITE_RANGE,
            QStringLiteral("column index %1 out of range (%2 columns)").arg(index).arg(values_.size()),
            path(), sqlLine());
    }
    return values_.at(index);
}

const SqlValue& SqliteRow::value(QAnyStringView name) const {
    return values_.at(requireIndex(name));
}

template <class R>
R SqliteRow::convert(int index, R (SqlValue::*getter)() const) const {
    const SqlValue& v = value(index);
    try {
        return (v.*getter)();
    } catch (const SqliteError& e) {
        throw SqliteError(e.extendedCode(),
                          QStringLiteral("column \"%1\": %2").arg(columnName(index), e.sqliteMessage()),
                          path(), sqlLine());
    }
}

qint64 SqliteRow::toInt64(int index) const {
    return convert(index, &SqlValue::toInt64);
}
qint64 SqliteRow::toInt64(QAnyStringView name) const {
    return toInt64(requireIndex(name));
}
int SqliteRow::toInt(int index) const {
    return convert(index, &SqlValue::toInt);
}
int SqliteRow::toInt(QAnyStringView name) const {
    return toInt(requireIndex(name));
}
double SqliteRow::toDouble(int index) const {
    return convert(index, &SqlValue::toDouble);
}
double SqliteRow::toDouble(QAnyStringView name) const {
    return toDouble(requireIndex(name));
}
QString SqliteRow::toString(int index) const {
    return convert(index, &SqlValue::toString);
}
QString SqliteRow::toString(QAnyStringView name) const {
    return toString(requireIndex(name));
}
QByteArray SqliteRow::toBlob(int index) const {
    return convert(index, &SqlValue::toBlob);
}
QByteArray SqliteRow::toBlob(QAnyStringView name) const {
    return toBlob(requireIndex(name));
}

std::optional<qint64> SqliteRow::toOptionalInt64(int index) const {
    return convert(index, &SqlValue::toOptionalInt64);
}
std::optional<qint64> SqliteRow::toOptionalInt64(QAnyStringView name) const {
    return toOptionalInt64(requireIndex(name));
}
std::optional<int> SqliteRow::toOptionalInt(int index) const {
    return convert(index, &SqlValue::toOptionalInt);
}
std::optional<int> SqliteRow::toOptionalInt(QAnyStringView name) const {
    return toOptionalInt(requireIndex(name));
}
std::optional<double> SqliteRow::toOptionalDouble(int index) const {
    return convert(index, &SqlValue::toOptionalDouble);
}
std::optional<double> SqliteRow::toOptionalDouble(QAnyStringView name) const {
    return toOptionalDouble(requireIndex(name));
}
std::optional<QString> SqliteRow::toOptionalString(int index) const {
    return convert(index, &SqlValue::toOptionalString);
}
std::optional<QString> SqliteRow::toOptionalString(QAnyStringView name) const {
    return toOptionalString(requireIndex(name));
}
std::optional<QByteArray> SqliteRow::toOptionalBlob(int index) const {
    return convert(index, &SqlValue::toOptionalBlob);
}
std::optional<QByteArray> SqliteRow::toOptionalBlob(QAnyStringView name) const {
    return toOptionalBlob(requireIndex(name));
}

}  // namespace qd::framework
