#include "models/stores/device_store.h"

#include "framework/stores/store_description.h"

namespace qd::models {

using framework::describeValue;
using framework::ObservableBatch;

DeviceStore::DeviceStore(QObject* parent) : QObject(parent) {
    actions_.nameFields({{&scanning_, "scanning"},
                         {&batteryLevel_, "batteryLevel"},
                         {&curtSyncCount_, "curtSyncCount"},
                         {&deviceInfo_, "deviceInfo"}});
}

DeviceStore::~DeviceStore() = default;

void DeviceStore::setScanning(bool scanning) {
    actions_.run("setScanning", [&](ObservableBatch& batch) { storeAssign(batch, scanning_, scanning); });
}

void DeviceStore::setBatteryLevel(int level) {
    actions_.run("setBatteryLevel", [&](ObservableBatch& batch) {
        storeAssign(batch, batteryLevel_, level > 0 ? level : batteryLevel_.get());
    });
}

void DeviceStore::curtSyncProcessIncrease() {
    actions_.run("curtSyncProcessIncrease", [&](ObservableBatch& batch) {
        storeAssign(batch, curtSyncCount_, curtSyncCount_.get() + 1);
    });
}

QString DeviceStore::description() const {
    return framework::StoreDescription()
        .add(u"scanning", describeValue(scanning_.get()))
        .add(u"batteryLevel", describeValue(batteryLevel_.get()))
        .add(u"curtSyncCount", describeValue(curtSyncCount_.get()))
        .add(u"deviceInfo", describeKind(deviceInfo_.get(), "DeviceInfo"))
        .text();
}

}  // namespace qd::models
