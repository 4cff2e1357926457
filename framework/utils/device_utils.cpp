#include "framework/utils/device_utils.h"

#include <QStringList>
#include <QWidget>

#include <algorithm>

namespace qd::framework {

namespace {

bool isWearableKey(int key) {
    return std::find(DeviceUtils::MANUFACTURER_DATA_KEYS.begin(), DeviceUtils::MANUFACTURER_DATA_KEYS.end(),
                     key) != DeviceUtils::MANUFACTURER_DATA_KEYS.end();
}

QList<int> keysOf(const ManufacturerData& data) {
    QList<int> keys;
    for (const auto& entry : data) {
        keys << entry.first;
    }
    return keys;
}

}  // namespace

QString DeviceUtils::switchCalculateMacAddress(const QString& deviceId, const ManufacturerData& data) {
    const QList<int> keys = keysOf(data);
    if (!containsManufacturerDataKeys(keys)) {
        return deviceId;
    }
    return convertByte2Mac(getManufacturerDataKeys(data), isBand(keys)).value_or(deviceId);
}

bool DeviceUtils::containsManufacturerDataKeys(const QList<int>& keys) {
    return std::any_of(keys.begin(), keys.end(), isWearableKey);
}

QByteArray DeviceUtils::getManufacturerDataKeys(const ManufacturerData& data) {
    const auto entry =
        std::find_if(data.begin(), data.end(), [](const auto& pair) { return isWearableKey(pair.first); });
    return entry == data.end() ? QByteArray() : entry->second;
}

std::optional<QString> DeviceUtils::convertByte2Mac(const QByteArray& bytes, bool band) {
    qsizetype first = 0;
    if (band) {
        if (bytes.size() <= 7) {
            return std::nullopt;
        }
        first = 2;
    } else if (bytes.size() <= 5) {
        return std::nullopt;
    }
    QStringList parts;
    for (qsizetype i = first; i < first + 6; ++i) {
        parts << QStringLiteral("%1").arg(static_cast<quint8>(bytes[i]), 2, 16, QLatin1Char('0')).toUpper();
    }
    return parts.join(QLatin1Char(':'));
}

bool DeviceUtils::isRing(const QList<int>& keys) {
    return keys.contains(kRingKey);
}

bool DeviceUtils::isBand(const QList<int>& keys) {
    return keys.contains(kBandKey);
}

void DeviceUtils::hideKeyboard(QWidget* context) {
    if (context == nullptr) {
        return;
    }
    if (QWidget* focused = context->window()->focusWidget()) {
        focused->clearFocus();
    }
}

}  // namespace qd::framework
