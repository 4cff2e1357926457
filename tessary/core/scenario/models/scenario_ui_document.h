#pragma once

#include "framework/core/json.h"
#include "tessary/core/scenario/models/scenario_ui_spec.h"
#include "tessary/core/scenario/modules/scenario_module_binding.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace qd::tessary {

using framework::Json;

enum class ScenarioUiDocumentMode {
    // A flat UI description, shown through the specification derived from it.
    legacy,
    // A scenario app document with screens, components and a layout tree.
    app,
};

// Findings about an app document: errors block rendering, warnings are advisory. Each is a
// Chinese text that begins with the path of the offending value or with "ui/layout.json".
struct ScenarioUiLayoutValidationResult {
    QStringList errors;
    QStringList warnings;
};

// A server-driven scenario UI document, classified and validated once when it is read. The model
// never changes the document; copies of a ScenarioUiDocument share it, and what it derives (the
// component index, the runtime form) is computed once.
//
// Texts of the document are read loosely: null and blank values count as absent, numbers and
// booleans as their text form, surrounding blanks are dropped.
class ScenarioUiDocument {
public:
    // `json` must be an object (JsonError otherwise); any content is accepted.
    static ScenarioUiDocument fromJson(Json json);

    ScenarioUiDocumentMode mode() const;
    const Json& document() const;
    const ScenarioUiLayoutValidationResult& validation() const;
    bool hasBlockingValidationErrors() const { return !validation().errors.isEmpty(); }

    // The map under the key of that name, empty when absent or not a map.
    Json metadata() const;
    Json layout() const;
    Json rules() const;
    Json theme() const;
    Json variants() const;
    Json fallback() const;
    Json capabilities() const;
    Json bindings() const;

    std::optional<QString> title() const;
    std::optional<QString> description() const;
    std::optional<QString> entry() const;
    std::optional<QString> schemaVersion() const;
    // "kind", else "type".
    std::optional<QString> documentKind() const;
    // "layoutPreset", else the layout's "layoutPreset".
    std::optional<QString> layoutPreset() const;
    // The top-level "layoutOptions" when it is a non-empty map, else the layout's.
    Json layoutOptions() const;

    // The map elements of the list of that name, in order; other elements are dropped.
    Json screens() const;
    Json components() const;
    Json actions() const;

    // "moduleBinding" when it is a non-empty map, else "module".
    Json moduleBinding() const;
    // The binding when its module id is not blank.
    std::optional<ScenarioModuleBinding> typedModuleBinding() const;

    // Id → component map of every map with an id (or key) and a type under "layout",
    // "components" and "screens"; a later map of an id replaces the earlier one in its place.
    Json componentIndex() const;
    // The indexed component of exactly that id, or nullptr; valid while the document lives.
    const Json* resolveComponent(const QString& id) const;

    // Action maps: the document's own first, then those of every node; duplicates (same JSON
    // text) dropped.
    Json collectActions() const;
    // Field maps of every node, then the document's own "fields"; duplicates dropped.
    Json collectFields() const;

    // The document as the renderer draws it (template applied, footers hoisted).
    const Json& runtimeJson() const;
    const ScenarioUiDocument& runtimeDocument() const;

    // The flat specification that travels with the document into the renderer.
    ScenarioUiSpec previewSpec() const;

    static bool isAppDocument(const Json& document);
    static bool isModuleBoundDocument(const Json& document);
    static std::optional<ScenarioModuleBinding> moduleBindingForDocument(const Json& document);
    static ScenarioUiLayoutValidationResult validateLayoutJson(const Json& document);
    // Does the document name a registered template (or is it bound to a fixed module)?
    static std::optional<QString> templateBackedDocumentError(const Json& document);
    // Does its structure keep to the template's whitelists? The first finding only.
    static std::optional<QString> templateBackedStructureError(const Json& document);

private:
    struct State;
    explicit ScenarioUiDocument(std::shared_ptr<const State> state) : state_(std::move(state)) {}

    std::shared_ptr<const State> state_;
};

}  // namespace qd::tessary
