#include "models/common/decimal_text.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace qd::models {

QString decimalText(double value) {
    if (std::isnan(value)) {
        return QStringLiteral("NaN");
    }
    if (std::isinf(value)) {
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    }
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string_view text(buffer, std::size_t(end - buffer));
    QString out = QString::fromLatin1(text.data(), qsizetype(text.size()));
    if (text.find_first_of(".e") == std::string_view::npos) {
        out += QStringLiteral(".0");
    }
    return out;
}

}  // namespace qd::models
