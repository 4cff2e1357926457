#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace qd::models {

// The log text of a device record: "Name{key: value, key: value}". Reals always show a fraction
// (1.0), absent values show null. Nothing parses it.
class RecordText {
public:
    explicit RecordText(const char* className);

    RecordText& add(const char* key, qint64 value);
    RecordText& add(const char* key, double value);
    RecordText& add(const char* key, bool value);
    RecordText& add(const char* key, const QString& value);
    RecordText& add(const char* key, const std::optional<qint64>& value);
    RecordText& add(const char* key, const std::optional<double>& value);

    QString text() const { return text_ + QLatin1Char('}'); }

private:
    RecordText& append(const char* key, const QString& value);

    QString text_;
    bool first_ = true;
};

}  // namespace qd::models
