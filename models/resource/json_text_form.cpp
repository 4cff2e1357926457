#include "models/resource/json_text_form.h"

#include "framework/core/canonical_json.h"

namespace qd::models {

QString jsonTextForm(const framework::Json& value) {
    switch (value.type()) {
        case framework::Json::value_t::string:
            return framework::toQString(*value.get_ptr<const framework::Json::string_t*>());
        case framework::Json::value_t::number_integer:
            return QString::number(*value.get_ptr<const framework::Json::number_integer_t*>());
        case framework::Json::value_t::number_unsigned:
            return QString::number(*value.get_ptr<const framework::Json::number_unsigned_t*>());
        case framework::Json::value_t::boolean:
            return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
        case framework::Json::value_t::null:
            return QStringLiteral("null");
        default:
            return QString::fromUtf8(framework::canonicalJson(value));
    }
}

}  // namespace qd::models
