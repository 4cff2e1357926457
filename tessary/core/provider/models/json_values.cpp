#include "tessary/core/provider/models/json_values.h"

#include "framework/core/canonical_json.h"

#include <QHashFunctions>

#include <cmath>

namespace qd::tessary {

namespace {

bool isNumber(const Json& v) {
    return v.is_number();
}

std::size_t hashNumber(const Json& v, std::size_t seed) {
    // Every number hashes through its double value so that 7 and 7.0 agree.
    double d = v.get<double>();
    if (d == 0.0) {
        d = 0.0;  // -0.0 equals 0.0
    }
    return qHash(d, seed);
}

void appendText(QString& out, const Json& value);

void appendNumber(QString& out, const Json& value) {
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (std::isnan(d)) {
            out += QStringLiteral("NaN");
            return;
        }
        if (std::isinf(d)) {
            out += d > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
            return;
        }
    }
    out += QString::fromUtf8(framework::canonicalJson(value));
}

void appendText(QString& out, const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            out += QStringLiteral("null");
            return;
        case Json::value_t::boolean:
            out += value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
            return;
        case Json::value_t::string:
            out += framework::toQString(value.get_ref<const std::string&>());
            return;
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            appendNumber(out, value);
            return;
        case Json::value_t::array: {
            out += u'[';
            bool first = true;
            for (const Json& item : value) {
                if (!first) {
                    out += QStringLiteral(", ");
                }
                first = false;
                appendText(out, item);
            }
            out += u']';
            return;
        }
        case Json::value_t::object: {
            out += u'{';
            bool first = true;
            for (const auto& [key, item] : value.items()) {
                if (!first) {
                    out += QStringLiteral(", ");
                }
                first = false;
                out += framework::toQString(key);
                out += QStringLiteral(": ");
                appendText(out, item);
            }
            out += u'}';
            return;
        }
        case Json::value_t::binary:
            out += QStringLiteral("<binary>");
            return;
        case Json::value_t::discarded:
            out += QStringLiteral("<discarded>");
            return;
    }
}

}  // namespace

bool sameJson(const Json& a, const Json& b) {
    if (isNumber(a) || isNumber(b)) {
        return isNumber(a) && isNumber(b) && a == b;
    }
    if (a.type() != b.type()) {
        return false;
    }
    switch (a.type()) {
        case Json::value_t::array: {
            if (a.size() != b.size()) {
                return false;
            }
            for (std::size_t i = 0; i < a.size(); ++i) {
                if (!sameJson(a[i], b[i])) {
                    return false;
                }
            }
            return true;
        }
        case Json::value_t::object: {
            if (a.size() != b.size()) {
                return false;
            }
            for (const auto& [key, value] : a.items()) {
                const auto other = b.find(key);
                if (other == b.end() || !sameJson(value, *other)) {
                    return false;
                }
            }
            return true;
        }
        default:
            return a == b;
    }
}

std::size_t hashJson(const Json& value, std::size_t seed) {
    const std::size_t kind =
        seed ^ (std::size_t(value.is_number() ? 3 : int(value.type())) * 0x9e3779b97f4a7c15ull);
    switch (value.type()) {
        case Json::value_t::null:
        case Json::value_t::discarded:
            return kind;
        case Json::value_t::boolean:
            return qHash(value.get<bool>(), kind);
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return hashNumber(value, kind);
        case Json::value_t::string: {
            const std::string& s = value.get_ref<const std::string&>();
            return qHash(QByteArrayView(s.data(), qsizetype(s.size())), kind);
        }
        case Json::value_t::array: {
            std::size_t h = kind;
            for (const Json& item : value) {
                h = hashJson(item, h * 31 + 1);
            }
            return h;
        }
        case Json::value_t::object: {
            // Entries are summed so that the key order does not matter.
            std::size_t sum = 0;
            for (const auto& [key, item] : value.items()) {
                sum += hashJson(item, qHash(QByteArrayView(key.data(), qsizetype(key.size())), 0));
            }
            return kind ^ (sum + 0x632be59bd9b4e019ull);
        }
        case Json::value_t::binary:
            return kind;
    }
    return kind;
}

QString jsonText(const Json& value) {
    QString out;
    appendText(out, value);
    return out;
}

}  // namespace qd::tessary
