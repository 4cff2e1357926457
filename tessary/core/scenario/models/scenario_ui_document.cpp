#include "tessary/core/scenario/models/scenario_ui_document.h"

#include "framework/core/errors.h"
#include "tessary/core/scenario/layout/scenario_layout_template_registry.h"
#include "tessary/core/scenario/models/json_coercion.h"

#include <QHash>

#include <mutex>
#include <unordered_set>
#include <vector>

namespace qd::tessary {

namespace {

// The six keys under which the index and the collections find nested nodes.
constexpr std::string_view kNestedKeys[] = {"children", "components", "fields",
                                            "screens",  "regions",    "layout"};

template <class Visit>
void forEachNested(const Json& map, Visit&& visit) {
    for (std::string_view key : kNestedKeys) {
        const Json& value = jsonValueAt(map, key);
        if (value.is_object()) {
            visit(value);
        } else if (value.is_array()) {
            for (const Json& item : value) {
                visit(item);
            }
        }
    }
}

Json mapElements(const Json& value) {
    Json list = Json::array();
    if (value.is_array()) {
        for (const Json& item : value) {
            if (item.is_object()) {
                list.push_back(item);
            }
        }
    }
    return list;
}

// Visits "layout", then each map of "components", then each map of "screens".
template <class Visit>
void forEachRoot(const Json& document, Visit&& visit) {
    visit(jsonValueAt(document, "layout"));
    for (std::string_view key : {std::string_view("components"), std::string_view("screens")}) {
        const Json& list = jsonValueAt(document, key);
        if (list.is_array()) {
            for (const Json& item : list) {
                if (item.is_object()) {
                    visit(item);
                }
            }
        }
    }
}

Json dedupeMaps(std::vector<const Json*> maps) {
    Json list = Json::array();
    std::unordered_set<std::string> seen;
    for (const Json* map : maps) {
        if (seen.insert(map->dump()).second) {
            list.push_back(*map);
        }
    }
    return list;
}

bool isFieldMap(const Json& map) {
    if (jsonMember(map, "key") != nullptr) {
        return true;
    }
    return jsonMember(map, "label") != nullptr &&
           (jsonMember(map, "bind") != nullptr || jsonMember(map, "valuePath") != nullptr ||
            jsonMember(map, "type") != nullptr);
}

const Json& bindingSource(const Json& document) {
    const Json& moduleBinding = jsonValueAt(document, "moduleBinding");
    if (moduleBinding.is_object() && !moduleBinding.empty()) {
        return moduleBinding;
    }
    return jsonObjectOrEmpty(jsonValueAt(document, "module"));
}

std::optional<QString> textValue(const Json& map, std::string_view key) {
    return jsonStringOf(jsonValueAt(map, key));
}

struct ComponentIndex {
    std::vector<std::pair<QString, const Json*>> entries;
    QHash<QString, std::size_t> positions;
    // Lookups go straight to the component, without passing through the ordered entries.
    QHash<QString, const Json*> byId;

    void visit(const Json& value) {
        if (value.is_array()) {
            for (const Json& item : value) {
                visit(item);
            }
            return;
        }
        if (!value.is_object()) {
            return;
        }
        std::string scratch;
        auto id = jsonTextView(jsonValueAt(value, "id"), scratch);
        if (!id) {
            id = jsonTextView(jsonValueAt(value, "key"), scratch);
        }
        if (id) {
            std::string typeScratch;
            if (jsonTextView(jsonValueAt(value, "type"), typeScratch)) {
                const QString key = toQString(*id);
                const auto found = positions.constFind(key);
                if (found != positions.constEnd()) {
                    entries[*found].second = &value;
                } else {
                    positions.insert(key, entries.size());
                    entries.emplace_back(key, &value);
                }
                byId.insert(key, &value);
            }
        }
        forEachNested(value, [this](const Json& nested) { visit(nested); });
    }
};

}  // namespace

struct ScenarioUiDocument::State {
    Json document;
    ScenarioUiDocumentMode mode = ScenarioUiDocumentMode::legacy;
    ScenarioUiLayoutValidationResult validation;

    mutable std::once_flag indexOnce;
    mutable ComponentIndex index;
    mutable std::once_flag runtimeOnce;
    mutable std::unique_ptr<ScenarioUiDocument> runtimeDocument;

    const ComponentIndex& componentIndex() const {
        std::call_once(indexOnce,
                       [this] { forEachRoot(document, [this](const Json& root) { index.visit(root); }); });
        return index;
    }
    void compile() const {
        std::call_once(runtimeOnce, [this] {
            runtimeDocument = std::make_unique<ScenarioUiDocument>(ScenarioUiDocument::fromJson(
                ScenarioLayoutTemplateRegistry::compileRuntimeDocument(document)));
        });
    }
};

ScenarioUiDocument ScenarioUiDocument::fromJson(Json json) {
    if (!json.is_object()) {
        throw framework::JsonError(QStringLiteral("A scenario UI document must be an object"));
    }
    auto state = std::make_shared<State>();
    state->document = std::move(json);
    if (isAppDocument(state->document)) {
        state->mode = ScenarioUiDocumentMode::app;
        state->validation = validateLayoutJson(state->document);
    }
    return ScenarioUiDocument(std::move(state));
}

ScenarioUiDocumentMode ScenarioUiDocument::mode() const {
    return state_->mode;
}
const Json& ScenarioUiDocument::document() const {
    return state_->document;
}
const ScenarioUiLayoutValidationResult& ScenarioUiDocument::validation() const {
    return state_->validation;
}

Json ScenarioUiDocument::metadata() const {
    return jsonObjectOrEmpty(jsonValueAt(document(), "metadata"));
}
Json ScenarioUiDocument::layout() const {
    return jsonObjectOrEmpty(jsonValueAt(document(), "layout"));
}
Json ScenarioUiDocument::rules() const {
    return jsonObjectOrEmpty(jsonValueAt(document(), "rules"));
}
Json ScenarioUiDocument::theme() const {
    return jsonObjectOrEmpty(jsonValueAt(document(), "theme"));
}
Json ScenarioUiDocument::variants() const {
    return jsonObjectOrEmpty(jsonValueAt(document(), "variants"));
}
Json ScenarioUiDocument::fallback() const {
    return jsonObjectOrEmpty(jsonValueAt(document(), "fallback"));
}
Json ScenarioUiDocument::capabilities() const {
    return jsonObjectOrEmpty(jsonValueAt(document(), "capabilities"));
}
Json ScenarioUiDocument::bindings() const {
    return jsonObjectOrEmpty(jsonValueAt(document(), "bindings"));
}

std::optional<QString> ScenarioUiDocument::title() const {
    return textValue(document(), "title");
}
std::optional<QString> ScenarioUiDocument::description() const {
    return textValue(document(), "description");
}
std::optional<QString> ScenarioUiDocument::entry() const {
    return textValue(document(), "entry");
}
std::optional<QString> ScenarioUiDocument::schemaVersion() const {
    return textValue(document(), "schemaVersion");
}
std::optional<QString> ScenarioUiDocument::documentKind() const {
    if (auto kind = textValue(document(), "kind")) {
        return kind;
    }
    return textValue(document(), "type");
}
std::optional<QString> ScenarioUiDocument::layoutPreset() const {
    if (auto preset = textValue(document(), "layoutPreset")) {
        return preset;
    }
    return textValue(jsonObjectOrEmpty(jsonValueAt(document(), "layout")), "layoutPreset");
}
Json ScenarioUiDocument::layoutOptions() const {
    const Json& own = jsonValueAt(document(), "layoutOptions");
    if (own.is_object() && !own.empty()) {
        return own;
    }
    return jsonObjectOrEmpty(
        jsonValueAt(jsonObjectOrEmpty(jsonValueAt(document(), "layout")), "layoutOptions"));
}

Json ScenarioUiDocument::screens() const {
    return mapElements(jsonValueAt(document(), "screens"));
}
Json ScenarioUiDocument::components() const {
    return mapElements(jsonValueAt(document(), "components"));
}
Json ScenarioUiDocument::actions() const {
    return mapElements(jsonValueAt(document(), "actions"));
}

Json ScenarioUiDocument::moduleBinding() const {
    return bindingSource(document());
}

std::optional<ScenarioModuleBinding> ScenarioUiDocument::typedModuleBinding() const {
    return moduleBindingForDocument(document());
}

std::optional<ScenarioModuleBinding> ScenarioUiDocument::moduleBindingForDocument(const Json& document) {
    const Json& source = bindingSource(document);
    if (source.empty()) {
        return std::nullopt;
    }
    try {
        ScenarioModuleBinding binding = ScenarioModuleBinding::fromJson(source);
        if (binding.moduleId.trimmed().isEmpty()) {
            return std::nullopt;
        }
        return binding;
    } catch (const framework::JsonError&) {
        // A flag of the wrong type makes the binding unreadable; classification and validation
        // never fail, so such a document counts as unbound.
        return std::nullopt;
    }
}

bool ScenarioUiDocument::isModuleBoundDocument(const Json& document) {
    const auto binding = moduleBindingForDocument(document);
    return binding && binding->isFixedScenarioModule();
}

bool ScenarioUiDocument::isAppDocument(const Json& document) {
    std::string scratch;
    auto kind = jsonTextView(jsonValueAt(document, "kind"), scratch);
    if (!kind) {
        kind = jsonTextView(jsonValueAt(document, "type"), scratch);
    }
    if (kind && (*kind == "app" || *kind == "scenarioApp")) {
        return true;
    }
    if (jsonValueAt(document, "schemaVersion").is_null()) {
        return false;
    }
    return jsonMember(document, "screens") != nullptr || jsonMember(document, "components") != nullptr ||
           jsonMember(document, "layout") != nullptr;
}

Json ScenarioUiDocument::componentIndex() const {
    Json index = Json::object();
    for (const auto& [id, component] : state_->componentIndex().entries) {
        index[id.toStdString()] = *component;
    }
    return index;
}

const Json* ScenarioUiDocument::resolveComponent(const QString& id) const {
    return state_->componentIndex().byId.value(id, nullptr);
}

Json ScenarioUiDocument::collectActions() const {
    std::vector<const Json*> maps;
    const Json& own = jsonValueAt(document(), "actions");
    if (own.is_array()) {
        for (const Json& item : own) {
            if (item.is_object()) {
                maps.push_back(&item);
            }
        }
    }
    std::function<void(const Json&)> visit = [&](const Json& value) {
        if (value.is_array()) {
            for (const Json& item : value) {
                visit(item);
            }
            return;
        }
        if (!value.is_object()) {
            return;
        }
        const Json& actions = jsonValueAt(value, "actions");
        if (actions.is_array()) {
            for (const Json& item : actions) {
                if (item.is_object()) {
                    maps.push_back(&item);
                }
            }
        }
        forEachNested(value, visit);
    };
    forEachRoot(document(), visit);
    return dedupeMaps(std::move(maps));
}

Json ScenarioUiDocument::collectFields() const {
    std::vector<const Json*> maps;
    std::function<void(const Json&)> visit = [&](const Json& value) {
        if (value.is_array()) {
            for (const Json& item : value) {
                visit(item);
            }
            return;
        }
        if (!value.is_object()) {
            return;
        }
        if (isFieldMap(value)) {
            maps.push_back(&value);
        }
        forEachNested(value, visit);
    };
    forEachRoot(document(), visit);
    const Json& own = jsonValueAt(document(), "fields");
    if (own.is_array()) {
        for (const Json& item : own) {
            if (item.is_object()) {
                maps.push_back(&item);
            }
        }
    }
    return dedupeMaps(std::move(maps));
}

const Json& ScenarioUiDocument::runtimeJson() const {
    return runtimeDocument().document();
}

const ScenarioUiDocument& ScenarioUiDocument::runtimeDocument() const {
    state_->compile();
    return *state_->runtimeDocument;
}

namespace {

ScenarioUiKind previewKindFromLayout(const Json& layout, bool hasFields) {
    std::optional<QString> text = jsonStringOf(jsonValueAt(layout, "kind"));
    if (!text) {
        text = jsonStringOf(jsonValueAt(layout, "type"));
    }
    if (!text) {
        text = jsonStringOf(jsonValueAt(layout, "renderer"));
    }
    const QString lower = text.value_or(QString()).toLower();
    static const QHash<QString, ScenarioUiKind> kinds{
        {QStringLiteral("card"), ScenarioUiKind::card},
        {QStringLiteral("table"), ScenarioUiKind::table},
        {QStringLiteral("form"), ScenarioUiKind::form},
        {QStringLiteral("markdown"), ScenarioUiKind::markdown},
        {QStringLiteral("json"), ScenarioUiKind::json},
        {QStringLiteral("custom"), ScenarioUiKind::custom},
    };
    const auto found = kinds.constFind(lower);
    if (found != kinds.constEnd()) {
        return *found;
    }
    return hasFields ? ScenarioUiKind::form : ScenarioUiKind::panel;
}

}  // namespace

ScenarioUiSpec ScenarioUiDocument::previewSpec() const {
    if (mode() == ScenarioUiDocumentMode::legacy) {
        return ScenarioUiSpec::fromJson(document());
    }
    const Json layoutMap = layout();
    const Json fields = collectFields();

    Json styleSource = Json::object();
    if (Json documentTheme = theme(); !documentTheme.empty()) {
        styleSource["theme"] = std::move(documentTheme);
    }
    if (const Json& layoutTheme = jsonValueAt(layoutMap, "theme"); layoutTheme.is_object()) {
        styleSource["theme"] = layoutTheme;
    }
    if (Json documentVariants = variants(); !documentVariants.empty()) {
        styleSource["variants"] = std::move(documentVariants);
    }
    if (const Json& layoutVariants = jsonValueAt(layoutMap, "variants"); layoutVariants.is_object()) {
        styleSource["variants"] = layoutVariants;
    }
    Json styleMetadata = Json::object();
    writeTextIfPresent(styleMetadata, "schemaVersion", schemaVersion());
    writeTextIfPresent(styleMetadata, "documentKind", documentKind());
    writeTextIfPresent(styleMetadata, "entry", entry());
    writeMapIfNotEmpty(styleMetadata, "capabilities", capabilities());
    writeMapIfNotEmpty(styleMetadata, "fallback", fallback());
    styleSource["metadata"] = std::move(styleMetadata);

    ScenarioUiSpec spec;
    spec.kind = previewKindFromLayout(layoutMap, !fields.empty());
    spec.renderer = textValue(layoutMap, "renderer");
    if (!spec.renderer) {
        spec.renderer = textValue(layoutMap, "widget");
    }
    spec.style = ScenarioUiStyleSpec::fromJson(styleSource);
    spec.title = title();
    spec.description = description();
    spec.subtitle = textValue(layoutMap, "subtitle");
    spec.dataPath = textValue(layoutMap, "dataPath");
    if (!spec.dataPath) {
        spec.dataPath = textValue(bindings(), "data");
    }
    spec.compact = jsonAsBool(jsonValueAt(layoutMap, "compact")).value_or(false);
    spec.showRawJson = jsonAsBool(jsonValueAt(layoutMap, "showRawJson")).value_or(false);
    for (const Json& field : fields) {
        spec.fields.append(ScenarioUiFieldSpec::fromJson(field));
    }
    for (const Json& action : collectActions()) {
        spec.actions.append(ScenarioUiActionSpec::fromJson(action));
    }
    spec.layout = layoutMap;

    Json meta = metadata();
    writeTextIfPresent(meta, "schemaVersion", schemaVersion());
    writeTextIfPresent(meta, "documentKind", documentKind());
    writeTextIfPresent(meta, "entry", entry());
    writeTextIfPresent(meta, "layoutPreset", layoutPreset());
    writeMapIfNotEmpty(meta, "layoutOptions", layoutOptions());
    writeMapIfNotEmpty(meta, "bindings", bindings());
    writeMapIfNotEmpty(meta, "capabilities", capabilities());
    writeMapIfNotEmpty(meta, "fallback", fallback());
    writeMapIfNotEmpty(meta, "theme", theme());
    writeMapIfNotEmpty(meta, "variants", variants());
    meta["screenCount"] = screens().size();
    meta["componentCount"] = components().size();
    spec.metadata = std::move(meta);
    return spec;
}

}  // namespace qd::tessary
