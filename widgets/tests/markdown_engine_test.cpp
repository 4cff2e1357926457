#include "framework/ui/theme/theme.h"
#include "widgets/markdown/flowchart.h"
#include "widgets/markdown/gpt_markdown.h"
#include "widgets/markdown/markdown_component.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace qd::widgets {
namespace {

// Renders `text` in the light theme with a plain style, so dumps show only what constructs change.
QString dump(const QString& text, LinkBuilder builder = {}) {
    const MdContext context = MdContext::fromTheme(framework::theme(framework::Brightness::Light));
    MdTextStyle style;
    style.fontFamily = context.theme->bodyStyle.fontFamily;
    style.fontSize = 16;
    style.fontWeight = 400;
    return dumpSpans(GptMarkdown::render(context, text, style, {}, std::move(builder)), style);
}

struct Case {
    const char* name;
    const char* input;
    const char* expected;
};

class EngineTable : public ::testing::TestWithParam<Case> {};

TEST_P(EngineTable, DumpsSpanTree) {
    const Case& c = GetParam();
    EXPECT_EQ(dump(QString::fromUtf8(c.input)).toStdString(), c.expected) << c.input;
}

// Purple accent, near-black primary, and the heading sizes of the light theme.
const Case kCases[] = {
    {"Empty", "", ""},
    {"WhiteSpaceOnly", "  \n\t \n ", ""},
    {"PlainText", "just words", R"md("just words")md"},
    {"CrLfLikeLf", "a\r\nb\rc", R"md("a\nb\nc")md"},
    {"FourBlankLinesOneBreak", "a\n\n\n\n\nb", R"md("a" [h1.15]("\n\n") "b")md"},
    {"Heading2Accent", "## Title", R"md(<h2 [px28 w600 #ff8f6ba7 h1.16]("Title")>)md"},
    {"Heading1WithRule", "# Title", R"md(<h1 [px32 w600 #ff231f20 h1.12]("Title") <hr>>)md"},
    {"HeadingWithoutSpaceIsText", "#Title", R"md("#Title")md"},
    {"SevenHashesIsText", "####### x", R"md("####### x")md"},
    {"Bullets", "- item\n* star\n+ plus", R"md(<li "item"> "\n" <li "star"> "\n+ plus")md"},
    {"NumbersAsWritten", "1. a\n2. b\n5. c\n07. d",
     R"md(<ol 1. "a"> "\n" <ol 2. "b"> "\n" <ol 5. "c"> "\n" <ol 07. "d">)md"},
    {"CheckBoxes", "[x] done\n[ ] open\n[X] done", R"md(<cb x "done"> "\n" <cb _ "open"> "\n[X] done")md"},
    {"Radio", "(x) yes", R"md(<rb x "yes">)md"},
    {"BulletHoldsCheckBox", "- [ ] task", R"md(<li <cb _ "task">>)md"},
    {"TitleThenRule", "Title ---", R"md("Title " <hr>)md"},
    {"RuleAlone", "---", R"md(<hr>)md"},
    {"StarsAreNotRule", "***", R"md([i]("*"))md"},
    {"Indents", "x\n  two\n   three\n      six",
     R"md("x\n" <+8 indent "two"> "\n" <+12 indent "three"> "\n" <+16 indent "six">)md"},
    {"NestedBullet", "- a\n  - b", R"md(<li "a"> "\n" <+8 li "b">)md"},
    // Mends: an indented line ending in hyphens keeps its text.
    {"IndentedTitleRuleKeepsText", "x\n  Title ---", R"md("x\n" <+8 indent "Title"> <hr>)md"},
    {"CodeFence", "```py\nprint(1)\n```", R"md(<code "py" closed "print(1)\n">)md"},
    {"CodeFenceNoLanguage", "```\nx\n```", R"md(<code "" closed "x\n">)md"},
    {"CodeFenceUnclosed", "```js\nlet a", R"md(<code "js" open "let a">)md"},
    {"ClosingFenceWithSpacesDoesNotClose", "```\na\n```  \nb", R"md(<code "" open "a\n  \nb">)md"},
    {"MermaidAnyCase", "``` Mermaid \ngraph TD\nA-->B\n```", R"md(<mermaid "graph TD\nA-->B\n">)md"},
    {"MermaidPrefixIsCode", "```mermaidx\nA\n```", R"md(<code "mermaidx" closed "A\n">)md"},
    {"DisplayFormula", "\\[x^2\\]", R"md(<texblock "x^2">)md"},
    {"DisplayFormulaMidLine", "see \\[a\nb\\] ok", R"md("see" <texblock "a\nb"> " ok")md"},
    {"InlineFormula", "a \\(x+1\\) b", R"md("a " <tex "x+1"> " b")md"},
    {"DollarsStayText", "$x$", R"md("$x$")md"},
    {"Bold", "**bold**", R"md([w700]("bold"))md"},
    {"BoldItalic", "***both***", R"md([w700]([i]("both")))md"},
    {"Italic", "*a*", R"md([i]("a"))md"},
    {"Strike", "~~gone~~", R"md([s]("gone"))md"},
    {"UnderlineToLineEnd", "<u>under\nnext", R"md([u]("under") "\nnext")md"},
    {"InlineCode", "`**x**`", R"md([w700 bg#1f8f6ba7]("**x**"))md"},
    {"TwoLinks", "[a](b) and [c](d)",
     R"md(<link "b" [u #ff8f6ba7]("a")> " and " <link "d" [u #ff8f6ba7]("c")>)md"},
    {"CitationBadge", "[3]", R"md(<badge 3>)md"},
    {"LinkBeatsBadge", "[3](u)", R"md(<link "u" [u #ff8f6ba7]("3")>)md"},
    {"LeadInHidden", "【来源】[2]", R"md(<badge 2>)md"},
    // Mends: malformed links show their source instead of vanishing.
    {"EmptyUrlShowsSource", "[a]()", R"md("[a]()")md"},
    {"BrokenBracketsShowSource", "[a]b](c)", R"md("[a]b](c)")md"},
    // Mend: a match no component claims (inline code across a line break) stays as text.
    {"CodeAcrossLineBreakStays", "a `b\nc` d", R"md("a " "`b\nc`" " d")md"},
    // A construct is tried only up to the last closing piece that can end it; the closing rules
    // (no space before it, no marker after it) decide which piece that is.
    {"BoldRunsToLastValidCloser", "**a **b c** d", R"md([w700]("a **b c") " d")md"},
    {"LinkTailWithSpaceIsNoLink", "[a](b c) [1]", R"md("[a](b c) " <badge 1>)md"},
    {"CodeClosesOnLoneBackquote", "`a`` b` c", R"md([w700 bg#1f8f6ba7]("a`` b") " c")md"},
    {"OpenersAfterLastCloserStayText", "*a* **b **c ~~d", R"md([i]("a") " " [i]("*b *") "c ~~d")md"},
    {"Image", "![300x200](http://h/p.png)", R"md(<img "http://h/p.png" 300x200>)md"},
    {"ImageHeightOnly", "![x120](http://h/p.png)", R"md(<img "http://h/p.png" x120>)md"},
    {"ImageWordAlt", "![cat](http://h/p.png)", R"md(<img "http://h/p.png">)md"},
    {"Quote", "> a\n> - b", R"md(<quote [i #ff6b625e h1.75]("a\n") <li [i #ff6b625e h1.75]("b")>>)md"},
    {"QuoteSplitByBareMarker", "> a\n>\n> b",
     R"md(<quote [i #ff6b625e h1.75]("a")> "\n>\n" <quote [i #ff6b625e h1.75]("b")>)md"},
    {"Callout", "> [!WARNING] Mind the dose\n> check twice",
     R"md(<callout WARNING [#ff403a39 h1.7]("Mind the dose\ncheck twice")>)md"},
    {"CalloutLowerCaseIsQuote", "> [!note] x", R"md(<quote [i #ff6b625e h1.75]("[!note] x")>)md"},
    {"Table", "|h1|h2|h3|\n|:--|:-:|--:|\n|a|**b**|c|\n|d|e|f|\n|g| |---|",
     R"md(<table LCR *[px14 w600 #ff231f20 h1.35]("h1") | [px14 w600 #ff231f20 h1.35]("h2") | [px14 w600 #ff231f20 h1.35]("h3") / *[px14 #ff403a39 h1.65]("a") | [px14 w700 #ff403a39 h1.65]("b") | [px14 #ff403a39 h1.65]("c") / [px14 #ff403a39 h1.65]("d") | [px14 #ff403a39 h1.65]("e") | [px14 #ff403a39 h1.65]("f") / *[px14 #ff403a39 h1.65]("g") | _ | _>)md"},
    {"TwoLinesShowOnlyTheHeader", "|a|b|\n|c|",
     R"md(<table LL *[px14 w600 #ff231f20 h1.35]("a") | [px14 w600 #ff231f20 h1.35]("b")>)md"},
};

INSTANTIATE_TEST_SUITE_P(Markdown, EngineTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

TEST(MarkdownEngine, CustomLinkBuilderGetsRenderedTitle) {
    QString seenUrl;
    const QString out = dump(QStringLiteral("see [1](cite:1)"),
                             [&seenUrl](const Span& title, const QString& url, const MdTextStyle&) {
                                 seenUrl = url;
                                 return title;
                             });
    EXPECT_EQ(seenUrl, QStringLiteral("cite:1"));
    EXPECT_EQ(out.toStdString(), R"md("see " <customlink "cite:1" [u #ff8f6ba7]("1")>)md");
}

TEST(MarkdownEngine, LinkKeepsCallbackItWasBuiltWith) {
    const MdContext context = MdContext::fromTheme(framework::theme(framework::Brightness::Light));
    QStringList taps;
    const QList<Span> spans =
        GptMarkdown::render(context, QStringLiteral("[**a** b](http://x/y)"), {},
                            [&taps](const QString& url, const QString& title) { taps << url << title; });
    ASSERT_EQ(spans.size(), 1);
    const Span& link = spans[0].children.value(0);
    ASSERT_TRUE(link.view);
    link.view->onTap(link.view->text, link.view->label);
    EXPECT_EQ(taps, (QStringList{QStringLiteral("http://x/y"), QStringLiteral("**a** b")}));
}

TEST(MarkdownEngine, ThemeDarkChangesColours) {
    const MdContext dark = MdContext::fromTheme(framework::theme(framework::Brightness::Dark));
    const QList<Span> spans = GptMarkdown::render(dark, QStringLiteral("```\nx\n```"), {});
    ASSERT_EQ(spans.size(), 1);
    EXPECT_EQ(spans[0].view->color3, QColor::fromRgba(0xFF202026));
    EXPECT_EQ(spans[0].view->style2.color, QColor::fromRgba(0xFFF2E7CF));
}

// "A & B --> C & D" joins every node on the left to every node on the right; subgraphs nest, take
// the nodes first named in them and can be edge ends; unbalanced blocks do not parse.
TEST(Flowchart, GroupsAndSubgraphs) {
    const std::optional<Flowchart> chart = Flowchart::parse(QStringLiteral(
        "flowchart LR\nA & B --> C & D\nsubgraph outer [Outer box]\n  C --> E\n  subgraph inner\n"
        "    E & F\n  end\nend\nD --> inner\nsubgraph \"Two words\"\n  G\nend"));
    ASSERT_TRUE(chart);
    QStringList edges;
    for (const Flowchart::Edge& e : chart->edges) {
        edges << e.from + QStringLiteral(">") + e.to;
    }
    EXPECT_EQ(edges, (QStringList{"A>C", "A>D", "B>C", "B>D", "C>E", "D>inner"}));
    ASSERT_EQ(chart->subgraphs.size(), 3);
    EXPECT_EQ(chart->subgraphs[0].title, QStringLiteral("Outer box"));
    EXPECT_EQ(chart->subgraphs[0].nodes, QStringList{"C"});
    EXPECT_EQ(chart->subgraphs[1].parent, 0);
    EXPECT_EQ(chart->subgraphs[1].nodes, (QStringList{"E", "F"}));
    EXPECT_EQ(chart->subgraphs[2].title, QStringLiteral("Two words"));
    EXPECT_EQ(chart->nodes.size(), 7);  // "inner" is the subgraph, not a node
    const auto layout = layoutFlowchart(*chart);
    ASSERT_TRUE(layout);
    ASSERT_EQ(layout->clusters.size(), 3);
    // The inner box lies inside the outer one.
    EXPECT_TRUE(layout->clusters[0].box.contains(layout->clusters[1].box));
    for (const char* broken :
         {"graph TD\nsubgraph a\nA --> B", "graph TD\nA --> B\nend", "graph TD\nA & --> B"}) {
        EXPECT_FALSE(Flowchart::parse(QString::fromUtf8(broken))) << broken;
    }
}

}  // namespace
}  // namespace qd::widgets

namespace qd::widgets {
namespace {

// The scans' direct PCRE2 calls find what QRegularExpression finds for every component's
// expression: whole match, groups 1 and 2, partial matches, anchored attempts, a text that is
// not valid UTF-16 and a long run of openers.
TEST(MarkdownEngine, DirectExpressionsMatchLikeQRegularExpression) {
    QList<const MarkdownComponent*> components = MarkdownComponent::globalComponents();
    components += MarkdownComponent::inlineComponents();
    const QStringList texts = {
        QStringLiteral("# Plan\n\nIntro **bold** and [a](http://x) `c` \\(x\\) [3]\n- one\n  - two\n1. a\n"),
        QStringLiteral("| a | b |\n|:-|-:|\n| 1 | 2 |\n> [!TIP] t\n> b\n```py\nx\n```\n---\n⸻\n(x) r\n[ ] c"),
        QStringLiteral("**open *it ~~st <u>u [lnk](http://a"),
        QStringLiteral("\\[x^2\n+ y\\] and ![1x2](http://p/i.png) 【a [12]"),
        QString(QChar(0xD800)) + QStringLiteral("**a** - b"),
        QString(3000, QLatin1Char('[')) + QStringLiteral("](") + QString(3000, QLatin1Char('a')),
    };
    for (const MarkdownComponent* c : components) {
        const QRegularExpression& qt = c->exp();
        const MdRegex direct(qt.pattern(), qt.patternOptions());
        ASSERT_TRUE(direct.isValid()) << qt.pattern().toStdString();
        for (const QString& text : texts) {
            for (qsizetype offset = 0; offset <= text.size(); offset += std::max<qsizetype>(1, text.size() / 40)) {
                for (const bool partial : {false, true}) {
                    for (const bool anchored : {false, true}) {
                        const QRegularExpressionMatch want =
                            qt.match(text, offset,
                                     partial ? QRegularExpression::PartialPreferFirstMatch
                                             : QRegularExpression::NormalMatch,
                                     anchored ? QRegularExpression::AnchorAtOffsetMatchOption
                                              : QRegularExpression::NoMatchOption);
                        // Told the text is valid, the compiled code runs without PCRE2's checks.
                        const MdRegex::Match got =
                            direct.match(text, offset, partial ? MdRegex::Mode::PartialHard : MdRegex::Mode::Normal,
                                         anchored, QStringView(text).isValidUtf16());
                        const std::string where = qt.pattern().toStdString() + " @" + std::to_string(offset);
                        ASSERT_EQ(got.hasMatch(), want.hasMatch()) << where;
                        ASSERT_EQ(got.hasPartialMatch(), want.hasPartialMatch()) << where;
                        if (want.hasMatch() || want.hasPartialMatch()) {
                            ASSERT_EQ(got.start, want.capturedStart(0)) << where;
                            // A partial match that a look-behind moves to -1 reads as no capture
                            // there, and its end as -1 too; the scans use only partial starts.
                            if (want.hasCaptured(0)) {
                                ASSERT_EQ(got.end, want.capturedEnd(0)) << where;
                            }
                        }
                        if (want.hasMatch()) {
                            for (int n = 1; n < MdRegex::Match::kGroups && n <= qt.captureCount(); ++n) {
                                ASSERT_EQ(got.captured(text, n), want.captured(n)) << where << " group " << n;
                            }
                        }
                    }
                }
            }
        }
    }
}

// The stream's style comparison, which reads copied colours by their bytes, agrees with == for a
// style against copies of it with one member changed each (and colours made anew).
TEST(MarkdownEngine, StyleSameAsAgreesWithEquality) {
    MdTextStyle base;
    base.fontFamily = QStringLiteral("Inter");
    base.fontSize = 14;
    base.fontWeight = 400;
    base.italic = false;
    base.color = QColor(10, 20, 30);
    base.height = 1.2;
    base.letterSpacing = 0.5;
    base.decorationColor = QColor(Qt::red);
    base.background = QColor::fromHsv(200, 100, 50);
    QList<MdTextStyle> others;
    for (int change = 0; change < 12; ++change) {
        MdTextStyle s = base;
        switch (change) {
            case 0: s.fontFamily = QStringLiteral("Other"); break;
            case 1: s.fontSize = 15; break;
            case 2: s.fontWeight.reset(); break;
            case 3: s.italic = true; break;
            case 4: s.color = QColor(10, 20, 31); break;
            case 5: s.height.reset(); break;
            case 6: s.letterSpacing = 0.25; break;
            case 7: s.underline = true; break;
            case 8: s.lineThrough = true; break;
            case 9: s.decorationColor = QColor(); break;
            case 10: s.background = QColor::fromHsl(200, 100, 50); break;
            case 11: s.color = QColor(QStringLiteral("#0a141e")); s.fontFamily = QStringLiteral("Int") + QStringLiteral("er"); break;
        }
        others << s;
    }
    for (const MdTextStyle& other : others) {
        EXPECT_EQ(base.sameAs(other), base == other);
        EXPECT_EQ(other.sameAs(base), other == base);
    }
    EXPECT_TRUE(base.sameAs(MdTextStyle(base)));
}

// The scans' own check of a subject agrees with Qt's on every text of up to eight units made of a
// plain letter, a high and a low surrogate (pairs and lone halves across the four-unit words it
// reads at once).
TEST(MarkdownEngine, Utf16CheckAgreesWithQt) {
    const char16_t units[] = {u'a', char16_t(0xD83D), char16_t(0xDE00)};
    for (int length = 0; length <= 8; ++length) {
        int count = 1;
        for (int i = 0; i < length; ++i) {
            count *= 3;
        }
        for (int code = 0; code < count; ++code) {
            QString text;
            for (int i = 0, rest = code; i < length; ++i, rest /= 3) {
                text.append(QChar(units[rest % 3]));
            }
            ASSERT_EQ(MdRegex::isValidUtf16(text), QStringView(text).isValidUtf16()) << code << " of " << length;
        }
    }
}

}  // namespace
}  // namespace qd::widgets
