#pragma once

#include "framework/core/record.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace qd::framework {
class Clock;
}

namespace qd::models {

// The backend's record of a bound ring or band.
struct DeviceInfo {
    qint64 id = 0;  // the `deviceId` of every measurement of the device
    qint64 userId = 0;
    QString name;
    QString macName;     // the advertised name
    QString macAddress;  // six hex pairs joined by ":"
    std::optional<QString> version;
    std::optional<QString> remark;
    qint64 type = 0;  // 1 ring; every other kind is handled as a band
    qint64 subType = 1;
    qint64 status = 0;
    qint64 createTime = 0;
    qint64 updateTime = 0;
    QString merchant;
    std::optional<QString> logs;  // a JSON array stored as text
    qint64 reportTime = 0;        // last report to the backend, ms; 0 never
    qint64 batteryLevel = 0;      // percent
    qint64 unbindTime = 0;
    qint64 bindTime = 0;
    qint64 resetTime = 0;
    std::optional<qint64> transferTime;
    qint64 productLine = 1;
    qint64 cleanStrategy = 0;  // 0 manual, 1 automatic
    QString userName;

    static const framework::RecordSchema<DeviceInfo>& schema();

    // A device the backend does not know yet.
    static DeviceInfo from(const QString& macAddress, qint64 type);

    // "yyyy-MM-dd HH:mm" local, "未知" for 0.
    QString bindTimeText() const;
    QString resetTimeText() const;
    QString unbindTimeText() const;
    // "手动清理", "自动清理" or "未知".
    QString cleanStrategyText() const;
    // The entries of `logs` as texts; none when absent or empty. Throws JsonError when `logs`
    // is not a JSON array.
    QList<QString> logList() const;
    // By the age of the last report: green below 8 h, orange below 24 h, else translucent red.
    QColor reportColor(const framework::Clock& clock) const;
    QColor reportColor() const;

    friend bool operator==(const DeviceInfo&, const DeviceInfo&) = default;
};

}  // namespace qd::models
