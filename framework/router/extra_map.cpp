#include "framework/router/extra_map.h"

#include "framework/router/route_error.h"

#include <QVariantHash>

#include <cmath>

namespace qd::framework {

ExtraMap::ExtraMap(const QVariant& extra) {
    switch (extra.metaType().id()) {
        case QMetaType::QVariantMap:
            map_ = extra.toMap();
            isMap_ = true;
            break;
        case QMetaType::QVariantHash: {
            const QVariantHash hash = extra.toHash();
            for (auto it = hash.cbegin(); it != hash.cend(); ++it) {
                map_.insert(it.key(), it.value());
            }
            isMap_ = true;
            break;
        }
        default:
            break;
    }
}

bool ExtraMap::contains(const QString& key) const {
    const auto it = map_.constFind(key);
    return it != map_.cend() && it->isValid() && !it->isNull();
}

QVariant ExtraMap::value(const QString& key) const {
    return contains(key) ? map_.value(key) : QVariant();
}

bool ExtraMap::isNumber(const QVariant& value) {
    switch (value.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Double:
        case QMetaType::Float:
            return true;
        default:
            return false;
    }
}

void ExtraMap::failType(const QString& key, const char* expected) const {
    throw RouteError(QStringLiteral("The navigation's extra value \"%1\" must be %2")
                         .arg(key, QString::fromLatin1(expected)));
}

std::optional<qint64> ExtraMap::optionalInteger(const QString& key) const {
    if (!contains(key)) {
        return std::nullopt;
    }
    const QVariant v = map_.value(key);
    if (!isNumber(v)) {
        failType(key, "a number");
    }
    const double d = v.toDouble();
    if (!std::isfinite(d)) {
        failType(key, "a finite number");
    }
    if (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float) {
        return qint64(std::trunc(d));
    }
    return v.toLongLong();
}

qint64 ExtraMap::integer(const QString& key, qint64 fallback) const {
    return optionalInteger(key).value_or(fallback);
}

qint64 ExtraMap::requiredInteger(const QString& key) const {
    requiredValue(key);
    return *optionalInteger(key);
}

double ExtraMap::number(const QString& key, double fallback) const {
    if (!contains(key)) {
        return fallback;
    }
    const QVariant v = map_.value(key);
    if (!isNumber(v)) {
        failType(key, "a number");
    }
    return v.toDouble();
}

std::optional<QString> ExtraMap::optionalText(const QString& key) const {
    if (!contains(key)) {
        return std::nullopt;
    }
    const QVariant v = map_.value(key);
    if (v.metaType().id() != QMetaType::QString) {
        failType(key, "a text");
    }
    return v.toString();
}

QString ExtraMap::text(const QString& key, const QString& fallback) const {
    return optionalText(key).value_or(fallback);
}

QString ExtraMap::requiredText(const QString& key) const {
    requiredValue(key);
    return *optionalText(key);
}

bool ExtraMap::boolean(const QString& key, bool fallback) const {
    if (!contains(key)) {
        return fallback;
    }
    const QVariant v = map_.value(key);
    if (v.metaType().id() != QMetaType::Bool) {
        failType(key, "true or false");
    }
    return v.toBool();
}

bool ExtraMap::requiredBoolean(const QString& key) const {
    requiredValue(key);
    return boolean(key, false);
}

std::optional<QVariantMap> ExtraMap::optionalMap(const QString& key) const {
    const ExtraMap nested(value(key));
    return nested.isMap() ? std::optional<QVariantMap>(nested.map()) : std::nullopt;
}

QVariant ExtraMap::requiredValue(const QString& key) const {
    if (!contains(key)) {
        throw RouteError(QStringLiteral("The navigation's extra value \"%1\" is missing").arg(key));
    }
    return map_.value(key);
}

}  // namespace qd::framework
