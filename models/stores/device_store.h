#pragma once

#include "framework/core/observable.h"
#include "models/devices/device_info.h"
#include "models/stores/store_support.h"

#include <QObject>

#include <optional>

namespace qd::models {

// The live state of a wearable's synchronisation: the scan for the bound device, its battery
// level and the records synchronised since the process started. One per process.
class DeviceStore : public QObject {
    Q_OBJECT

public:
    explicit DeviceStore(QObject* parent = nullptr);
    ~DeviceStore() override;

    const framework::Observable<bool>& scanning() const { return scanning_; }
    const framework::Observable<int>& batteryLevel() const { return batteryLevel_; }
    const framework::Observable<int>& curtSyncCount() const { return curtSyncCount_; }
    // Nothing assigns it.
    const framework::Observable<std::optional<DeviceInfo>>& deviceInfo() const { return deviceInfo_; }

    void setScanning(bool scanning);
    // A level of 0 or below (a device that cannot tell) keeps the level shown; no upper bound.
    void setBatteryLevel(int level);
    // One more record synchronised; never reset.
    void curtSyncProcessIncrease();

    QString description() const;

private:
    StoreActions actions_{QStringLiteral("_DeviceStore")};
    framework::Observable<bool> scanning_{false};
    framework::Observable<int> batteryLevel_{0};
    framework::Observable<int> curtSyncCount_{0};
    framework::Observable<std::optional<DeviceInfo>> deviceInfo_;
};

}  // namespace qd::models
