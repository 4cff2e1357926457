#include "framework/models/common/map_text.h"

#include <cmath>

namespace qd::framework {

namespace {

void append(const Json& value, QString& out) {
    switch (value.type()) {
        case Json::value_t::object: {
            out += QLatin1Char('{');
            bool first = true;
            for (const auto& [key, item] : value.get_ref<const Json::object_t&>()) {
                if (!first) {
                    out += QStringLiteral(", ");
                }
                first = false;
                out += toQString(key);
                out += QStringLiteral(": ");
                append(item, out);
            }
            out += QLatin1Char('}');
            return;
        }
        case Json::value_t::array: {
            out += QLatin1Char('[');
            bool first = true;
            for (const Json& item : value) {
                if (!first) {
                    out += QStringLiteral(", ");
                }
                first = false;
                append(item, out);
            }
            out += QLatin1Char(']');
            return;
        }
        case Json::value_t::string:
            out += toQString(value.get_ref<const Json::string_t&>());
            return;
        case Json::value_t::number_float: {
            const double number = value.get<double>();
            if (std::isnan(number)) {
                out += QStringLiteral("NaN");
            } else if (std::isinf(number)) {
                out += number > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
            } else {
                out += toQString(value.dump());
            }
            return;
        }
        case Json::value_t::discarded:
            out += QStringLiteral("null");
            return;
        default:
            out += toQString(value.dump());
            return;
    }
}

}  // namespace

QString mapText(const Json& value) {
    QString out;
    append(value, out);
    return out;
}

}  // namespace qd::framework
