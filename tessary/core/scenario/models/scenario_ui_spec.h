#pragma once

#include "framework/core/json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qd::tessary {

using framework::Json;

enum class ScenarioUiKind { panel, card, table, form, markdown, json, custom };
enum class ScenarioUiActionStyle { primary, secondary, destructive, ghost };
enum class ScenarioUiFieldType { text, markdown, code, json, number, boolean, datetime, date, list, auto_ };

QString scenarioUiKindName(ScenarioUiKind kind);
QString scenarioUiActionStyleName(ScenarioUiActionStyle style);
QString scenarioUiFieldTypeName(ScenarioUiFieldType type);

// The readers below are tolerant: a non-map reads as the default value, aliases are tried in a
// fixed order, unknown enumeration texts give the default. The one hard failure is a boolean key
// holding something other than a boolean or null (JsonError). Writers leave defaults out and
// never write aliases.

// The visual style of a scenario panel. Read from "theme" when that is a map, otherwise from the
// specification's own top-level keys.
struct ScenarioUiStyleSpec {
    std::optional<QString> preset;
    std::optional<QString> density;
    std::optional<QString> accent;
    // Text values in their source order.
    Json variants = Json::object();
    Json metadata = Json::object();

    bool isEmpty() const;
    static ScenarioUiStyleSpec fromJson(const Json& value);
    Json toJson() const;
};

struct ScenarioUiActionSpec {
    QString id = QStringLiteral("action");
    QString label = QStringLiteral("Action");
    std::optional<QString> type;
    std::optional<QString> event;
    std::optional<QString> target;
    std::optional<QString> icon;
    ScenarioUiActionStyle style = ScenarioUiActionStyle::secondary;
    QStringList requires_;  // "requires" (a C++ keyword)
    std::optional<QString> showIf;
    std::optional<QString> enabledIf;
    Json payload = Json::object();
    bool primary = false;
    // Set only by "confirm" or "confirmBeforeRun" holding exactly the boolean true.
    bool confirmBeforeRun = false;
    std::optional<QString> confirmText;
    Json metadata = Json::object();

    static ScenarioUiActionSpec fromJson(const Json& value);
    Json toJson() const;
};

struct ScenarioUiFieldSpec {
    QString key = QStringLiteral("value");
    std::optional<QString> label;
    ScenarioUiFieldType type = ScenarioUiFieldType::auto_;
    bool required = false;
    QStringList requires_;  // "requires" (a C++ keyword)
    std::optional<QString> showIf;
    std::optional<QString> enabledIf;
    std::optional<QString> placeholder;
    std::optional<QString> valuePath;
    std::optional<QString> format;
    std::optional<qint64> maxLines;
    QStringList options;
    Json metadata = Json::object();

    static ScenarioUiFieldSpec fromJson(const Json& value);
    Json toJson() const;
};

// The flat declarative UI a scenario shows its structured results with.
struct ScenarioUiSpec {
    ScenarioUiKind kind = ScenarioUiKind::panel;
    std::optional<QString> renderer;
    std::optional<QString> title;
    std::optional<QString> subtitle;
    std::optional<QString> description;
    std::optional<QString> dataPath;
    ScenarioUiStyleSpec style;
    bool compact = false;
    bool showRawJson = false;
    QList<ScenarioUiFieldSpec> fields;
    QList<ScenarioUiActionSpec> actions;
    Json layout = Json::object();
    Json metadata = Json::object();

    bool hasCustomRenderer() const;
    // The trimmed renderer when there is one, else the kind's name.
    QString rendererKey() const;

    static ScenarioUiSpec fromJson(const Json& value);
    Json toJson() const;
};

}  // namespace qd::tessary
