#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace qd::framework {

// The extra object of a navigation read as a map with text keys, key by key with a default per
// key. An extra that is not a map (none at all, or some other object) reads as an empty map. A key
// holding null counts as absent. A present value of another type than the one asked for raises
// RouteError naming the key, as does a missing required key.
class ExtraMap {
public:
    ExtraMap() = default;
    explicit ExtraMap(const QVariant& extra);

    // The extra was a map (QVariantMap or QVariantHash).
    bool isMap() const { return isMap_; }
    const QVariantMap& map() const { return map_; }

    // Present and not null.
    bool contains(const QString& key) const;
    QVariant value(const QString& key) const;

    // Integers accept any number and keep its integer part.
    qint64 integer(const QString& key, qint64 fallback) const;
    std::optional<qint64> optionalInteger(const QString& key) const;
    qint64 requiredInteger(const QString& key) const;

    double number(const QString& key, double fallback) const;
    QString text(const QString& key, const QString& fallback) const;
    std::optional<QString> optionalText(const QString& key) const;
    QString requiredText(const QString& key) const;
    bool boolean(const QString& key, bool fallback) const;
    bool requiredBoolean(const QString& key) const;
    // A nested map, or nullopt when absent or not a map.
    std::optional<QVariantMap> optionalMap(const QString& key) const;
    // Present and not null, of any type.
    QVariant requiredValue(const QString& key) const;

private:
    static bool isNumber(const QVariant& value);
    [[noreturn]] void failType(const QString& key, const char* expected) const;

    QVariantMap map_;
    bool isMap_ = false;
};

}  // namespace qd::framework
