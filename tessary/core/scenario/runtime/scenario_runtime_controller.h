#pragma once

#include "framework/core/json.h"
#include "tessary/core/scenario/runtime/scenario_state_map.h"

#include <QString>
#include <QVariant>

namespace qd::tessary {

using framework::Json;

// The live state of a running scenario UI: form values by field key, UI values (current screen,
// view switches) and, per form key, where its value came from ("source": "user" after an edit,
// "initial" after a merge). Views observe the two state maps.
//
// Values are JSON. Qt values (date-times, sets, maps keyed by numbers) enter through
// `cloneQtValue`, which gives the same form the controller's copies have: date-times as ISO 8601
// text, every collection as a list, keys as text.
class ScenarioRuntimeController {
public:
    // All three maps start empty.
    ScenarioRuntimeController() = default;
    ScenarioRuntimeController(const ScenarioRuntimeController&) = delete;
    ScenarioRuntimeController& operator=(const ScenarioRuntimeController&) = delete;

    ScenarioStateMap& formState() { return formState_; }
    const ScenarioStateMap& formState() const { return formState_; }
    ScenarioStateMap& uiState() { return uiState_; }
    const ScenarioStateMap& uiState() const { return uiState_; }
    // Per form key a record holding "source"; the stored records, not a copy.
    const Json& fieldMetadata() const { return formFieldMetadata_; }

    // Detached deep copies: a caller may change them without touching the controller.
    Json snapshotFormState() const { return cloneMap(formState_.get()); }
    Json snapshotUiState() const { return cloneMap(uiState_.get()); }
    // Per form key a copy of its record ({} where the stored record is not an object).
    Json formFieldMetadata() const;
    // {"formState": ..., "uiState": ..., "formFieldMetadata": ...}, each a detached copy.
    Json snapshot() const;

    // Empties the form values and their records; the UI values stay.
    void replaceFormState();
    // Empties the UI values; the form values and records stay.
    void replaceUiState();
    // Empties the form values, the UI values and the records, in this order.
    void clear();

    void setFormValue(const QString& key, Json value);
    void setFormValueWithMetadata(const QString& key, Json value, const QString& source);
    // No metadata for UI values.
    void setUiValue(const QString& key, Json value);
    // Sets each entry of `map` (an object; anything else sets nothing) in its order and marks
    // every merged key "initial"; other keys keep their values and records.
    void mergeFormState(const Json& map);
    // Sets each entry of a deep copy of `map` into the UI state, in order.
    void mergeUiState(const Json& map);

    // The deep copy the controller's snapshots share.
    static Json cloneMap(const Json& map);
    static Json cloneValue(const Json& value);
    static Json cloneQtValue(const QVariant& value);

private:
    ScenarioStateMap formState_;
    ScenarioStateMap uiState_;
    Json formFieldMetadata_ = Json::object();
};

}  // namespace qd::tessary
