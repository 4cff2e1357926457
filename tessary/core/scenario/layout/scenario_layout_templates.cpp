#include "tessary/core/scenario/layout/scenario_layout_templates.h"

#include "tessary/core/scenario/models/json_coercion.h"

#include <cmath>
#include <initializer_list>
#include <utility>

namespace qd::tessary {

namespace {

using Entries = std::initializer_list<std::pair<const char*, Json>>;

Json object(Entries entries) {
    Json json = Json::object();
    for (const auto& [key, value] : entries) {
        json[key] = value;
    }
    return json;
}

Json text(const QString& value) {
    return value.toStdString();
}

// A layout node: "id" (when given) and "type" first, then the attributes, then "children".
Json node(const char* id, const char* type, Entries attributes = {},
          std::initializer_list<Json> children = {}) {
    Json json = Json::object();
    if (id != nullptr) {
        json["id"] = id;
    }
    json["type"] = type;
    for (const auto& [key, value] : attributes) {
        json[key] = value;
    }
    Json list = Json::array();
    for (const Json& child : children) {
        list.push_back(child);
    }
    json["children"] = std::move(list);
    return json;
}

// A node that holds tab items instead of children.
Json tabs(const char* id, std::initializer_list<std::pair<const char*, Json>> items) {
    Json list = Json::array();
    for (const auto& [title, content] : items) {
        list.push_back(object({{"title", title}, {"content", content}}));
    }
    return object({{"id", id}, {"type", "tabs"}, {"items", std::move(list)}});
}

Json titled(const QString& title, const QString& description) {
    return object({{"title", text(title)}, {"description", text(description)}});
}

Json nodeWith(const char* id, const char* type, const Json& attributes,
              std::initializer_list<Json> children = {}) {
    Json json = Json::object();
    json["id"] = id;
    json["type"] = type;
    for (const auto& [key, value] : attributes.items()) {
        json[key] = value;
    }
    Json list = Json::array();
    for (const Json& child : children) {
        list.push_back(child);
    }
    json["children"] = std::move(list);
    return json;
}

// The envelope every builder returns around its layout tree.
Json appDocument(const QString& description, Json tree, const Json& options, const char* templateId,
                 const QString& title) {
    const QString trimmedTitle = title.trimmed();
    const QString resolvedTitle = trimmedTitle.isEmpty() ? QStringLiteral("Scenario UI") : trimmedTitle;
    const QString trimmedDescription = description.trimmed();
    const bool hasOptions = options.is_object() && !options.empty();

    tree["title"] = text(resolvedTitle);
    tree["layoutPreset"] = templateId;
    if (hasOptions) {
        tree["layoutOptions"] = options;
    }
    const auto rootId = tree.find("id");
    const std::string layoutId = rootId == tree.end() || rootId->is_null()
                                     ? std::string("layout")
                                     : jsonAsString(*rootId)->toStdString();

    Json screen = object({{"id", "main"},
                          {"type", "screen"},
                          {"title", text(resolvedTitle)},
                          {"viewport", std::string_view(templateId) == "dashboard" ? "scroll" : "fixed"},
                          {"layout", layoutId}});
    if (std::string_view(templateId) == "fixed-asr-bottom") {
        screen["regions"] = object({{"footer", Json::array()}});
    }

    Json document = Json::object();
    document["schemaVersion"] = "1.0";
    document["kind"] = "scenarioApp";
    document["title"] = text(resolvedTitle);
    if (!trimmedDescription.isEmpty()) {
        document["description"] = text(trimmedDescription);
    }
    document["entry"] = "main";
    document["layoutPreset"] = templateId;
    if (hasOptions) {
        document["layoutOptions"] = options;
    }
    document["layout"] = std::move(tree);
    document["screens"] = Json::array({std::move(screen)});
    document["state"] = object({{"form", Json::object()},
                                {"ui", object({{"screen", "main"}})},
                                {"workflow", Json::object()},
                                {"hint_cards", Json::array()},
                                {"transcript", ""},
                                {"char_threshold", 100},
                                {"char_count", 0}});
    document["events"] = Json::object();
    document["actions"] = Json::array();
    document["components"] = Json::array();
    document["bindings"] =
        object({{"form", "state.form"}, {"ui", "state.ui"}, {"workflow", "state.workflow"}});
    document["capabilities"] = Json::object();
    document["rules"] = Json::object();
    document["fallback"] =
        object({{"missingCapability", "readonly"}, {"unknownComponent", "showPlaceholder"}});
    Json metadata = object({{"layoutPreset", templateId}});
    if (hasOptions) {
        metadata["layoutOptions"] = options;
    }
    document["metadata"] = std::move(metadata);
    return document;
}

Json section(const char* id, const char* title) {
    return node(id, "section", {{"title", title}});
}
Json surface(const char* id, const char* title) {
    return node(id, "surface", {{"title", title}});
}
Json scrollBody(const char* id) {
    return node(id, "scrollArea", {{"expand", true}});
}
Json ratios(std::initializer_list<int> weights) {
    Json list = Json::array();
    for (int weight : weights) {
        list.push_back(weight);
    }
    return list;
}

Json scaffold(const QString& t, const QString& d, const Json& options) {
    Json tree = nodeWith(
        "layout.scaffold", "pageShell", titled(t, d),
        {nodeWith("layout.scaffold.hero", "hero", titled(t, d)), section("layout.scaffold.body", "主要内容"),
         node("layout.scaffold.footer", "stickyFooter")});
    return appDocument(d, std::move(tree), options, "scaffold", t);
}

// The left pane's weight follows its width option: 320 (the default) is one unit beside the
// right pane's two; an option that is not a number gives 1.
int leftPaneWeight(const Json& options) {
    const Json* width = jsonMember(options, "leftWidth");
    if (width == nullptr || !width->is_number()) {
        return 1;
    }
    const double units = std::round(width->get<double>() / 320.0);
    return std::isfinite(units) && units > 1 ? int(std::min(units, 12.0)) : 1;
}

Json splitLeftRight(const QString& t, const QString& d, const Json& options) {
    Json tree = node(
        "layout.split.left-right", "split",
        {{"direction", "horizontal"}, {"ratios", ratios({leftPaneWeight(options), 2})}},
        {surface("layout.split.left-right.left", "左侧"), surface("layout.split.left-right.right", "右侧")});
    return appDocument(d, std::move(tree), options, "split-left-right", t);
}

Json splitLeftCenterRight(const QString& t, const QString& d, const Json& options) {
    Json tree = node("layout.split.left-center-right", "split",
                     {{"direction", "horizontal"}, {"ratios", ratios({1, 2, 1})}},
                     {surface("layout.split.lcr.left", "左侧"),
                      node("layout.split.lcr.center", "pageShell", {{"title", "主工作区"}}),
                      surface("layout.split.lcr.right", "右侧")});
    return appDocument(d, std::move(tree), options, "split-left-center-right", t);
}

Json fixedAsrBottom(const QString& t, const QString& d, const Json& options) {
    const Json* threshold = jsonMember(options, "charThreshold");
    Json recorder =
        object({{"id", "layout.fixed.asr.bottom.footer.recorder"},
                {"type", "asrRecorder"},
                {"title", "实时录音"},
                {"description", "开始、暂停、继续和停止录音。"},
                {"language", "zh-CN"},
                {"charThreshold", threshold != nullptr && !threshold->is_null() ? *threshold : Json(100)},
                {"bindings", object({{"transcript", "state.transcript"}})}});
    Json tree = nodeWith(
        "layout.fixed.asr.bottom", "pageShell", titled(t, d),
        {nodeWith("layout.fixed.asr.bottom.hero", "hero", titled(t, d)),
         node("layout.fixed.asr.bottom.body", "scrollArea", {{"expand", true}},
              {section("layout.fixed.asr.bottom.summary", "转写与结果")}),
         node("layout.fixed.asr.bottom.footer", "stickyFooter", {},
              {node("layout.fixed.asr.bottom.footer.bar", "toolbar", {{"title", "录音控制"}}, {recorder})})});
    return appDocument(d, std::move(tree), options, "fixed-asr-bottom", t);
}

Json chatLeftWorkspaceRight(const QString& t, const QString& d, const Json& options) {
    Json tree =
        node("layout.chat.workspace", "split", {{"direction", "horizontal"}, {"ratios", ratios({1, 2})}},
             {node("layout.chat.workspace.left", "pageShell", {{"title", "对话"}},
                   {scrollBody("layout.chat.workspace.left.body")}),
              node("layout.chat.workspace.right", "pageShell", {{"title", "工作区"}},
                   {section("layout.chat.workspace.right.body", "编辑与预览")})});
    return appDocument(d, std::move(tree), options, "chat-left-workspace-right", t);
}

Json topTabs(const QString& t, const QString& d, const Json& options) {
    Json tree =
        nodeWith("layout.top.tabs", "pageShell", titled(t, d),
                 {nodeWith("layout.top.tabs.hero", "hero", titled(t, d)),
                  tabs("layout.top.tabs.tabs", {{"概览", node(nullptr, "section", {{"title", "概览"}})},
                                                {"详情", node(nullptr, "section", {{"title", "详情"}})}})});
    return appDocument(d, std::move(tree), options, "top-tabs", t);
}

Json bottomTabs(const QString& t, const QString& d, const Json& options) {
    Json tree = nodeWith(
        "layout.bottom.tabs", "pageShell", titled(t, d),
        {section("layout.bottom.tabs.body", "主内容"),
         node("layout.bottom.tabs.footer", "stickyFooter", {},
              {tabs("layout.bottom.tabs.tabs", {{"首页", node(nullptr, "section", {{"title", "首页"}})},
                                                {"工作", node(nullptr, "section", {{"title", "工作"}})}})})});
    return appDocument(d, std::move(tree), options, "bottom-tabs", t);
}

Json dashboard(const QString& t, const QString& d, const Json& options) {
    Json tree = nodeWith(
        "layout.dashboard", "pageShell", titled(t, d),
        {nodeWith("layout.dashboard.hero", "hero", titled(t, d)),
         node("layout.dashboard.metrics", "grid", {{"minTileWidth", 220}},
              {surface("layout.dashboard.metric.a", "指标 A"), surface("layout.dashboard.metric.b", "指标 B"),
               surface("layout.dashboard.metric.c", "指标 C"),
               surface("layout.dashboard.metric.d", "指标 D")}),
         section("layout.dashboard.todo", "待办")});
    return appDocument(d, std::move(tree), options, "dashboard", t);
}

Json wizard(const QString& t, const QString& d, const Json& options) {
    Json tree = nodeWith("layout.wizard", "pageShell", titled(t, d),
                         {nodeWith("layout.wizard.hero", "hero", titled(t, d)),
                          tabs("layout.wizard.steps",
                               {{"步骤 1", node("layout.wizard.step1", "vertical", {{"spacing", 12}})},
                                {"步骤 2", node("layout.wizard.step2", "vertical", {{"spacing", 12}})},
                                {"步骤 3", node("layout.wizard.step3", "vertical", {{"spacing", 12}})}}),
                          node("layout.wizard.footer", "stickyFooter")});
    return appDocument(d, std::move(tree), options, "wizard", t);
}

Json documentReader(const QString& t, const QString& d, const Json& options) {
    Json tree =
        node("layout.document.reader", "split", {{"direction", "horizontal"}, {"ratios", ratios({1, 2, 1})}},
             {surface("layout.document.reader.toc", "目录"),
              nodeWith("layout.document.reader.body", "pageShell", titled(t, d),
                       {scrollBody("layout.document.reader.body.content")}),
              surface("layout.document.reader.notes", "批注")});
    return appDocument(d, std::move(tree), options, "document-reader", t);
}

Json reviewConsole(const QString& t, const QString& d, const Json& options) {
    Json tree = nodeWith(
        "layout.review.console", "pageShell", titled(t, d),
        {nodeWith("layout.review.console.hero", "hero", titled(t, d)),
         surface("layout.review.console.summary", "审查结论"), scrollBody("layout.review.console.detail")});
    return appDocument(d, std::move(tree), options, "review-console", t);
}

Json searchResults(const QString& t, const QString& d, const Json& options) {
    Json tree = nodeWith("layout.search.results", "pageShell", titled(t, d),
                         {nodeWith("layout.search.results.hero", "hero", titled(t, d)),
                          node("layout.search.results.main", "split",
                               {{"direction", "horizontal"}, {"ratios", ratios({1, 1})}},
                               {scrollBody("layout.search.results.list"),
                                surface("layout.search.results.detail", "详情预览")})});
    return appDocument(d, std::move(tree), options, "search-results", t);
}

Json masterDetail(const QString& t, const QString& d, const Json& options) {
    Json tree =
        node("layout.master.detail", "split", {{"direction", "horizontal"}, {"ratios", ratios({1, 2})}},
             {scrollBody("layout.master.detail.master"),
              nodeWith("layout.master.detail.detail", "pageShell", titled(t, d))});
    return appDocument(d, std::move(tree), options, "master-detail", t);
}

ScenarioLayoutTemplateDefinition definition(const char* id, const char* archetype, const char* title,
                                            const char* description, const char* viewport, bool recommended,
                                            Json defaultOptions, const char* visualIntent,
                                            QStringList bestFor, Json designDefaults, Json slotRoles,
                                            ScenarioTemplateBuilder builder) {
    ScenarioLayoutTemplateDefinition d;
    d.id = QString::fromUtf8(id);
    d.title = QString::fromUtf8(title);
    d.description = QString::fromUtf8(description);
    d.archetype = QString::fromUtf8(archetype);
    d.templateMode = QStringLiteral("productTemplate");
    d.visualIntent = QString::fromUtf8(visualIntent);
    d.bestFor = std::move(bestFor);
    d.designDefaults = std::move(designDefaults);
    d.slotRoles = std::move(slotRoles);
    d.viewport = QString::fromUtf8(viewport);
    d.recommended = recommended;
    d.defaultLayoutOptions = std::move(defaultOptions);
    d.builder = builder;
    return d;
}

}  // namespace

std::vector<ScenarioLayoutTemplateDefinition> scenarioLayoutTemplateDefinitions() {
    using S = QStringList;
    const Json none = Json::object();
    return {
        definition(
            "scaffold", "fixed-height-workbench", "通用 Scaffold", "标准业务页骨架，头部、正文、底栏分离。",
            "fixed", true, none, "general product scaffold",
            S{"business page", "guided task", "single page workflow"},
            object({{"heroVariant", "compact"},
                    {"bodyVariant", "contentFirst"},
                    {"footerVariant", "primaryActionRail"}}),
            object(
                {{"hero", "page anchor"}, {"body", "main content slot"}, {"footer", "primary action rail"}}),
            scaffold),
        definition("split-left-right", "split-workspace", "左右布局", "左导航、右详情的标准双栏页面。",
                   "fixed", true, object({{"leftWidth", 320}}), "navigation list with detail preview",
                   S{"master-detail", "content browsing", "inspection"},
                   object({{"leftPane", "navigation"}, {"rightPane", "detail"}}),
                   object({{"left", "master pane"}, {"right", "detail pane"}}), splitLeftRight),
        definition(
            "split-left-center-right", "split-workspace", "左中右布局",
            "左侧上下文、中间主工作区、右侧检查器。", "fixed", false,
            object({{"leftWidth", 260}, {"rightWidth", 340}}), "three-pane workspace",
            S{"editor", "inspector", "review workspace"},
            object(
                {{"leftPane", "context"}, {"centerPane", "primary workspace"}, {"rightPane", "inspector"}}),
            object({{"left", "context pane"}, {"center", "primary work area"}, {"right", "inspector pane"}}),
            splitLeftCenterRight),
        definition("fixed-asr-bottom", "fixed-height-workbench", "固定底部 ASR",
                   "冻结模板壳：标题区、主体滚动区和底部固定录音条，只允许在模板槽位内填充内容。", "fixed",
                   true, object({{"charThreshold", 100}}),
                   "clinical assistant with transcript and fixed recorder rail",
                   S{"inquiry assistant", "transcript review", "guided analysis"},
                   object({{"heroVariant", "statusBanner"},
                           {"bodyVariant", "streamFeed"},
                           {"footerVariant", "fixedRecorderRail"}}),
                   object({{"hero", "status and title anchor"},
                           {"body", "transcript and insight feed"},
                           {"footer", "recorder and action rail"}}),
                   fixedAsrBottom),
        definition("chat-left-workspace-right", "split-workspace", "左对话右工作区",
                   "对话流和编辑工作区并列。", "fixed", false, object({{"chatWidth", 380}}),
                   "chat thread plus workspace editor", S{"copilot", "chat driven workflow", "co-editing"},
                   object({{"leftPane", "conversation"}, {"rightPane", "workspace"}}),
                   object({{"left", "conversation pane"}, {"right", "workspace pane"}}),
                   chatLeftWorkspaceRight),
        definition("top-tabs", "multi-view", "头部多 Tab", "顶部切换视图，正文分区展示。", "fixed", false,
                   none, "top tabbed product views", S{"overview/detail switch", "segmented page groups"},
                   object({{"tabsVariant", "topNav"}, {"bodyVariant", "singleSlot"}}),
                   object({{"hero", "page anchor"}, {"tabs", "view switcher"}}), topTabs),
        definition("bottom-tabs", "multi-view", "底部多 Tab", "底部导航控制多视图切换。", "fixed", false,
                   none, "bottom navigation multi-view product", S{"mobile navigation", "task grouping"},
                   object({{"tabsVariant", "bottomNav"}, {"bodyVariant", "singleSlot"}}),
                   object({{"body", "primary content slot"}, {"footer", "bottom nav slot"}}), bottomTabs),
        definition("dashboard", "dashboard", "Dashboard", "KPI、状态、趋势和待办概览。", "scroll", true, none,
                   "overview dashboard with metric cards",
                   S{"ops monitoring", "summary center", "control room"},
                   object({{"heroVariant", "compactSummary"},
                           {"metricVariant", "cardGrid"},
                           {"bodyVariant", "stackedInsights"}}),
                   object({{"hero", "summary anchor"}, {"metrics", "metric grid"}, {"todo", "action queue"}}),
                   dashboard),
        definition(
            "wizard", "multi-step-flow", "Wizard", "分步录入和审核确认。", "fixed", true, none,
            "guided step flow with commit rail", S{"onboarding", "intake", "analysis flow"},
            object(
                {{"heroVariant", "intro"}, {"tabsVariant", "stepper"}, {"footerVariant", "stickyActions"}}),
            object({{"hero", "step intro"}, {"steps", "step navigator"}, {"footer", "primary action rail"}}),
            wizard),
        definition(
            "document-reader", "document-viewer", "Document Reader", "文档阅读、目录与批注联动。", "fixed",
            true, object({{"tocWidth", 280}}), "reading surface with toc and notes panes",
            S{"document review", "spec reading", "annotation"},
            object({{"leftPane", "toc"}, {"centerPane", "reader"}, {"rightPane", "notes"}}),
            object({{"toc", "table of contents"}, {"body", "reading pane"}, {"notes", "annotation pane"}}),
            documentReader),
        definition("review-console", "review-console", "Review Console", "审查、调试和差异比对。", "fixed",
                   true, none, "review workspace with validation and diff focus",
                   S{"audit", "validation", "debug review"},
                   object({{"heroVariant", "statusSummary"}, {"detailVariant", "auditStream"}}),
                   object({{"hero", "summary anchor"},
                           {"summary", "review summary"},
                           {"detail", "validation and diff detail"}}),
                   reviewConsole),
        definition("search-results", "search-results", "Search Results", "搜索、筛选、列表和详情预览。",
                   "fixed", false, object({{"resultWidth", 360}}),
                   "search flow with filter list and detail preview",
                   S{"search browsing", "catalog review", "lookup"},
                   object({{"headerVariant", "queryBar"},
                           {"bodyVariant", "resultsSplit"},
                           {"detailVariant", "previewPanel"}}),
                   object({{"hero", "query and filters anchor"}, {"main", "results and detail split"}}),
                   searchResults),
        definition("master-detail", "master-detail", "Master Detail", "列表驱动的主从式页面。", "fixed", true,
                   object({{"masterWidth", 320}}), "master list with linked detail pane",
                   S{"list browsing", "record inspection", "selection detail"},
                   object({{"masterPane", "list"}, {"detailPane", "detail"}}),
                   object({{"master", "list pane"}, {"detail", "detail pane"}}), masterDetail),
    };
}

}  // namespace qd::tessary
