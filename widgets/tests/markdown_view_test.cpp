#include "framework/tests/widget_test_support.h"
#include "framework/ui/theme/theme.h"
#include "framework/ui/theme/theme_style_sheet.h"
#include "testing/fake_clock.h"
#include "widgets/markdown/code_field.h"
#include "widgets/markdown/crv_markdown.h"
#include "widgets/markdown/formula_object.h"
#include "widgets/markdown/gpt_markdown.h"
#include "widgets/markdown/gpt_markdown_theme.h"
#include "widgets/markdown/markdown_stream.h"
#include "widgets/markdown/md_objects.h"
#include "widgets/markdown/md_widget.h"
#include "widgets/markdown/mermaid_object.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QPainter>
#include <QTest>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <limits>

namespace qd::widgets {
namespace {

using framework::Brightness;
using framework::testing::render;

class MarkdownView : public framework::testing::WidgetTest {};

QPoint center(const QRectF& r) {
    return r.center().toPoint();
}

TEST_F(MarkdownView, LinkTurnsHoverColourAndCallsTapWithUrlAndTitle) {
    QStringList taps;
    CrvMarkdown view(QStringLiteral("go [**there**](http://x/y) now"), std::nullopt,
                     [&taps](const QString& url, const QString& title) { taps << url << title; });
    render(&view, QSize(400, 0));
    MdWidget* body = view.body();
    ASSERT_EQ(body->linkCount(), 1);
    const QRect link = body->linkRect(0);
    EXPECT_EQ(body->linkColorAt(0), QColor::fromRgba(0xFF8F6BA7));
    QTest::mouseMove(body->viewport(), link.center());
    EXPECT_EQ(body->hoveredLink(), 0);
    EXPECT_EQ(body->linkColorAt(0), QColor::fromRgba(0xFF6E4D87));
    QTest::mouseClick(body->viewport(), Qt::LeftButton, {}, link.center());
    EXPECT_EQ(taps, (QStringList{QStringLiteral("http://x/y"), QStringLiteral("**there**")}));
    QTest::mouseMove(body->viewport(), QPoint(2, link.bottom() + 40));
    EXPECT_EQ(body->hoveredLink(), -1);
    EXPECT_EQ(body->linkColorAt(0), QColor::fromRgba(0xFF8F6BA7));
}

TEST_F(MarkdownView, LinkWithoutTapActionDoesNothing) {
    bool built = false;
    CrvMarkdown view(QStringLiteral("[a](b)"), std::nullopt, {},
                     [&built](const Span& title, const QString&, const MdTextStyle&) {
                         built = true;
                         return title;
                     });
    render(&view, QSize(300, 0));
    ASSERT_TRUE(built);
    QTest::mouseClick(view.body()->viewport(), Qt::LeftButton, {}, view.body()->linkRect(0).center());
    SUCCEED();
}

TEST_F(MarkdownView, CopyShowsCopiedForTwoSecondsOfTheFirstPress) {
    test::FakeClock clock;
    CrvMarkdown view(QStringLiteral("```Py\nprint(1)\n```"));
    view.setClock(clock);
    render(&view, QSize(500, 0));
    auto fields = view.body()->objectsOf<CodeField>();
    ASSERT_EQ(fields.size(), 1U);
    CodeField* field = fields[0];
    const QRectF at = view.body()->objectRect(field);
    ASSERT_FALSE(at.isEmpty());
    QTest::mouseClick(view.body()->viewport(), Qt::LeftButton, {},
                      center(field->copyButtonRect().translated(at.topLeft())));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("print(1)\n"));
    EXPECT_EQ(field->buttonLabel(), QStringLiteral("Copied!"));
    clock.advance(1500);
    field->copy();  // a second press within the 2 seconds
    EXPECT_EQ(field->buttonLabel(), QStringLiteral("Copied!"));
    clock.advance(499);
    EXPECT_EQ(field->buttonLabel(), QStringLiteral("Copied!"));
    clock.advance(1);
    EXPECT_EQ(field->buttonLabel(), QStringLiteral("Copy"));
    clock.advance(1500);
    EXPECT_EQ(field->buttonLabel(), QStringLiteral("Copy"));
}

TEST_F(MarkdownView, LeavingWithinTwoSecondsOfACopyIsHarmless) {
    test::FakeClock clock;
    {
        CrvMarkdown view(QStringLiteral("```\nx\n```"));
        view.setClock(clock);
        render(&view, QSize(300, 0));
        view.body()->objectsOf<CodeField>().at(0)->copy();
    }
    clock.advance(3000);
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST_F(MarkdownView, EmptyLanguageShowsCodeAndMixedCaseAsWritten) {
    const MdContext context = MdContext::current();
    test::FakeClock clock;
    for (const auto& [language, label] :
         {std::pair{QString(), QStringLiteral("code")},
          std::pair{QStringLiteral("TypeScript"), QStringLiteral("TypeScript")}}) {
        auto block = GptMarkdown::codeField(context, language, QStringLiteral("x"));
        EXPECT_EQ(block->label, language);
    }
    SUCCEED();
}

TEST_F(MarkdownView, SelectionCopiesFormulaAsItsTexAcrossParagraphs) {
    CrvMarkdown view(QStringLiteral("# Head\n\nmass \\(E=mc^2\\) here\n\n- item"));
    render(&view, QSize(500, 0));
    MdWidget* body = view.body();
    body->selectAll();
    const QString copied = body->selectionCopyText();
    EXPECT_TRUE(copied.contains(QStringLiteral("Head"))) << copied.toStdString();
    EXPECT_TRUE(copied.contains(QStringLiteral("mass E=mc^2 here"))) << copied.toStdString();
    EXPECT_TRUE(copied.contains(QStringLiteral("item"))) << copied.toStdString();
    // A selection inside the formula's paragraph that covers it yields the whole TeX.
    QTextCursor c = body->textCursor();
    const int at = body->document()->toPlainText().indexOf(QStringLiteral("mass"));
    c.setPosition(at + 5);
    c.setPosition(at + 6, QTextCursor::KeepAnchor);
    body->setTextCursor(c);
    EXPECT_EQ(body->selectionCopyText(), QStringLiteral("E=mc^2"));
}

TEST_F(MarkdownView, RuleSizeAndPaint) {
    RuleObject rule(Qt::red, 1, QMarginsF(10, 2, 10, 3));
    EXPECT_EQ(rule.size(300), QSizeF(300, 6));
    RuleObject narrow(Qt::red, 1, QMarginsF(10, 0, 10, 0));
    QImage image(20, 4, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    narrow.paint(p, QRectF(0, 0, 20, 4));  // no wider than its padding: nothing painted
    RuleObject thin(Qt::red, 0, QMarginsF());
    thin.paint(p, QRectF(0, 0, 20, 4));
    p.end();
    for (int x = 0; x < 20; ++x) {
        EXPECT_EQ(image.pixelColor(x, 0), QColor(Qt::white));
    }
    EXPECT_EQ(thin.size(50).height(), 0);
}

TEST_F(MarkdownView, PlaceholderSizes) {
    const qreal inf = std::numeric_limits<qreal>::infinity();
    EXPECT_EQ(placeholderSize(inf, inf), QSizeF(80, 80));
    EXPECT_EQ(placeholderSize(200, inf), QSizeF(200, 200));
    EXPECT_EQ(placeholderSize(inf, 100), QSizeF(100, 100));
    EXPECT_EQ(placeholderSize(200, 100), QSizeF(200, 100));
    // Progress 1.0 fills the bar along the whole bottom edge; 0.0 shows none.
    QImage image(100, 100, QImage::Format_ARGB32);
    for (const auto& [progress, filled] : {std::pair{1.0, true}, std::pair{0.0, false}}) {
        image.fill(Qt::white);
        QPainter p(&image);
        paintPlaceholder(p, QRectF(0, 0, 100, 100), true, progress);
        p.end();
        const QColor icon = framework::currentTheme().colorScheme.onSurfaceVariant;
        EXPECT_EQ(framework::testing::near(image.pixelColor(90, 97), icon), filled) << progress;
    }
}

TEST_F(MarkdownView, ThemeSwitchRegeneratesEvenWithExplicitStyle) {
    MdTextStyle style;
    style.fontSize = 16;
    CrvMarkdown view(QStringLiteral("```\nx\n```"), style);
    render(&view, QSize(300, 0));
    const int before = view.generations();
    framework::applyTheme(framework::theme(Brightness::Dark));
    QApplication::processEvents();
    EXPECT_GT(view.generations(), before);
    EXPECT_EQ(view.spans().at(0).view->color3, QColor::fromRgba(0xFF202026));
    framework::applyTheme(framework::theme(Brightness::Light));
}

TEST_F(MarkdownView, SameTextDoesNotRegenerate) {
    CrvMarkdown view(QStringLiteral("a\r\nb"));
    const int before = view.generations();
    view.setText(QStringLiteral("a\nb  "));
    EXPECT_EQ(view.generations(), before);
    view.setOnLinkTap([](const QString&, const QString&) {});
    EXPECT_EQ(view.generations(), before);
    view.setText(QStringLiteral("a\nbc"));
    EXPECT_EQ(view.generations(), before + 1);
}

// Texts whose constructs a later chunk can still change: links that a later link tail extends,
// citations, unclosed emphasis, code and formulas, tables and quotes that grow by lines, a
// display formula open across lines, a fence that closes late.
const char* const kStreamedAnswers[] = {
    "# Plan\n\nIntro with **bold** and a [link](http://x).\n\n- one\n- two\n  - nested\n\n"
    "> [!TIP] Remember\n> the dose\n\n| a | b |\n|---|--:|\n| 1 | 2 |\n\n```py\nprint(1)\n```\n\n"
    "Display \\[x^2\n+ y\\] done\n\n1. first\n2. second\n\nTail `code` and \\(a_1\\) end.",
    "See [a](http://a) then [b](http://b) and [c]x [3] then **x [4] ** `y` [5](u) z\n"
    "more [t](u)v) and ![1x2](http://p/i.png) and [6]\n\n"
    "**open bold *and italic* ~~strike~~ <u>under\nline** and \\(x\n\\) and `a\nb` done [7]",
    "Title ---\n  Indented ---\n- [ ] task\n- [x] done\n(x) radio\n\n|h|\n|-|\n|c|\n|d|\ntext\n\n"
    "```\nunclosed\n```  \nstill code\n```\nafter\n\n>a\n>b\n>\n> [!NOTE] n\n> m\n",
    // Found by fuzzing: a block formula closing after inline spans were kept before it; an
    // emphasis that reads to the end around a link.
    "`[`\\[\\]",
    "*[]() :*",
    // Under 100 characters, so a chunk ends at every position: tables, lists and quotes growing
    // line by line with constructs in their cells, items and bodies; markers cut between chunks.
    "| **h** | `c` |\n|:-:|--|\n| [a](http://a) | *i* |\n| 2 | \\(x\\) |\n| ~~s~~ | [4] |\n\nafter",
    "- **bold** item `c`\n- two *it*\n  - nested [l](u)\n    - deep\n1. one **b**\n2. two\n- [ ] t *x*",
    "> one **b**\n> two `c`\n>\n> [!WARNING] w\n> body *i*\n\n> quote\n> - item\n> 1. n",
    "a ** b ** c *d* e ~~f~~ <u>g</u> `h` \\(i\\) \\[j\\] [k](l) ![m](n) 【o [5] **x**y",
    // Open code blocks that grow: backquotes inside the code, a fence followed by text on its
    // line (not a close), four backquotes, a close then text, an indented mermaid fence.
    "t\n```js\nlet a = `x`;\n```b\n````\nc\n```\nafter\n  ```mermaid\ngraph TD\nA-->B\n",
};

class StreamedAnswer : public MarkdownView, public ::testing::WithParamInterface<const char*> {};

// Every chunk of a streamed answer yields the spans and the document of a fresh render.
TEST_P(StreamedAnswer, EveryChunkEqualsAFreshRender) {
    const QString answer = QString::fromUtf8(GetParam());
    CrvMarkdown view{QString()};
    render(&view, QSize(500, 0));
    const MdContext context = MdContext::fromTheme(framework::currentTheme());
    qsizetype kept = 0;
    for (qsizetype n = 1; n <= answer.size(); n += answer.size() < 100 ? 1 : 2) {
        view.setText(answer.left(n));
        kept = std::max(kept, view.lastKept());
        const QString fresh = dumpSpans(GptMarkdown::render(context, answer.left(n), std::nullopt));
        ASSERT_EQ(dumpSpans(view.spans()).toStdString(), fresh.toStdString()) << n;
        if (n % 16 == 1) {
            CrvMarkdown once(answer.left(n));
            render(&once, QSize(500, 0));
            ASSERT_EQ(view.body()->document()->toHtml().toStdString(),
                      once.body()->document()->toHtml().toStdString())
                << n;
        }
    }
    // A long answer keeps spans from chunk to chunk.
    if (answer.size() > 100) {
        EXPECT_GT(kept, 5);
    }
}

INSTANTIATE_TEST_SUITE_P(Markdown, StreamedAnswer, ::testing::ValuesIn(kStreamedAnswers));

// After a new link action the next chunk builds every span afresh, with that action: a table
// that gains a row does not take its unchanged cells from the last render.
TEST_F(MarkdownView, NewLinkActionReachesLaterChunks) {
    QStringList taps;
    CrvMarkdown view(QStringLiteral("| h |\n|---|\n| [a](http://a) |"));
    render(&view, QSize(500, 0));
    view.setOnLinkTap([&taps](const QString& url, const QString&) { taps << url; });
    view.setText(QStringLiteral("| h |\n|---|\n| [a](http://a) |\n| b |"));
    ASSERT_FALSE(view.spans().isEmpty());
    const Span& table = view.spans().at(0);
    ASSERT_TRUE(table.view);
    ASSERT_GE(table.view->rows.size(), 2);
    const auto& cell = table.view->rows[1].value(0);
    ASSERT_TRUE(cell);
    const Span& link = cell->value(0).children.value(0);
    ASSERT_TRUE(link.view);
    ASSERT_TRUE(bool(link.view->onTap));
    link.view->onTap(link.view->text, link.view->label);
    EXPECT_EQ(taps, QStringList{QStringLiteral("http://a")});
}

// Inputs the fuzzer found, streamed as it streams them (twelve chunks of the decoded bytes).
const char* const kFuzzedStreams[] = {
    // Bytes that are not UTF-8 (decoded to replacement characters) before emphasis, code and links.
    "IyBQbGFuCgpTZWUgKnNsYW50KiqwsLCwvLy8vLy8vLy8vLy8DrCw8LCwsCppdCosIGBjb2RlYCwgW2FdKGh0b2RlYCwgW2Fd"
    "KGh0dAAAAAAAAAA0cDovL2EpIFwxW10gKHhcKS4KCgEAB/8tIG8tOnwKeCAxIHwgMiB8Cg==",
};

TEST_F(MarkdownView, FuzzedStreamsEqualFreshRenders) {
    const MdContext context = MdContext::fromTheme(framework::currentTheme());
    const GptMarkdownConfig config = GptMarkdown::config(context, std::nullopt, {}, {});
    for (const char* encoded : kFuzzedStreams) {
        const QString text = QString::fromUtf8(QByteArray::fromBase64(encoded));
        MarkdownStream stream;
        const qsizetype step = std::max<qsizetype>(1, text.size() / 12);
        for (qsizetype n = std::min(step, text.size()); n > 0;
             n = n == text.size() ? 0 : std::min(n + step, text.size())) {
            const QString chunk = GptMarkdown::normalize(text.left(n));
            ASSERT_EQ(dumpSpans(stream.render(context, chunk, config)).toStdString(),
                      dumpSpans(GptMarkdown::render(context, chunk, std::nullopt)).toStdString())
                << encoded << " @" << n;
        }
    }
}

// Chunks appended as they come give, after each one, the spans of a fresh render of everything so
// far. Each text is cut at every position (one-unit chunks) and into chunks of a few sizes, so the
// cuts fall inside markers ("**", "```", "](", "\\("), table rows, CJK text and a "\r\n".
struct AppendCase {
    const char* name;
    const char* text;
};

const AppendCase kAppendCases[] = {
    {"EmphasisMarkers", "a **bold** and ***both*** then *it* ~~s~~ <u>u</u> **open"},
    {"CodeFences", "text\n```py\nprint(1)\n```\n\n```\nopen fence\n``"},
    {"TableRows", "| **h** | `c` |\n|:-:|--|\n| [a](http://a) | *i* |\n| 2 | \\(x\\) |\n\nafter"},
    {"Cjk", "# 睡眠报告\n\n受试者**平均睡眠**7.5小时，见【来源】[2]。\n\n- 心率 *稳定*\n- 体温"},
    {"LineEndsAndSpaces", "  \r\n lead\r\nline two\r\rthree\n\n  \t\n- item  \r\n"},
    {"Formulas", "see \\(a_1\\) and \\[x^2\n+ y\\] done"},
    {"OpenCodeBlocks", "p\n```py\nx = `a`\n  ```\n\n``` y\n```\n\n```\nopen\n\n**b**\n``\n`\n ```z"},
    // Constructs that start a line right after a line that grew in the middle, and the ones that
    // may start inside a line (a rule's dashes, a display formula, blank lines).
    {"LineStarts", "a line -- then\n---\nmore \\[x\\] and --- then\n# h\n  - i\n| a |\n|--|\n1. n\n\n> q -\n```\nc"},
};

class AppendedChunks : public MarkdownView, public ::testing::WithParamInterface<AppendCase> {};

TEST_P(AppendedChunks, EqualAFreshRenderAfterEveryChunk) {
    const QString text = QString::fromUtf8(GetParam().text);
    const MdContext context = MdContext::fromTheme(framework::currentTheme());
    const GptMarkdownConfig config = GptMarkdown::config(context, std::nullopt, {}, {});
    for (const qsizetype size : {1, 2, 3, 7, 16}) {
        MarkdownStream stream;
        for (qsizetype at = 0; at < text.size(); at += size) {
            const qsizetype end = std::min(at + size, text.size());
            const QList<Span>& spans = stream.append(context, QStringView(text).mid(at, end - at), config);
            const QString whole = text.left(end);
            ASSERT_EQ(stream.text(), GptMarkdown::normalize(whole)) << size << " @" << end;
            ASSERT_EQ(dumpSpans(spans).toStdString(),
                      dumpSpans(GptMarkdown::render(context, whole, std::nullopt)).toStdString())
                << size << " @" << end;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Markdown, AppendedChunks, ::testing::ValuesIn(kAppendCases),
                         [](const ::testing::TestParamInfo<AppendCase>& info) {
                             return std::string(info.param.name);
                         });

// The spans never share the stream's own copy of the text, which would make the next chunk copy
// all of it: texts that are one gap or one construct from their start, grown a unit at a time.
TEST_F(MarkdownView, StreamedSpansDoNotShareTheStreamsText) {
    const MdContext context = MdContext::fromTheme(framework::currentTheme());
    const GptMarkdownConfig config = GptMarkdown::config(context, std::nullopt, {}, {});
    const char* const texts[] = {
        "plain words in one paragraph that keeps growing",
        "```py\nprint(1)\nprint(2)",
        "| a | b |\n|---|---|\n| 1 | 2 |",
        "# A heading that grows",
        "- an item that grows",
        "> a quote that grows",
        "a **bold** start then plain words",
    };
    for (const char* raw : texts) {
        const QString text = QString::fromUtf8(raw);
        MarkdownStream stream;
        for (qsizetype at = 0; at < text.size(); ++at) {
            stream.append(context, QStringView(text).mid(at, 1), config);
            ASSERT_TRUE(stream.text().isDetached()) << raw << " @" << at;
        }
        MarkdownStream rendered;
        for (qsizetype n = 1; n <= text.size(); ++n) {
            rendered.render(context, text.left(n), config);
            ASSERT_TRUE(rendered.text().isDetached()) << raw << " @" << n;
        }
    }
}

// A long code block still open is made again from its own text alone as lines come; the next
// backquote goes through the whole scan again, which finds the fence closed or still open.
TEST_F(MarkdownView, OpenCodeBlockGrowsFromItsOwnText) {
    const MdContext context = MdContext::fromTheme(framework::currentTheme());
    const GptMarkdownConfig config = GptMarkdown::config(context, std::nullopt, {}, {});
    MarkdownStream stream;
    QString text;
    const auto append = [&](const QString& chunk) {
        text += chunk;
        const QList<Span>& spans = stream.append(context, chunk, config);
        EXPECT_EQ(dumpSpans(spans).toStdString(),
                  dumpSpans(GptMarkdown::render(context, text, std::nullopt)).toStdString())
            << text.size();
        return stream.extendedOpenFence();
    };
    EXPECT_FALSE(append(QStringLiteral("Intro **b**\n\n```cpp\n")));
    EXPECT_FALSE(append(QStringLiteral("int main() {\n")));
    int extended = 0;
    for (int i = 0; i < 40; ++i) {
        extended += append(QStringLiteral("    call(%1);\n").arg(i)) ? 1 : 0;
    }
    EXPECT_EQ(extended, 40);
    EXPECT_EQ(stream.keptSpans(), stream.spans().size() - 1);
    EXPECT_FALSE(append(QStringLiteral("}\n``")));
    EXPECT_FALSE(append(QStringLiteral("`\n")));
    EXPECT_FALSE(append(QStringLiteral("after")));
    // Backquotes followed by text on their line do not close a fence: it stays open.
    EXPECT_FALSE(append(QStringLiteral("\n```sh\nls\n```x")));
    EXPECT_TRUE(append(QStringLiteral("\nmore")));
    EXPECT_FALSE(append(QStringLiteral("\n```")));
}

// Appending keeps spans from chunk to chunk; a new style renders the text so far afresh, and a
// render of a text the chunks do not start switches to that text.
TEST_F(MarkdownView, AppendKeepsSpansAndTheTextAcrossANewStyle) {
    const QString answer = QString::fromUtf8(kStreamedAnswers[0]);
    const MdContext context = MdContext::fromTheme(framework::currentTheme());
    GptMarkdownConfig config = GptMarkdown::config(context, std::nullopt, {}, {});
    MarkdownStream stream;
    qsizetype kept = 0;
    const qsizetype half = answer.size() / 2;
    for (qsizetype at = 0; at < half; at += 5) {
        stream.append(context, QStringView(answer).mid(at, std::min<qsizetype>(5, half - at)), config);
        kept = std::max(kept, stream.keptSpans());
    }
    EXPECT_GT(kept, 5);
    MdTextStyle larger = config.style;
    larger.fontSize = 30;
    config = GptMarkdown::config(context, larger, {}, {});
    const QList<Span>& spans = stream.append(context, QStringView(answer).mid(half), config);
    EXPECT_EQ(stream.keptSpans(), 0);
    EXPECT_EQ(dumpSpans(spans).toStdString(),
              dumpSpans(GptMarkdown::render(context, answer, larger)).toStdString());
    const QString other = QStringLiteral("other **text**");
    EXPECT_EQ(dumpSpans(stream.render(context, other, config)).toStdString(),
              dumpSpans(GptMarkdown::render(context, other, larger)).toStdString());
    EXPECT_EQ(dumpSpans(stream.append(context, u" more", config)).toStdString(),
              dumpSpans(GptMarkdown::render(context, other + QStringLiteral(" more"), larger)).toStdString());
}

// A view given the chunks shows what a view given the whole text shows, also when chunks follow
// a text set whole that ends in white space (which its render trimmed away).
TEST_F(MarkdownView, AppendedTextShowsLikeTheWholeText) {
    const MdContext context = MdContext::fromTheme(framework::currentTheme());
    const QString texts[] = {QString::fromUtf8(kStreamedAnswers[0]), QString::fromUtf8(kStreamedAnswers[2]),
                             QString::fromUtf8(kAppendCases[4].text)};
    for (const QString& text : texts) {
        CrvMarkdown view{QString()};
        render(&view, QSize(500, 0));
        const qsizetype half = text.size() / 2;
        view.setText(text.left(half));
        for (qsizetype at = half; at < text.size(); at += 3) {
            view.appendText(QStringView(text).mid(at, 3));
            ASSERT_EQ(view.text(), text.left(std::min(at + 3, text.size())));
            ASSERT_EQ(dumpSpans(view.spans()).toStdString(),
                      dumpSpans(GptMarkdown::render(context, view.text(), std::nullopt)).toStdString())
                << at;
        }
        CrvMarkdown once(text);
        render(&once, QSize(500, 0));
        EXPECT_EQ(view.body()->document()->toHtml().toStdString(),
                  once.body()->document()->toHtml().toStdString());
        // Setting the text whole again after chunks renders it, though no whole text was known.
        view.setText(text.left(half));
        EXPECT_EQ(dumpSpans(view.spans()).toStdString(),
                  dumpSpans(GptMarkdown::render(context, text.left(half), std::nullopt)).toStdString());
    }
    CrvMarkdown view(QStringLiteral("a  "));
    view.appendText(u"\r");
    view.appendText(u"\nb");
    EXPECT_EQ(
        dumpSpans(view.spans()).toStdString(),
        dumpSpans(GptMarkdown::render(context, QStringLiteral("a  \r\nb"), std::nullopt)).toStdString());
}

// A text that does not extend the last one starts over.
TEST_F(MarkdownView, EditedTextRendersAfresh) {
    const MdContext context = MdContext::fromTheme(framework::currentTheme());
    CrvMarkdown view(QStringLiteral("see [a](http://a) and more text"));
    render(&view, QSize(500, 0));
    view.setText(QStringLiteral("see [a](http://a) and more text [b](http://b)"));
    view.setText(QStringLiteral("see [z](http://a) and more"));
    EXPECT_EQ(view.lastKept(), 0);
    EXPECT_EQ(
        dumpSpans(view.spans()).toStdString(),
        dumpSpans(GptMarkdown::render(context, QStringLiteral("see [z](http://a) and more"), std::nullopt))
            .toStdString());
}

// A table's frame has rounded corners: the header row's fill does not reach past them.
TEST_F(MarkdownView, TableCornersAreRounded) {
    CrvMarkdown view(QStringLiteral("| a | b |\n|---|---|\n| 1 | 2 |"));
    render(&view, QSize(300, 0));
    QImage image(view.size(), QImage::Format_ARGB32);
    image.fill(Qt::magenta);
    view.render(&image);
    // Whatever the view's own background is, the table is all that differs from it.
    const QColor page = image.pixelColor(0, 0);
    int left = image.width(), top = image.height(), right = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) != page) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
            }
        }
    }
    ASSERT_LT(left + 40, right);
    const QColor header = GptMarkdownThemeData::fromTheme(framework::currentTheme()).tableHeaderColor;
    EXPECT_EQ(image.pixelColor(left + 1, top + 1), page);
    EXPECT_EQ(image.pixelColor(right - 1, top + 1), page);
    EXPECT_EQ(image.pixelColor(left + 30, top + 10), header);
}

TEST_F(MarkdownView, BrokenFlowchartShowsCodeAndGoodOneDraws) {
    CrvMarkdown view(
        QStringLiteral("```mermaid\ngraph TD\nA[Start] --> B{Ok?}\nB -->|yes| C(Done)\n```\n\n"
                       "```mermaid\ngraph TD\nA[Start --> \n```\n\n```mermaid\npie title x\n```"));
    render(&view, QSize(500, 0));
    auto diagrams = view.body()->objectsOf<MermaidObject>();
    ASSERT_EQ(diagrams.size(), 3U);
    EXPECT_TRUE(diagrams[0]->drawsDiagram());
    EXPECT_FALSE(diagrams[1]->drawsDiagram());
    EXPECT_FALSE(diagrams[2]->drawsDiagram());
    EXPECT_EQ(diagrams[1]->fallback()->copyText(), QStringLiteral("graph TD\nA[Start --> \n"));
    // Groups and subgraphs draw; a subgraph left open (half streamed) shows the code.
    CrvMarkdown groups(
        QStringLiteral("```mermaid\ngraph LR\nsubgraph s [Box]\nA & B --> C\nend\n```\n\n"
                       "```mermaid\ngraph LR\nsubgraph s [Box]\nA & B --> C\n```"));
    render(&groups, QSize(500, 0));
    diagrams = groups.body()->objectsOf<MermaidObject>();
    ASSERT_EQ(diagrams.size(), 2U);
    EXPECT_TRUE(diagrams[0]->drawsDiagram());
    EXPECT_FALSE(diagrams[1]->drawsDiagram());
}

TEST_F(MarkdownView, FormulaTypesetsOrShowsSource) {
    MdTextStyle style;
    style.fontSize = 16;
    style.color = Qt::black;
    FormulaObject good(QStringLiteral("\\frac{a}{b} + \\sqrt{x^2}"), style, true, style);
    EXPECT_TRUE(good.typeset());
    EXPECT_GT(good.size(300).height(), 16);
    FormulaObject bad(QStringLiteral("\\frac{a"), style, true, style);
    EXPECT_FALSE(bad.typeset());
    EXPECT_EQ(bad.copyText(), QStringLiteral("\\frac{a"));
}

// A document with every construct, saved in both themes for review.
TEST_F(MarkdownView, ScreenshotsInBothThemes) {
    const QString doc = QStringLiteral(
        "# Session report\n\n## Findings\n\nThe subject slept **7.5 h** on *average*, ~~8 h~~ <u>goal</u>; "
        "see "
        "[the protocol](http://example.invalid/p) and sources 【来源】[1] [2].\n\n### Steps\n\n- collect "
        "data\n"
        "- review\n  - nested item\n- [x] consent signed\n- [ ] follow-up\n\n1. first\n2. second\n07. as "
        "written\n\n"
        "(x) chosen\n( ) other\n\n> A plain quote with `inline code`.\n\n> [!NOTE] Note title\n> body of the "
        "note\n\n"
        "> [!TIP] Tip\n\n> [!WARNING] Mind the dose\n> check twice\n\n> [!IMPORTANT] Required\n\n"
        "| Measure | Value | Change |\n|:--|:-:|--:|\n| HR | **62** | -3 |\n| HRV | 48 ms | +5 |\n| Sleep | "
        "7.5 h | 0 |\n\n"
        "Formula \\(E = mc^2\\) inline and displayed:\n\\[\\sum_{i=1}^{n} x_i^2 = "
        "\\frac{a+b}{\\sqrt{c}}\\]\n\n"
        "```python\ndef score(x):\n    return sum(x) / len(x)  # a long line that runs on well past the edge "
        "of the view\n```\n\n"
        "```mermaid\nflowchart LR\nA[Collect] --> B{Valid?}\nB -->|yes| C(Analyse)\nB -.->|no| "
        "D[Discard]\n```\n\n"
        "```mermaid\nflowchart TB\nsubgraph ring [Ring data]\n  R1[Nights] & R2[Steps] --> M(Merge)\nend\n"
        "subgraph diary [Diary]\n  D1[Entries]\nend\nM --> Report\ndiary --> Report\n```\n\n"
        "![120x60](http://unlisted.invalid/pic.png)\n\n---\n\n#### Level four\n##### Level five\n###### "
        "Level six\n\n"
        "  Indented line\n  Title ---\n\nEnd.");
    const QString dir =
        qEnvironmentVariable("QD_BUILD_DIR", QDir::currentPath()) + QStringLiteral("/screens");
    QDir().mkpath(dir);
    for (Brightness b : {Brightness::Light, Brightness::Dark}) {
        framework::applyTheme(framework::theme(b));
        QWidget page;
        page.setAutoFillBackground(true);
        QPalette pal = page.palette();
        pal.setColor(QPalette::Window, GptMarkdownThemeData::fromTheme(framework::currentTheme()).pageColor);
        page.setPalette(pal);
        auto* view = new CrvMarkdown(doc, std::nullopt, {}, {}, &page);
        view->setGeometry(16, 16, 640, 100);
        page.resize(672, 100);
        page.show();
        QApplication::processEvents();
        view->resize(640, view->sizeHint().height());
        page.resize(672, view->height() + 32);
        QApplication::processEvents();
        const QImage shot = page.grab().toImage();
        const QString name = dir + (b == Brightness::Light ? QStringLiteral("/markdown_light.png")
                                                           : QStringLiteral("/markdown_dark.png"));
        EXPECT_TRUE(shot.save(name)) << name.toStdString();
        EXPECT_GT(shot.height(), 600);
    }
    framework::applyTheme(framework::theme(Brightness::Light));
}

}  // namespace
}  // namespace qd::widgets
