#include "tessary/core/scenario/models/json_coercion.h"

#include "framework/core/json_path.h"
#include "tessary/core/provider/models/json_values.h"

#include <QTimeZone>

#include <cmath>
#include <cstdio>
#include <limits>

namespace qd::tessary {

namespace {

// The characters Dart's String.trim removes.
bool isBlank(char32_t c) {
    switch (c) {
        case 0x09:
        case 0x0A:
        case 0x0B:
        case 0x0C:
        case 0x0D:
        case 0x20:
        case 0x85:
        case 0xA0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000:
        case 0xFEFF:
            return true;
        default:
            return c >= 0x2000 && c <= 0x200A;
    }
}

// Decodes the code point starting at `i`; `length` receives its byte count (1 for bad bytes).
char32_t decodeAt(std::string_view s, std::size_t i, std::size_t& length) {
    const auto b = static_cast<unsigned char>(s[i]);
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    if (extra > 0 && i + std::size_t(extra) >= s.size()) {
        length = 1;
        return b;
    }
    char32_t c = extra == 3 ? (b & 0x07) : extra == 2 ? (b & 0x0F) : extra == 1 ? (b & 0x1F) : b;
    for (int k = 1; k <= extra; ++k) {
        c = (c << 6) | (static_cast<unsigned char>(s[i + std::size_t(k)]) & 0x3F);
    }
    length = std::size_t(extra) + 1;
    return c;
}

}  // namespace

std::string_view trimText(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end) {
        const auto b = static_cast<unsigned char>(text[begin]);
        if (b < 0x80) {
            if (!isBlank(b)) {
                break;
            }
            ++begin;
            continue;
        }
        std::size_t length = 0;
        if (!isBlank(decodeAt(text, begin, length))) {
            break;
        }
        begin += length;
    }
    while (end > begin) {
        const auto b = static_cast<unsigned char>(text[end - 1]);
        if (b < 0x80) {
            if (!isBlank(b)) {
                break;
            }
            --end;
            continue;
        }
        std::size_t start = end - 1;
        while (start > begin && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
            --start;
        }
        std::size_t length = 0;
        if (!isBlank(decodeAt(text, start, length)) || start + length != end) {
            break;
        }
        end = start;
    }
    return text.substr(begin, end - begin);
}

bool equalsIgnoringCase(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') {
            c = char(c - 'A' + 'a');
        }
        if (c != lower[i]) {
            return false;
        }
    }
    return true;
}

std::optional<QString> jsonAsString(const Json& value) {
    if (value.is_null()) {
        return std::nullopt;
    }
    if (value.is_string()) {
        return framework::toQString(value.get_ref<const std::string&>());
    }
    return jsonText(value);
}

QStringList jsonAsStringList(const Json& value) {
    QStringList out;
    if (value.is_array()) {
        out.reserve(qsizetype(value.size()));
        for (const Json& item : value) {
            if (!item.is_null()) {
                out.append(*jsonAsString(item));
            }
        }
    } else if (value.is_string()) {
        const std::string_view trimmed = trimText(value.get_ref<const std::string&>());
        if (!trimmed.empty()) {
            out.append(toQString(trimmed));
        }
    }
    return out;
}

std::optional<qint64> jsonAsInt(const Json& value) {
    if (value.is_number_integer()) {
        return value.get<qint64>();
    }
    if (value.is_number_float()) {
        const double d = std::trunc(value.get<double>());
        if (!std::isfinite(d) || d < -9.2e18 || d > 9.2e18) {
            return std::nullopt;
        }
        return qint64(d);
    }
    if (value.is_null()) {
        return std::nullopt;
    }
    const QString text = jsonAsString(value)->trimmed();
    QStringView digits(text);
    bool negative = false;
    if (digits.startsWith(u'+') || digits.startsWith(u'-')) {
        negative = digits.startsWith(u'-');
        digits = digits.mid(1);
    }
    int base = 10;
    if (digits.startsWith(u"0x") || digits.startsWith(u"0X")) {
        base = 16;
        digits = digits.mid(2);
    }
    if (digits.isEmpty()) {
        return std::nullopt;
    }
    for (QChar c : digits) {
        const char16_t u = c.unicode();
        const bool decimal = u >= '0' && u <= '9';
        const bool hex = decimal || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
        if (base == 10 ? !decimal : !hex) {
            return std::nullopt;
        }
    }
    bool ok = false;
    const qint64 magnitude = digits.toLongLong(&ok, base);
    if (!ok) {
        return std::nullopt;
    }
    return negative ? -magnitude : magnitude;
}

std::optional<std::string_view> jsonTextView(const Json& value, std::string& scratch) {
    std::string_view text;
    if (value.is_string()) {
        text = value.get_ref<const std::string&>();
    } else if (value.is_null()) {
        return std::nullopt;
    } else {
        scratch = jsonText(value).toStdString();
        text = scratch;
    }
    text = trimText(text);
    if (text.empty()) {
        return std::nullopt;
    }
    return text;
}

std::optional<QString> jsonStringOf(const Json& value) {
    std::string scratch;
    const auto view = jsonTextView(value, scratch);
    if (!view) {
        return std::nullopt;
    }
    return toQString(*view);
}

std::optional<bool> jsonAsBool(const Json& value) {
    if (value.is_boolean()) {
        return value.get<bool>();
    }
    if (!value.is_string()) {
        return std::nullopt;
    }
    const std::string_view text = trimText(value.get_ref<const std::string&>());
    if (equalsIgnoringCase(text, "true")) {
        return true;
    }
    if (equalsIgnoringCase(text, "false")) {
        return false;
    }
    return std::nullopt;
}

const Json* jsonMember(const Json& map, std::string_view key) {
    if (!map.is_object()) {
        return nullptr;
    }
    for (const auto& entry : *map.get_ptr<const Json::object_t*>()) {
        if (entry.first == key) {
            return &entry.second;
        }
    }
    return nullptr;
}

const Json& jsonValueAt(const Json& map, std::string_view key) {
    static const Json null;
    const Json* value = jsonMember(map, key);
    return value != nullptr ? *value : null;
}

const Json& jsonObjectOrEmpty(const Json& value) {
    static const Json empty = Json::object();
    return value.is_object() ? value : empty;
}

void writeTextIfPresent(Json& json, const char* key, const std::optional<QString>& value) {
    if (value) {
        json[key] = value->toStdString();
    }
}

void writeListIfNotEmpty(Json& json, const char* key, const QStringList& value) {
    if (!value.isEmpty()) {
        json[key] = toJsonTextList(value);
    }
}

void writeMapIfNotEmpty(Json& json, const char* key, const Json& value) {
    if (value.is_object() && !value.empty()) {
        json[key] = value;
    }
}

bool jsonStrictBool(const Json& map, std::string_view key, bool fallback) {
    const Json* value = jsonMember(map, key);
    if (value == nullptr || value->is_null()) {
        return fallback;
    }
    if (!value->is_boolean()) {
        const framework::JsonPath root;
        const framework::JsonPath path(root, key);
        path.failType("a boolean", *value);
    }
    return value->get<bool>();
}

Json toJsonTextList(const QStringList& texts) {
    Json list = Json::array();
    for (const QString& text : texts) {
        list.push_back(text.toStdString());
    }
    return list;
}

QString isoDateTimeText(UtcMicroseconds instant, bool utc) {
    using namespace std::chrono;
    const auto day = floor<days>(instant);
    const year_month_day date{day};
    const auto timeOfDay = instant - day;
    const hh_mm_ss<microseconds> clock{timeOfDay};
    const int y = int(date.year());
    const auto micros = clock.subseconds().count();
    char buffer[64];
    char yearText[16];
    if (y >= 0 && y <= 9999) {
        std::snprintf(yearText, sizeof yearText, "%04d", y);
    } else {
        std::snprintf(yearText, sizeof yearText, "%c%06d", y < 0 ? '-' : '+', y < 0 ? -y : y);
    }
    int n = std::snprintf(buffer, sizeof buffer, "%s-%02u-%02uT%02d:%02d:%02d.%03d", yearText,
                          unsigned(date.month()), unsigned(date.day()), int(clock.hours().count()),
                          int(clock.minutes().count()), int(clock.seconds().count()), int(micros / 1000));
    if (micros % 1000 != 0) {
        n += std::snprintf(buffer + n, sizeof buffer - std::size_t(n), "%03d", int(micros % 1000));
    }
    QString text = QString::fromLatin1(buffer, n);
    if (utc) {
        text += u'Z';
    }
    return text;
}

QString isoDateTimeText(const QDateTime& time) {
    const bool utc = time.timeSpec() == Qt::UTC;
    const QDateTime shown = utc ? time : time.toLocalTime();
    // Wall-clock fields of the zone the time is shown in, counted as if they were UTC.
    const qint64 wallMs = shown.toMSecsSinceEpoch() + qint64(shown.offsetFromUtc()) * 1000;
    return isoDateTimeText(UtcMicroseconds(std::chrono::milliseconds(wallMs)), utc);
}

}  // namespace qd::tessary
