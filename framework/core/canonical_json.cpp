#include "framework/core/canonical_json.h"

#include "framework/core/json_path.h"

#include <QCryptographicHash>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <system_error>
#include <vector>

namespace qd::framework {

namespace {

template <class Int>
void appendInteger(QByteArray& out, Int value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, qsizetype(result.ptr - buffer));
}

// Dart's double.toString: shortest round-trip digits placed as JavaScript's Number#toString does,
// plus ".0" for integral values in plain notation.
void appendDouble(QByteArray& out, double value, const JsonPath& path) {
    if (!std::isfinite(value)) {
        path.fail(QStringLiteral("must be a finite number, got %1")
                      .arg(std::isnan(value) ? QStringLiteral("NaN") : QStringLiteral("Infinity")));
    }
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string_view sci(buffer, std::size_t(result.ptr - buffer));  // "-1.2345e+22"

    const std::size_t ePos = sci.find('e');
    std::string_view mantissa = sci.substr(0, ePos);
    const bool negative = !mantissa.empty() && mantissa.front() == '-';
    if (negative) {
        mantissa.remove_prefix(1);
    }
    std::string digits;
    digits.reserve(mantissa.size());
    for (char c : mantissa) {
        if (c != '.') {
            digits.push_back(c);
        }
    }
    int exponent = 0;
    const std::string_view expText = sci.substr(ePos + 1);
    std::from_chars(expText.data() + (expText.front() == '+' ? 1 : 0), expText.data() + expText.size(),
                    exponent);

    if (negative) {
        out.append('-');
    }
    const int k = int(digits.size());
    const int n = exponent + 1;  // digits before the decimal point
    if (exponent >= -6 && exponent < 21) {
        if (k <= n) {
            out.append(digits.data(), k);
            out.append(QByteArray(n - k, '0'));
            out.append(".0");
        } else if (n > 0) {
            out.append(digits.data(), n);
            out.append('.');
            out.append(digits.data() + n, k - n);
        } else {
            out.append("0.");
            out.append(QByteArray(-n, '0'));
            out.append(digits.data(), k);
        }
        return;
    }
    out.append(digits.front());
    if (k > 1) {
        out.append('.');
        out.append(digits.data() + 1, k - 1);
    }
    out.append(exponent > 0 ? "e+" : "e-");
    appendInteger(out, std::abs(exponent));
}

// Length of the valid UTF-8 sequence starting at s[i], or 0 when it is not valid (overlong
// forms, surrogates and code points above U+10FFFF included).
int utf8SequenceLength(std::string_view s, std::size_t i) {
    const auto byte = [&](std::size_t at) { return at < s.size() ? (unsigned char)s[at] : 0u; };
    const unsigned c = byte(i);
    const auto cont = [&](std::size_t at) { return (byte(at) & 0xC0u) == 0x80u; };
    if (c >= 0xC2 && c <= 0xDF) {
        return cont(i + 1) ? 2 : 0;
    }
    if (c >= 0xE0 && c <= 0xEF) {
        const unsigned c1 = byte(i + 1);
        const bool ok = (c == 0xE0 ? c1 >= 0xA0 : true) && (c == 0xED ? c1 < 0xA0 : true);
        return ok && cont(i + 1) && cont(i + 2) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        const unsigned c1 = byte(i + 1);
        const bool ok = (c == 0xF0 ? c1 >= 0x90 : true) && (c == 0xF4 ? c1 < 0x90 : true);
        return ok && cont(i + 1) && cont(i + 2) && cont(i + 3) ? 4 : 0;
    }
    return 0;
}

void appendString(QByteArray& out, std::string_view s, const JsonPath& path) {
    static constexpr char hex[] = "0123456789abcdef";
    out.append('"');
    std::size_t runStart = 0;
    std::size_t i = 0;
    const auto flush = [&] { out.append(s.data() + runStart, qsizetype(i - runStart)); };
    while (i < s.size()) {
        const auto c = (unsigned char)s[i];
        if (c >= 0x80) {
            const int length = utf8SequenceLength(s, i);
            if (length == 0) {
                path.fail(QStringLiteral("must be valid UTF-8 text"));
            }
            i += std::size_t(length);
            continue;
        }
        if (c >= 0x20 && c != '"' && c != '\\') {
            ++i;
            continue;
        }
        flush();
        switch (c) {
            case '"':
                out.append("\\\"");
                break;
            case '\\':
                out.append("\\\\");
                break;
            case '\b':
                out.append("\\b");
                break;
            case '\f':
                out.append("\\f");
                break;
            case '\n':
                out.append("\\n");
                break;
            case '\r':
                out.append("\\r");
                break;
            case '\t':
                out.append("\\t");
                break;
            default: {
                const char escape[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
                out.append(escape, sizeof escape);
            }
        }
        ++i;
        runStart = i;
    }
    flush();
    out.append('"');
}

// UTF-16 code-unit order of two UTF-8 texts. Byte order is code point order, and the two orders
// part only where one text has a character of U+E000..U+FFFF (lead byte 0xEE or 0xEF) and the other
// one above U+FFFF (lead byte 0xF0..0xF4) at the first character that differs.
bool lessByUtf16(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    std::size_t i = 0;
    while (i < common && a[i] == b[i]) {
        ++i;
    }
    if (i == common) {
        return a.size() < b.size();
    }
    std::size_t start = i;
    while (start > 0 && ((unsigned char)a[start] & 0xC0u) == 0x80u) {
        --start;
    }
    const auto leadA = (unsigned char)a[start];
    const auto leadB = (unsigned char)b[start];
    const auto isBmpHigh = [](unsigned char lead) { return lead == 0xEE || lead == 0xEF; };
    const auto isSupplementary = [](unsigned char lead) { return lead >= 0xF0; };
    if (isBmpHigh(leadA) && isSupplementary(leadB)) {
        return false;
    }
    if (isSupplementary(leadA) && isBmpHigh(leadB)) {
        return true;
    }
    return (unsigned char)a[i] < (unsigned char)b[i];
}

// Line break and indentation before a member at `depth` (nothing in the compact form).
void appendBreak(QByteArray& out, int indent, int depth) {
    if (indent > 0) {
        out.append('\n');
        out.append(QByteArray(qsizetype(indent) * depth, ' '));
    }
}

void appendValue(QByteArray& out, const Json& value, KeyOrder keyOrder, int indent, int depth,
                 const JsonPath& path) {
    switch (value.type()) {
        case Json::value_t::null:
            out.append("null");
            return;
        case Json::value_t::boolean:
            out.append(value.get<bool>() ? "true" : "false");
            return;
        case Json::value_t::number_integer:
            appendInteger(out, *value.get_ptr<const Json::number_integer_t*>());
            return;
        case Json::value_t::number_unsigned:
            appendInteger(out, *value.get_ptr<const Json::number_unsigned_t*>());
            return;
        case Json::value_t::number_float:
            appendDouble(out, *value.get_ptr<const Json::number_float_t*>(), path);
            return;
        case Json::value_t::string:
            appendString(out, *value.get_ptr<const Json::string_t*>(), path);
            return;
        case Json::value_t::array: {
            out.append('[');
            const auto& items = *value.get_ptr<const Json::array_t*>();
            for (std::size_t i = 0; i < items.size(); ++i) {
                if (i > 0) {
                    out.append(',');
                }
                appendBreak(out, indent, depth + 1);
                appendValue(out, items[i], keyOrder, indent, depth + 1, JsonPath(path, i));
            }
            if (!items.empty()) {
                appendBreak(out, indent, depth);
            }
            out.append(']');
            return;
        }
        case Json::value_t::object: {
            const auto& object = *value.get_ptr<const Json::object_t*>();
            std::vector<const Json::object_t::value_type*> members;
            members.reserve(object.size());
            for (const auto& member : object) {
                members.push_back(&member);
            }
            if (keyOrder == KeyOrder::Sorted) {
                // std::string compares bytes as unsigned char: UTF-8 byte order is code point order.
                std::sort(members.begin(), members.end(),
                          [](auto* a, auto* b) { return a->first < b->first; });
            } else if (keyOrder == KeyOrder::SortedUtf16 && members.size() > 1) {
                std::sort(members.begin(), members.end(),
                          [](auto* a, auto* b) { return lessByUtf16(a->first, b->first); });
            }
            out.append('{');
            bool first = true;
            for (const auto* member : members) {
                if (!first) {
                    out.append(',');
                }
                first = false;
                appendBreak(out, indent, depth + 1);
                const JsonPath memberPath(path, member->first);
                appendString(out, member->first, memberPath);
                out.append(indent > 0 ? ": " : ":");
                appendValue(out, member->second, keyOrder, indent, depth + 1, memberPath);
            }
            if (!members.empty()) {
                appendBreak(out, indent, depth);
            }
            out.append('}');
            return;
        }
        case Json::value_t::binary:
        case Json::value_t::discarded:
            path.fail(
                QStringLiteral("cannot be written as JSON text (%1)").arg(QLatin1String(value.type_name())));
    }
}

}  // namespace

QByteArray canonicalJson(const Json& value, KeyOrder keyOrder) {
    QByteArray out;
    appendValue(out, value, keyOrder, 0, 0, JsonPath());
    return out;
}

QByteArray indentedJson(const Json& value, int indent) {
    QByteArray out;
    appendValue(out, value, KeyOrder::AsWritten, indent, 0, JsonPath());
    return out;
}

QByteArray sha256Hex(const QByteArray& data) {
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

}  // namespace qd::framework
