#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace qd::framework {

// The description text of a store: "name: value" entries joined by ",\n" and ended by "\n    ".
class StoreDescription {
public:
    StoreDescription& add(QStringView name, const QString& value) {
        entries_ << name.toString() + QStringLiteral(": ") + value;
        return *this;
    }
    QString text() const { return entries_.join(QStringLiteral(",\n")) + QStringLiteral("\n    "); }

private:
    QStringList entries_;
};

inline QString describeValue(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}
inline QString describeValue(qint64 value) {
    return QString::number(value);
}
inline QString describeValue(int value) {
    return QString::number(value);
}
inline QString describeValue(const QString& value) {
    return value;
}
inline QString describeValue(const std::optional<QString>& value) {
    return value ? *value : QStringLiteral("null");
}

}  // namespace qd::framework
