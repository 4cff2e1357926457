#pragma once

#include "framework/core/record.h"
#include "models/harness/harness_json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <concepts>
#include <optional>
#include <string_view>

// Field lists of the harness records. A harness record lists its keys once in
// `static const RecordSchema<T>& fields()` (in writer order) with `tolerantField`; its JSON codec
// then reads any object tolerantly (a value that is not an object reads as {}) and writes the keys
// in that order. A record may add `static void readFallbacks(const Json& object, T&)` for rules
// that look at several keys.

namespace qd::models::harness {

template <class T>
concept TolerantRecord = requires {
    { T::fields() } -> std::same_as<const framework::RecordSchema<T>&>;
};

// The tolerant reading of one member type. A value it cannot use leaves the member as it is, which
// is the member's default when the record is being read.
template <class M>
struct Tolerant;

template <>
struct Tolerant<QString> {
    static void read(const Json& v, QString& out) { out = asString(v); }
};
template <>
struct Tolerant<std::optional<QString>> {
    static void read(const Json& v, std::optional<QString>& out) { out = asStringOrNull(v); }
};
template <>
struct Tolerant<std::optional<qint64>> {
    static void read(const Json& v, std::optional<qint64>& out) { out = asIntOrNull(v); }
};
// An integer with a default: the default stays when the value is not an integer.
template <>
struct Tolerant<qint64> {
    static void read(const Json& v, qint64& out) { out = asIntOrNull(v).value_or(out); }
};
// A flag with a default (the member's initial value).
template <>
struct Tolerant<bool> {
    static void read(const Json& v, bool& out) { out = asBool(v, out); }
};
template <>
struct Tolerant<QStringList> {
    static void read(const Json& v, QStringList& out) { out = asStringList(v); }
};
// A JSON object; {} stays an empty object.
template <>
struct Tolerant<std::optional<Json>> {
    static void read(const Json& v, std::optional<Json>& out) { out = asObjectOrNone(v); }
};
// A nested record: a value that is not an object reads as {}.
// (The members are defined in the class: clang 14 does not match out-of-line definitions to a
// constrained partial specialization.)
template <TolerantRecord T>
struct Tolerant<T> {
    static void read(const Json& v, T& out) {
        out = T{};
        framework::JsonCodec<T>::read(v, out, framework::JsonPath());
    }
};
// A list of records: each element read as a record (a non-object element as {}); a value that is
// not an array gives none.
template <TolerantRecord T>
struct Tolerant<QList<T>> {
    static void read(const Json& v, QList<T>& out) {
        out.clear();
        if (!v.is_array()) {
            return;
        }
        out.reserve(qsizetype(v.size()));
        const framework::JsonPath root;
        for (const Json& item : v) {
            framework::JsonCodec<T>::read(item, out.emplace_back(), root);
        }
    }
};

template <class R, class M>
auto tolerantField(std::string_view key, M R::*member, framework::FieldFlags flags = {}) {
    return framework::custom<R>(
        key, [member](const Json& v, R& r) { Tolerant<M>::read(v, r.*member); },
        [member](const R& r) { return framework::JsonCodec<M>::write(r.*member); }, flags);
}

// A member read with its own rule: `read(value)` gives the member's new value.
template <class R, class M, class Read>
auto tolerantField(std::string_view key, M R::*member, Read read, framework::FieldFlags flags = {}) {
    return framework::custom<R>(
        key, [member, read](const Json& v, R& r) { r.*member = read(v); },
        [member](const R& r) { return framework::JsonCodec<M>::write(r.*member); }, flags);
}

// A key whose value is always the same, whatever the record holds (requests' fixed values).
template <class R>
auto fixedField(std::string_view key, Json value) {
    return framework::custom<R>(
        key, [](const Json&, R&) {}, [value](const R&) { return value; });
}

// `fromJson` / `toJson` of a harness record.
template <class T>
struct HarnessRecord {
    static T fromJson(const Json& object);
    Json toJson() const;
    bool operator==(const HarnessRecord&) const = default;
};

}  // namespace qd::models::harness

namespace qd::framework {

template <qd::models::harness::TolerantRecord T>
struct JsonCodec<T> {
    static void read(const Json& json, T& out, const JsonPath& path) {
        const Json& object = json.is_object() ? json : qd::models::harness::emptyObject();
        T::fields().read(object, out, path);
        if constexpr (requires { T::readFallbacks(object, out); }) {
            T::readFallbacks(object, out);
        }
    }
    static Json write(const T& value) { return T::fields().write(value); }
};

}  // namespace qd::framework

namespace qd::models::harness {

template <class T>
T HarnessRecord<T>::fromJson(const Json& object) {
    return framework::fromJson<T>(object);
}

template <class T>
Json HarnessRecord<T>::toJson() const {
    return framework::toJson(static_cast<const T&>(*this));
}

}  // namespace qd::models::harness
