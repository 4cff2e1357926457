#include "tessary/core/scenario/runtime/scenario_state_map.h"

#include "tessary/core/scenario/models/json_coercion.h"

namespace qd::tessary {

const Json* ScenarioStateMap::value(const QString& key) const {
    return jsonMember(values_, key.toStdString());
}

void ScenarioStateMap::set(const QString& key, Json value) {
    const std::string name = key.toStdString();
    const auto found = values_.find(name);
    if (found != values_.end()) {
        if (*found == value) {
            return;
        }
        *found = std::move(value);
    } else {
        values_[name] = std::move(value);
    }
    emit changed();
}

void ScenarioStateMap::clear() {
    if (values_.empty()) {
        return;
    }
    values_ = Json::object();
    emit changed();
}

}  // namespace qd::tessary
