#include "tessary/core/scenario/models/scenario_ui_spec.h"
#include "tessary/core/scenario/modules/scenario_module_binding.h"
#include "tessary/core/scenario/modules/scenario_module_registry.h"
#include "tessary/tests/scenario_test_support.h"

#include "framework/core/errors.h"

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

using test::parsedJson;
using test::writtenText;

TEST(ScenarioUiSpec, ReadsTolerantlyAndWritesCompactly) {
    struct Case {
        const char* name;
        const char* source;
        const char* rendererKey;
        const char* written;
    };
    const Case cases[] = {
        {"not a map", R"([1])", "panel", R"({"kind":"panel"})"},
        {"type stands in for kind", R"({"type":"Table"})", "table", R"({"kind":"table"})"},
        {"a kind with a blank is no kind", R"({"kind":" table"})", "panel", R"({"kind":"panel"})"},
        {"blank renderer is kept but not used", R"({"renderer":"  ","kind":"card"})", "card",
         R"({"kind":"card","renderer":"  "})"},
        {"renderer trimmed only for its key", R"({"renderer":" builtin.assessment_panel ","widget":"w"})",
         "builtin.assessment_panel", R"({"kind":"panel","renderer":" builtin.assessment_panel "})"},
        {"widget when renderer is null", R"({"renderer":null,"widget":"w","sourcePath":"$.data"})", "w",
         R"({"kind":"panel","renderer":"w","dataPath":"$.data"})"},
        {"style from top-level keys", R"({"name":"clinical","density":"compact","metadata":{"m":1}})",
         "panel",
         R"({"kind":"panel","theme":{"preset":"clinical","density":"compact","metadata":{"m":1}},"metadata":{"m":1}})"},
        {"style from a theme map",
         R"({"theme":{"preset":"p","accent":"#fff","variants":{"a":1,"b":null}},"compact":true})", "panel",
         R"({"kind":"panel","theme":{"preset":"p","accent":"#fff"},"variants":{"a":"1","b":"null"},"compact":true})"},
        {"one field map instead of a list", R"({"fields":{"key":"a"}})", "panel",
         R"({"kind":"panel","fields":[{"key":"a","type":"auto"}]})"},
        {"a text field entry reads as a default field", R"({"fields":"x","showRawJson":false})", "panel",
         R"({"kind":"panel","fields":[{"key":"value","type":"auto"}]})"},
        {"layout kept, empty metadata left out",
         R"({"layout":{"columns":2},"metadata":{},"title":"T","subtitle":3})", "panel",
         R"({"kind":"panel","title":"T","subtitle":"3","layout":{"columns":2}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScenarioUiSpec spec = ScenarioUiSpec::fromJson(parsedJson(c.source));
        EXPECT_EQ(spec.rendererKey(), QString::fromUtf8(c.rendererKey));
        EXPECT_EQ(writtenText(spec.toJson()), QString::fromUtf8(c.written));
    }
}

TEST(ScenarioUiActionSpec, AliasesStylesAndConfirmation) {
    struct Case {
        const char* source;
        const char* written;
    };
    const Case cases[] = {
        {R"(7)", R"({"id":"action","label":"Action","style":"secondary"})"},
        {R"({"name":"go"})", R"({"id":"go","label":"go","style":"secondary"})"},
        {R"({"id":"del","title":"Delete","style":"danger","confirm":true,"kind":"submit","eventName":"e","screen":"s2"})",
         R"({"id":"del","label":"Delete","type":"submit","event":"e","target":"s2","style":"destructive","confirmBeforeRun":true})"},
        {R"({"style":"GHOST","confirm":"true","confirmBeforeRun":1,"requires":"form.ok","payload":[1]})",
         R"({"id":"action","label":"Action","style":"ghost","requires":["form.ok"]})"},
        {R"({"to":"a","target":"b","actionType":"nav","primary":true,"payload":{"x":1},"showIf":{"exists":"a"},"confirmText":"Sure?","metadata":{"k":"v"}})",
         R"({"id":"action","label":"Action","type":"nav","target":"a","style":"secondary","showIf":"{exists: a}","payload":{"x":1},"primary":true,"confirmText":"Sure?","metadata":{"k":"v"}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(writtenText(ScenarioUiActionSpec::fromJson(parsedJson(c.source)).toJson()),
                  QString::fromUtf8(c.written));
    }
    EXPECT_THROW(ScenarioUiActionSpec::fromJson(parsedJson(R"({"primary":"yes"})")), framework::JsonError);
}

TEST(ScenarioUiFieldSpec, AliasesTypesAndLineCounts) {
    struct Case {
        const char* source;
        const char* written;
    };
    const Case cases[] = {
        {R"({"bind":"form.name"})", R"({"key":"value","type":"auto","valuePath":"form.name"})"},
        {R"({"name":"n","path":"p","bind":"b","type":"BOOL"})",
         R"({"key":"n","type":"boolean","valuePath":"p"})"},
        {R"({"key":"k","maxLines":3.9,"type":"DateTime"})", R"({"key":"k","type":"datetime","maxLines":3})"},
        {R"({"key":"k","maxLines":"4","options":"a"})",
         R"({"key":"k","type":"auto","maxLines":4,"options":["a"]})"},
        {R"({"key":"k","maxLines":"four","options":[],"required":true,"label":"L"})",
         R"({"key":"k","label":"L","type":"auto","required":true})"},
        {R"({"key":"k","type":"slider","maxLines":-2.5,"placeholder":"…","format":"yyyy"})",
         R"({"key":"k","type":"auto","placeholder":"…","format":"yyyy","maxLines":-2})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(writtenText(ScenarioUiFieldSpec::fromJson(parsedJson(c.source)).toJson()),
                  QString::fromUtf8(c.written));
    }
    EXPECT_THROW(ScenarioUiFieldSpec::fromJson(parsedJson(R"({"required":"true"})")), framework::JsonError);
    EXPECT_THROW(ScenarioUiSpec::fromJson(parsedJson(R"({"fields":[{"required":1}]})")),
                 framework::JsonError);
}

TEST(ScenarioModuleBinding, RoundTripsKeepKnownKeysInMetadata) {
    struct Case {
        const char* source;
        bool fixed;
        const char* written;
        const char* writtenAgain;
    };
    const Case cases[] = {
        {R"({"id":"report-review"})", true,
         R"({"kind":"fixedScenarioModule","moduleId":"report-review","lockUi":true,"lockInteraction":true,"allowForkToCustom":true,"metadata":{"id":"report-review"}})",
         R"({"kind":"fixedScenarioModule","moduleId":"report-review","lockUi":true,"lockInteraction":true,"allowForkToCustom":true,"metadata":{"kind":"fixedScenarioModule","moduleId":"report-review","lockUi":true,"lockInteraction":true,"allowForkToCustom":true,"metadata":{"id":"report-review"}}})"},
        {R"({"moduleId":"free-chat","renderer":{"kind":"  NATIVE_FLUTTER "},"locked":false,"version":"2"})",
         true,
         R"({"kind":"fixedScenarioModule","moduleId":"free-chat","moduleVersion":"2","lockUi":false,"lockInteraction":true,"allowForkToCustom":true,"renderer":"nativeFlutter","metadata":{"moduleId":"free-chat","locked":false,"version":"2"}})",
         R"({"kind":"fixedScenarioModule","moduleId":"free-chat","moduleVersion":"2","lockUi":false,"lockInteraction":true,"allowForkToCustom":true,"renderer":"nativeFlutter","metadata":{"kind":"fixedScenarioModule","moduleId":"free-chat","moduleVersion":"2","lockUi":false,"lockInteraction":true,"allowForkToCustom":true,"metadata":{"moduleId":"free-chat","locked":false,"version":"2"}}})"},
        {R"({"kind":"customModule","moduleId":"x","lockUi":true,"locked":false,"renderer":"scenario_sdui"})",
         false,
         R"({"kind":"customModule","moduleId":"x","lockUi":true,"lockInteraction":true,"allowForkToCustom":true,"renderer":"sdui","metadata":{"kind":"customModule","moduleId":"x","lockUi":true,"locked":false}})",
         nullptr},
        {R"("report-review")", false,
         R"({"kind":"","moduleId":"","lockUi":true,"lockInteraction":true,"allowForkToCustom":true})",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const ScenarioModuleBinding binding = ScenarioModuleBinding::fromJson(parsedJson(c.source));
        EXPECT_EQ(binding.isFixedScenarioModule(), c.fixed);
        const Json written = binding.toJson();
        EXPECT_EQ(writtenText(written), QString::fromUtf8(c.written));
        if (c.writtenAgain != nullptr) {
            EXPECT_EQ(writtenText(ScenarioModuleBinding::fromJson(written).toJson()),
                      QString::fromUtf8(c.writtenAgain));
        }
    }
    EXPECT_TRUE(ScenarioModuleBinding::fromJson(parsedJson(R"({"kind":" fixedScenarioModule ","id":"a"})"))
                    .isFixedScenarioModule());
    EXPECT_THROW(ScenarioModuleBinding::fromJson(parsedJson(R"({"id":"a","lockInteraction":"no"})")),
                 framework::JsonError);
}

TEST(ScenarioModuleRegistry, HoldsTheTwelveBuiltInModules) {
    const auto& definitions = ScenarioModuleRegistry::definitions();
    ASSERT_EQ(definitions.size(), 12);
    EXPECT_EQ(definitions.first().id, QStringLiteral("inquiry-copilot"));
    EXPECT_EQ(definitions.last().id, QStringLiteral("cohort-sync-audit"));
    ASSERT_NE(ScenarioModuleRegistry::find(QStringLiteral("  free-chat ")), nullptr);
    EXPECT_EQ(ScenarioModuleRegistry::find(QStringLiteral("  free-chat "))->name, QStringLiteral("自由对话"));
    EXPECT_EQ(ScenarioModuleRegistry::find(QStringLiteral("Free-Chat")), nullptr);
    EXPECT_EQ(ScenarioModuleRegistry::find(QStringLiteral("  ")), nullptr);

    EXPECT_EQ(
        writtenText(ScenarioModuleRegistry::find(QStringLiteral("report-review"))->toJson()),
        QStringLiteral(
            R"({"id":"report-review","name":"报告解读","description":"结构化报告浏览、分段解读和综合建议的固定模块。",)"
            R"("version":"1.0.0","category":"report","rendererKind":"sdui","lockedFiles":["ui/layout.json"],)"
            R"("editableScopes":{"agents":true,"skills":true,"schemas":true,"ui":false,"workflow":"moduleConfigOnly"},)"
            R"("requiredAgentIds":["main"],"requiredSkillIds":[],"requiredWorkflowIds":["report_review_workflow"],)"
            R"("requiredTriggers":["manual_trigger"],"configDefaults":{"summaryMode":"expanded"}})"));
    EXPECT_EQ(
        writtenText(ScenarioModuleRegistry::find(QStringLiteral("inquiry-copilot"))->toJson()),
        QStringLiteral(
            R"({"id":"inquiry-copilot","name":"辅助问诊","description":"实时 ASR 转写、问诊线索抽取、风险提示和问诊摘要生成。",)"
            R"("version":"1.0.0","category":"clinical","rendererKind":"nativeFlutter","lockedFiles":["ui/layout.json"],)"
            R"("editableScopes":{"agents":true,"skills":true,"schemas":true,"ui":false,"workflow":"moduleConfigOnly"},)"
            R"("requiredAgentIds":["main"],"requiredSkillIds":["asr-transcript","inquiry-summary"],)"
            R"("requiredWorkflowIds":["inquiry_copilot_workflow"],"requiredTriggers":["manual_trigger","threshold_trigger"],)"
            R"("configSchemaPath":"config.schema.json","configDefaults":{"asrThreshold":100,"analysisMode":"manual",)"
            R"("autoTriggerEnabled":true,"defaultRiskLevel":"pending"}})"));
    const Json audit = ScenarioModuleRegistry::find(QStringLiteral("cohort-sync-audit"))->toJson();
    EXPECT_EQ(writtenText(audit.at("requiredAgentIds")), QStringLiteral("[]"));
    EXPECT_EQ(writtenText(audit.at("requiredSkillIds")), QStringLiteral("[]"));
}

}  // namespace
}  // namespace qd::tessary
