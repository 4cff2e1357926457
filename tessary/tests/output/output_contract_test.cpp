#include "tessary/core/output/output_contract.h"
#include "tessary/core/output/output_schema_registry.h"
#include "tessary/core/output/scenario_schema_loader.h"
#include "tessary/core/scenario/models/agentic_scenario.h"
#include "tessary/tests/scenario_test_support.h"
#include "tessary/tests/tool/tool_test_support.h"

#include "testing/run_task.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

using test::parsedJson;

AgenticScenarioOutputContract jsonContract(std::optional<Json> schema = std::nullopt, bool strict = false,
                                           std::optional<QString> schemaId = std::nullopt) {
    AgenticScenarioOutputContract c;
    c.format = ScenarioOutputFormat::json;
    c.jsonSchema = std::move(schema);
    c.strict = strict;
    c.schemaId = std::move(schemaId);
    return c;
}

TEST(OutputContract, ResponseFormats) {
    EXPECT_EQ(toResponseFormat(AgenticScenarioOutputContract{}, QStringLiteral("s")), std::nullopt);
    EXPECT_EQ(toResponseFormat(jsonContract(), QStringLiteral("s")),
              parsedJson(R"({"type": "json_object"})"));
    EXPECT_EQ(toResponseFormat(jsonContract(std::nullopt, true), QStringLiteral("scenario")),
              parsedJson(
                  R"({"type": "json_schema", "json_schema": {"name": "scenario", "schema": {"type": "object"},
                             "strict": true}})"));
    EXPECT_EQ(toResponseFormat(
                  jsonContract(parsedJson(R"({"type": "array"})"), false, QStringLiteral(" report.v1 ")),
                  QStringLiteral("ignored")),
              parsedJson(
                  R"({"type": "json_schema", "json_schema": {"name": "report.v1", "schema": {"type": "array"},
                             "strict": false}})"));
}

TEST(OutputContract, SystemInstructionLines) {
    EXPECT_EQ(toSystemInstruction(AgenticScenarioOutputContract{}), QString());
    AgenticScenarioOutputContract c =
        jsonContract(parsedJson(R"({"type": "object", "title": "体检"})"), true, QStringLiteral("   "));
    c.eventName = QStringLiteral(" done ");
    c.blocks = {QStringLiteral("markdown"), QStringLiteral("table")};
    EXPECT_EQ(
        toSystemInstruction(c),
        QStringLiteral("Output must be valid JSON.\nReturn JSON only, without markdown fences or prose.\n"
                       "Strict mode: extra text before or after JSON is not allowed.\nEvent name: done\n"
                       "Follow this JSON schema exactly:\n{\"type\":\"object\",\"title\":\"体检\"}\n"
                       "Allowed block types: markdown, table."));
    EXPECT_EQ(
        toSystemInstruction(jsonContract(std::nullopt, false, QStringLiteral("r1"))),
        QStringLiteral("Output must be valid JSON.\nReturn JSON only, without markdown fences or prose.\n"
                       "Schema ID: r1"));
}

TEST(OutputContract, ResolutionOrderAndDeliveryTool) {
    const auto a = jsonContract(std::nullopt, false, QStringLiteral("agent"));
    const auto s = jsonContract(std::nullopt, false, QStringLiteral("scenario"));
    const auto m = jsonContract(std::nullopt, false, QStringLiteral("message"));
    EXPECT_EQ(resolveOutputContract(std::nullopt, s, std::nullopt)->schemaId, QStringLiteral("scenario"));
    EXPECT_EQ(resolveOutputContract(a, s, std::nullopt)->schemaId, QStringLiteral("agent"));
    EXPECT_EQ(resolveOutputContract(a, s, m)->schemaId, QStringLiteral("message"));
    EXPECT_FALSE(resolveOutputContract(std::nullopt, std::nullopt, std::nullopt));

    AgenticScenario scenario;
    EXPECT_FALSE(scenarioDeclaresDeliveryTool(nullptr));
    scenario.capabilities.delivery.tool = QStringLiteral("  ");
    EXPECT_FALSE(scenarioDeclaresDeliveryTool(&scenario));
    scenario.capabilities.delivery.tool = QStringLiteral("deliver_report");
    EXPECT_TRUE(scenarioDeclaresDeliveryTool(&scenario));
}

TEST(OutputSchemaRegistry, StoresUnderIdAndOwnIdAsCopies) {
    OutputSchemaRegistry registry;
    Json schema = parsedJson(R"({"$id": " other.v2 ", "type": "object"})");
    registry.registerSchema(QStringLiteral(" one "), schema);
    schema["type"] = "array";
    EXPECT_EQ(registry.lookup(QStringLiteral("one"))->at("type"), "object");
    EXPECT_TRUE(registry.lookup(QStringLiteral("other.v2")));
    Json copy = *registry.lookup(QStringLiteral("one"));
    copy["type"] = "string";
    EXPECT_EQ(registry.lookup(QStringLiteral("one"))->at("type"), "object");
    EXPECT_THROW(registry.registerSchema(QStringLiteral("  "), schema), OutputSchemaArgumentError);
    EXPECT_FALSE(registry.lookup(QStringLiteral("missing")));
}

// A scenario package folder with its own schemas/ folder.
class SchemaLoaderTest : public testing::Test {
protected:
    void write(const QString& relative, const QByteArray& bytes) { dir.write(relative, bytes); }
    QString package() const { return dir.file(QStringLiteral("pkg")); }

    tooltest::TempTree dir;
    OutputSchemaRegistry registry;
    ScenarioSchemaLoader loader{registry};
};

TEST_F(SchemaLoaderTest, InlineWinsAndIsNotRegistered) {
    const OutputSchemaResolution r =
        test::runTask(loader.resolve(parsedJson(R"({"type": "object"})"), package(), QStringLiteral(" id ")));
    EXPECT_EQ(r.source, OutputSchemaSource::inline_);
    EXPECT_EQ(r.schemaId, QStringLiteral("id"));
    EXPECT_FALSE(registry.lookup(QStringLiteral("id")));
    EXPECT_EQ(loader.resolveNow(std::nullopt, package(), QStringLiteral(" ")).source,
              OutputSchemaSource::none);
    EXPECT_EQ(loader.resolveNow(Json::object(), package(), std::nullopt).source, OutputSchemaSource::none);
}

TEST_F(SchemaLoaderTest, SchemasFolderFindsByOwnIdThenRegistry) {
    write(QStringLiteral("pkg/schemas/broken.json"), "{");
    write(QStringLiteral("pkg/schemas/list.json"), "[1]");
    write(QStringLiteral("pkg/schemas/report.json"), R"({"$id": "report.v1", "type": "object"})");
    const OutputSchemaResolution r = loader.resolveNow(std::nullopt, package(), QStringLiteral("report.v1"));
    EXPECT_EQ(r.source, OutputSchemaSource::file);
    EXPECT_EQ(r.schema, parsedJson(R"({"$id": "report.v1", "type": "object"})"));
    QFile::remove(dir.file(QStringLiteral("pkg/schemas/report.json")));
    EXPECT_EQ(loader.resolveNow(std::nullopt, package(), QStringLiteral("report.v1")).source,
              OutputSchemaSource::registry);
}

TEST_F(SchemaLoaderTest, FileNamedByIdAndItsFailures) {
    write(QStringLiteral("pkg/schemas/a.json"), R"({"$id": "arr.json"})");
    write(QStringLiteral("pkg/arr.json"), "[1, 2]");
    write(QStringLiteral("pkg/bad.json"), "{\"a\":");
    write(QStringLiteral("pkg/ok.json"), R"({"type": "object"})");
    const QString p = QDir(package()).filePath(QStringLiteral("arr.json"));

    const OutputSchemaResolution arr = loader.resolveNow(std::nullopt, package(), QStringLiteral("arr.json"));
    EXPECT_EQ(arr.source, OutputSchemaSource::unavailable);
    EXPECT_EQ(arr.error, QStringLiteral("Schema file must contain a JSON object: ") + p);

    const OutputSchemaResolution bad = loader.resolveNow(std::nullopt, package(), QStringLiteral("bad.json"));
    EXPECT_TRUE(bad.error->startsWith(QStringLiteral("Schema file is not valid JSON: ") +
                                      QDir(package()).filePath(QStringLiteral("bad.json")) +
                                      QStringLiteral(" (")));

    write(QStringLiteral("pkg/latin.json"), "{\"t\": \"\xe9\"}");
    write(QStringLiteral("pkg/huge.json"), QByteArray(ScenarioSchemaLoader::kMaxSchemaFileBytes + 1, ' '));
    for (const QString id : {QStringLiteral("latin.json"), QStringLiteral("huge.json")}) {
        const OutputSchemaResolution unreadable = loader.resolveNow(std::nullopt, package(), id);
        EXPECT_EQ(unreadable.source, OutputSchemaSource::unavailable);
        EXPECT_TRUE(unreadable.error->startsWith(QStringLiteral("Schema file could not be read: ") +
                                                 QDir(package()).filePath(id) + QStringLiteral(" (")))
            << unreadable.error->toStdString();
    }

    const OutputSchemaResolution ok = loader.resolveNow(std::nullopt, package(), QStringLiteral("ok.json"));
    EXPECT_EQ(ok.source, OutputSchemaSource::file);
    EXPECT_TRUE(registry.lookup(QStringLiteral("ok.json")));

    const OutputSchemaResolution missing =
        loader.resolveNow(std::nullopt, package(), QStringLiteral("none.json"));
    EXPECT_EQ(
        missing.error,
        QStringLiteral("Schema not found for \"none.json\" (checked registry, %1, and schemas/ directory)")
            .arg(QDir(package()).filePath(QStringLiteral("none.json"))));
}

TEST_F(SchemaLoaderTest, NothingIsReadOutsideThePackage) {
    write(QStringLiteral("outside.json"), R"({"type": "object"})");
    write(QStringLiteral("pkg/keep.txt"), "");
    ASSERT_TRUE(
        QFile::link(dir.file(QStringLiteral("outside.json")), dir.file(QStringLiteral("pkg/link.json"))));
    QDir().mkpath(dir.file(QStringLiteral("elsewhere")));
    write(QStringLiteral("elsewhere/s.json"), R"({"$id": "far", "type": "object"})");
    ASSERT_TRUE(QFile::link(dir.file(QStringLiteral("elsewhere")), dir.file(QStringLiteral("pkg/schemas"))));

    const QString absolute = dir.file(QStringLiteral("outside.json"));
    for (const QString& id :
         {QStringLiteral("../outside.json"), absolute, QStringLiteral("link.json"), QStringLiteral("far")}) {
        const OutputSchemaResolution r = loader.resolveNow(std::nullopt, package(), id);
        EXPECT_EQ(r.source, OutputSchemaSource::unavailable) << id.toStdString();
        EXPECT_TRUE(r.error->startsWith(QStringLiteral("Schema not found for \"") + id))
            << r.error->toStdString();
        EXPECT_FALSE(registry.lookup(id));
    }
    // Without a package folder there is nowhere to read from.
    EXPECT_EQ(loader.resolveNow(std::nullopt, std::nullopt, absolute).source,
              OutputSchemaSource::unavailable);
}

}  // namespace
}  // namespace qd::tessary
