#include "framework/storage/sql_value.h"

#include "framework/storage/sqlite_error.h"

#include <sqlite3.h>

#include <limits>

namespace qd::framework {

QString SqlValue::typeName(Type type) {
    switch (type) {
        case Type::Null:
            return QStringLiteral("null");
        case Type::Integer:
            return QStringLiteral("integer");
        case Type::Real:
            return QStringLiteral("real");
        case Type::Text:
            return QStringLiteral("text");
        case Type::Blob:
            return QStringLiteral("blob");
    }
    return {};
}

void SqlValue::throwMismatch(Type wanted) const {
    throw SqliteError(SQLITE_MISMATCH,
                      QStringLiteral("value is %1, not %2").arg(typeName(type()), typeName(wanted)), {});
}

qint64 SqlValue::toInt64() const {
    if (const auto* v = std::get_if<qint64>(&value_)) {
        return *v;
    }
    throwMismatch(Type::Integer);
}

int SqlValue::toInt() const {
    const qint64 v = toInt64();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        throw SqliteError(SQLITE_MISMATCH, QStringLiteral("integer does not fit 32 bits"), {});
    }
    return int(v);
}

double SqlValue::toDouble() const {
    if (const auto* v = std::get_if<double>(&value_)) {
        return *v;
    }
    if (const auto* v = std::get_if<qint64>(&value_)) {
        return double(*v);
    }
    throwMismatch(Type::Real);
}

QString SqlValue::toString() const {
    if (const auto* v = std::get_if<QString>(&value_)) {
        return *v;
    }
    throwMismatch(Type::Text);
}

QByteArray SqlValue::toBlob() const {
    if (const auto* v = std::get_if<QByteArray>(&value_)) {
        return *v;
    }
    throwMismatch(Type::Blob);
}

std::optional<qint64> SqlValue::toOptionalInt64() const {
    return isNull() ? std::nullopt : std::optional(toInt64());
}

std::optional<int> SqlValue::toOptionalInt() const {
    return isNull() ? std::nullopt : std::optional(toInt());
}

std::optional<double> SqlValue::toOptionalDouble() const {
    return isNull() ? std::nullopt : std::optional(toDouble());
}

std::optional<QString> SqlValue::toOptionalString() const {
    return isNull() ? std::nullopt : std::optional(toString());
}

std::optional<QByteArray> SqlValue::toOptionalBlob() const {
    return isNull() ? std::nullopt : std::optional(toBlob());
}

}  // namespace qd::framework
