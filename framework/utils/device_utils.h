#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <optional>
#include <utility>

class QWidget;

namespace qd::framework {

// Manufacturer data of a Bluetooth advertisement: 16-bit company identifier and its bytes, in the
// order the advertisement lists them.
using ManufacturerData = QList<std::pair<int, QByteArray>>;

// Recognises the wearables by the company identifiers in their advertisements and reads their MAC
// address from the manufacturer data.
struct DeviceUtils {
    static constexpr int kRingKey = 4660;  // 0x1234
    static constexpr int kBandKey = 1271;  // 0x04F7
    static constexpr std::array<int, 2> MANUFACTURER_DATA_KEYS = {kRingKey, kBandKey};

    // The MAC address in the manufacturer data ("0A:0B:0C:0D:0E:0F"); `deviceId` when the data holds
    // no wearable's entry or too few bytes.
    static QString switchCalculateMacAddress(const QString& deviceId, const ManufacturerData& data);
    static bool containsManufacturerDataKeys(const QList<int>& keys);
    // The bytes under the first wearable identifier of `data`; empty when there is none.
    static QByteArray getManufacturerDataKeys(const ManufacturerData& data);
    // A band's address is bytes 2..7 (more than 7 bytes needed), a ring's bytes 0..5 (more than 5);
    // upper-case hexadecimal joined by ":"; nothing when the list is too short.
    static std::optional<QString> convertByte2Mac(const QByteArray& bytes, bool band);
    static bool isRing(const QList<int>& keys);
    static bool isBand(const QList<int>& keys);
    // Takes the keyboard focus away from the window of `context`.
    static void hideKeyboard(QWidget* context);
};

}  // namespace qd::framework
