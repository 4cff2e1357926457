#include "tessary/core/praxis/praxis_values.h"

#include "framework/core/canonical_json.h"
#include "framework/core/errors.h"
#include "framework/core/json_parse.h"

#include <QCryptographicHash>

namespace qd::tessary {

std::optional<qint64> parsePraxisInteger(const QString& text) {
    qsizetype i = 0;
    const bool negative = !text.isEmpty() && text[0] == u'-';
    if (negative) {
        i = 1;
    }
    if (i >= text.size()) {
        return std::nullopt;
    }
    quint64 value = 0;
    constexpr quint64 kLimit = quint64(1) << 63;  // |INT64_MIN|
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
        value = value * 10 + quint64(c - u'0');
        if (value > kLimit) {
            return std::nullopt;
        }
    }
    if (!negative && value == kLimit) {
        return std::nullopt;
    }
    return negative ? qint64(0 - value) : qint64(value);
}

QString praxisContentHash(const QString& content) {
    QString normalised = content;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return QStringLiteral("sha256:") +
           QString::fromLatin1(
               QCryptographicHash::hash(normalised.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString praxisJsonText(const framework::Json& value) {
    if (value.is_string()) {
        return QString::fromStdString(value.get_ref<const std::string&>());
    }
    return QString::fromUtf8(framework::canonicalJson(value));
}

QByteArray praxisCanonicalJson(const QString& cell) {
    const QByteArray utf8 = cell.toUtf8();
    framework::JsonParseFailure failure;
    const framework::Json value = framework::parseJson(QByteArrayView(utf8), &failure);
    if (value.is_discarded()) {
        throw framework::JsonError(QStringLiteral("Cell is not JSON: ") + failure.describe());
    }
    return framework::canonicalJson(value, framework::KeyOrder::SortedUtf16);
}

}  // namespace qd::tessary
