#include "tessary/core/citation/citation_parser.h"

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

const QString kBlockText = QStringLiteral(
    "结论见 [^1] 与 [^12]，另见 [^3]。\n"
    "\n"
    "## 数据来源\n"
    "[^1]: `inbox/records/a.csv` | L7 | 第一条 \n"
    "\n"
    "[^12]: `docs/report.md` | L3-9 |  摘录  \n"
    "[^5]: `x.md` |  | 无行号\n"
    "之后的段落。\n"
    "尾行");

TEST(CitationParser, ReadsTheBlockAndLinksDefinedMarkers) {
    const CitationParseResult result = CitationParser::parse(kBlockText);
    ASSERT_EQ(result.citations.size(), 3);
    const CitationRef* first = result.citations.get(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->sourcePath, "inbox/records/a.csv");
    EXPECT_EQ(first->lineRange, (LineRange{7, 7}));
    EXPECT_EQ(first->lineRange->displayText(), "第 7 行");
    EXPECT_EQ(first->excerpt, "第一条");
    EXPECT_EQ(first->fileName(), "a.csv");
    EXPECT_EQ(result.citations.get(12)->lineRange->toString(), "L3-9");
    EXPECT_EQ(result.citations.get(12)->lineRange->displayText(), "第 3-9 行");
    EXPECT_FALSE(result.citations.get(5)->lineRange.has_value());
    EXPECT_EQ(result.citations.get(5)->fileName(), "x.md");
    EXPECT_EQ(result.text, "结论见 [¹](cite:1) 与 [¹²](cite:12)，另见 [^3]。\n\n之后的段落。\n尾行");
    EXPECT_EQ(result.citations.get(12)->toJson().dump(),
              R"({"index":12,"sourcePath":"docs/report.md","lineRange":{"start":3,"end":9},"excerpt":"摘录"})");
}

TEST(CitationParser, Cases) {
    const struct {
        const char* name;
        QString input;
        QString text;
        int count;
    } cases[] = {
        {"no heading", "a [^1] b\n[^1]: `a.md` | L1 | x", "a [^1] b\n[^1]: `a.md` | L1 | x", 0},
        {"leading zeros", "see [^007]\n## 数据来源\n[^7]: `a.md` | | x", "see [⁷](cite:7)", 1},
        {"definitions above the heading",
         "[^2]: `above.md` | L1 | up\ntext [^2]\n## 数据来源\n[^2]: `below.md` | L2 | down",
         "[²](cite:2): `above.md` | L1 | up\ntext [²](cite:2)", 1},
        {"heading inside a sentence", "见下文 ## 数据来源\n[^1]: `a.md` | L1 | x\n正文 [^1]",
         "见下文 ## 数据来源\n[¹](cite:1): `a.md` | L1 | x\n正文 [¹](cite:1)", 1},
        {"two blocks", "a [^1]\n## 数据来源\n[^1]: `a.md` | L1 | x\nmid\n## 数据来源\n[^2]: `b.md` | L2 | y",
         "a [¹](cite:1)\nmid", 2},
        {"marker past 64 bits", "a [^99999999999999999999]\n## 数据来源\n[^1]: `a.md` | L1 | x",
         "a [^99999999999999999999]", 1},
    };
    for (const auto& c : cases) {
        const CitationParseResult result = CitationParser::parse(c.input);
        EXPECT_EQ(result.text, c.text) << c.name;
        EXPECT_EQ(result.citations.size(), c.count) << c.name;
    }
}

TEST(CitationParser, ALaterDefinitionWinsAndKeepsItsPlace) {
    const CitationMap map = CitationParser::extractCitations(
        "## 数据来源\n[^1]: `first.md` | L1 | a\n[^2]: `two.md` | L2 | b\n[^1]: `second.md` | L5-6 | c");
    ASSERT_EQ(map.size(), 2);
    EXPECT_EQ(map.entries()[0].sourcePath, "second.md");
    EXPECT_EQ(map.entries()[0].lineRange, (LineRange{5, 6}));
    EXPECT_EQ(map.entries()[1].index, 2);
    EXPECT_EQ(CitationParser::toSuperscript(1234567890), "¹²³⁴⁵⁶⁷⁸⁹⁰");
    EXPECT_TRUE(CitationParser::isCitationDefinitionLine("  [^3]: anything"));
    EXPECT_FALSE(CitationParser::isCitationDefinitionLine("x [^3]: anything"));
    EXPECT_TRUE(CitationRegistry(CitationMap()).isEmpty());
}

}  // namespace
}  // namespace qd::tessary
