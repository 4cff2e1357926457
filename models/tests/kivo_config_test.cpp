#include "models/kivo/kivo_config.h"
#include "framework/core/errors.h"
#include "models/kivo/yaml_text.h"
#include "testing/log_capture.h"
#include "testing/record_test_support.h"

#include <gtest/gtest.h>

namespace qd::models {
namespace {

using framework::Json;

const QString kDefaultYaml = QStringLiteral(
    "# Kivo 配置文件 - 自动生成，请勿手动修改 kivo_id 字段\n"
    "kivo_id: 42\n"
    "privacy_level: standard\n"
    "memory_policy:\n"
    "  auto_extract: true\n"
    "  retention_days: -1\n"
    "  update_after_session: true\n"
    "  max_memory_lines: 200\n"
    "knowledge_policy:\n"
    "  auto_index: true\n"
    "  max_items: -1\n"
    "data_sources:\n"
    "  capture_home_conversations: true\n"
    "  capture_patient_conversations: true\n"
    "  capture_daily_reports: true\n"
    "  capture_rounds_reminders: true\n"
    "  capture_agentic_results: true\n"
    "cleanup_policy:\n"
    "  cache_retention_hours: 24\n"
    "  workspace_retention_days: 90\n"
    "read_scopes: [personal]\n"
    "write_scope: personal\n"
    "nudge_policy:\n"
    "  enabled: true\n"
    "  memory_nudge_interval: 10\n"
    "  skill_nudge_interval: 10\n");

// Field by field, so a failure names the field that did not survive.
void expectSameConfig(const KivoConfig& read, const KivoConfig& written, const QString& label) {
    EXPECT_EQ(read.kivoId, written.kivoId) << label.toStdString();
    EXPECT_EQ(read.preferredModel, written.preferredModel) << label.toStdString();
    EXPECT_EQ(read.memoryPolicy, written.memoryPolicy) << label.toStdString();
    EXPECT_EQ(read.knowledgePolicy, written.knowledgePolicy) << label.toStdString();
    EXPECT_EQ(read.dataSources, written.dataSources) << label.toStdString();
    EXPECT_EQ(read.systemPromptPrefix, written.systemPromptPrefix) << label.toStdString();
    EXPECT_EQ(read.privacyLevel, written.privacyLevel) << label.toStdString();
    EXPECT_EQ(read.cleanupPolicy, written.cleanupPolicy) << label.toStdString();
    EXPECT_EQ(read.readScopes, written.readScopes) << label.toStdString();
    EXPECT_EQ(read.writeScope, written.writeScope) << label.toStdString();
    EXPECT_EQ(read.orgId, written.orgId) << label.toStdString();
    EXPECT_EQ(read.nudgePolicy, written.nudgePolicy) << label.toStdString();
}

KivoConfig customised() {
    KivoConfig c = KivoConfig::defaults(42);
    c.privacyLevel = PrivacyLevel::strict;
    c.memoryPolicy.maxMemoryLines = 500;
    c.memoryPolicy.autoExtract = false;
    c.knowledgePolicy.maxItems = 12;
    c.dataSources.captureDailyReports = false;
    c.cleanupPolicy.cacheRetentionHours = 1;
    c.readScopes = {KivoKnowledgeScope::organizational, KivoKnowledgeScope::global};
    c.writeScope = KivoKnowledgeScope::global;
    c.nudgePolicy = {3, 4, false};
    return c;
}

TEST(KivoConfig, DefaultsWriteTheExactFileLayout) {
    EXPECT_EQ(KivoConfig::defaults(42).toYamlString(), kDefaultYaml);
    expectSameConfig(KivoConfig::fromYamlString(7, kDefaultYaml), KivoConfig::defaults(7),
                     "the id is the caller's");
}

TEST(KivoConfig, OptionalLinesSitInTheirPlaces) {
    KivoConfig c = KivoConfig::defaults(1);
    c.preferredModel = QStringLiteral("qwen-max");
    c.systemPromptPrefix = QStringLiteral("第一行\n第二行");
    c.orgId = QStringLiteral("org-9");
    const QStringList lines = c.toYamlString().split(u'\n');
    EXPECT_EQ(lines[2], QStringLiteral("preferred_model: qwen-max"));
    EXPECT_EQ(lines[3], QStringLiteral("privacy_level: standard"));
    EXPECT_EQ(lines[4], QStringLiteral("system_prompt_prefix: |"));
    EXPECT_EQ(lines[5], QStringLiteral("  第一行"));
    EXPECT_EQ(lines[6], QStringLiteral("  第二行"));
    EXPECT_EQ(lines[7], QStringLiteral("memory_policy:"));
    EXPECT_EQ(lines[lines.indexOf(QStringLiteral("write_scope: personal")) + 1],
              QStringLiteral("org_id: org-9"));
    const KivoConfig read = KivoConfig::fromYamlString(1, c.toYamlString());
    EXPECT_EQ(read.systemPromptPrefix, QStringLiteral("第一行\n第二行\n"))
        << "a literal block ends in a line feed";
    EXPECT_EQ(read.preferredModel, c.preferredModel);
    EXPECT_EQ(read.orgId, c.orgId);
}

TEST(KivoConfig, ValuesYamlWouldMisreadAreQuotedAndReadBackAsWritten) {
    const QString values[] = {
        QStringLiteral("deepseek:v3"), QStringLiteral("model: chat"), QStringLiteral("gpt #4"),
        QStringLiteral("12345"),       QStringLiteral("true"),        QStringLiteral("null"),
        QStringLiteral("'quoted'"),    QStringLiteral("\"dq\""),      QStringLiteral("[list]"),
        QStringLiteral("{map}"),       QStringLiteral(" leading"),    QStringLiteral("trailing "),
        QStringLiteral("- dash"),      QStringLiteral("~"),           QStringLiteral("1.5e3"),
        QStringLiteral("0x1F"),        QStringLiteral("a\\b"),        QStringLiteral("tab\there"),
        QStringLiteral("ends with:"),  QStringLiteral("#hash"),       QStringLiteral(""),
        QStringLiteral("No"),          QStringLiteral("机构:一院"),   QStringLiteral("@org"),
    };
    for (const QString& value : values) {
        KivoConfig c = customised();
        c.preferredModel = value;
        c.orgId = value;
        const QString yaml = c.toYamlString();
        expectSameConfig(KivoConfig::fromYamlString(42, yaml), c, value);
    }
    EXPECT_EQ(yamlScalar(QStringLiteral("qwen-max")), QStringLiteral("qwen-max")) << "plain where it is safe";
    EXPECT_EQ(yamlScalar(QStringLiteral("123")), QStringLiteral("\"123\""));
}

TEST(KivoConfig, PrefixesKeepTheirLeadingBlanks) {
    const QString prefixes[] = {
        QStringLiteral("  indented first line\nsecond\n"),
        QStringLiteral("\n   after an empty line\n"),
        QStringLiteral("plain\n    indented later\n"),
        QStringLiteral("key: value # not a comment\n- not a list\n"),
        QStringLiteral("\ttab first\n"),
        QStringLiteral("carriage\rreturn\n"),
    };
    for (const QString& prefix : prefixes) {
        KivoConfig c = customised();
        c.systemPromptPrefix = prefix;
        const KivoConfig read = KivoConfig::fromYamlString(42, c.toYamlString());
        expectSameConfig(read, c, prefix);
    }
    KivoConfig indented = customised();
    indented.systemPromptPrefix = QStringLiteral("  x\ny\n");
    EXPECT_TRUE(
        indented.toYamlString().contains(QStringLiteral("\nsystem_prompt_prefix: |2\n    x\n  y\n  \n")));
}

TEST(KivoConfig, UnreadableTextsGiveTheDefaults) {
    const QString texts[] = {
        QString(),
        QStringLiteral("# Kivo 配置文件 - 自动生成，请勿手动修改 kivo_id 字段\n"),
        QStringLiteral("- a\n- b\n"),
        QStringLiteral("memory_policy: [1, 2\n"),
        QStringLiteral("memory_policy: 5\n"),
        QStringLiteral("memory_policy:\n  max_memory_lines: many\n"),
        QStringLiteral("preferred_model: 12\n"),
        QStringLiteral("privacy_level: true\n"),
        QStringLiteral("a: &x [*x, *x]\n"),
    };
    for (const QString& text : texts) {
        expectSameConfig(KivoConfig::fromYamlString(3, text), KivoConfig::defaults(3), text);
    }
}

TEST(KivoConfig, FailuresAreLoggedByLineOrKeyOnly) {
    test::LogCapture log("quillondesk.models.kivo");
    KivoConfig::fromYamlString(
        1, QStringLiteral("preferred_model: ok\nmemory_policy:\n  max_memory_lines: 患者\n"));
    KivoConfig::fromYamlString(1, QStringLiteral("org_id: x\nbad: [患者\n"));
    const QString text = log.text();
    EXPECT_TRUE(text.contains(QStringLiteral("memory_policy.max_memory_lines"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("line"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("患者"))) << text.toStdString();
}

TEST(KivoConfig, MapReadingRules) {
    const Json map = Json::parse(R"({
        "kivo_id": 99, "max_memory_lines": 5, "privacy_level": "STRICT", "write_scope": "team",
        "read_scopes": ["organizational", "global", "personal", "other", null],
        "knowledge_policy": {"max_items": 3}})");
    const KivoConfig c = KivoConfig::fromMap(1, map);
    EXPECT_EQ(c.kivoId, 1);
    EXPECT_EQ(c.memoryPolicy, MemoryPolicy{}) << "a top-level policy key is ignored";
    EXPECT_EQ(c.privacyLevel, PrivacyLevel::standard);
    EXPECT_EQ(c.writeScope, KivoKnowledgeScope::personal);
    EXPECT_EQ(c.readScopes,
              (QList<KivoKnowledgeScope>{KivoKnowledgeScope::organizational, KivoKnowledgeScope::global,
                                         KivoKnowledgeScope::personal, KivoKnowledgeScope::personal,
                                         KivoKnowledgeScope::personal}));
    EXPECT_EQ(c.knowledgePolicy.maxItems, 3);
    EXPECT_TRUE(c.knowledgePolicy.autoIndex);
    EXPECT_TRUE(KivoConfig::fromMap(1, Json::parse(R"({"read_scopes": []})")).readScopes.isEmpty());
    EXPECT_EQ(KivoConfig::fromMap(1, Json::parse(R"({"read_scopes": "global"})")).readScopes,
              QList<KivoKnowledgeScope>{KivoKnowledgeScope::personal});
    EXPECT_EQ(
        test::failedKey([] { KivoConfig::fromMap(1, Json::parse(R"({"nudge_policy": {"enabled": 1}})")); }),
        QStringLiteral("nudge_policy.enabled"));
    EXPECT_THROW(KivoConfig::fromMap(1, Json::parse(R"({"org_id": 5})")), framework::JsonError);
    EXPECT_THROW(KivoConfig::fromMap(1, Json::parse(R"({"memory_policy": {"retention_days": 1.5}})")),
                 framework::JsonError);
}

TEST(KivoConfig, MapFormRoundTripsWithAllKeys) {
    const Json defaults = KivoConfig::defaults(5).toMap();
    EXPECT_EQ(test::keysOf(defaults),
              (std::vector<std::string>{"kivo_id", "preferred_model", "privacy_level", "system_prompt_prefix",
                                        "memory_policy", "knowledge_policy", "data_sources", "cleanup_policy",
                                        "read_scopes", "write_scope", "org_id", "nudge_policy"}));
    EXPECT_TRUE(defaults["preferred_model"].is_null());
    EXPECT_TRUE(defaults["system_prompt_prefix"].is_null());
    EXPECT_TRUE(defaults["org_id"].is_null());
    EXPECT_EQ(test::keysOf(defaults["nudge_policy"]),
              (std::vector<std::string>{"memory_nudge_interval", "skill_nudge_interval", "enabled"}));
    KivoConfig c = customised();
    c.preferredModel = QStringLiteral("m");
    c.systemPromptPrefix = QStringLiteral("p\nq");
    c.orgId = QStringLiteral("o");
    EXPECT_EQ(KivoConfig::fromMap(42, Json::parse(c.toMap().dump())), c);
}

}  // namespace
}  // namespace qd::models
