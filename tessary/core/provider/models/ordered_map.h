#pragma once

#include "framework/core/json.h"
#include "framework/core/json_path.h"
#include "framework/core/ordered_map.h"
#include "framework/core/record_codecs.h"
#include "tessary/core/provider/models/record_support.h"

#include <QString>
#include <QStringList>

namespace qd::tessary {

// Providers and models by text key in the order their keys were first added, as the catalogue
// and the stores keep them, with the debug text the records print.
template <class V>
class OrderedMap : public framework::OrderedMap<QString, V> {
public:
    using framework::OrderedMap<QString, V>::OrderedMap;

    // "{key: value, ...}" with each value's debug text.
    QString toString() const {
        QString out(u'{');
        bool first = true;
        for (const auto& [key, value] : *this) {
            if (!first) {
                out += QStringLiteral(", ");
            }
            first = false;
            out += key + QStringLiteral(": ") + record::debugValue(value);
        }
        out += u'}';
        return out;
    }
};

}  // namespace qd::tessary

namespace qd::framework {

template <class V>
struct JsonCodec<qd::tessary::OrderedMap<V>> {
    static void read(const Json& json, qd::tessary::OrderedMap<V>& out, const JsonPath& path) {
        JsonCodec<OrderedMap<QString, V>>::read(json, out, path);
    }
    static Json write(const qd::tessary::OrderedMap<V>& map) {
        return JsonCodec<OrderedMap<QString, V>>::write(map);
    }
};

}  // namespace qd::framework
