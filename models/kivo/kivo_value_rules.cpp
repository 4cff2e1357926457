#include "models/kivo/kivo_value_rules.h"

#include <cmath>

namespace qd::models::kivo_rules {

using framework::Json;

namespace {

std::optional<qint64> numberValue(const Json& value) {
    if (value.is_number_integer()) {
        return value.get<qint64>();
    }
    if (value.is_number_unsigned()) {
        return qint64(value.get<quint64>());
    }
    if (value.is_number_float()) {
        const double v = std::trunc(value.get<double>());
        if (std::isfinite(v) && std::abs(v) < 9.2e18) {
            return qint64(v);
        }
        return std::nullopt;
    }
    if (value.is_string() && !value.get_ref<const std::string&>().empty()) {
        bool ok = false;
        const qlonglong parsed =
            QString::fromStdString(value.get_ref<const std::string&>()).toLongLong(&ok, 10);
        if (ok) {
            return qint64(parsed);
        }
    }
    return std::nullopt;
}

}  // namespace

const Json& at(const Json& object, const char* key) {
    static const Json null;
    if (!object.is_object()) {
        return null;
    }
    const auto it = object.find(key);
    return it == object.end() ? null : *it;
}

const Json& either(const Json& object, const char* key, const char* otherKey) {
    const Json& first = at(object, key);
    return first.is_null() ? at(object, otherKey) : first;
}

QString text(const Json& value) {
    if (value.is_null()) {
        return {};
    }
    if (value.is_string()) {
        return framework::toQString(value.get_ref<const std::string&>());
    }
    return framework::toQString(value.dump());
}

std::optional<QString> optionalText(const Json& value) {
    QString t = text(value);
    if (t.isEmpty()) {
        return std::nullopt;
    }
    return t;
}

qint64 integer(const Json& value) {
    return numberValue(value).value_or(0);
}

std::optional<qint64> optionalInteger(const Json& value) {
    return numberValue(value);
}

Json map(const Json& value) {
    if (value.is_object()) {
        return value;
    }
    if (value.is_string() && !value.get_ref<const std::string&>().empty()) {
        Json decoded = Json::parse(value.get_ref<const std::string&>(), nullptr, false);
        if (decoded.is_object()) {
            return decoded;
        }
    }
    return Json::object();
}

Json listOfMaps(const Json& value) {
    Json list = Json::array();
    if (value.is_array()) {
        for (const Json& element : value) {
            if (element.is_object()) {
                list.push_back(element);
            }
        }
    }
    return list;
}

}  // namespace qd::models::kivo_rules
