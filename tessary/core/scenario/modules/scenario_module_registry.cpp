#include "tessary/core/scenario/modules/scenario_module_registry.h"

#include "tessary/core/scenario/models/json_coercion.h"

#include <QHash>

namespace qd::tessary {

namespace {

using Kind = ScenarioModuleRendererKind;

ScenarioModuleDefinition module(const char* id, const char* name, const char* category, Kind kind,
                                QStringList agents, QStringList skills, const char* workflow,
                                QStringList triggers, bool hasConfigSchema, const char* description,
                                Json configDefaults) {
    ScenarioModuleDefinition d;
    d.id = QString::fromUtf8(id);
    d.name = QString::fromUtf8(name);
    d.description = QString::fromUtf8(description);
    d.version = QStringLiteral("1.0.0");
    d.category = QString::fromUtf8(category);
    d.rendererKind = kind;
    d.lockedFiles = {QStringLiteral("ui/layout.json")};
    d.requiredAgentIds = std::move(agents);
    d.requiredSkillIds = std::move(skills);
    d.requiredWorkflowIds = {QString::fromUtf8(workflow)};
    d.requiredTriggers = std::move(triggers);
    if (hasConfigSchema) {
        d.configSchemaPath = QStringLiteral("config.schema.json");
    }
    d.configDefaults = std::move(configDefaults);
    return d;
}

// Json object literal in the order written.
Json defaults(std::initializer_list<std::pair<const char*, Json>> entries) {
    Json json = Json::object();
    for (const auto& [key, value] : entries) {
        json[key] = value;
    }
    return json;
}

QList<ScenarioModuleDefinition> makeDefinitions() {
    const QString manual = QStringLiteral("manual_trigger");
    const QString threshold = QStringLiteral("threshold_trigger");
    const QString main = QStringLiteral("main");
    const QString coordinator = QStringLiteral("cohort-coordinator");
    return {
        module("inquiry-copilot", "辅助问诊", "clinical", Kind::nativeFlutter, {main},
               {QStringLiteral("asr-transcript"), QStringLiteral("inquiry-summary")},
               "inquiry_copilot_workflow", {manual, threshold}, true,
               "实时 ASR 转写、问诊线索抽取、风险提示和问诊摘要生成。",
               defaults({{"asrThreshold", 100},
                         {"analysisMode", "manual"},
                         {"autoTriggerEnabled", true},
                         {"defaultRiskLevel", "pending"}})),
        module("document-generation", "文书生成", "document", Kind::nativeFlutter, {main}, {},
               "document_generation_workflow", {manual}, true,
               "输入资料、生成草稿、编辑确认和导出文书的固定产品模块。",
               defaults({{"documentType", "clinical_note"}, {"requireManualReview", true}})),
        module("free-chat", "自由对话", "chat", Kind::nativeFlutter, {main}, {}, "free_chat_workflow",
               {manual}, false, "标准 Chat 产品模块，支持上下文和工具调用。",
               defaults({{"welcomeMessage", "你好，我可以帮助你做什么？"}, {"allowTools", true}})),
        module("report-review", "报告解读", "report", Kind::sdui, {main}, {}, "report_review_workflow",
               {manual}, false, "结构化报告浏览、分段解读和综合建议的固定模块。",
               defaults({{"summaryMode", "expanded"}})),
        module("knowledge-assistant", "知识库问答", "knowledge", Kind::nativeFlutter, {main}, {},
               "knowledge_assistant_workflow", {manual}, false, "面向知识检索与问答的固定模块。",
               defaults({{"knowledgeBaseId", "default"}})),
        module(
            "cohort-setup", "Cohort 队列准备", "cohort", Kind::nativeFlutter, {coordinator},
            {QStringLiteral("cohort-context-build")}, "cohort_setup_workflow", {manual}, true,
            "基于 Session 创建 Cohort、完成群体纳入排除与数据完整性预检。",
            defaults({{"domain", "clinical"}, {"cohortSource", "manual"}, {"enableAutoPreInsight", true}})),
        module("cohort-pre-insight", "Pre-Insight 预分析", "cohort", Kind::nativeFlutter,
               {coordinator, QStringLiteral("cohort-profile-analyst")},
               {QStringLiteral("cohort-profile-analysis"), QStringLiteral("dynamic-subgroup-detection")},
               "cohort_pre_insight_workflow", {manual, threshold}, false,
               "会前群体画像、动态亚组、异常检测与主持人议程建议。",
               defaults({{"summaryMode", "group"}, {"focusOnAnomalies", true}})),
        module("cohort-live-session", "Live 会话", "cohort", Kind::nativeFlutter, {coordinator}, {},
               "cohort_live_session_workflow", {manual}, false,
               "会中实时数据流、语音、日志和体征的统一时间轴会话。",
               defaults({{"timelineWindowMinutes", 180}, {"showTranscript", true}})),
        module("cohort-realtime-analysis", "Real-time 实时分析", "cohort", Kind::nativeFlutter,
               {QStringLiteral("realtime-alert-agent")},
               {QStringLiteral("realtime-event-merge"), QStringLiteral("anomaly-detection")},
               "cohort_realtime_analysis_workflow", {QStringLiteral("event_trigger"), threshold}, false,
               "对新增事件进行增量洞察和实时提醒推送。",
               defaults({{"alertLevel", "medium"}, {"dedupeWindowSeconds", 30}})),
        module("cohort-post-analysis", "Post-Analysis 复盘", "cohort", Kind::nativeFlutter,
               {QStringLiteral("post-analysis-agent")},
               {QStringLiteral("cohort-report-generation"), QStringLiteral("action-list-generation")},
               "cohort_post_analysis_workflow", {manual}, false,
               "会后全量复盘、变化对比、行动清单和建议总结。",
               defaults({{"includeTimeline", true}, {"includeActionList", true}})),
        module("cohort-report-builder", "报告构建器", "cohort", Kind::nativeFlutter,
               {QStringLiteral("report-writer")}, {}, "cohort_report_builder_workflow", {manual}, false,
               "生成群体概览、分项分析、建议和行动清单的结构化报告。",
               defaults({{"reportTemplateId", "cohort_default"}, {"requireManualReview", true}})),
        module("cohort-sync-audit", "同步与审计", "cohort", Kind::nativeFlutter, {}, {},
               "cohort_sync_audit_workflow", {manual}, false, "本地归档、云同步队列、冲突处理和审计记录。",
               defaults({{"syncEnabled", false}, {"assetSyncEnabled", false}})),
    };
}

struct Catalogue {
    QList<ScenarioModuleDefinition> definitions = makeDefinitions();
    QHash<QString, qsizetype> index = [this] {
        QHash<QString, qsizetype> byId;
        for (qsizetype i = 0; i < definitions.size(); ++i) {
            byId.insert(definitions[i].id, i);
        }
        return byId;
    }();
};

const Catalogue& catalogue() {
    static const Catalogue instance;
    return instance;
}

}  // namespace

QString scenarioModuleWorkflowEditModeText(ScenarioModuleWorkflowEditMode mode) {
    switch (mode) {
        case ScenarioModuleWorkflowEditMode::locked:
            return QStringLiteral("locked");
        case ScenarioModuleWorkflowEditMode::editable:
            return QStringLiteral("editable");
        case ScenarioModuleWorkflowEditMode::moduleConfigOnly:
            break;
    }
    return QStringLiteral("moduleConfigOnly");
}

Json ScenarioModuleEditableScopes::toJson() const {
    Json json = Json::object();
    json["agents"] = agents;
    json["skills"] = skills;
    json["schemas"] = schemas;
    json["ui"] = ui;
    json["workflow"] = scenarioModuleWorkflowEditModeText(workflow).toStdString();
    return json;
}

Json ScenarioModuleDefinition::toJson() const {
    Json json = Json::object();
    json["id"] = id.toStdString();
    json["name"] = name.toStdString();
    json["description"] = description.toStdString();
    json["version"] = version.toStdString();
    json["category"] = category.toStdString();
    json["rendererKind"] = scenarioModuleRendererKindText(rendererKind).toStdString();
    json["lockedFiles"] = toJsonTextList(lockedFiles);
    json["editableScopes"] = editableScopes.toJson();
    json["requiredAgentIds"] = toJsonTextList(requiredAgentIds);
    json["requiredSkillIds"] = toJsonTextList(requiredSkillIds);
    json["requiredWorkflowIds"] = toJsonTextList(requiredWorkflowIds);
    json["requiredTriggers"] = toJsonTextList(requiredTriggers);
    if (configSchemaPath) {
        json["configSchemaPath"] = configSchemaPath->toStdString();
    }
    if (!configDefaults.empty()) {
        json["configDefaults"] = configDefaults;
    }
    if (!metadata.empty()) {
        json["metadata"] = metadata;
    }
    return json;
}

const QList<ScenarioModuleDefinition>& ScenarioModuleRegistry::definitions() {
    return catalogue().definitions;
}

const ScenarioModuleDefinition* ScenarioModuleRegistry::find(const QString& id) {
    const QString trimmed = id.trimmed();
    if (trimmed.isEmpty()) {
        return nullptr;
    }
    const Catalogue& c = catalogue();
    const auto found = c.index.constFind(trimmed);
    return found == c.index.constEnd() ? nullptr : &c.definitions[*found];
}

}  // namespace qd::tessary
