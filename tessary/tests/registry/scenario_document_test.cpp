#include "tessary/core/scenario/scenario_loader.h"
#include "tessary/core/scenario/scenario_package.h"
#include "tessary/core/scenario/scenario_type_resolver.h"
#include "tessary/tests/scenario_test_support.h"
#include "tessary/tests/tool/tool_test_support.h"

#include "testing/run_task.h"

#include <QFile>

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

using test::parsedJson;

class ScenarioFiles : public testing::Test {
protected:
    QString write(const QString& relative, const QByteArray& bytes) { return tree.write(relative, bytes); }
    tooltest::TempTree tree;
};

TEST_F(ScenarioFiles, MarkdownFallbacksBodyAndSourceTextOfNumbers) {
    const QString path =
        write(QStringLiteral("p/SCENARIO.md"),
              "---\r\nversion: 1.10\ntemperature: 0.70\nmaxTokens: \"0x10\"\nscenarioType: \"3\"\n"
              "isOfficial: \"true\"\ntools: read_file, grep\nextra: 1\nmetadata: {extra: 2, kept: k}\n"
              "---\n\n  You run.\n");
    const AgenticScenario s =
        AgenticScenario::fromMarkdown(path, QString::fromUtf8(tree.read(QStringLiteral("p/SCENARIO.md"))));
    EXPECT_EQ(s.scenarioId, u"SCENARIO");
    EXPECT_EQ(s.scenarioName, u"SCENARIO");
    EXPECT_EQ(s.version, u"1.10");
    EXPECT_DOUBLE_EQ(*s.temperature, 0.7);
    EXPECT_EQ(s.maxTokens, 16);
    EXPECT_EQ(s.scenarioType, 3);
    EXPECT_FALSE(s.isOfficial);
    EXPECT_EQ(s.tools, QStringList{QStringLiteral("read_file, grep")});
    EXPECT_EQ(s.content, u"You run.");
    EXPECT_EQ(QString::fromStdString(s.metadata.dump()), QStringLiteral(R"({"extra":2,"kept":"k"})"));
    EXPECT_EQ(s.toString(), u"AgenticScenario(id: SCENARIO, version: 1.10, name: SCENARIO)");
}

TEST_F(ScenarioFiles, JsonKeyRules) {
    const AgenticScenario s = AgenticScenario::fromJson(
        parsedJson(R"({"scenarioId": " ", "id": "x", "scenarioType": 12, "skillIds": [], "skills": ["a"],
                       "module": "plain", "moduleBinding": {"moduleId": "m"}, "fork": {"sourceScenarioId": "s",
                       "sourceVersion": "1", "sourceContentSha256": "d", "forkedAt": "2026-03-01T08:00:00+08:00"},
                       "ui": {"screens": []}})"),
        QStringLiteral("/x/scenario.json"));
    EXPECT_EQ(s.scenarioId, u" ");
    EXPECT_EQ(s.scenarioName, u"x");
    EXPECT_EQ(s.scenarioType, 0);
    EXPECT_TRUE(s.hasExplicitScenarioType);
    EXPECT_EQ(s.skillIds, QStringList{QStringLiteral("a")});
    EXPECT_FALSE(s.module.has_value());
    ASSERT_TRUE(s.fork.has_value());
    EXPECT_EQ(s.fork->toJson()["forkedAt"], "2026-03-01T00:00:00.000Z");
    EXPECT_THROW(
        AgenticScenario::fromJson(parsedJson(R"({"skillScope": {"includeAllActive": "yes"}})"), QString()),
        std::exception);
}

TEST_F(ScenarioFiles, ReferencedLayoutStaysInsideThePackage) {
    write(QStringLiteral("outside.json"), R"({"stolen": true})");
    write(QStringLiteral("p/ui/screen.json"), R"({"screens": ["main"]})");
    write(QStringLiteral("p/workflows/workflow.json"), R"({"steps": 2})");
    QFile::link(tree.file(QStringLiteral("outside.json")), tree.file(QStringLiteral("p/ui/link.json")));
    const QString path = write(QStringLiteral("p/SCENARIO.md"), "---\nid: a\n---\n");
    const auto read = [&path](const QString& ui) {
        return AgenticScenario::fromMarkdown(
            path, QStringLiteral("---\nid: a\nui:\n  layoutPath: \"%1\"\n  k: v\n---\nbody").arg(ui));
    };
    EXPECT_EQ(read(QStringLiteral("ui/screen.json")).ui->dump(), R"({"screens":["main"]})");
    for (const QString& refused :
         {QStringLiteral("ui/missing.json"), QStringLiteral("../outside.json"),
          QStringLiteral("../../etc/passwd"), tree.file(QStringLiteral("outside.json")),
          QStringLiteral("ui/link.json")}) {
        const AgenticScenario s = read(refused);
        EXPECT_EQ(QString::fromStdString((*s.ui)["layoutPath"].get<std::string>()), refused);
        EXPECT_EQ((*s.ui)["k"], "v");
    }
    EXPECT_EQ(read(QStringLiteral("ui/screen.json")).workflow->dump(), R"({"steps":2})");
}

TEST_F(ScenarioFiles, LoaderFindsScenarioDocumentsAndSkipsBadOnes) {
    write(QStringLiteral("s/a/SCENARIO.md"), "---\nscenarioId: a\n---\nA");
    write(QStringLiteral("s/b/Scenario.md"), "---\nscenarioId: b\n---\nB");
    write(QStringLiteral("s/c/SCENARIO.md"), "no front matter");
    write(QStringLiteral("s/d/SCENARIO.md"), "   \n");
    write(QStringLiteral("s/e/SCENARIO.md"), "---\nid: [unclosed\n---\n");
    write(QStringLiteral("s/f/scenario.json"), R"({"scenarioId": "f"})");
    QStringList ids;
    for (const AgenticScenario& s :
         test::runTask(ScenarioLoader::loadFromDirectory(tree.file(QStringLiteral("s"))))) {
        ids << s.scenarioId;
    }
    ids.sort();
    EXPECT_EQ(ids, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(ScenarioLoader::loadFileNow(tree.file(QStringLiteral("s/f/scenario.json")))->scenarioId, u"f");
    EXPECT_FALSE(ScenarioLoader::loadFileNow(tree.file(QStringLiteral("s/none.md"))).has_value());
    const QString upper = write(QStringLiteral("s/g/scenario.JSON"), R"({"scenarioId": "g"})");
    EXPECT_THROW(ScenarioLoader::loadFileNow(upper), ScenarioFormatError);
    EXPECT_TRUE(ScenarioLoader::loadDirectoryNow(tree.file(QStringLiteral("missing"))).isEmpty());
}

TEST_F(ScenarioFiles, PackageLoadsLocalAgentsAndSkillsWithWarnings) {
    const QString path = write(QStringLiteral("p/SCENARIO.md"), "---\nid: p\n---\n");
    write(QStringLiteral("p/agents/z.json"), R"({"id": "z", "name": "Z"})");
    write(QStringLiteral("p/agents/a.md"), "---\nid: a\nname: A\n---\nYou are A.");
    write(QStringLiteral("p/skills/one/SKILL.md"), "---\nname: dup\ndescription: first\n---\n");
    write(QStringLiteral("p/skills/two/SKILL.md"), "---\nname: dup\ndescription: second\n---\n");
    write(QStringLiteral("p/skills/b/SKILL.md"), "---\nname: b\ndescription: d\n---\n");
    write(QStringLiteral("p/skills/bad/SKILL.md"), "no header");
    write(QStringLiteral("p/skills/list/SKILL.md"), "---\nname: [x]\ndescription: d\n---\n");
    write(QStringLiteral("p/skills/lower/skill.md"), "---\nname: lower\ndescription: d\n---\n");
    AgenticScenario scenario;
    scenario.location = path;
    const ScenarioPackage package = test::runTask(ScenarioPackageResolver::load(scenario));
    EXPECT_EQ(package.localAgentIds(), (QStringList{QStringLiteral("a"), QStringLiteral("z")}));
    EXPECT_EQ(package.localSkillIds(), (QStringList{QStringLiteral("b"), QStringLiteral("dup")}));
    ASSERT_EQ(package.warnings.size(), 3) << package.warnings.join(u'\n').toStdString();
    EXPECT_EQ(package.warnings.filter(QStringLiteral("Duplicate scenario-local skill \"dup\"")).size(), 1);
    EXPECT_EQ(package.warnings.filter(QStringLiteral("Invalid scenario-local skill file: ")).size(), 1);
    EXPECT_EQ(package.warnings.filter(QStringLiteral("Failed to load scenario-local skill ")).size(), 1);
    scenario.location = QStringLiteral("message://chat/1");
    EXPECT_TRUE(ScenarioPackageResolver::loadNow(scenario).warnings.isEmpty());
}

struct TypeCase {
    const char* name;
    const char* document;
    int type;
    bool creative;
};

class ScenarioTypes : public testing::TestWithParam<TypeCase> {};

TEST_P(ScenarioTypes, ResolveAndMatchCreativeBench) {
    const TypeCase& c = GetParam();
    const AgenticScenario s =
        AgenticScenario::fromJson(parsedJson(c.document), QStringLiteral("/x/scenario.json"));
    EXPECT_EQ(ScenarioTypeResolver::resolve(s), c.type) << c.name;
    EXPECT_EQ(ScenarioWorkbenchQuery::creativeBench().matches(s), c.creative) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScenarioTypes,
    testing::Values(
        TypeCase{"legacy mdt", R"({"scenarioId": "clinical-mdt-v3"})", 3, false},
        TypeCase{"mdt before cohort", R"({"scenarioId": "cohort-mdt"})", 3, false},
        TypeCase{"case and blanks", R"({"scenarioId": " Creative-Bench "})", 8, false},
        TypeCase{"explicit zero", R"({"scenarioId": "creative-bench", "scenarioType": 0})", 0, false},
        TypeCase{"out of range", R"({"scenarioId": "creative-bench", "scenarioType": 12})", 0, false},
        TypeCase{"typed with renderer",
                 R"({"scenarioType": 8, "capabilities": {"delivery": {"renderer": "scenario-card"}}})", 8,
                 true},
        TypeCase{"typed without renderer", R"({"scenarioType": 8})", 8, false},
        TypeCase{"typed other renderer",
                 R"({"scenarioType": 8, "capabilities": {"delivery": {"renderer": "x"}}})", 8, false}));

}  // namespace
}  // namespace qd::tessary
