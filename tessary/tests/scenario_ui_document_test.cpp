#include "tessary/core/scenario/models/scenario_ui_document.h"
#include "tessary/tests/scenario_test_support.h"

#include "framework/core/errors.h"

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

using test::parsedJson;
using test::writtenText;

ScenarioUiDocument document(std::string_view text) {
    return ScenarioUiDocument::fromJson(parsedJson(text));
}

TEST(ScenarioUiDocument, ClassifiesAppAndLegacyDocuments) {
    struct Case {
        const char* source;
        bool app;
    };
    const Case cases[] = {
        {R"({"kind":"scenarioApp"})", true},
        {R"({"type":"app"})", true},
        {R"({"kind":" app "})", true},
        {R"({"kind":"App"})", false},
        {R"({"kind":"panel","type":"app"})", false},
        {R"({"schemaVersion":"1.0","layout":null})", true},
        {R"({"schemaVersion":null,"screens":[]})", false},
        {R"({"schemaVersion":"1.0","title":"x"})", false},
        {R"({"schemaVersion":2,"components":{}})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(document(c.source).mode(),
                  c.app ? ScenarioUiDocumentMode::app : ScenarioUiDocumentMode::legacy);
    }
    EXPECT_THROW(ScenarioUiDocument::fromJson(parsedJson("[]")), framework::JsonError);
}

TEST(ScenarioUiDocument, AccessorsReadLooseValues) {
    const ScenarioUiDocument doc = document(
        R"({"kind":"scenarioApp","title":"  ","schemaVersion":2,"description":" D ","entry":1.0,)"
        R"("layoutOptions":{},"layout":{"layoutPreset":"dashboard","layoutOptions":{"leftWidth":320}},)"
        R"("screens":[{"id":"a"},"text",3],"components":"none","metadata":[1],)"
        R"("moduleBinding":{},"module":{"moduleId":" ","lockUi":false}})");
    EXPECT_EQ(doc.title(), std::nullopt);
    EXPECT_EQ(doc.schemaVersion(), QStringLiteral("2"));
    EXPECT_EQ(doc.description(), QStringLiteral("D"));
    EXPECT_EQ(doc.entry(), QStringLiteral("1.0"));
    EXPECT_EQ(doc.documentKind(), QStringLiteral("scenarioApp"));
    EXPECT_EQ(doc.layoutPreset(), QStringLiteral("dashboard"));
    EXPECT_EQ(writtenText(doc.layoutOptions()), QStringLiteral(R"({"leftWidth":320})"));
    EXPECT_EQ(doc.screens().size(), 1u);
    EXPECT_TRUE(doc.components().empty());
    EXPECT_TRUE(doc.metadata().empty());
    EXPECT_EQ(writtenText(doc.moduleBinding()), QStringLiteral(R"({"moduleId":" ","lockUi":false})"));
    EXPECT_FALSE(doc.typedModuleBinding());

    const ScenarioUiDocument both = document(
        R"({"layoutOptions":{"a":1},"layout":{"layoutOptions":{"b":2}},"moduleBinding":{"moduleId":"free-chat","lockUi":"x"}})");
    EXPECT_EQ(writtenText(both.layoutOptions()), QStringLiteral(R"({"a":1})"));
    // A binding whose flags cannot be read counts as none, so the document still reads.
    EXPECT_FALSE(both.typedModuleBinding());
}

TEST(ScenarioUiDocument, ComponentIndexKeepsFirstPositionsAndSkipsRegions) {
    const ScenarioUiDocument doc = document(
        R"({"kind":"app","layout":{"id":"x","type":"panel","children":[{"id":"y"},{"key":"b","type":"field"},)"
        R"({"id":"x","type":"card","title":"second"}]},"components":[{"id":"x","type":"list","title":"component"}],)"
        R"("screens":[{"id":"s","type":"screen","regions":{"body":[{"id":"deep","type":"text"}],)"
        R"("children":[{"id":"reached","type":"text"}]}}]})");
    const Json index = doc.componentIndex();
    QStringList ids;
    for (const auto& [id, component] : index.items()) {
        ids << QString::fromStdString(id);
    }
    EXPECT_EQ(ids, (QStringList{"x", "b", "s", "reached"}));
    EXPECT_EQ(index.at("x").at("title"), "component");
    ASSERT_NE(doc.resolveComponent(QStringLiteral("b")), nullptr);
    EXPECT_EQ(doc.resolveComponent(QStringLiteral("y")), nullptr);
    EXPECT_EQ(doc.resolveComponent(QStringLiteral("deep")), nullptr);
    EXPECT_EQ(doc.resolveComponent(QStringLiteral("X")), nullptr);
}

TEST(ScenarioUiDocument, CollectsActionsAndFieldsWithoutDuplicates) {
    const ScenarioUiDocument doc = document(
        R"({"kind":"app","actions":[{"id":"top"},3],"fields":[{"key":"own"}],)"
        R"("layout":{"type":"form","actions":[{"id":"a","label":"A"},{"label":"A","id":"a"},{"id":"top"}],)"
        R"("fields":[{"label":"L","type":"text"},{"label":"only"},{"key":"k","fields":[{"key":"inner"}]}]},)"
        R"("components":[{"type":"card","actions":[{"id":"a","label":"A"}]}]})");
    EXPECT_EQ(writtenText(doc.collectActions()),
              QStringLiteral(R"([{"id":"top"},{"id":"a","label":"A"},{"label":"A","id":"a"}])"));
    EXPECT_EQ(
        writtenText(doc.collectFields()),
        QStringLiteral(
            R"([{"label":"L","type":"text"},{"key":"k","fields":[{"key":"inner"}]},{"key":"inner"},{"key":"own"}])"));
}

TEST(ScenarioUiDocument, PreviewSpecOfAnAppDocument) {
    const ScenarioUiDocument doc = document(
        R"({"kind":"scenarioApp","schemaVersion":"1.0","title":"T","entry":"main","metadata":{"entry":"old","x":1},)"
        R"("theme":{"preset":"doc"},"bindings":{"data":"$.result"},"fallback":{"unknownComponent":"hide"},)"
        R"("layout":{"type":"pageShell","theme":{},"compact":"TRUE","showRawJson":"yes","subtitle":" S ",)"
        R"("children":[{"key":"name","label":"Name"}],"actions":[{"id":"go","style":"primary"}]}})");
    const ScenarioUiSpec spec = doc.previewSpec();
    EXPECT_EQ(spec.kind, ScenarioUiKind::form);
    EXPECT_TRUE(spec.compact);
    EXPECT_FALSE(spec.showRawJson);
    EXPECT_EQ(spec.subtitle, QStringLiteral("S"));
    EXPECT_EQ(spec.dataPath, QStringLiteral("$.result"));
    EXPECT_FALSE(spec.style.preset);
    EXPECT_EQ(
        writtenText(spec.style.metadata),
        QStringLiteral(
            R"({"schemaVersion":"1.0","documentKind":"scenarioApp","entry":"main","fallback":{"unknownComponent":"hide"}})"));
    EXPECT_EQ(
        writtenText(spec.metadata),
        QStringLiteral(
            R"({"entry":"main","x":1,"schemaVersion":"1.0","documentKind":"scenarioApp",)"
            R"("bindings":{"data":"$.result"},"fallback":{"unknownComponent":"hide"},"theme":{"preset":"doc"},)"
            R"("screenCount":0,"componentCount":0})"));
    ASSERT_EQ(spec.fields.size(), 1);
    EXPECT_EQ(spec.fields[0].key, QStringLiteral("name"));
    ASSERT_EQ(spec.actions.size(), 1);
    EXPECT_EQ(spec.actions[0].style, ScenarioUiActionStyle::primary);

    struct Case {
        const char* layout;
        ScenarioUiKind kind;
        const char* renderer;
    };
    const Case kinds[] = {
        {R"({"type":"pageShell"})", ScenarioUiKind::panel, nullptr},
        {R"({"kind":"Table","children":[{"key":"k"}]})", ScenarioUiKind::table, nullptr},
        {R"({"renderer":"markdown"})", ScenarioUiKind::markdown, "markdown"},
        {R"({"type":"split","widget":"w","children":[{"key":"k"}]})", ScenarioUiKind::form, "w"},
    };
    for (const Case& c : kinds) {
        SCOPED_TRACE(c.layout);
        const ScenarioUiSpec s = ScenarioUiDocument::fromJson(
                                     parsedJson(std::string(R"({"kind":"app","layout":)") + c.layout + "}"))
                                     .previewSpec();
        EXPECT_EQ(s.kind, c.kind);
        EXPECT_EQ(s.renderer,
                  c.renderer ? std::optional<QString>(QString::fromUtf8(c.renderer)) : std::nullopt);
    }
}

TEST(ScenarioUiDocument, PreviewSpecOfALegacyDocumentIsItsOwnSpecification) {
    const char* legacy =
        R"({"kind":"card","title":"Result","layout":{"kind":"table"},"fields":[{"key":"a"}]})";
    EXPECT_EQ(writtenText(document(legacy).previewSpec().toJson()),
              writtenText(ScenarioUiSpec::fromJson(parsedJson(legacy)).toJson()));
}

TEST(ScenarioUiDocument, RuntimeDocumentIsCompiledAndValidatedOnce) {
    const ScenarioUiDocument doc =
        document(R"({"kind":"scenarioApp","layoutPreset":"scaffold","title":"T"})");
    EXPECT_FALSE(doc.hasBlockingValidationErrors());
    const ScenarioUiDocument& runtime = doc.runtimeDocument();
    EXPECT_EQ(&runtime, &doc.runtimeDocument());
    EXPECT_EQ(runtime.mode(), ScenarioUiDocumentMode::app);
    EXPECT_EQ(runtime.layoutPreset(), QStringLiteral("scaffold"));
    EXPECT_NE(runtime.resolveComponent(QStringLiteral("layout.scaffold.hero")), nullptr);
    EXPECT_TRUE(runtime.validation().errors.isEmpty());
    EXPECT_EQ(doc.runtimeJson(), runtime.document());
}

}  // namespace
}  // namespace qd::tessary
