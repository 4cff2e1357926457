#include "tessary/core/scenario/models/scenario_ui_document.h"
#include "tessary/tests/scenario_test_support.h"

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

using test::parsedJson;

// Bound to a fixed module, so only the layout checks speak.
std::string bound(const char* layout) {
    return std::string(R"({"kind":"scenarioApp","moduleBinding":{"moduleId":"inquiry-copilot"},"layout":)") +
           layout + "}";
}

TEST(ScenarioUiLayoutValidation, EveryFindingByItsFullText) {
    struct Case {
        const char* id;
        std::string document;
        QStringList errors;
        QStringList warnings;
    };
    const QList<Case> cases{
        {"E1",
         bound(R"({"type":"scrollArea","children":[{"id":"x","type":"text","expand":true}]})"),
         {QStringLiteral("$.layout.children[0] 在滚动上下文 $.layout 内声明了 expand/fill 语义，这会触发 Qt "
                         "的零尺寸或 flex 布局错误。")},
         {}},
        {"E1 not outside a scroll area",
         bound(R"({"type":"scrollArea","expand":true,"children":[{"type":"text","flex":0}]})"),
         {QStringLiteral("$.layout.children[0] 在滚动上下文 $.layout 内声明了 expand/fill 语义，这会触发 Qt "
                         "的零尺寸或 flex 布局错误。")},
         {}},
        {"E2",
         bound(R"({"type":"stack","fit":"Expand","width":10})"),
         {QStringLiteral(
             "$.layout 使用 QStackedLayout::StackAll，这会在滚动预览里放大无界约束问题，当前已阻止渲染。")},
         {}},
        {"E3 and W5",
         bound(R"({"type":"stack","children":[{"position":{"fill":true}},{"position":{"fill":true}}]})"),
         {QStringLiteral("$.layout 的 Stack 只有 StackAll fill child / 定位子节点且没有明确尺寸，容易生成 "
                         "zero-size QStackedLayout。")},
         {QStringLiteral(
             "$.layout 的 Stack 没有非定位子节点和明确尺寸，建议至少提供一个撑开尺寸的主内容节点。")}},
        {"a sized stack",
         bound(
             R"({"type":"stack","width":5,"children":[{"position":{"fill":true}},{"position":{"fill":true}}]})"),
         {},
         {}},
        {"E4",
         bound(
             R"({"type":"scrollArea","children":[{"type":"stack","children":[{"position":{"fill":true}},{"type":"text"}]}]})"),
         {QStringLiteral("$.layout.children[0] 位于滚动上下文中并使用 fill "
                         "定位子节点，但没有明确尺寸，这类结构通常会直接触发布局失败。"),
          QStringLiteral("$.layout.children[0].children[0] 在滚动上下文 $.layout 内声明了 expand/fill "
                         "语义，这会触发 Qt 的零尺寸或 flex 布局错误。")},
         {}},
        {"E5",
         bound(R"({"type":"stack","children":[{"type":"text"},{"type":"text"}]})"),
         {QStringLiteral("$.layout 的 Stack 包含多个非定位子节点但没有明确尺寸。Stack "
                         "不会按纵向/横向排列子节点，容易生成重叠或无尺寸命中区域；"
                         "请改为 vertical/horizontal/split，或为 Stack 提供明确尺寸和定位。")},
         {}},
        {"a child with a width counts as positioned",
         bound(R"({"type":"stack","children":[{"type":"text"},{"type":"text","width":3}]})"),
         {},
         {}},
        {"E6 and E7",
         bound(
             R"({"type":"horizontal","children":[{"type":"split"},{"type":"split","direction":"Vertical"}]})"),
         {QStringLiteral("$.layout.children[0] 使用横向 split，但它位于横向滚动上下文中。split 的内部会使用 "
                         "QBoxLayout stretch，当前组合容易导致布局失败。"),
          QStringLiteral("$.layout.children[0] 是 split，且位于横向滚动上下文中。该组合通常会触发 "
                         "width/QBoxLayout stretch 约束问题，当前已阻止渲染。"),
          QStringLiteral("$.layout.children[1] 是 split，且位于横向滚动上下文中。该组合通常会触发 "
                         "width/QBoxLayout stretch 约束问题，当前已阻止渲染。")},
         {}},
        {"E7 under a row scroll area, not under a vertical one",
         bound(
             R"({"type":"scrollArea","axis":"row","children":[{"type":"scrollArea","children":[{"type":"card"}]},{"type":" Card "}]})"),
         {QStringLiteral("$.layout.children[0] 是 scrollArea，且位于横向滚动上下文中。该组合通常会触发 "
                         "width/QBoxLayout stretch 约束问题，当前已阻止渲染。"),
          QStringLiteral("$.layout.children[1] 是 Card，且位于横向滚动上下文中。该组合通常会触发 "
                         "width/QBoxLayout stretch 约束问题，当前已阻止渲染。")},
         {}},
        {"W1",
         bound(R"({"type":"panel","style":{"display":"flex","color":"red","gap":4}})"),
         {},
         {QStringLiteral("$.layout.style 使用了偏 Web/CSS 的布局字段：display, gap。当前 Qt SDUI Runtime "
                         "只会执行其中一部分语义，"
                         "建议改成组件 type、direction、axis、width/height 或 Runtime 支持的字段。")}},
        {"W2",
         bound(R"({"type":"list","dataSource":null})"),
         {},
         {QStringLiteral("$.layout 使用 dataSource。当前 Runtime 更推荐使用 items/bind/value/content "
                         "绑定列表数据；dataSource 可能无法按预期驱动列表项。")}},
        {"W3",
         bound(R"({"type":"vertical","viewport":"AUTO","children":[{"viewport":0},{"viewport":"Locked"}]})"),
         {},
         {QStringLiteral("$.layout.viewport 使用了未知值 `auto`。当前 Runtime 只识别 `scroll` 和 "
                         "`fixed`，未知值会回退为 `scroll`。"),
          QStringLiteral("$.layout.children[0].viewport 使用了未知值 `0`。当前 Runtime 只识别 `scroll` 和 "
                         "`fixed`，未知值会回退为 `scroll`。")}},
        {"W4",
         bound(
             R"({"type":"text","showIf":{"and":[{"exists":"a"},{"matches":"b"}]},"enabledIf":[{"when":1}]})"),
         {},
         {QStringLiteral("$.layout.showIf.and[1] 使用了当前 Runtime 不识别的条件操作符 "
                         "`matches`，该条件可能会被错误地当成 true。"),
          QStringLiteral("$.layout.enabledIf[0] 使用了当前 Runtime 不识别的条件操作符 "
                         "`when`，该条件可能会被错误地当成 true。")}},
        {"W5",
         bound(R"({"type":"stack","children":[{"left":0},{"top":null}]})"),
         {},
         {QStringLiteral(
             "$.layout 的 Stack 没有非定位子节点和明确尺寸，建议至少提供一个撑开尺寸的主内容节点。")}},
        {"screens and components are walked after the layout",
         R"({"kind":"app","module":{"id":"free-chat"},"components":[{"type":"list","dataSource":1}],"screens":[7,{"type":"screen","viewport":"x"}]})",
         {},
         {QStringLiteral("$.screens[1].viewport 使用了未知值 `x`。当前 Runtime 只识别 `scroll` 和 "
                         "`fixed`，未知值会回退为 `scroll`。"),
          QStringLiteral("$.components[0] 使用 dataSource。当前 Runtime 更推荐使用 items/bind/value/content "
                         "绑定列表数据；dataSource 可能无法按预期驱动列表项。")}},
        {"D2",
         R"({"kind":"scenarioApp","moduleBinding":{"kind":"custom","moduleId":"m"}})",
         {QStringLiteral("ui/layout.json 的 moduleBinding 缺少有效的 moduleId。")},
         {}},
        {"D3",
         R"({"kind":"scenarioApp","moduleBinding":{"moduleId":" "}})",
         {QStringLiteral("ui/layout.json 缺少 layoutPreset，无法进行模板优先生成。")},
         {}},
        {"D4",
         R"({"kind":"scenarioApp","layoutPreset":"Wizard","layout":{"type":"split"}})",
         {QStringLiteral("ui/layout.json 的 layoutPreset 不在模板注册表: Wizard")},
         {}},
        {"R1",
         R"({"kind":"scenarioApp","layoutPreset":"scaffold","layout":{"id":"x"}})",
         {QStringLiteral("$.layout 缺少 type，无法作为模板实例化根节点。")},
         {}},
        {"R2",
         R"({"kind":"scenarioApp","layout":{"type":"pageshell","layoutPreset":" scaffold "}})",
         {QStringLiteral("$.layout 的根布局类型必须是 pageShell / page-shell，但当前是 `pageshell`。该 "
                         "archetype 的模板壳不能被替换成其他根容器。")},
         {}},
        {"S1 first of three",
         R"({"kind":"scenarioApp","layoutPreset":"fixed-asr-bottom","layout":{"type":"pageShell"},"screens":[{"id":"main","layoutPreset":"x","regions":{"sidebar":[]}}]})",
         {QStringLiteral("$.screens[0] 含有不在 screen 白名单里的字段：layoutPreset。screen "
                         "只应承载页面级元数据、viewport、regions/layout/components 等结构信息。")},
         {}},
        {"S2",
         R"({"kind":"scenarioApp","layoutPreset":"scaffold","screens":[{"type":"Screen"},{"id":"m","type":"Page"}]})",
         {QStringLiteral("$.screens[1] 的 type 必须是 `screen`，当前是 `page`。")},
         {}},
        {"S2 without a type",
         R"({"kind":"scenarioApp","layoutPreset":"scaffold","screens":[{"id":"m"}]})",
         {QStringLiteral("$.screens[0] 的 type 必须是 `screen`，当前是 `null`。")},
         {}},
        {"S3",
         R"({"kind":"scenarioApp","layoutPreset":"scaffold","screens":[{"type":"screen","regions":{"sidebar":[],"body":[],"rail":{}}}]})",
         {QStringLiteral("$.screens[0].regions 含有不在当前 archetype 白名单里的区域：sidebar, "
                         "rail。请只使用该模板允许的区域名，不要发明新的 screen region。")},
         {}},
        {"C1",
         R"({"kind":"scenarioApp","layoutPreset":"dashboard","components":[{"type":"card","regions":{},"layout":"x"}]})",
         {QStringLiteral("$.components[0] 含有不在 component 白名单里的字段：regions, layout。components "
                         "只应承载可复用片段的 "
                         "children/fields/actions/items 等字段，不要混入 screen/regions/layout 壳字段。")},
         {}},
        {"C2",
         R"({"kind":"scenarioApp","layoutPreset":"dashboard","components":[{"id":"c"}]})",
         {QStringLiteral("$.components[0] 缺少 type，不能作为可复用组件定义。")},
         {}},
        {"C3",
         R"({"kind":"scenarioApp","layoutPreset":"dashboard","components":[{"type":"pageShell"}]})",
         {QStringLiteral("$.components[0] 的组件根类型 `pageShell` 不在当前模板白名单中。请使用该 archetype "
                         "的推荐语义容器或叶子组件，不要引入页面壳级别的根节点。")},
         {}},
        {"N1",
         R"({"kind":"scenarioApp","layoutPreset":"scaffold","layout":{"type":"pageShell","children":[{"type":"Screen"}]}})",
         {QStringLiteral("$.layout.children[0] 出现了嵌套的模板壳 `screen`。当前 layoutPreset "
                         "是冻结模板壳，页面内容只能放在模板槽位里，"
                         "不能在 tab/content/body/section 里再包一层 pageShell、screen 或 layout。")},
         {}},
        {"N2",
         R"({"kind":"scenarioApp","layoutPreset":"scaffold","layout":{"type":"pageShell","children":[{"type":"section","children":[{"type":"card","children":[{"type":"panel","children":[{"type":"container","children":[{"type":"Group"}]}]}]}]}]}})",
         {QStringLiteral("$.layout.children[0].children[0].children[0].children[0].children[0] "
                         "的模板实例化壳链过深：pageshell -> section -> "
                         "card -> panel -> container -> "
                         "group。当前模板应保持冻结壳，只在既有槽位内填充内容，不要再继续叠加 "
                         "pageShell、card、panel、container、surface 等外层包装。")},
         {}},
        {"a map without type resets the shell chain",
         R"({"kind":"scenarioApp","layoutPreset":"scaffold","layout":{"type":"pageShell","children":[{"type":"section","children":[{"type":"card","children":[{"slot":{"type":"panel","children":[{"type":"container","children":[{"type":"group"}]}]}}]}]}]}})",
         {},
         {}},
        {"T1",
         R"({"kind":"scenarioApp","layoutPreset":"top-tabs","layout":{"type":"pageShell","children":[{"type":"tabs","children":[{"title":"a","child":{"type":"section","children":[{"type":"Layout"}]}}]}]}})",
         {QStringLiteral("$.layout.children[0].items[0].content.children[0] 出现了不允许的嵌套模板壳 "
                         "`layout`。tab content 必须直接承载页面内容，"
                         "不能再包 pageShell、screen 或 layout。")},
         {}},
        {"K1",
         R"({"kind":"scenarioApp","layoutPreset":"scaffold","layout":{"type":"pageShell","children":[{"type":"componentRef","ref":"  "}]}})",
         {QStringLiteral("$.layout.children[0] 的 componentRef 缺少 ref。")},
         {}},
        {"K2",
         R"({"kind":"scenarioApp","layoutPreset":"scaffold","layout":{"type":"pageShell","children":[{"type":"component-ref","ref":" missing "}]}})",
         {QStringLiteral("$.layout.children[0] 引用的 componentRef `missing` 在文档中不存在。")},
         {}},
        {"a reference to a field key passes",
         R"({"kind":"scenarioApp","layoutPreset":"scaffold","layout":{"type":"pageShell","children":[{"type":"componentRef","ref":"name"},{"type":"form","fields":[{"key":"name"}]}]}})",
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const ScenarioUiDocument document = ScenarioUiDocument::fromJson(parsedJson(c.document));
        EXPECT_EQ(document.mode(), ScenarioUiDocumentMode::app);
        EXPECT_EQ(document.validation().errors, c.errors);
        EXPECT_EQ(document.validation().warnings, c.warnings);
        EXPECT_EQ(document.hasBlockingValidationErrors(), !c.errors.isEmpty());
    }
}

TEST(ScenarioUiTemplateValidation, DocumentErrorsOutsideTheLayoutWalk) {
    EXPECT_EQ(ScenarioUiDocument::templateBackedDocumentError(parsedJson(R"({"title":"x"})")),
              QStringLiteral("ui/layout.json 不是当前 Runtime 可执行的 Scenario App 文档。"));
    EXPECT_EQ(ScenarioUiDocument::templateBackedDocumentError(
                  parsedJson(R"({"kind":"scenarioApp","module":{"moduleId":"inquiry-copilot"}})")),
              std::nullopt);
    // Two roots break the shell rules: only the first finding is reported.
    const Json twoShells = parsedJson(
        R"({"kind":"scenarioApp","layoutPreset":"scaffold","layout":{"type":"pageShell","children":[{"type":"pageShell"}]},)"
        R"("screens":[{"type":"screen","children":[{"type":"screen"}]}]})");
    const auto finding = ScenarioUiDocument::templateBackedStructureError(twoShells);
    ASSERT_TRUE(finding);
    EXPECT_TRUE(finding->startsWith(QStringLiteral("$.layout.children[0] 出现了嵌套的模板壳 `pageshell`")));
}

TEST(ScenarioUiDocument, LegacyDocumentsAreNeverWalked) {
    const ScenarioUiDocument legacy = ScenarioUiDocument::fromJson(parsedJson(
        R"({"kind":"App","layout":{"type":"stack","fit":"expand"},"schemaVersion":null,"screens":[]})"));
    EXPECT_EQ(legacy.mode(), ScenarioUiDocumentMode::legacy);
    EXPECT_TRUE(legacy.validation().errors.isEmpty());
    EXPECT_TRUE(legacy.validation().warnings.isEmpty());
    EXPECT_FALSE(legacy.hasBlockingValidationErrors());
}

}  // namespace
}  // namespace qd::tessary
