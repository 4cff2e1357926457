#include "models/harness/harness_json.h"

#include "models/resource/json_text_form.h"

namespace qd::models::harness {

QString asString(const Json& v) {
    if (v.is_null()) {
        return {};
    }
    return jsonTextForm(v);
}

std::optional<QString> asStringOrNull(const Json& v) {
    if (v.is_null()) {
        return std::nullopt;
    }
    QString text = jsonTextForm(v);
    if (text.isEmpty()) {
        return std::nullopt;
    }
    return text;
}

std::optional<qint64> parseIntText(QStringView text) {
    text = text.trimmed();
    bool negative = false;
    if (!text.isEmpty() && (text[0] == u'+' || text[0] == u'-')) {
        negative = text[0] == u'-';
        text = text.mid(1);
    }
    if (text.isEmpty()) {
        return std::nullopt;
    }
    quint64 value = 0;
    const quint64 limit = negative ? quint64(std::numeric_limits<qint64>::max()) + 1
                                   : quint64(std::numeric_limits<qint64>::max());
    for (QChar c : text) {
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
        const quint64 d = quint64(c.unicode() - u'0');
        if (value > (limit - d) / 10) {
            return std::nullopt;
        }
        value = value * 10 + d;
    }
    return negative ? qint64(0 - value) : qint64(value);
}

std::optional<qint64> asIntOrNull(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null:
            return std::nullopt;
        case Json::value_t::number_integer:
            return *v.get_ptr<const Json::number_integer_t*>();
        case Json::value_t::number_unsigned: {
            const auto u = *v.get_ptr<const Json::number_unsigned_t*>();
            return u <= quint64(std::numeric_limits<qint64>::max()) ? std::optional<qint64>(qint64(u))
                                                                    : std::nullopt;
        }
        case Json::value_t::string:
            return parseIntText(framework::toQString(*v.get_ptr<const Json::string_t*>()));
        default:
            return parseIntText(jsonTextForm(v));
    }
}

bool asBool(const Json& v, bool defaultValue) {
    if (v.is_boolean()) {
        return v.get<bool>();
    }
    if (v.is_null()) {
        return defaultValue;
    }
    const QString text = jsonTextForm(v).toLower();
    if (text == u"true" || text == u"1") {
        return true;
    }
    if (text == u"false" || text == u"0") {
        return false;
    }
    return defaultValue;
}

QStringList asStringList(const Json& v) {
    QStringList out;
    if (!v.is_array()) {
        return out;
    }
    out.reserve(qsizetype(v.size()));
    for (const Json& item : v) {
        if (!item.is_null()) {
            out.append(jsonTextForm(item));
        }
    }
    return out;
}

std::optional<Json> asObjectOrNone(const Json& v) {
    if (v.is_object()) {
        return v;
    }
    return std::nullopt;
}

std::optional<Json> asObjectOrObjectText(const Json& v) {
    if (v.is_object()) {
        return v;
    }
    if (v.is_string() && !v.get_ref<const std::string&>().empty()) {
        Json decoded = Json::parse(v.get_ref<const std::string&>(), nullptr, false);
        if (decoded.is_object()) {
            return decoded;
        }
    }
    return std::nullopt;
}

const Json& member(const Json& object, std::string_view key) {
    static const Json null;
    if (!object.is_object()) {
        return null;
    }
    const auto it = object.find(key);
    return it == object.end() ? null : *it;
}

const Json& emptyObject() {
    static const Json empty = Json::object();
    return empty;
}

}  // namespace qd::models::harness
