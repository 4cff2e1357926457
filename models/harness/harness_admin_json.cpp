#include "models/harness/harness_admin_json.h"

#include "models/harness/harness_logging.h"
#include "models/resource/json_text_form.h"

#include <charconv>

namespace qd::models::harness_admin {

QList<Json> asList(const Json& v) {
    QList<Json> out;
    if (!v.is_array()) {
        return out;
    }
    out.reserve(qsizetype(v.size()));
    for (const Json& item : v) {
        out.append(item.is_object() ? item : Json::object());
    }
    return out;
}

QList<Json> extractList(const Json& object, std::initializer_list<std::string_view> keys) {
    if (!object.is_object()) {
        return {};
    }
    for (std::string_view key : keys) {
        const auto it = object.find(key);
        if (it != object.end() && it->is_array() && !it->empty()) {
            return asList(*it);
        }
    }
    return {};
}

Json asMap(const Json& v) {
    return v.is_object() ? v : Json::object();
}

std::optional<Json> adminMapOrNull(const Json& v) {
    if (v.is_object() && !v.empty()) {
        return v;
    }
    return std::nullopt;
}

std::optional<double> asDoubleOrNull(const Json& v) {
    if (v.is_null()) {
        return std::nullopt;
    }
    if (v.is_number()) {
        return v.get<double>();
    }
    const std::string text = jsonTextForm(v).trimmed().toStdString();
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+') {
        ++begin;
    }
    double value = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    if (begin == end || ec != std::errc() || ptr != end) {
        qCInfo(lcHarness) << "Not a number, left out:" << text.size() << "characters";
        return std::nullopt;
    }
    return value;
}

}  // namespace qd::models::harness_admin
