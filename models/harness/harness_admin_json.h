#pragma once

#include "framework/core/json.h"

#include <QList>

#include <initializer_list>
#include <optional>
#include <string_view>

// The readers the harness administration records (policies, routing, namespaces, packages,
// releases, logs, metrics) share. Unlike the runtime manifest's, their map reader gives none for {}.
namespace qd::models::harness_admin {

using framework::Json;

// An array gives one object per element (a non-object element as {}); anything else none.
QList<Json> asList(const Json& v);
// The first of `keys` whose value reads as a non-empty list; an empty list when none does.
QList<Json> extractList(const Json& object, std::initializer_list<std::string_view> keys);
// An object as is; anything else {}.
Json asMap(const Json& v);
// asMap, but an empty result gives none: {} and non-objects both give none.
std::optional<Json> adminMapOrNull(const Json& v);
// A real number; an integer widened; a text parsed as a real number. None for null and for a
// value that does not parse (logged), so one unreadable value does not spoil a whole reply.
std::optional<double> asDoubleOrNull(const Json& v);

}  // namespace qd::models::harness_admin
