#include "tessary/widgets/debug/shared/debug_utils.h"

#include "framework/core/json_parse.h"

namespace qd::tessary {

QString debugFormatTimestamp(const QDateTime& time) {
    const QTime t = time.time();
    return QStringLiteral("%1:%2:%3")
        .arg(t.hour(), 2, 10, QLatin1Char('0'))
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.second(), 2, 10, QLatin1Char('0'));
}

QColor debugGetRoleColor(const QString& role) {
    const QString lower = role.toLower();
    if (lower == u"user") {
        return QColor(0x21, 0x96, 0xF3);
    }
    if (lower == u"assistant") {
        return QColor(0x4C, 0xAF, 0x50);
    }
    if (lower == u"system") {
        return QColor(0xFF, 0x98, 0x00);
    }
    if (lower == u"tool") {
        return QColor(0x9C, 0x27, 0xB0);
    }
    return QColor(0x9E, 0x9E, 0x9E);
}

QString debugFormatJson(const framework::Json& value) {
    if (value.is_object() || value.is_array()) {
        // Text that is not UTF-8 is shown replaced rather than failing the view.
        return QString::fromStdString(value.dump(2, ' ', false, framework::Json::error_handler_t::replace));
    }
    if (value.is_string()) {
        const std::string& raw = value.get_ref<const std::string&>();
        plat::JsonParseFailure failure;
        const framework::Json parsed = framework::parseJson(std::string_view(raw), &failure);
        if (failure.kind != plat::JsonParseFailure::Kind::None) {
            return QString::fromStdString(raw);
        }
        return QString::fromStdString(parsed.dump(2));
    }
    if (value.is_null()) {
        return QStringLiteral("null");
    }
    return QString::fromStdString(value.dump());
}

}  // namespace qd::tessary
