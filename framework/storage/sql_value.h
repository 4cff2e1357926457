#pragma once

#include <QByteArray>
#include <QString>

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <variant>

namespace qd::framework {

// One SQLite value: null, 64-bit integer, real, text or blob. Bound into statements and read back
// from result rows. Getters are strict: a value of another storage class raises SqliteError with
// SQLITE_MISMATCH rather than converting silently (only an integer widens to a real).
class SqlValue {
public:
    enum class Type { Null, Integer, Real, Text, Blob };

    SqlValue() = default;
    SqlValue(std::nullptr_t) {}
    SqlValue(std::nullopt_t) {}
    // Every integer type except unsigned 64-bit, whose upper half SQLite cannot store.
    template <std::integral T>
    requires(std::is_signed_v<T> || sizeof(T) < sizeof(std::int64_t)) SqlValue(T value)
        : value_(std::in_place_type<qint64>, static_cast<qint64>(value)) {}
    SqlValue(double value) : value_(std::in_place_type<double>, value) {}
    // An empty (or null) QString is the empty text '', not NULL; use nullptr or std::nullopt for NULL.
    SqlValue(const QString& text) : value_(std::in_place_type<QString>, text) {}
    SqlValue(const char* utf8) : value_(std::in_place_type<QString>, QString::fromUtf8(utf8)) {}
    // An empty QByteArray is the empty blob, not NULL.
    SqlValue(const QByteArray& blob) : value_(std::in_place_type<QByteArray>, blob) {}
    template <class T>
    SqlValue(const std::optional<T>& value) {
        if (value) {
            *this = SqlValue(*value);
        }
    }

    Type type() const noexcept { return static_cast<Type>(value_.index()); }
    bool isNull() const noexcept { return type() == Type::Null; }

    qint64 toInt64() const;
    // Raises SQLITE_MISMATCH also when the integer does not fit an int.
    int toInt() const;
    double toDouble() const;
    QString toString() const;
    QByteArray toBlob() const;

    // Null gives std::nullopt; any other value converts as the plain getter does.
    std::optional<qint64> toOptionalInt64() const;
    std::optional<int> toOptionalInt() const;
    std::optional<double> toOptionalDouble() const;
    std::optional<QString> toOptionalString() const;
    std::optional<QByteArray> toOptionalBlob() const;

    friend bool operator==(const SqlValue&, const SqlValue&) = default;

    static QString typeName(Type type);

private:
    [[noreturn]] void throwMismatch(Type wanted) const;

    // Alternatives in the order of Type.
    std::variant<std::monostate, qint64, double, QString, QByteArray> value_;
};

// A value bound by parameter name, written as in the statement (":name", "@name" or "$name").
struct SqlNamedValue {
    QString name;
    SqlValue value;
};

}  // namespace qd::framework
