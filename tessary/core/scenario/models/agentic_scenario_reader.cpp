#include "framework/core/json_parse.h"
#include "framework/core/yaml_text.h"
#include "tessary/core/scenario/models/agentic_scenario.h"
#include "tessary/core/scenario/models/json_coercion.h"
#include "tessary/core/tool/path_boundary.h"
#include "tessary/core/tool/text_file.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

namespace qd::tessary {

namespace {

// Referenced UI and workflow documents are small JSON files of the package.
constexpr qint64 kMaxReferencedFileBytes = 4 * 1024 * 1024;

const char* const kKnownKeys[] = {
    "scenarioId", "scenarioName", "id",        "name",           "description", "version", "scenarioType",
    "isOfficial", "fork",         "groupId",   "group_id",       "agentId",     "module",  "moduleBinding",
    "skillIds",   "skills",       "skillTags", "deniedSkillIds", "skillScope",  "tools",   "deniedTools",
    "model",      "temperature",  "maxTokens", "requires",       "exposes",     "output",  "ui",
    "workflow",   "metadata",     "content",   "location"};

bool isKnownKey(const std::string& key) {
    for (const char* known : kKnownKeys) {
        if (key == known) {
            return true;
        }
    }
    return false;
}

std::optional<QString> textAt(const Json& map, std::string_view key) {
    return jsonAsString(jsonValueAt(map, key));
}

// The integer rule; a non-finite number makes the document unreadable.
std::optional<qint64> integerAt(const Json& map, std::string_view key) {
    const Json& value = jsonValueAt(map, key);
    if (value.is_number_float() && !std::isfinite(value.get<double>())) {
        throw ScenarioFormatError(QStringLiteral("\"%1\" is not a finite number").arg(toQString(key)));
    }
    return jsonAsInt(value);
}

std::optional<double> numberAt(const Json& map, std::string_view key) {
    const Json& value = jsonValueAt(map, key);
    if (value.is_number()) {
        return value.get<double>();
    }
    const std::optional<QString> text = jsonAsString(value);
    if (!text) {
        return std::nullopt;
    }
    bool ok = false;
    const double parsed = text->trimmed().toDouble(&ok);
    return ok ? std::optional<double>(parsed) : std::nullopt;
}

std::optional<Json> mapAt(const Json& map, std::string_view key) {
    const Json& value = jsonValueAt(map, key);
    return value.is_object() ? std::optional<Json>(value) : std::nullopt;
}

QString fileStem(const QString& location) {
    return QFileInfo(location).completeBaseName();
}

QString trimmedText(const Json& map, std::string_view key) {
    return textAt(map, key).value_or(QString()).trimmed();
}

Json extractMetadata(const Json& map) {
    Json metadata = Json::object();
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (it.key() == "metadata") {
            if (it.value().is_object()) {
                for (auto entry = it.value().begin(); entry != it.value().end(); ++entry) {
                    metadata[entry.key()] = entry.value();
                }
            }
        } else if (!isKnownKey(it.key())) {
            metadata[it.key()] = it.value();
        }
    }
    return metadata;
}

// A referenced JSON object of the package. Absolute paths and paths that leave the package folder
// (after following links) count as missing, as does anything that is not a JSON object.
std::optional<Json> loadReferencedJsonMap(const QString& baseDirectory, const QString& reference) {
    if (QDir::isAbsolutePath(reference) || reference.startsWith(u'\\')) {
        return std::nullopt;
    }
    QString path;
    try {
        const QString root = PathBoundary::canonicalPath(QDir(baseDirectory).absolutePath());
        path = PathBoundary(QStringList{root}).confine(reference, root);
        if (path == root) {
            return std::nullopt;
        }
    } catch (const std::exception&) {
        return std::nullopt;
    }
    QString error;
    const std::optional<QByteArray> bytes = text_file::readBytes(path, kMaxReferencedFileBytes, &error);
    if (!bytes) {
        return std::nullopt;
    }
    framework::JsonParseFailure failure;
    Json value = framework::parseJson(QByteArrayView(*bytes), &failure);
    if (failure.kind != framework::JsonParseFailure::Kind::None || !value.is_object()) {
        return std::nullopt;
    }
    return value;
}

void resolveReference(Json& map, const QString& baseDirectory, const char* key, const char* pathKey,
                      const QString& defaultFile) {
    const Json* current = jsonMember(map, key);
    if (current && current->is_object()) {
        const Json* reference = jsonMember(*current, pathKey);
        if (!reference || !reference->is_string()) {
            return;
        }
        const QString path = toQString(reference->get_ref<const std::string&>());
        if (path.trimmed().isEmpty()) {
            return;
        }
        if (auto loaded = loadReferencedJsonMap(baseDirectory, path)) {
            map[key] = std::move(*loaded);
        }
        return;
    }
    if (auto loaded = loadReferencedJsonMap(baseDirectory, defaultFile)) {
        map[key] = std::move(*loaded);
    }
}

const QRegularExpression& markdownPattern() {
    static const QRegularExpression pattern(QStringLiteral("^---\\s*\\n(.*?)\\n---\\s*\\n?(.*)$"),
                                            QRegularExpression::DotMatchesEverythingOption);
    return pattern;
}

}  // namespace

SkillScopePolicy SkillScopePolicy::fromJson(const Json& value) {
    SkillScopePolicy policy;
    if (!value.is_object()) {
        return policy;
    }
    policy.includeIds = jsonAsStringList(jsonValueAt(value, "includeIds"));
    policy.includeTags = jsonAsStringList(jsonValueAt(value, "includeTags"));
    policy.excludeIds = jsonAsStringList(jsonValueAt(value, "excludeIds"));
    policy.excludeTags = jsonAsStringList(jsonValueAt(value, "excludeTags"));
    policy.includeAllActive = jsonStrictBool(value, "includeAllActive", false);
    return policy;
}

ScenarioDeliveryCapability ScenarioDeliveryCapability::fromJson(const Json& value) {
    ScenarioDeliveryCapability delivery;
    if (!value.is_object()) {
        return delivery;
    }
    delivery.tool = textAt(value, "tool");
    delivery.schemaId = textAt(value, "schemaId");
    delivery.renderer = textAt(value, "renderer");
    return delivery;
}

ScenarioCapabilities ScenarioCapabilities::fromJson(const Json& value) {
    ScenarioCapabilities capabilities;
    if (!value.is_object()) {
        return capabilities;
    }
    capabilities.domain = textAt(value, "domain");
    capabilities.profileType = textAt(value, "profileType");
    capabilities.hostScope = textAt(value, "hostScope");
    capabilities.runtimeScope = textAt(value, "runtimeScope");
    capabilities.primaryAgentId = textAt(value, "primaryAgentId");
    capabilities.delivery = ScenarioDeliveryCapability::fromJson(jsonValueAt(value, "delivery"));
    const Json& ui = jsonValueAt(value, "ui");
    capabilities.mode = textAt(ui, "mode");
    const Json& supports = jsonValueAt(ui, "supportsVersions");
    capabilities.supportsVersions = supports.is_boolean() && supports.get<bool>();
    return capabilities;
}

ScenarioForkInfo ScenarioForkInfo::fromJson(const Json& value) {
    if (!value.is_object()) {
        throw ScenarioFormatError(QStringLiteral("Scenario fork metadata must be an object"));
    }
    ScenarioForkInfo fork;
    fork.sourceScenarioId = trimmedText(value, "sourceScenarioId");
    fork.sourceVersion = trimmedText(value, "sourceVersion");
    fork.sourceContentSha256 = trimmedText(value, "sourceContentSha256");
    const QString forkedAt = textAt(value, "forkedAt").value_or(QString()).trimmed();
    QDateTime time = QDateTime::fromString(forkedAt, Qt::ISODateWithMs);
    if (!time.isValid()) {
        time = QDateTime(QDate::fromString(forkedAt, Qt::ISODate), QTime(0, 0));
    }
    if (fork.sourceScenarioId.isEmpty() || fork.sourceVersion.isEmpty() ||
        fork.sourceContentSha256.isEmpty() || !time.isValid()) {
        throw ScenarioFormatError(QStringLiteral("Scenario fork metadata is incomplete"));
    }
    fork.forkedAt = UtcMicroseconds(std::chrono::milliseconds(time.toUTC().toMSecsSinceEpoch()));
    return fork;
}

AgenticScenario AgenticScenario::fromJson(const Json& map, const QString& location) {
    const Json& doc = jsonObjectOrEmpty(map);
    AgenticScenario s;
    s.location = location;
    const Json& content = jsonValueAt(doc, "content");
    s.content = content.is_string() ? toQString(content.get_ref<const std::string&>()) : QString();
    const QString stem = fileStem(location);
    if (jsonMember(doc, "scenarioId") && !jsonValueAt(doc, "scenarioId").is_null()) {
        s.scenarioId = textAt(doc, "scenarioId").value_or(stem);
    } else {
        s.scenarioId = textAt(doc, "id").value_or(stem);
    }
    s.scenarioName =
        textAt(doc, "scenarioName").value_or(textAt(doc, "name").value_or(textAt(doc, "id").value_or(stem)));
    s.description = textAt(doc, "description").value_or(QString());
    s.version = textAt(doc, "version").value_or(QStringLiteral("0.0.0"));
    s.hasExplicitScenarioType = jsonMember(doc, "scenarioType") != nullptr;
    const std::optional<qint64> type = integerAt(doc, "scenarioType");
    s.scenarioType = type && *type >= 0 && *type <= 9 ? int(*type) : 0;
    const Json& official = jsonValueAt(doc, "isOfficial");
    s.isOfficial = official.is_boolean() && official.get<bool>();
    if (const Json* fork = jsonMember(doc, "fork"); fork && !fork->is_null()) {
        try {
            s.fork = ScenarioForkInfo::fromJson(*fork);
        } catch (const ScenarioFormatError&) {
            // an invalid fork record leaves the scenario without one
        }
    }
    s.groupId = textAt(doc, "groupId");
    if (!s.groupId) {
        s.groupId = textAt(doc, "group_id");
    }
    s.agentId = textAt(doc, "agentId");
    const Json& module = jsonValueAt(doc, "module");
    const Json& binding = module.is_null() ? jsonValueAt(doc, "moduleBinding") : module;
    if (binding.is_object()) {
        ScenarioModuleBinding parsed = ScenarioModuleBinding::fromJson(binding);
        if (!parsed.moduleId.trimmed().isEmpty()) {
            s.module = std::move(parsed);
        }
    }
    s.skillScope = SkillScopePolicy::fromJson(jsonValueAt(doc, "skillScope"));
    s.skillIds = jsonAsStringList(jsonValueAt(doc, "skillIds"));
    if (s.skillIds.isEmpty()) {
        s.skillIds = jsonAsStringList(jsonValueAt(doc, "skills"));
    }
    s.skillTags = jsonAsStringList(jsonValueAt(doc, "skillTags"));
    s.deniedSkillIds = jsonAsStringList(jsonValueAt(doc, "deniedSkillIds"));
    s.tools = jsonAsStringList(jsonValueAt(doc, "tools"));
    s.deniedTools = jsonAsStringList(jsonValueAt(doc, "deniedTools"));
    s.model = textAt(doc, "model");
    s.temperature = numberAt(doc, "temperature");
    s.maxTokens = integerAt(doc, "maxTokens");
    s.requires_ = jsonAsStringList(jsonValueAt(doc, "requires"));
    s.exposes = jsonAsStringList(jsonValueAt(doc, "exposes"));
    s.output = AgenticScenarioOutputContract::fromJson(jsonValueAt(doc, "output"));
    s.capabilities = ScenarioCapabilities::fromJson(jsonValueAt(doc, "capabilities"));
    s.ui = mapAt(doc, "ui");
    s.workflow = mapAt(doc, "workflow");
    s.metadata = extractMetadata(doc);
    return s;
}

AgenticScenario AgenticScenario::fromMarkdown(const QString& path, const QString& text) {
    const QRegularExpressionMatch match = markdownPattern().match(text);
    if (!match.hasMatch()) {
        throw ScenarioFormatError(QStringLiteral("Invalid scenario markdown: missing frontmatter"));
    }
    Json front = framework::parseYaml(match.captured(1), framework::YamlNumbers::keepSourceText);
    Json map = front.is_object() ? std::move(front) : Json::object();
    const QString base = QFileInfo(path).absolutePath();
    resolveReference(map, base, "ui", "layoutPath", QStringLiteral("ui/layout.json"));
    resolveReference(map, base, "workflow", "workflowPath", QStringLiteral("workflows/workflow.json"));
    map["content"] = match.captured(2).trimmed().toStdString();
    return fromJson(map, path);
}

AgenticScenario AgenticScenario::fromFile(const QString& path, const QString& text) {
    if (!path.endsWith(QLatin1String(".json"))) {
        return fromMarkdown(path, text);
    }
    framework::JsonParseFailure failure;
    const Json value = framework::parseJson(text.toStdString(), &failure);
    if (failure.kind != framework::JsonParseFailure::Kind::None) {
        throw ScenarioFormatError(QStringLiteral("Invalid scenario JSON: %1").arg(failure.describe()));
    }
    if (!value.is_object()) {
        throw ScenarioFormatError(QStringLiteral("Scenario JSON must be an object: ") + path);
    }
    return fromJson(value, path);
}

QString AgenticScenario::directory() const {
    return QFileInfo(location).path();
}

QString AgenticScenario::toString() const {
    return QStringLiteral("AgenticScenario(id: %1, version: %2, name: %3)")
        .arg(scenarioId, version, scenarioName);
}

}  // namespace qd::tessary
