#include "models/devices/record_text.h"

#include "models/common/decimal_text.h"

namespace qd::models {

RecordText::RecordText(const char* className) : text_(QLatin1String(className) + QLatin1Char('{')) {}

RecordText& RecordText::append(const char* key, const QString& value) {
    if (!first_) {
        text_ += QLatin1String(", ");
    }
    first_ = false;
    text_ += QLatin1String(key) + QLatin1String(": ") + value;
    return *this;
}

RecordText& RecordText::add(const char* key, qint64 value) {
    return append(key, QString::number(value));
}

RecordText& RecordText::add(const char* key, double value) {
    return append(key, decimalText(value));
}

RecordText& RecordText::add(const char* key, bool value) {
    return append(key, value ? QStringLiteral("true") : QStringLiteral("false"));
}

RecordText& RecordText::add(const char* key, const QString& value) {
    return append(key, value);
}

RecordText& RecordText::add(const char* key, const std::optional<qint64>& value) {
    return value ? add(key, *value) : append(key, QStringLiteral("null"));
}

RecordText& RecordText::add(const char* key, const std::optional<double>& value) {
    return value ? add(key, *value) : append(key, QStringLiteral("null"));
}

}  // namespace qd::models
