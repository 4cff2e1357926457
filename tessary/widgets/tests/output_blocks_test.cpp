#include "tessary/widgets/output/output_block_widgets.h"
#include "tessary/widgets/output/output_renderer_registry.h"

#include "framework/core/json_parse.h"
#include "framework/tests/widget_test_support.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace qd::tessary {
namespace {

OutputBlock block(const char* json) {
    return OutputBlock::fromJson(framework::parseJson(json));
}

class OutputBlocks : public framework::testing::WidgetTest {};

TEST_F(OutputBlocks, RegistryNamesAndUnknownCard) {
    EXPECT_NE(OutputRendererRegistry::getBuilder(QStringLiteral("Markdown")), nullptr);
    EXPECT_EQ(OutputRendererRegistry::getBuilder(QStringLiteral(" markdown")), nullptr);
    EXPECT_EQ(OutputRendererRegistry::getBuilder(QStringLiteral("unknown")), nullptr);
    EXPECT_EQ(OutputRendererRegistry::registeredTypes(),
              (QStringList{"markdown", "text", "tag", "table", "mermaid", "field", "citation"}));
    EXPECT_THROW(OutputRendererRegistry::registerBuilder(QStringLiteral("   "), {}), std::invalid_argument);
    OutputRendererRegistry::registerBuilder(QStringLiteral(" Table "), [](QWidget*, const OutputBlock& b) -> QWidget* {
        return new TableOutputBlockWidget(b);
    });
    EXPECT_NE(OutputRendererRegistry::getBuilder(QStringLiteral("table")), nullptr);

    const OutputBlock chart = block(R"({"type": "chart", "series": [1, 2]})");
    std::unique_ptr<QWidget> card(OutputRendererRegistry::build(nullptr, *chart.rawType, chart));
    auto* unknown = dynamic_cast<UnknownOutputBlockWidget*>(card.get());
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->title(), QStringLiteral("未识别: chart"));
    EXPECT_EQ(unknown->copyButton()->text(), QStringLiteral("{\n  \"type\": \"chart\",\n  \"series\": [\n    1,\n    2\n  ]\n}"));
}

TEST_F(OutputBlocks, TitlesAndCopyTexts) {
    struct Case {
        const char* json;
        QString title;
        QString copied;
    };
    for (const Case& c : {
             Case{R"({"type": "tag", "items": ["a", "b"]})", QStringLiteral("追问方向"), QStringLiteral("a, b")},
             Case{R"({"type": "tag", "label": "", "items": []})", QStringLiteral("追问方向"), QString()},
             Case{R"({"type": "tag", "label": "方向", "items": ["x"]})", QStringLiteral("方向"), QStringLiteral("x")},
             Case{R"({"type": "table", "columns": ["a", "b"], "rows": [{"a": 1}, {"a": 2, "b": "x"}]})",
                  QStringLiteral("数据表格"), QStringLiteral("a\tb\n1\t\n2\tx")},
             Case{R"({"type": "table", "columns": [], "rows": [{"a": 1}, {}]})", QStringLiteral("数据表格"),
                  QStringLiteral("\n\n")},
             Case{R"({"type": "citation", "content": "证据", "sourceRefs": ["r1", "r2"]})", QStringLiteral("证据来源"),
                  QStringLiteral("证据\n\n来源：r1, r2")},
             Case{R"({"type": "citation", "content": "证据"})", QStringLiteral("证据来源"), QStringLiteral("证据")},
             Case{R"({"type": "field", "key": "k", "value": 42})", QStringLiteral("k"), QStringLiteral("42")},
             Case{R"({"type": "field", "label": "年龄"})", QStringLiteral("年龄"), QString()},
             Case{R"({"type": "field"})", QStringLiteral("字段"), QString()},
             Case{R"({"type": "text"})", QStringLiteral("文本内容"), QString()},
             Case{R"({"type": "mermaid", "content": "flowchart LR\nA-->B"})", QStringLiteral("Mermaid 图表"),
                  QStringLiteral("flowchart LR\nA-->B")},
         }) {
        const OutputBlock b = block(c.json);
        std::unique_ptr<QWidget> card(OutputRendererRegistry::build(nullptr, outputBlockTypeName(b.type), b));
        auto* typed = dynamic_cast<OutputBlockCard*>(card.get());
        ASSERT_NE(typed, nullptr) << c.json;
        EXPECT_EQ(typed->title(), c.title) << c.json;
        ASSERT_NE(typed->copyButton(), nullptr) << c.json;
        EXPECT_EQ(typed->copyButton()->text(), c.copied) << c.json;
    }
    std::unique_ptr<QWidget> markdown(
        OutputRendererRegistry::build(nullptr, QStringLiteral("markdown"), block(R"({"type": "markdown", "content": "# x"})")));
    EXPECT_EQ(static_cast<OutputBlockCard*>(markdown.get())->copyButton(), nullptr);
}

TEST_F(OutputBlocks, CopyButtonAndEditableField) {
    OutputBlockCopyButton button(QStringLiteral("复制我"));
    button.copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("复制我"));
    FieldOutputBlockWidget locked(block(R"({"type": "field", "key": "k", "value": 42})"));
    EXPECT_TRUE(locked.field()->isReadOnly());
    EXPECT_EQ(locked.field()->text(), QStringLiteral("42"));
    FieldOutputBlockWidget editable(block(R"({"type": "field", "key": "k", "editable": true, "value": "v"})"));
    EXPECT_FALSE(editable.field()->isReadOnly());
    editable.field()->setText(QStringLiteral("typed"));
    EXPECT_EQ(editable.block().value, framework::Json("v")) << "typed text stays in the view";
}

}  // namespace
}  // namespace qd::tessary
