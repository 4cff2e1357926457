#include "tessary/core/tool/tool_params.h"

#include "tessary/core/tool/tool_exceptions.h"

#include <cmath>

namespace qd::tessary::params {

using framework::Json;

namespace {

const Json* find(const Json& params, const char* key) {
    if (!params.is_object()) {
        return nullptr;
    }
    auto it = params.find(key);
    if (it == params.end() || it->is_null()) {
        return nullptr;
    }
    return &*it;
}

[[noreturn]] void typeError(const char* key, const char* expected) {
    throw ToolArgumentTypeError(
        QStringLiteral("Argument \"%1\" must be %2").arg(QLatin1String(key), QLatin1String(expected)));
}

}  // namespace

std::optional<QString> text(const Json& params, const char* key) {
    const Json* value = find(params, key);
    if (!value) {
        return std::nullopt;
    }
    if (!value->is_string()) {
        typeError(key, "a text");
    }
    return framework::toQString(value->get<std::string>());
}

std::optional<qint64> integer(const Json& params, const char* key) {
    const Json* value = find(params, key);
    if (!value) {
        return std::nullopt;
    }
    if (value->is_number_integer() || value->is_number_unsigned()) {
        return value->get<qint64>();
    }
    if (value->is_number_float()) {
        const double number = value->get<double>();
        if (std::isfinite(number) && std::trunc(number) == number && std::abs(number) < 9e15) {
            return qint64(number);
        }
    }
    typeError(key, "an integer");
}

std::optional<bool> boolean(const Json& params, const char* key) {
    const Json* value = find(params, key);
    if (!value) {
        return std::nullopt;
    }
    if (!value->is_boolean()) {
        typeError(key, "true or false");
    }
    return value->get<bool>();
}

std::optional<Json> list(const Json& params, const char* key) {
    const Json* value = find(params, key);
    if (!value) {
        return std::nullopt;
    }
    if (!value->is_array()) {
        typeError(key, "a list");
    }
    return *value;
}

QString textForm(const Json& value) {
    return value.is_string() ? framework::toQString(value.get<std::string>())
                             : framework::toQString(value.dump());
}

Json property(const char* type, const QString& description) {
    return Json{{"type", type}, {"description", description.toStdString()}};
}

Json objectSchema(Json properties, Json required) {
    Json schema{{"type", "object"}, {"properties", std::move(properties)}};
    if (!required.is_null()) {
        schema["required"] = std::move(required);
    }
    return schema;
}

}  // namespace qd::tessary::params
