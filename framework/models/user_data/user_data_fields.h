#pragma once

#include "framework/core/record.h"

#include <QString>

#include <optional>
#include <string_view>

// Field rules shared by the kinds' field lists, for base members that are optional in the base
// but not in a kind.

namespace qd::framework::user_data_fields {

// A missing key keeps the record's default; null gives `fallback`; written as is.
template <class R, class C, class T>
auto withDefault(std::string_view key, std::optional<T> C::*member, T fallback) {
    return custom<R>(
        key,
        [member, fallback](const Json& value, R& record, const JsonPath& path) {
            if (value.is_null()) {
                record.*member = fallback;
                return;
            }
            JsonCodec<T>::read(value, (record.*member).emplace(), path);
        },
        [member](const R& record) { return JsonCodec<std::optional<T>>::write(record.*member); });
}

// The key must be present and not null.
template <class R, class C, class T>
auto required(std::string_view key, std::optional<T> C::*member) {
    return custom<R>(
        key,
        [member](const Json& value, R& record, const JsonPath& path) {
            if (value.is_null()) {
                path.fail(QStringLiteral("must not be null"));
            }
            JsonCodec<T>::read(value, (record.*member).emplace(), path);
        },
        [member](const R& record) { return JsonCodec<std::optional<T>>::write(record.*member); }, Required);
}

// A text the record may hold as null (a null QString): a missing key keeps the default, null
// reads as the null text, and the null text is written as null.
template <class R, class C>
auto nullableText(std::string_view key, QString C::*member) {
    return custom<R>(
        key,
        [member](const Json& value, R& record, const JsonPath& path) {
            if (value.is_null()) {
                record.*member = QString();
                return;
            }
            JsonCodec<QString>::read(value, record.*member, path);
        },
        [member](const R& record) {
            const QString& text = record.*member;
            return text.isNull() ? Json() : JsonCodec<QString>::write(text);
        });
}

}  // namespace qd::framework::user_data_fields
