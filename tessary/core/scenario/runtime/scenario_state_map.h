#pragma once

#include "framework/core/json.h"
#include "framework/core/observable.h"

#include <QString>

namespace qd::tessary {

using framework::Json;

// An observable map of a running scenario UI (form values or UI values). Every entry that is
// set to a new value notifies once, so views that read the map rebuild after each change.
class ScenarioStateMap : public framework::ObservableBase {
public:
    using framework::ObservableBase::ObservableBase;

    // The whole map, an object in insertion order.
    const Json& get() const { return values_; }
    // The entry of `key`, or nullptr.
    const Json* value(const QString& key) const;
    bool contains(const QString& key) const { return value(key) != nullptr; }

    void set(const QString& key, Json value);
    // Empties the map; notifies when it held anything.
    void clear();

private:
    Json values_ = Json::object();
};

}  // namespace qd::tessary
