#include "framework/core/errors.h"
#include "framework/core/json_parse.h"
#include "models/agent/page/column_component.h"
#include "models/agent/page/datepicker_component.h"
#include "models/agent/page/divider_component.h"
#include "models/agent/page/layout_component.h"
#include "models/agent/page/metric_component.h"
#include "models/agent/page/page_component.h"
#include "models/agent/page/page_component_convert.h"
#include "models/agent/page/page_layout.h"
#include "models/agent/page/profile_layout.h"
#include "models/agent/page/row_component.h"
#include "models/agent/page/slider_component.h"
#include "models/agent/page/table_component.h"
#include "models/agent/page/tag_component.h"
#include "models/agent/page/text_component.h"
#include "models/agent/page/title_component.h"
#include "testing/record_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace qd::models {
namespace {

using framework::Json;

PageComponentPtr read(const char* json) {
    return convertPageComponent(Json::parse(json));
}

// Kind, class and written form of each component.
TEST(PageComponents, KindsClassesAndWrittenForms) {
    const struct {
        const char* input;
        const char* className;
        const char* written;
    } cases[] = {
        {R"({"type": "metric", "metricLabel": "HR", "metricValue": "72", "metricUnit": "bpm", "metricTrend": "UP"})",
         "MetricComponent",
         R"({"metricLabel": "HR", "metricValue": "72", "metricUnit": "bpm", "metricTrend": "UP"})"},
        {R"({"schemaName": "TITLE", "type": "TEXT", "text": "H"})", "TitleComponent",
         R"({"text": "H", "level": null})"},
        {R"({"schemaName": null, "type": "TEXT"})", "TextComponent", R"({"text": null, "textStyle": null})"},
        {R"({"schemaName": "Title", "level": 2.7})", "TitleComponent", R"({"text": null, "level": 2})"},
        {R"({"schemaName": "markdown", "content": "# x"})", "MarkdownComponent", R"({"content": "# x"})"},
        {R"({"schemaName": "TAG", "tags": [{"label": "x"}, {"label": "y", "color": "error"}]})",
         "TagComponent", R"({"tags": [{"label": "x", "color": null}, {"label": "y", "color": "error"}]})"},
        {R"({"schemaName": "DIVIDER", "anything": 1})", "DividerComponent", R"({"schemaName": "DIVIDER"})"},
        {R"({"schemaName": "TABLE", "tableHeaders": ["a", "b"], "tableRows": [["1", "2"], ["3"]]})",
         "TableComponent", R"({"tableHeaders": ["a", "b"], "tableRows": [["1", "2"], ["3"]]})"},
        {R"({"schemaName": "CHART", "ecOption": "{\"series\": []}"})", "ChartComponent",
         R"({"chartType": null, "chartTitle": null, "ecOption": "{\"series\": []}"})"},
        {R"({"schemaName": "TIMELINE", "items": [{"time": "t"}]})", "TimelineComponent",
         R"({"items": [{"time": "t", "title": null, "description": null, "status": null}]})"},
        {R"({"schemaName": "MERMAID", "code": "graph TD"})", "MermaidComponent",
         R"({"code": "graph TD", "title": null})"},
        {R"({"schemaName": "PAGE"})", "PageComponent", R"({"text": "", "sort": 0, "children": []})"},
        {R"({"schemaName": "LAYOUT"})", "LayoutComponent", R"({"layout": 1, "children": []})"},
        {R"({"schemaName": "BUTTON", "text": "Go"})", "ButtonComponent", R"({"text": "Go"})"},
        {R"({"schemaName": "INPUT"})", "InputComponent", R"({"placeholder": ""})"},
        {R"({"schemaName": "SLIDER"})", "SliderComponent",
         R"({"left": "", "right": "", "min": 0, "max": 100, "step": 1.0})"},
        {R"({"schemaName": "SLIDER", "min": 2.9, "step": 5})", "SliderComponent",
         R"({"left": "", "right": "", "min": 2, "max": 100, "step": 5.0})"},
        {R"({"schemaName": "DATE_PICKER", "layout": 2})", "DatepickerComponent", R"({"layout": 2})"},
        {R"({"schemaName": "VIDEO"})", "TextComponent", R"({"text": null, "textStyle": null})"},
        {R"({})", "TextComponent", R"({"text": null, "textStyle": null})"},
        {R"({"schemaName": ""})", "TextComponent", R"({"text": null, "textStyle": null})"},
    };
    for (const auto& c : cases) {
        const PageComponentPtr component = read(c.input);
        EXPECT_STREQ(component->className(), c.className) << c.input;
        const Json written = component->toJson();
        EXPECT_EQ(written, Json::parse(c.written)) << c.input << " wrote " << written.dump();
        EXPECT_EQ(test::keysOf(written), test::keysOf(Json::parse(c.written))) << c.input;
    }
    const auto slider = std::dynamic_pointer_cast<const SliderComponent>(read(R"({"schemaName": "SLIDER"})"));
    EXPECT_TRUE(slider->toJson()["step"].is_number_float());
    EXPECT_EQ(read(R"({"schemaName": "DIVIDER"})"), read(R"({"schemaName": "divider", "x": 2})"))
        << "one shared divider";
    EXPECT_EQ(read(R"({"schemaName": "VIDEO"})"), read("{}")) << "one shared empty text";
    EXPECT_EQ(read(R"({"type": "metric"})")->schemaName(), QStringLiteral("METRIC"));
}

TEST(PageComponents, WrongTypesFailNamingTheKey) {
    const struct {
        const char* input;
        const char* key;
    } cases[] = {
        {R"({"schemaName": "SLIDER", "min": "2"})", "min"},
        {R"({"schemaName": "TAG", "tags": [{"color": "error"}]})", "tags[0].label"},
        {R"({"schemaName": "TABLE", "tableHeaders": ["a", 1]})", "tableHeaders[1]"},
        {R"({"schemaName": "COLUMN", "children": ["x"]})", "children[0]"},
        {R"({"schemaName": "ROW", "children": {"a": 1}})", "children"},
        {R"({"schemaName": 5})", "schemaName"},
        {R"({"type": ["ROW"]})", "type"},
        {R"({"schemaName": "TEXT", "text": 3})", "text"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(test::failedKey([&] { read(c.input); }), QString::fromUtf8(c.key)) << c.input;
    }
}

TEST(PageComponents, TreesNestAndListsRoundTrip) {
    const PageComponentPtr tree = read(
        R"({"schemaName": "COLUMN", "children": [{"type": "row", "children": [{"schemaName": "TITLE", "text": "T"}]}]})");
    const auto column = std::dynamic_pointer_cast<const ColumnComponent>(tree);
    ASSERT_TRUE(column);
    const auto row = std::dynamic_pointer_cast<const RowComponent>(column->children.at(0));
    ASSERT_TRUE(row);
    const auto title = std::dynamic_pointer_cast<const TitleComponent>(row->children.at(0));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text, QStringLiteral("T"));
    EXPECT_EQ(tree->toJson(), Json::parse(R"({"children": [{"children": [{"text": "T", "level": null}]}]})"));

    // Written lists carry no kinds (but the divider's), so they read back as text components.
    const QList<PageComponentPtr> list = convertPageComponents(
        Json::parse(R"([{"schemaName": "METRIC", "metricLabel": "x"}, {"schemaName": "DIVIDER"}])"));
    const QList<PageComponentPtr> back = convertPageComponents(pageComponentsToJson(list));
    EXPECT_STREQ(back[0]->className(), "TextComponent");
    EXPECT_STREQ(back[1]->className(), "DividerComponent");
}

TEST(PageLayouts, SectionsAndOnlyTitle) {
    const PageLayout empty = PageLayout::fromJson(Json::object());
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.toJson(),
              Json::parse(R"({"title": null, "subtitle": null, "summary": null, "sections": []})"));
    EXPECT_TRUE(PageLayout::fromJson(Json::parse(R"({"title": "T", "summary": "S"})")).isEmpty());

    const ProfileLayout profile = ProfileLayout::fromJson(Json::parse(R"({"sections": [
        {"components": [{"schemaName": "TITLE"}]},
        {"components": [{"type": "title"}]},
        {"components": [{"schemaName": "TITLE"}, {"schemaName": "TEXT"}]},
        {"components": [{"schemaName": "VIDEO"}]},
        {}
    ]})"));
    ASSERT_EQ(profile.sections.size(), 5);
    EXPECT_TRUE(profile.isNotEmpty());
    const bool onlyTitle[] = {true, true, false, false, false};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(profile.sections[i].onlyTitle(), onlyTitle[i]) << i;
    }
    EXPECT_EQ(profile.toJson()["sections"][0],
              Json::parse(R"({"components": [{"text": null, "level": null}]})"));
    EXPECT_EQ(test::failedKey([] { PageLayout::fromJson(Json::parse(R"({"sections": {"a": 1}})")); }),
              QStringLiteral("sections"));
    EXPECT_EQ(test::failedKey([] { PageLayout::fromJson(Json::parse(R"({"sections": ["x"]})")); }),
              QStringLiteral("sections[0]"));
}

// A page nested 100 000 levels deep, as model text and as a value built in memory: refused, never
// followed down to a stack overflow.
TEST(PageComponents, DeepPagesAreRefused) {
    std::string text;
    for (int i = 0; i < 100000; ++i) {
        text += R"({"schemaName":"PAGE","children":[)";
    }
    for (int i = 0; i < 100000; ++i) {
        text += "]}";
    }
    framework::JsonParseFailure failure;
    EXPECT_TRUE(framework::parseJson(text, &failure).is_discarded());
    EXPECT_EQ(failure.kind, framework::JsonParseFailure::Kind::TooDeep);

    Json page = Json::parse(R"({"schemaName": "TEXT", "text": "leaf"})");
    for (int i = 0; i < 100000; ++i) {
        Json outer = Json::object();
        outer["schemaName"] = "PAGE";
        outer["children"] = Json::array();
        outer["children"].push_back(std::move(page));
        page = std::move(outer);
    }
    try {
        convertPageComponent(page);
        ADD_FAILURE() << "a page this deep was read";
    } catch (const framework::JsonError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("too deeply"))) << error.message().toStdString();
    }

    // Real pages nest a few dozen levels: those read.
    Json shallow = Json::parse(R"({"schemaName": "TEXT", "text": "leaf"})");
    for (int i = 0; i < 100; ++i) {
        Json outer = Json::object();
        outer["schemaName"] = i % 2 ? "ROW" : "PAGE";
        outer["children"] = Json::array();
        outer["children"].push_back(std::move(shallow));
        shallow = std::move(outer);
    }
    EXPECT_STREQ(convertPageComponent(shallow)->className(), "RowComponent");
}

}  // namespace
}  // namespace qd::models
