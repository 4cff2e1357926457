#pragma once

#include "framework/core/json.h"
#include "framework/core/json_path.h"
#include "framework/core/record.h"
#include "framework/core/record_codecs.h"
#include "tessary/core/provider/models/json_values.h"

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <array>
#include <concepts>
#include <cstddef>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

// What the provider layer's value records share. A record names itself and lists its fields once:
//
//   struct ImageContent {
//       static constexpr std::string_view recordName = "ImageContent";
//       QString image;
//       QString mediaType;
//       auto fields() const { return std::tuple(record::named("image", image), record::named("mediaType",
//       mediaType)); } bool operator==(const ImageContent& other) const { return record::sameRecord(*this,
//       other); } QString toString() const { return record::debugText(*this); }
//   };
//
// and gets deep equality (JSON maps by entry whatever their order, numbers by value), a qHash that
// agrees with it, the debug text "ImageContent(image: ..., mediaType: ...)" and the JSON form: every
// field under its name in the listed order, absent values as null. A field listed with
// record::secret takes part in equality and hashing, is written to JSON as null and never shows in
// the debug text. The records are not read back from JSON; a record that is also gives itself a
// framework field list (schema()) for the reading.

namespace qd::tessary {

// The names of an enum's values in declaration order. Specialise with
// `static constexpr std::string_view type` and `static constexpr std::array<std::string_view, N> values`.
template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    { EnumNames<E>::type } -> std::convertible_to<std::string_view>;
    EnumNames<E>::values;
};

template <NamedEnum E>
std::string_view enumKey(E value) {
    return EnumNames<E>::values.at(std::size_t(value));
}

// The value's name as JSON and the wire carry it: MessageRole::user gives "user".
template <NamedEnum E>
QString enumName(E value) {
    const std::string_view key = enumKey(value);
    return QString::fromUtf8(key.data(), qsizetype(key.size()));
}

template <NamedEnum E>
std::optional<E> enumFromName(std::string_view name) {
    const auto& values = EnumNames<E>::values;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i] == name) {
            return E(i);
        }
    }
    return std::nullopt;
}

namespace record {

// One entry of a record's field list.
template <class T>
struct Field {
    std::string_view name;
    const T& value;
    bool secret = false;
};

template <class T>
Field<T> named(std::string_view name, const T& value) {
    return Field<T>{name, value, false};
}

// A field the debug text leaves out (API keys).
template <class T>
Field<T> secret(std::string_view name, const T& value) {
    return Field<T>{name, value, true};
}

}  // namespace record

template <class R>
concept ValueRecord = requires(const R& r) {
    { R::recordName } -> std::convertible_to<std::string_view>;
    r.fields();
};

namespace record {

// ---- debug text of one value

inline QString debugValue(const QString& value) {
    return value;
}
inline QString debugValue(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}
inline QString debugValue(qint64 value) {
    return QString::number(value);
}
inline QString debugValue(double value) {
    return jsonText(Json(value));
}
inline QString debugValue(const Json& value) {
    return jsonText(value);
}

template <NamedEnum E>
QString debugValue(E value) {
    const std::string_view type = EnumNames<E>::type;
    return QString::fromUtf8(type.data(), qsizetype(type.size())) + u'.' + enumName(value);
}

template <class R>
requires requires(const R& r) {
    { r.toString() } -> std::convertible_to<QString>;
}
QString debugValue(const R& value) {
    return value.toString();
}

template <class T>
QString debugValue(const std::optional<T>& value);

template <class T>
QString debugValue(const QList<T>& list) {
    QString out(u'[');
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i > 0) {
            out += QStringLiteral(", ");
        }
        out += debugValue(list[i]);
    }
    out += u']';
    return out;
}

template <class T>
QString debugValue(const std::optional<T>& value) {
    return value ? debugValue(*value) : QStringLiteral("null");
}

// "Name(a: 1, b: x)", secret fields left out.
template <ValueRecord R>
QString debugText(const R& value) {
    const std::string_view name = R::recordName;
    QString out = QString::fromUtf8(name.data(), qsizetype(name.size())) + u'(';
    bool first = true;
    std::apply(
        [&](const auto&... field) {
            const auto add = [&](const auto& f) {
                if (f.secret) {
                    return;
                }
                if (!first) {
                    out += QStringLiteral(", ");
                }
                first = false;
                out += QString::fromUtf8(f.name.data(), qsizetype(f.name.size())) + QStringLiteral(": ") +
                       debugValue(f.value);
            };
            (add(field), ...);
        },
        value.fields());
    out += u')';
    return out;
}

// ---- equality

inline bool sameValue(const Json& a, const Json& b) {
    return sameJson(a, b);
}
template <class T>
bool sameValue(const T& a, const T& b) {
    return a == b;
}

template <ValueRecord R>
bool sameRecord(const R& a, const R& b) {
    const auto left = a.fields();
    const auto right = b.fields();
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return (sameValue(std::get<I>(left).value, std::get<I>(right).value) && ...);
    }
    (std::make_index_sequence<std::tuple_size_v<decltype(left)>>{});
}

// ---- hashing; agrees with the equality above

inline std::size_t hashValue(const QString& value, std::size_t seed) {
    return qHash(value, seed);
}
inline std::size_t hashValue(bool value, std::size_t seed) {
    return qHash(value, seed);
}
inline std::size_t hashValue(qint64 value, std::size_t seed) {
    return qHash(value, seed);
}
inline std::size_t hashValue(double value, std::size_t seed) {
    return qHash(value == 0.0 ? 0.0 : value, seed);  // -0.0 equals 0.0
}
inline std::size_t hashValue(const Json& value, std::size_t seed) {
    return hashJson(value, seed);
}

template <NamedEnum E>
std::size_t hashValue(E value, std::size_t seed) {
    return qHash(int(value), seed);
}

// Records and other types with their own qHash, found by argument-dependent lookup. The types with
// an overload above are ruled out first: asking whether qHash takes a JSON value would try every
// conversion of it, which clang refuses for Qt's incomplete types.
template <class R>
requires(!std::is_arithmetic_v<R> && !std::same_as<R, QString> && !std::same_as<R, Json>) &&
        requires(const R& r, std::size_t s) {
            { qHash(r, s) } -> std::convertible_to<std::size_t>;
        }
std::size_t hashValue(const R& value, std::size_t seed) {
    return qHash(value, seed);
}

template <class T>
std::size_t hashValue(const std::optional<T>& value, std::size_t seed) {
    return value ? hashValue(*value, seed ^ 0x5bd1e995u) : seed;
}

template <class T>
std::size_t hashValue(const QList<T>& list, std::size_t seed) {
    std::size_t h = seed ^ std::size_t(list.size());
    for (const T& item : list) {
        h = hashValue(item, h * 31 + 7);
    }
    return h;
}

}  // namespace record

// Combines the record's kind with all its fields, so equal records hash alike. The seed has no
// default: a one-argument form would clash with Qt's own qHash(const T&, size_t) template.
template <ValueRecord R>
std::size_t qHash(const R& value, std::size_t seed) {
    const std::string_view kind = R::recordName;
    std::size_t h = ::qHash(QByteArrayView(kind.data(), qsizetype(kind.size())), seed);
    std::apply([&](const auto&... field) { ((h = record::hashValue(field.value, h * 31 + 1)), ...); },
               value.fields());
    return h;
}

namespace record {

template <ValueRecord R>
Json writeJson(const R& value) {
    Json object = framework::detail::newObject(std::tuple_size_v<decltype(value.fields())>);
    std::apply(
        [&](const auto&... field) {
            const auto add = [&](const auto& f) {
                using T = std::remove_cvref_t<decltype(f.value)>;
                framework::detail::appendMember(object, std::string(f.name),
                                                f.secret ? Json() : framework::JsonCodec<T>::write(f.value));
            };
            (add(field), ...);
        },
        value.fields());
    return object;
}

}  // namespace record

// Enums travel by name. Reading exists for completeness of the codec; an unknown name fails.
template <NamedEnum E>
struct EnumCodec {
    static void read(const Json& json, E& out, const framework::JsonPath& path) {
        if (!json.is_string()) {
            path.failType("a string", json);
        }
        const auto value = enumFromName<E>(json.get_ref<const std::string&>());
        if (!value) {
            path.fail(QStringLiteral("is not a known value"));
        }
        out = *value;
    }
    static Json write(E value) { return Json(std::string(enumKey(value))); }
};

}  // namespace qd::tessary

namespace qd::framework {

template <qd::tessary::NamedEnum E>
struct JsonCodec<E> : qd::tessary::EnumCodec<E> {};

// A value record writes its field list; it cannot be read.
template <qd::tessary::ValueRecord R>
struct JsonCodec<R> {
    static void read(const Json&, R&, const JsonPath& path) { path.fail(QStringLiteral("cannot be read")); }
    static Json write(const R& value) { return qd::tessary::record::writeJson(value); }
};

// A value record with a field list for reading reads through it and still writes its own list.
template <class R>
requires qd::tessary::ValueRecord<R> && JsonRecord<R>
struct JsonCodec<R> {
    static void read(const Json& json, R& out, const JsonPath& path) { R::schema().read(json, out, path); }
    static Json write(const R& value) { return qd::tessary::record::writeJson(value); }
};

}  // namespace qd::framework
