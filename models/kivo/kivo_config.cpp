#include "models/kivo/kivo_config.h"

#include "framework/core/errors.h"
#include "models/kivo/kivo_logging.h"
#include "models/kivo/yaml_text.h"

#include <QStringList>

namespace qd::models {

using framework::Json;

namespace {

[[noreturn]] void failKind(const char* key, const char* kind) {
    throw framework::JsonError(
        QStringLiteral("Key '%1' must be %2").arg(QLatin1String(key), QLatin1String(kind)),
        QString::fromLatin1(key));
}

// A present, non-null value of `key`, or nullptr.
const Json* valueOf(const Json& map, const char* key) {
    const auto it = map.find(key);
    return it == map.end() || it->is_null() ? nullptr : &*it;
}

void readBool(const Json& map, const char* key, bool& out) {
    if (const Json* v = valueOf(map, key)) {
        if (!v->is_boolean()) {
            failKind(key, "a boolean");
        }
        out = v->get<bool>();
    }
}

void readInt(const Json& map, const char* key, int& out) {
    if (const Json* v = valueOf(map, key)) {
        if (!v->is_number_integer() || !std::in_range<int>(v->get<qint64>())) {
            failKind(key, "an integer");
        }
        out = int(v->get<qint64>());
    }
}

std::optional<QString> readText(const Json& map, const char* key) {
    const Json* v = valueOf(map, key);
    if (!v) {
        return std::nullopt;
    }
    if (!v->is_string()) {
        failKind(key, "a text");
    }
    return framework::toQString(v->get_ref<const std::string&>());
}

template <class Policy>
Policy readPolicy(const Json& map, const char* key) {
    const Json* v = valueOf(map, key);
    if (!v) {
        return Policy{};
    }
    if (!v->is_object()) {
        failKind(key, "a map");
    }
    try {
        return Policy::fromMap(*v);
    } catch (const framework::JsonError& e) {
        throw framework::JsonError(e.message(), QString::fromLatin1(key) + u'.' + e.key());
    }
}

Json optionalText(const std::optional<QString>& text) {
    return text ? Json(text->toStdString()) : Json();
}

QString boolText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

void appendPrefix(QStringList& lines, const QString& prefix) {
    if (!fitsYamlLiteralBlock(prefix)) {
        // Characters a literal block would turn into line breaks or refuse: one escaped line.
        lines << QStringLiteral("system_prompt_prefix: ") + yamlScalar(prefix);
        return;
    }
    const QStringList pieces = prefix.split(u'\n');
    // A block whose first content line starts with blanks needs its indentation stated, or the
    // reader would take those blanks as indentation.
    bool statedIndent = false;
    for (const QString& piece : pieces) {
        if (piece.startsWith(u' ')) {
            statedIndent = true;
        }
        if (!piece.trimmed().isEmpty() || piece.startsWith(u' ')) {
            break;
        }
    }
    lines << (statedIndent ? QStringLiteral("system_prompt_prefix: |2")
                           : QStringLiteral("system_prompt_prefix: |"));
    for (const QString& piece : pieces) {
        lines << QStringLiteral("  ") + piece;
    }
}

}  // namespace

QString wireText(PrivacyLevel level) {
    switch (level) {
        case PrivacyLevel::strict:
            return QStringLiteral("strict");
        case PrivacyLevel::relaxed:
            return QStringLiteral("relaxed");
        case PrivacyLevel::standard:
            break;
    }
    return QStringLiteral("standard");
}

PrivacyLevel privacyLevelFromText(const QString& text) {
    if (text == u"strict") {
        return PrivacyLevel::strict;
    }
    if (text == u"relaxed") {
        return PrivacyLevel::relaxed;
    }
    return PrivacyLevel::standard;
}

QString wireText(KivoKnowledgeScope scope) {
    switch (scope) {
        case KivoKnowledgeScope::organizational:
            return QStringLiteral("organizational");
        case KivoKnowledgeScope::global:
            return QStringLiteral("global");
        case KivoKnowledgeScope::personal:
            break;
    }
    return QStringLiteral("personal");
}

KivoKnowledgeScope knowledgeScopeFromText(const QString& text) {
    if (text == u"organizational") {
        return KivoKnowledgeScope::organizational;
    }
    if (text == u"global") {
        return KivoKnowledgeScope::global;
    }
    return KivoKnowledgeScope::personal;
}

MemoryPolicy MemoryPolicy::fromMap(const Json& map) {
    MemoryPolicy p;
    readBool(map, "auto_extract", p.autoExtract);
    readInt(map, "retention_days", p.retentionDays);
    readBool(map, "update_after_session", p.updateAfterSession);
    readInt(map, "max_memory_lines", p.maxMemoryLines);
    return p;
}

Json MemoryPolicy::toMap() const {
    Json m = Json::object();
    m["auto_extract"] = autoExtract;
    m["retention_days"] = retentionDays;
    m["update_after_session"] = updateAfterSession;
    m["max_memory_lines"] = maxMemoryLines;
    return m;
}

KnowledgePolicy KnowledgePolicy::fromMap(const Json& map) {
    KnowledgePolicy p;
    readBool(map, "auto_index", p.autoIndex);
    readInt(map, "max_items", p.maxItems);
    return p;
}

Json KnowledgePolicy::toMap() const {
    Json m = Json::object();
    m["auto_index"] = autoIndex;
    m["max_items"] = maxItems;
    return m;
}

DataSourceConfig DataSourceConfig::fromMap(const Json& map) {
    DataSourceConfig p;
    readBool(map, "capture_home_conversations", p.captureHomeConversations);
    readBool(map, "capture_patient_conversations", p.capturePatientConversations);
    readBool(map, "capture_daily_reports", p.captureDailyReports);
    readBool(map, "capture_rounds_reminders", p.captureRoundsReminders);
    readBool(map, "capture_agentic_results", p.captureAgenticResults);
    return p;
}

Json DataSourceConfig::toMap() const {
    Json m = Json::object();
    m["capture_home_conversations"] = captureHomeConversations;
    m["capture_patient_conversations"] = capturePatientConversations;
    m["capture_daily_reports"] = captureDailyReports;
    m["capture_rounds_reminders"] = captureRoundsReminders;
    m["capture_agentic_results"] = captureAgenticResults;
    return m;
}

AutoCleanupPolicy AutoCleanupPolicy::fromMap(const Json& map) {
    AutoCleanupPolicy p;
    readInt(map, "cache_retention_hours", p.cacheRetentionHours);
    readInt(map, "workspace_retention_days", p.workspaceRetentionDays);
    return p;
}

Json AutoCleanupPolicy::toMap() const {
    Json m = Json::object();
    m["cache_retention_hours"] = cacheRetentionHours;
    m["workspace_retention_days"] = workspaceRetentionDays;
    return m;
}

NudgePolicy NudgePolicy::fromMap(const Json& map) {
    NudgePolicy p;
    readInt(map, "memory_nudge_interval", p.memoryNudgeInterval);
    readInt(map, "skill_nudge_interval", p.skillNudgeInterval);
    readBool(map, "enabled", p.enabled);
    return p;
}

Json NudgePolicy::toMap() const {
    Json m = Json::object();
    m["memory_nudge_interval"] = memoryNudgeInterval;
    m["skill_nudge_interval"] = skillNudgeInterval;
    m["enabled"] = enabled;
    return m;
}

KivoConfig KivoConfig::defaults(qint64 kivoId) {
    KivoConfig config;
    config.kivoId = kivoId;
    return config;
}

KivoConfig KivoConfig::fromMap(qint64 kivoId, const Json& map) {
    if (!map.is_object()) {
        throw framework::JsonError(QStringLiteral("The configuration must be a map"));
    }
    KivoConfig c = defaults(kivoId);
    if (const auto it = map.find("read_scopes"); it != map.end() && it->is_array()) {
        c.readScopes.clear();
        for (const Json& element : *it) {
            c.readScopes.append(element.is_string() ? knowledgeScopeFromText(framework::toQString(
                                                          element.get_ref<const std::string&>()))
                                                    : KivoKnowledgeScope::personal);
        }
    }
    c.preferredModel = readText(map, "preferred_model");
    c.memoryPolicy = readPolicy<MemoryPolicy>(map, "memory_policy");
    c.knowledgePolicy = readPolicy<KnowledgePolicy>(map, "knowledge_policy");
    c.dataSources = readPolicy<DataSourceConfig>(map, "data_sources");
    c.cleanupPolicy = readPolicy<AutoCleanupPolicy>(map, "cleanup_policy");
    c.nudgePolicy = readPolicy<NudgePolicy>(map, "nudge_policy");
    c.systemPromptPrefix = readText(map, "system_prompt_prefix");
    c.privacyLevel = privacyLevelFromText(readText(map, "privacy_level").value_or(QString()));
    c.writeScope = knowledgeScopeFromText(readText(map, "write_scope").value_or(QString()));
    c.orgId = readText(map, "org_id");
    return c;
}

KivoConfig KivoConfig::fromYamlString(qint64 kivoId, const QString& text) {
    try {
        const Json document = parseYaml(text);
        if (!document.is_object()) {
            return defaults(kivoId);
        }
        return fromMap(kivoId, document);
    } catch (const YamlError& e) {
        qCWarning(lcKivo).noquote() << "kivo.yaml unreadable at line" << e.line() << "-" << e.message()
                                    << "- defaults used";
    } catch (const framework::JsonError& e) {
        qCWarning(lcKivo).noquote() << "kivo.yaml key" << e.key() << "has the wrong kind - defaults used";
    } catch (const std::exception&) {
        qCWarning(lcKivo) << "kivo.yaml unreadable - defaults used";
    }
    return defaults(kivoId);
}

Json KivoConfig::toMap() const {
    Json m = Json::object();
    m["kivo_id"] = kivoId;
    m["preferred_model"] = optionalText(preferredModel);
    m["privacy_level"] = wireText(privacyLevel).toStdString();
    m["system_prompt_prefix"] = optionalText(systemPromptPrefix);
    m["memory_policy"] = memoryPolicy.toMap();
    m["knowledge_policy"] = knowledgePolicy.toMap();
    m["data_sources"] = dataSources.toMap();
    m["cleanup_policy"] = cleanupPolicy.toMap();
    Json scopes = Json::array();
    for (KivoKnowledgeScope scope : readScopes) {
        scopes.push_back(wireText(scope).toStdString());
    }
    m["read_scopes"] = std::move(scopes);
    m["write_scope"] = wireText(writeScope).toStdString();
    m["org_id"] = optionalText(orgId);
    m["nudge_policy"] = nudgePolicy.toMap();
    return m;
}

QString KivoConfig::toYamlString() const {
    QStringList lines;
    lines << QStringLiteral("# Kivo 配置文件 - 自动生成，请勿手动修改 kivo_id 字段");
    lines << QStringLiteral("kivo_id: %1").arg(kivoId);
    if (preferredModel) {
        lines << QStringLiteral("preferred_model: ") + yamlScalar(*preferredModel);
    }
    lines << QStringLiteral("privacy_level: ") + wireText(privacyLevel);
    if (systemPromptPrefix) {
        appendPrefix(lines, *systemPromptPrefix);
    }
    lines << QStringLiteral("memory_policy:");
    lines << QStringLiteral("  auto_extract: ") + boolText(memoryPolicy.autoExtract);
    lines << QStringLiteral("  retention_days: %1").arg(memoryPolicy.retentionDays);
    lines << QStringLiteral("  update_after_session: ") + boolText(memoryPolicy.updateAfterSession);
    lines << QStringLiteral("  max_memory_lines: %1").arg(memoryPolicy.maxMemoryLines);
    lines << QStringLiteral("knowledge_policy:");
    lines << QStringLiteral("  auto_index: ") + boolText(knowledgePolicy.autoIndex);
    lines << QStringLiteral("  max_items: %1").arg(knowledgePolicy.maxItems);
    lines << QStringLiteral("data_sources:");
    lines << QStringLiteral("  capture_home_conversations: ") +
                 boolText(dataSources.captureHomeConversations);
    lines << QStringLiteral("  capture_patient_conversations: ") +
                 boolText(dataSources.capturePatientConversations);
    lines << QStringLiteral("  capture_daily_reports: ") + boolText(dataSources.captureDailyReports);
    lines << QStringLiteral("  capture_rounds_reminders: ") + boolText(dataSources.captureRoundsReminders);
    lines << QStringLiteral("  capture_agentic_results: ") + boolText(dataSources.captureAgenticResults);
    lines << QStringLiteral("cleanup_policy:");
    lines << QStringLiteral("  cache_retention_hours: %1").arg(cleanupPolicy.cacheRetentionHours);
    lines << QStringLiteral("  workspace_retention_days: %1").arg(cleanupPolicy.workspaceRetentionDays);
    QStringList scopes;
    for (KivoKnowledgeScope scope : readScopes) {
        scopes << wireText(scope);
    }
    lines << QStringLiteral("read_scopes: [") + scopes.join(QStringLiteral(", ")) + u']';
    lines << QStringLiteral("write_scope: ") + wireText(writeScope);
    if (orgId) {
        lines << QStringLiteral("org_id: ") + yamlScalar(*orgId);
    }
    lines << QStringLiteral("nudge_policy:");
    lines << QStringLiteral("  enabled: ") + boolText(nudgePolicy.enabled);
    lines << QStringLiteral("  memory_nudge_interval: %1").arg(nudgePolicy.memoryNudgeInterval);
    lines << QStringLiteral("  skill_nudge_interval: %1").arg(nudgePolicy.skillNudgeInterval);
    return lines.join(u'\n') + u'\n';
}

}  // namespace qd::models
