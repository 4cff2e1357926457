#include "tessary/core/scenario/models/scenario_ui_spec.h"

#include "tessary/core/provider/models/json_values.h"
#include "tessary/core/scenario/models/json_coercion.h"

#include <array>
#include <initializer_list>

namespace qd::tessary {

namespace {

// The first key (in the order given) whose value reads as text.
std::optional<QString> textOf(const Json& map, std::initializer_list<std::string_view> keys) {
    for (std::string_view key : keys) {
        if (auto text = jsonAsString(jsonValueAt(map, key))) {
            return text;
        }
    }
    return std::nullopt;
}

Json mapOrEmpty(const Json& value) {
    return value.is_object() ? value : Json::object();
}

// A list as it is, null as an empty list, anything else as a one-element list.
Json asList(const Json& value) {
    if (value.is_array()) {
        return value;
    }
    Json list = Json::array();
    if (!value.is_null()) {
        list.push_back(value);
    }
    return list;
}

constexpr std::array<const char*, 7> kKindNames{"panel",    "card", "table", "form",
                                                "markdown", "json", "custom"};
constexpr std::array<const char*, 4> kStyleNames{"primary", "secondary", "destructive", "ghost"};
constexpr std::array<const char*, 10> kFieldTypeNames{"text",    "markdown", "code", "json", "number",
                                                      "boolean", "datetime", "date", "list", "auto"};

ScenarioUiKind parseKind(const std::optional<QString>& text) {
    if (text) {
        const QString lower = text->toLower();
        for (std::size_t i = 1; i < kKindNames.size(); ++i) {
            if (lower == QLatin1String(kKindNames[i])) {
                return ScenarioUiKind(i);
            }
        }
    }
    return ScenarioUiKind::panel;
}

ScenarioUiActionStyle parseActionStyle(const std::optional<QString>& text) {
    if (text) {
        const QString lower = text->toLower();
        if (lower == u"primary") {
            return ScenarioUiActionStyle::primary;
        }
        if (lower == u"destructive" || lower == u"danger") {
            return ScenarioUiActionStyle::destructive;
        }
        if (lower == u"ghost") {
            return ScenarioUiActionStyle::ghost;
        }
    }
    return ScenarioUiActionStyle::secondary;
}

ScenarioUiFieldType parseFieldType(const std::optional<QString>& text) {
    if (text) {
        const QString lower = text->toLower();
        if (lower == u"bool") {
            return ScenarioUiFieldType::boolean;
        }
        for (std::size_t i = 0; i + 1 < kFieldTypeNames.size(); ++i) {
            if (lower == QLatin1String(kFieldTypeNames[i])) {
                return ScenarioUiFieldType(i);
            }
        }
    }
    return ScenarioUiFieldType::auto_;
}

bool isExactlyTrue(const Json& value) {
    return value.is_boolean() && value.get<bool>();
}

}  // namespace

QString scenarioUiKindName(ScenarioUiKind kind) {
    return QLatin1String(kKindNames[std::size_t(kind)]);
}
QString scenarioUiActionStyleName(ScenarioUiActionStyle style) {
    return QLatin1String(kStyleNames[std::size_t(style)]);
}
QString scenarioUiFieldTypeName(ScenarioUiFieldType type) {
    return QLatin1String(kFieldTypeNames[std::size_t(type)]);
}

bool ScenarioUiStyleSpec::isEmpty() const {
    return !preset && !density && !accent && variants.empty() && metadata.empty();
}

ScenarioUiStyleSpec ScenarioUiStyleSpec::fromJson(const Json& value) {
    ScenarioUiStyleSpec style;
    if (!value.is_object()) {
        return style;
    }
    const Json& themeEntry = jsonValueAt(value, "theme");
    const Json& theme = themeEntry.is_object() ? themeEntry : value;
    const Json& ownVariants = jsonValueAt(value, "variants");
    const Json& variants = ownVariants.is_object() ? ownVariants : jsonValueAt(theme, "variants");
    if (variants.is_object()) {
        for (const auto& [key, item] : variants.items()) {
            style.variants[key] = jsonText(item).toStdString();
        }
    }
    const Json& ownMetadata = jsonValueAt(value, "metadata");
    const Json& metadata = ownMetadata.is_object() ? ownMetadata : jsonValueAt(theme, "metadata");
    if (metadata.is_object()) {
        style.metadata = metadata;
    }
    style.preset = textOf(theme, {"preset", "name"});
    style.density = jsonAsString(jsonValueAt(theme, "density"));
    style.accent = jsonAsString(jsonValueAt(theme, "accent"));
    return style;
}

Json ScenarioUiStyleSpec::toJson() const {
    Json theme = Json::object();
    writeTextIfPresent(theme, "preset", preset);
    writeTextIfPresent(theme, "density", density);
    writeTextIfPresent(theme, "accent", accent);
    writeMapIfNotEmpty(theme, "metadata", metadata);
    Json json = Json::object();
    if (!theme.empty()) {
        json["theme"] = std::move(theme);
    }
    writeMapIfNotEmpty(json, "variants", variants);
    return json;
}

ScenarioUiActionSpec ScenarioUiActionSpec::fromJson(const Json& value) {
    ScenarioUiActionSpec action;
    if (!value.is_object()) {
        return action;
    }
    action.id = textOf(value, {"id", "name"}).value_or(action.id);
    action.label = textOf(value, {"label", "title", "name"}).value_or(action.label);
    action.type = textOf(value, {"type", "kind", "actionType"});
    action.event = textOf(value, {"event", "eventName"});
    action.target = textOf(value, {"to", "target", "screen"});
    action.icon = jsonAsString(jsonValueAt(value, "icon"));
    action.style = parseActionStyle(jsonAsString(jsonValueAt(value, "style")));
    action.requires_ = jsonAsStringList(jsonValueAt(value, "requires"));
    action.showIf = jsonAsString(jsonValueAt(value, "showIf"));
    action.enabledIf = jsonAsString(jsonValueAt(value, "enabledIf"));
    action.payload = mapOrEmpty(jsonValueAt(value, "payload"));
    action.primary = jsonStrictBool(value, "primary", false);
    action.confirmBeforeRun =
        isExactlyTrue(jsonValueAt(value, "confirm")) || isExactlyTrue(jsonValueAt(value, "confirmBeforeRun"));
    action.confirmText = jsonAsString(jsonValueAt(value, "confirmText"));
    action.metadata = mapOrEmpty(jsonValueAt(value, "metadata"));
    return action;
}

Json ScenarioUiActionSpec::toJson() const {
    Json json = Json::object();
    json["id"] = id.toStdString();
    json["label"] = label.toStdString();
    writeTextIfPresent(json, "type", type);
    writeTextIfPresent(json, "event", event);
    writeTextIfPresent(json, "target", target);
    writeTextIfPresent(json, "icon", icon);
    json["style"] = scenarioUiActionStyleName(style).toStdString();
    writeListIfNotEmpty(json, "requires", requires_);
    writeTextIfPresent(json, "showIf", showIf);
    writeTextIfPresent(json, "enabledIf", enabledIf);
    writeMapIfNotEmpty(json, "payload", payload);
    if (primary) {
        json["primary"] = true;
    }
    if (confirmBeforeRun) {
        json["confirmBeforeRun"] = true;
    }
    writeTextIfPresent(json, "confirmText", confirmText);
    writeMapIfNotEmpty(json, "metadata", metadata);
    return json;
}

ScenarioUiFieldSpec ScenarioUiFieldSpec::fromJson(const Json& value) {
    ScenarioUiFieldSpec field;
    if (!value.is_object()) {
        return field;
    }
    field.key = textOf(value, {"key", "name"}).value_or(field.key);
    field.label = jsonAsString(jsonValueAt(value, "label"));
    field.type = parseFieldType(jsonAsString(jsonValueAt(value, "type")));
    field.required = jsonStrictBool(value, "required", false);
    field.requires_ = jsonAsStringList(jsonValueAt(value, "requires"));
    field.showIf = jsonAsString(jsonValueAt(value, "showIf"));
    field.enabledIf = jsonAsString(jsonValueAt(value, "enabledIf"));
    field.placeholder = jsonAsString(jsonValueAt(value, "placeholder"));
    field.valuePath = textOf(value, {"valuePath", "path", "bind"});
    field.format = jsonAsString(jsonValueAt(value, "format"));
    field.maxLines = jsonAsInt(jsonValueAt(value, "maxLines"));
    field.options = jsonAsStringList(jsonValueAt(value, "options"));
    field.metadata = mapOrEmpty(jsonValueAt(value, "metadata"));
    return field;
}

Json ScenarioUiFieldSpec::toJson() const {
    Json json = Json::object();
    json["key"] = key.toStdString();
    writeTextIfPresent(json, "label", label);
    json["type"] = scenarioUiFieldTypeName(type).toStdString();
    if (required) {
        json["required"] = true;
    }
    writeListIfNotEmpty(json, "requires", requires_);
    writeTextIfPresent(json, "showIf", showIf);
    writeTextIfPresent(json, "enabledIf", enabledIf);
    writeTextIfPresent(json, "placeholder", placeholder);
    writeTextIfPresent(json, "valuePath", valuePath);
    writeTextIfPresent(json, "format", format);
    if (maxLines) {
        json["maxLines"] = *maxLines;
    }
    writeListIfNotEmpty(json, "options", options);
    writeMapIfNotEmpty(json, "metadata", metadata);
    return json;
}

bool ScenarioUiSpec::hasCustomRenderer() const {
    return renderer && !renderer->trimmed().isEmpty();
}

QString ScenarioUiSpec::rendererKey() const {
    return hasCustomRenderer() ? renderer->trimmed() : scenarioUiKindName(kind);
}

ScenarioUiSpec ScenarioUiSpec::fromJson(const Json& value) {
    ScenarioUiSpec spec;
    if (!value.is_object()) {
        return spec;
    }
    spec.kind = parseKind(textOf(value, {"kind", "type"}));
    spec.renderer = textOf(value, {"renderer", "widget"});
    spec.title = jsonAsString(jsonValueAt(value, "title"));
    spec.subtitle = jsonAsString(jsonValueAt(value, "subtitle"));
    spec.description = jsonAsString(jsonValueAt(value, "description"));
    spec.dataPath = textOf(value, {"dataPath", "sourcePath"});
    spec.style = ScenarioUiStyleSpec::fromJson(value);
    spec.compact = jsonStrictBool(value, "compact", false);
    spec.showRawJson = jsonStrictBool(value, "showRawJson", false);
    for (const Json& item : asList(jsonValueAt(value, "fields"))) {
        spec.fields.append(ScenarioUiFieldSpec::fromJson(item));
    }
    for (const Json& item : asList(jsonValueAt(value, "actions"))) {
        spec.actions.append(ScenarioUiActionSpec::fromJson(item));
    }
    spec.layout = mapOrEmpty(jsonValueAt(value, "layout"));
    spec.metadata = mapOrEmpty(jsonValueAt(value, "metadata"));
    return spec;
}

Json ScenarioUiSpec::toJson() const {
    Json json = Json::object();
    json["kind"] = scenarioUiKindName(kind).toStdString();
    writeTextIfPresent(json, "renderer", renderer);
    writeTextIfPresent(json, "title", title);
    writeTextIfPresent(json, "subtitle", subtitle);
    writeTextIfPresent(json, "description", description);
    writeTextIfPresent(json, "dataPath", dataPath);
    Json styleJson = style.toJson();
    for (auto& [key, item] : styleJson.items()) {
        json[key] = item;
    }
    if (compact) {
        json["compact"] = true;
    }
    if (showRawJson) {
        json["showRawJson"] = true;
    }
    if (!fields.isEmpty()) {
        Json list = Json::array();
        for (const ScenarioUiFieldSpec& field : fields) {
            list.push_back(field.toJson());
        }
        json["fields"] = std::move(list);
    }
    if (!actions.isEmpty()) {
        Json list = Json::array();
        for (const ScenarioUiActionSpec& action : actions) {
            list.push_back(action.toJson());
        }
        json["actions"] = std::move(list);
    }
    writeMapIfNotEmpty(json, "layout", layout);
    writeMapIfNotEmpty(json, "metadata", metadata);
    return json;
}

}  // namespace qd::tessary
