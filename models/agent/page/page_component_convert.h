#pragma once

#include "framework/core/record.h"
#include "models/agent/page/page_component_base.h"

#include <QList>

namespace qd::models {

// One component from a JSON object, its kind from "schemaName", else "type", upper-cased. An
// unknown or missing kind gives a shared empty text component; "DIVIDER" a shared divider. A
// wrong-typed value throws JsonError. Trees nest as deep as the record depth cap allows.
PageComponentPtr convertPageComponent(const framework::Json& json);
// Every element of a JSON array, in order; each must be an object.
QList<PageComponentPtr> convertPageComponents(const framework::Json& list);
// Every component's toJson(), in order.
framework::Json pageComponentsToJson(const QList<PageComponentPtr>& components);

namespace detail {
PageComponentPtr convertPageComponentAt(const framework::Json& json, const framework::JsonPath& path);
}

}  // namespace qd::models

// Lists of components inside records (children, section components).
template <>
struct qd::framework::JsonCodec<qd::models::PageComponentPtr> {
    static void read(const Json& json, qd::models::PageComponentPtr& out, const JsonPath& path) {
        out = qd::models::detail::convertPageComponentAt(json, path);
    }
    static Json write(const qd::models::PageComponentPtr& value) { return value ? value->toJson() : Json(); }
};
