#pragma once

#include "framework/core/json.h"
#include "framework/core/json_path.h"

#include <QList>
#include <QMap>
#include <QString>

#include <charconv>
#include <cmath>
#include <concepts>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace qd::framework {

// How one C++ type is read from and written to JSON. Specialise it for your own enums and value
// types:
//
//   template <> struct JsonCodec<Gender> {
//       static void read(const Json& value, Gender& out, const JsonPath& path);  // throw via path.fail*
//       static Json write(const Gender& value);
//   };
//
// `read` sees the value as it stands, null included; it reports a bad value with `path.fail(...)` or
// `path.failType(...)` so the error names the key. Members, list elements and map values all go
// through here, so a specialisation serves every place the type appears.
template <class T>
struct JsonCodec;

template <class T>
concept JsonConvertible = requires(const Json& json, T& value, const JsonPath& path) {
    JsonCodec<T>::read(json, value, path);
    { JsonCodec<T>::write(std::as_const(value)) } -> std::convertible_to<Json>;
};

namespace detail {

template <class T>
concept JsonInteger =
    std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, wchar_t> &&
    !std::same_as<T, char8_t> && !std::same_as<T, char16_t> && !std::same_as<T, char32_t>;

// Appends without the duplicate-key scan of ordered_json's insert, which is linear per key.
// Callers guarantee distinct keys.
inline void appendMember(Json& object, std::string key, Json value) {
    static_cast<Json::object_t::Container&>(*object.get_ptr<Json::object_t*>())
        .emplace_back(std::move(key), std::move(value));
}

inline Json newObject(std::size_t capacity) {
    Json object(Json::value_t::object);
    static_cast<Json::object_t::Container&>(*object.get_ptr<Json::object_t*>()).reserve(capacity);
    return object;
}

inline Json newArray(std::size_t capacity) {
    Json array(Json::value_t::array);
    array.get_ptr<Json::array_t*>()->reserve(capacity);
    return array;
}

inline std::string toUtf8(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), std::size_t(utf8.size()));
}

[[noreturn]] void failIntegerRange(const JsonPath& path, const Json& value);

}  // namespace detail

// Any JSON number; a fraction is cut toward zero (7.9 -> 7, -7.9 -> -7). Out of range fails.
template <detail::JsonInteger T>
struct JsonCodec<T> {
    static void read(const Json& json, T& out, const JsonPath& path) {
        switch (json.type()) {
            case Json::value_t::number_integer: {
                const auto v = *json.get_ptr<const Json::number_integer_t*>();
                if (!std::in_range<T>(v)) {
                    detail::failIntegerRange(path, json);
                }
                out = T(v);
                return;
            }
            case Json::value_t::number_unsigned: {
                const auto v = *json.get_ptr<const Json::number_unsigned_t*>();
                if (!std::in_range<T>(v)) {
                    detail::failIntegerRange(path, json);
                }
                out = T(v);
                return;
            }
            case Json::value_t::number_float: {
                const double v = std::trunc(*json.get_ptr<const Json::number_float_t*>());
                // 2^digits is exact in a double, so these bounds hold for 64-bit types too.
                constexpr double limit = double(std::numeric_limits<T>::max() / 2 + 1) * 2.0;
                constexpr double low = std::is_signed_v<T> ? -limit : 0.0;
                if (!(v >= low && v < limit)) {  // also rejects NaN
                    detail::failIntegerRange(path, json);
                }
                out = T(v);
                return;
            }
            default:
                path.failType("a number", json);
        }
    }
    static Json write(T value) { return Json(value); }
};

template <std::floating_point T>
struct JsonCodec<T> {
    static void read(const Json& json, T& out, const JsonPath& path) {
        switch (json.type()) {
            case Json::value_t::number_float:
                out = T(*json.get_ptr<const Json::number_float_t*>());
                return;
            case Json::value_t::number_integer:
                out = T(*json.get_ptr<const Json::number_integer_t*>());
                return;
            case Json::value_t::number_unsigned:
                out = T(*json.get_ptr<const Json::number_unsigned_t*>());
                return;
            default:
                path.failType("a number", json);
        }
    }
    // Stays a float in JSON even when integral: 7.0 is written as 7.0.
    static Json write(T value) { return Json(double(value)); }
};

template <>
struct JsonCodec<bool> {
    static void read(const Json& json, bool& out, const JsonPath& path) {
        if (!json.is_boolean()) {
            path.failType("a boolean", json);
        }
        out = *json.get_ptr<const Json::boolean_t*>();
    }
    static Json write(bool value) { return Json(value); }
};

template <>
struct JsonCodec<QString> {
    static void read(const Json& json, QString& out, const JsonPath& path) {
        if (!json.is_string()) {
            path.failType("a string", json);
        }
        out = toQString(*json.get_ptr<const Json::string_t*>());
    }
    static Json write(const QString& value) { return Json(detail::toUtf8(value)); }
};

template <>
struct JsonCodec<std::string> {
    static void read(const Json& json, std::string& out, const JsonPath& path) {
        if (!json.is_string()) {
            path.failType("a string", json);
        }
        out = *json.get_ptr<const Json::string_t*>();
    }
    static Json write(const std::string& value) { return Json(value); }
};

// Passthrough: any value, as it stands.
template <>
struct JsonCodec<Json> {
    static void read(const Json& json, Json& out, const JsonPath&) { out = json; }
    static Json write(const Json& value) { return value; }
};

// Null means no value.
template <class T>
struct JsonCodec<std::optional<T>> {
    static void read(const Json& json, std::optional<T>& out, const JsonPath& path) {
        if (json.is_null()) {
            out.reset();
            return;
        }
        JsonCodec<T>::read(json, out.emplace(), path);
    }
    static Json write(const std::optional<T>& value) {
        return value ? Json(JsonCodec<T>::write(*value)) : Json();
    }
};

namespace detail {

template <class List>
struct ArrayCodec {
    using T = typename List::value_type;

    static void read(const Json& json, List& out, const JsonPath& path) {
        if (!json.is_array()) {
            path.failType("an array", json);
        }
        const auto& items = *json.get_ptr<const Json::array_t*>();
        out.clear();
        out.reserve(decltype(out.size())(items.size()));
        for (std::size_t i = 0; i < items.size(); ++i) {
            const JsonPath itemPath(path, i);
            JsonCodec<T>::read(items[i], out.emplace_back(), itemPath);
        }
    }
    static Json write(const List& list) {
        Json array = newArray(std::size_t(list.size()));
        auto& items = *array.get_ptr<Json::array_t*>();
        for (const T& item : list) {
            items.emplace_back(JsonCodec<T>::write(item));
        }
        return array;
    }
};

template <class K>
concept JsonMapKey = std::same_as<K, QString> || JsonInteger<K>;

[[noreturn]] void failMapKey(const JsonPath& path, const std::string& key);

// Keys of objects with dynamic keys: integer keys travel as decimal texts.
template <JsonMapKey K>
K mapKeyFrom(const std::string& text, const JsonPath& path) {
    if constexpr (std::same_as<K, QString>) {
        return toQString(text);
    } else {
        K key{};
        const char* end = text.data() + text.size();
        const auto [ptr, ec] = std::from_chars(text.data(), end, key);
        if (ec != std::errc() || ptr != end || text.empty()) {
            failMapKey(path, text);
        }
        return key;
    }
}

template <JsonMapKey K>
std::string mapKeyText(const K& key) {
    if constexpr (std::same_as<K, QString>) {
        return toUtf8(key);
    } else {
        return std::to_string(key);
    }
}

template <JsonMapKey K, class T>
struct MapCodec {
    static void read(const Json& json, QMap<K, T>& out, const JsonPath& path) {
        if (!json.is_object()) {
            path.failType("an object", json);
        }
        out.clear();
        for (const auto& [text, value] : *json.get_ptr<const Json::object_t*>()) {
            const JsonPath valuePath(path, text);
            JsonCodec<T>::read(value, out[mapKeyFrom<K>(text, path)], valuePath);
        }
    }
    static Json write(const QMap<K, T>& map) {
        Json object = newObject(std::size_t(map.size()));
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            appendMember(object, mapKeyText(it.key()), JsonCodec<T>::write(it.value()));
        }
        return object;
    }
};

}  // namespace detail

template <class T>
struct JsonCodec<QList<T>> : detail::ArrayCodec<QList<T>> {};

template <class T>
struct JsonCodec<std::vector<T>> : detail::ArrayCodec<std::vector<T>> {};

template <detail::JsonMapKey K, class T>
struct JsonCodec<QMap<K, T>> : detail::MapCodec<K, T> {};

}  // namespace qd::framework
