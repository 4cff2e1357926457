#include "tessary/core/skills/skill_info.h"
#include "tessary/core/routine/agentic_routine.h"

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

struct GrammarCase {
    const char* name;
    const char* text;
    const char* key;
    // A text value, or the list items joined by "|" when `isList`; nullptr for absent.
    const char* expected;
    bool isList = false;
};

QString describe(const SkillFrontMatterValue* value) {
    if (!value) {
        return QStringLiteral("<absent>");
    }
    if (const auto* text = std::get_if<QString>(value)) {
        return *text;
    }
    return QStringLiteral("list:") + std::get<QStringList>(*value).join(u'|');
}

class SkillGrammar : public testing::TestWithParam<GrammarCase> {};

TEST_P(SkillGrammar, ReadsTheKey) {
    const GrammarCase& c = GetParam();
    const SkillFrontMatter map = skill_markdown::extractFrontMatter(QString::fromUtf8(c.text));
    const QString expected = !c.expected ? QStringLiteral("<absent>")
                             : c.isList  ? QStringLiteral("list:") + QString::fromUtf8(c.expected)
                                         : QString::fromUtf8(c.expected);
    EXPECT_EQ(describe(map.find(QString::fromUtf8(c.key))), expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SkillGrammar,
    testing::Values(
        GrammarCase{"plain", "---\nname: a\ndescription: b\n---\nbody", "name", "a"},
        GrammarCase{"quotes kept", "---\nname: \"a b\"\n---\n", "name", "\"a b\""},
        GrammarCase{"comment ignored", "---\n# name: x\nname: a\n---\n", "name", "a"},
        GrammarCase{"later line replaces", "---\nname: a\nname: b\n---\n", "name", "b"},
        GrammarCase{"crlf trimmed", "---\r\nname: a\r\ndescription: d\r\n---\r\n", "name", "a"},
        GrammarCase{"inline list keeps empty item", "---\ntools: [a, , b]\n---\n", "tools", "a||b", true},
        GrammarCase{"empty brackets give one empty item", "---\ntags: []\n---\n", "tags", "", true},
        GrammarCase{"block list", "---\ntags:\n  - x\n  - y\nname: a\n---\n", "tags", "x|y", true},
        GrammarCase{"block list unindented", "---\ntools:\n- read\n- grep\n---\n", "tools", "read|grep",
                    true},
        GrammarCase{"block list empty marker", "---\ntags:\n  []\n---\n", "tags", "", true},
        GrammarCase{"empty value absent", "---\ndescription:\nname: a\n---\n", "description", nullptr},
        GrammarCase{"literal block keeps indentation", "---\ndescription: |\n  one\n  two\n\nname: a\n---\n",
                    "description", "  one\n  two"},
        GrammarCase{"folded block joins by indentation",
                    "---\ndescription: >\n  one\n  two\n\nname: a\n---\n", "description", "  one  two"},
        GrammarCase{"key line after block joins it", "---\ndescription: |\n  one\ntools: a\n---\n", "tools",
                    nullptr},
        GrammarCase{"block on last line stores nothing", "---\nname: a\ndescription: |\n---\n", "description",
                    nullptr},
        GrammarCase{"hyphens in a value close the header", "---\nname: a---b\ndescription: d\n---\n", "name",
                    "a"},
        GrammarCase{"version stays text", "---\nversion: 1.10\n---\n", "version", "1.10"}));

TEST(SkillInfo, ReadsRecordAndBody) {
    const SkillInfo skill = SkillInfo::fromMarkdown(
        QStringLiteral("/s/pdf/SKILL.md"),
        QStringLiteral("---\nname: pdf\ndescription: Reads PDFs\ntools: read_file, grep\ntags:\n  - docs\n"
                       "requires: [kb.guides, capability.kb.x]\nworkspaceAccess: [read, write]\n---\n\n# "
                       "PDF\nUse it.\n"));
    EXPECT_EQ(skill.name, u"pdf");
    EXPECT_EQ(skill.description, u"Reads PDFs");
    EXPECT_EQ(skill.content, u"# PDF\nUse it.");
    EXPECT_EQ(skill.allowedTools, (QStringList{QStringLiteral("read_file"), QStringLiteral("grep")}));
    EXPECT_EQ(skill.tags, QStringList{QStringLiteral("docs")});
    EXPECT_EQ(skill.requires_, (QStringList{QStringLiteral("kb.guides"), QStringLiteral("capability.kb.x")}));
    EXPECT_EQ(skill.workspaceAccess, QStringLiteral("[read, write]"));
    EXPECT_EQ(
        QString::fromStdString(skill.toJson().dump()),
        QStringLiteral(
            R"({"name":"pdf","description":"Reads PDFs","location":"/s/pdf/SKILL.md","content":"# PDF\nUse it.","allowedTools":["read_file","grep"],"tags":["docs"],"requires":["kb.guides","capability.kb.x"],"workspaceAccess":"[read, write]"})"));
}

TEST(SkillInfo, FallbacksAndTagAlias) {
    const SkillInfo nameless = SkillInfo::fromMarkdown(
        QStringLiteral("/s/x/SKILL.md"), QStringLiteral("---\ntags: []\nskillTags: [a, b]\n---\nbody"));
    EXPECT_EQ(nameless.name, u"SKILL");
    EXPECT_EQ(nameless.tags, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    const SkillInfo noHeader =
        SkillInfo::fromMarkdown(QStringLiteral("/s/x/SKILL.md"), QStringLiteral("\n---\nname: a\n---\n"));
    EXPECT_EQ(noHeader.content, u"\n---\nname: a\n---\n");
}

TEST(SkillInfo, ListValuedNamePassesValidityThenFails) {
    const QString text = QStringLiteral("---\nname: [a, b]\ndescription: d\n---\n");
    EXPECT_TRUE(SkillInfo::isValidSkillFile(text));
    EXPECT_THROW(SkillInfo::fromMarkdown(QStringLiteral("/x/SKILL.md"), text), SkillFormatError);
}

TEST(SkillInfo, Validity) {
    EXPECT_TRUE(SkillInfo::isValidSkillFile(QStringLiteral("---\nskillName: a\ndescription: d\n---\n")));
    EXPECT_FALSE(SkillInfo::isValidSkillFile(QStringLiteral("\n---\nname: a\ndescription: d\n---\n")));
    EXPECT_FALSE(SkillInfo::isValidSkillFile(QStringLiteral("---\nname: a---\ndescription: d\n---\n")));
    EXPECT_FALSE(SkillInfo::isValidSkillFile(QStringLiteral("---\nname: a\ndescription: |\n---\n")));
    EXPECT_FALSE(SkillInfo::isValidSkillFile(QStringLiteral("---\nname: a\ndescription: d\n")));
}

TEST(SkillInfo, EqualByNameAndLocationOnly) {
    SkillInfo a{
        .name = QStringLiteral("a"), .location = QStringLiteral("/x"), .content = QStringLiteral("1")};
    SkillInfo b = a;
    b.content = QStringLiteral("2");
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.toString(), u"SkillInfo(name: a, location: /x)");
}

TEST(AgenticRoutine, FromSkill) {
    const AgenticRoutine routine =
        AgenticRoutine::fromSkill(SkillInfo{.name = QStringLiteral("pdf"),
                                            .description = QStringLiteral("d"),
                                            .allowedTools = {QStringLiteral("grep")}});
    EXPECT_EQ(routine.toString(), u"AgenticRoutine(id: pdf, type: RoutineType.skill, name: pdf)");
    EXPECT_EQ(routine.tools, QStringList{QStringLiteral("grep")});
    EXPECT_EQ(routine.source.toString(), u"RoutineSource(origin: RoutineOrigin.user, pluginId: null)");
}

}  // namespace
}  // namespace qd::tessary
