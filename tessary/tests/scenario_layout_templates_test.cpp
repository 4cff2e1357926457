#include "tessary/core/scenario/layout/scenario_layout_template_registry.h"
#include "tessary/core/scenario/models/scenario_ui_document.h"
#include "tessary/tests/scenario_test_support.h"

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

using test::parsedJson;
using test::writtenText;

struct TemplateGolden {
    const char* id;
    const char* archetype;
    const char* viewport;
    const char* rootId;
    const char* options;  // "" when the template has no default options
    // The layout tree up to the keys the document envelope sets on its root.
    const char* tree;
    const char* intent;
    const char* bestFor;
    const char* designDefaults;
    const char* slotRoles;
};

// Every template built with the title "Intake", the description "Sort cases." and no options.
const TemplateGolden kGoldens[] =
    {
        {"scaffold", "fixed-height-workbench", "fixed", "layout.scaffold", "",
         R"({"id":"layout.scaffold","type":"pageShell","title":"Intake","description":"Sort cases.","children":[{"id":"layout.scaffold.hero","type":"hero","title":"Intake","description":"Sort cases.","children":[]},{"id":"layout.scaffold.body","type":"section","title":"主要内容","children":[]},{"id":"layout.scaffold.footer","type":"stickyFooter","children":[]}])",
         "general product scaffold", R"(["business page","guided task","single page workflow"])",
         R"({"heroVariant":"compact","bodyVariant":"contentFirst","footerVariant":"primaryActionRail"})",
         R"({"hero":"page anchor","body":"main content slot","footer":"primary action rail"})"},
        {"split-left-right", "split-workspace", "fixed", "layout.split.left-right", R"({"leftWidth":320})",
         R"({"id":"layout.split.left-right","type":"split","direction":"horizontal","ratios":[1,2],"children":[{"id":"layout.split.left-right.left","type":"surface","title":"左侧","children":[]},{"id":"layout.split.left-right.right","type":"surface","title":"右侧","children":[]}],"title":"Intake")",
         "navigation list with detail preview", R"(["master-detail","content browsing","inspection"])",
         R"({"leftPane":"navigation","rightPane":"detail"})",
         R"({"left":"master pane","right":"detail pane"})"},
        {"split-left-center-right", "split-workspace", "fixed", "layout.split.left-center-right",
         R"({"leftWidth":260,"rightWidth":340})",
         R"({"id":"layout.split.left-center-right","type":"split","direction":"horizontal","ratios":[1,2,1],"children":[{"id":"layout.split.lcr.left","type":"surface","title":"左侧","children":[]},{"id":"layout.split.lcr.center","type":"pageShell","title":"主工作区","children":[]},{"id":"layout.split.lcr.right","type":"surface","title":"右侧","children":[]}],"title":"Intake")",
         "three-pane workspace", R"(["editor","inspector","review workspace"])",
         R"({"leftPane":"context","centerPane":"primary workspace","rightPane":"inspector"})",
         R"({"left":"context pane","center":"primary work area","right":"inspector pane"})"},
        {"fixed-asr-bottom", "fixed-height-workbench", "fixed", "layout.fixed.asr.bottom",
         R"({"charThreshold":100})",
         R"({"id":"layout.fixed.asr.bottom","type":"pageShell","title":"Intake","description":"Sort cases.","children":[{"id":"layout.fixed.asr.bottom.hero","type":"hero","title":"Intake","description":"Sort cases.","children":[]},{"id":"layout.fixed.asr.bottom.body","type":"scrollArea","expand":true,"children":[{"id":"layout.fixed.asr.bottom.summary","type":"section","title":"转写与结果","children":[]}]},{"id":"layout.fixed.asr.bottom.footer","type":"stickyFooter","children":[{"id":"layout.fixed.asr.bottom.footer.bar","type":"toolbar","title":"录音控制","children":[{"id":"layout.fixed.asr.bottom.footer.recorder","type":"asrRecorder","title":"实时录音","description":"开始、暂停、继续和停止录音。","language":"zh-CN","charThreshold":100,"bindings":{"transcript":"state.transcript"}}]}]}])",
         "clinical assistant with transcript and fixed recorder rail",
         R"(["inquiry assistant","transcript review","guided analysis"])",
         R"({"heroVariant":"statusBanner","bodyVariant":"streamFeed","footerVariant":"fixedRecorderRail"})",
         R"({"hero":"status and title anchor","body":"transcript and insight feed","footer":"recorder and action rail"})"},
        {"chat-left-workspace-right", "split-workspace", "fixed", "layout.chat.workspace",
         R"({"chatWidth":380})",
         R"({"id":"layout.chat.workspace","type":"split","direction":"horizontal","ratios":[1,2],"children":[{"id":"layout.chat.workspace.left","type":"pageShell","title":"对话","children":[{"id":"layout.chat.workspace.left.body","type":"scrollArea","expand":true,"children":[]}]},{"id":"layout.chat.workspace.right","type":"pageShell","title":"工作区","children":[{"id":"layout.chat.workspace.right.body","type":"section","title":"编辑与预览","children":[]}]}],"title":"Intake")",
         "chat thread plus workspace editor", R"(["copilot","chat driven workflow","co-editing"])",
         R"({"leftPane":"conversation","rightPane":"workspace"})",
         R"({"left":"conversation pane","right":"workspace pane"})"},
        {"top-tabs",
         "multi-view", "fixed", "layout.top.tabs", "", R"({"id":"layout.top.tabs","type":"pageShell","title":"Intake","description":"Sort cases.","children":[{"id":"layout.top.tabs.hero","type":"hero","title":"Intake","description":"Sort cases.","children":[]},{"id":"layout.top.tabs.tabs","type":"tabs","items":[{"title":"概览","content":{"type":"section","title":"概览","children":[]}},{"title":"详情","content":{"type":"section","title":"详情","children":[]}}]}])",
         "top tabbed product views", R"(["overview/detail switch","segmented page groups"])",
         R"({"tabsVariant":"topNav","bodyVariant":"singleSlot"})",
         R"({"hero":"page anchor","tabs":"view switcher"})"},
        {"bottom-tabs", "multi-view", "fixed", "layout.bottom.tabs", "",
         R"({"id":"layout.bottom.tabs","type":"pageShell","title":"Intake","description":"Sort cases.","children":[{"id":"layout.bottom.tabs.body","type":"section","title":"主内容","children":[]},{"id":"layout.bottom.tabs.footer","type":"stickyFooter","children":[{"id":"layout.bottom.tabs.tabs","type":"tabs","items":[{"title":"首页","content":{"type":"section","title":"首页","children":[]}},{"title":"工作","content":{"type":"section","title":"工作","children":[]}}]}]}])",
         "bottom navigation multi-view product", R"(["mobile navigation","task grouping"])",
         R"({"tabsVariant":"bottomNav","bodyVariant":"singleSlot"})",
         R"({"body":"primary content slot","footer":"bottom nav slot"})"},
        {"dashboard", "dashboard", "scroll", "layout.dashboard", "",
         R"({"id":"layout.dashboard","type":"pageShell","title":"Intake","description":"Sort cases.","children":[{"id":"layout.dashboard.hero","type":"hero","title":"Intake","description":"Sort cases.","children":[]},{"id":"layout.dashboard.metrics","type":"grid","minTileWidth":220,"children":[{"id":"layout.dashboard.metric.a","type":"surface","title":"指标 A","children":[]},{"id":"layout.dashboard.metric.b","type":"surface","title":"指标 B","children":[]},{"id":"layout.dashboard.metric.c","type":"surface","title":"指标 C","children":[]},{"id":"layout.dashboard.metric.d","type":"surface","title":"指标 D","children":[]}]},{"id":"layout.dashboard.todo","type":"section","title":"待办","children":[]}])",
         "overview dashboard with metric cards", R"(["ops monitoring","summary center","control room"])",
         R"({"heroVariant":"compactSummary","metricVariant":"cardGrid","bodyVariant":"stackedInsights"})",
         R"({"hero":"summary anchor","metrics":"metric grid","todo":"action queue"})"},
        {"wizard", "multi-step-flow", "fixed", "layout.wizard", "",
         R"({"id":"layout.wizard","type":"pageShell","title":"Intake","description":"Sort cases.","children":[{"id":"layout.wizard.hero","type":"hero","title":"Intake","description":"Sort cases.","children":[]},{"id":"layout.wizard.steps","type":"tabs","items":[{"title":"步骤 1","content":{"id":"layout.wizard.step1","type":"vertical","spacing":12,"children":[]}},{"title":"步骤 2","content":{"id":"layout.wizard.step2","type":"vertical","spacing":12,"children":[]}},{"title":"步骤 3","content":{"id":"layout.wizard.step3","type":"vertical","spacing":12,"children":[]}}]},{"id":"layout.wizard.footer","type":"stickyFooter","children":[]}])",
         "guided step flow with commit rail", R"(["onboarding","intake","analysis flow"])",
         R"({"heroVariant":"intro","tabsVariant":"stepper","footerVariant":"stickyActions"})",
         R"({"hero":"step intro","steps":"step navigator","footer":"primary action rail"})"},
        {"document-reader", "document-viewer", "fixed", "layout.document.reader", R"({"tocWidth":280})",
         R"({"id":"layout.document.reader","type":"split","direction":"horizontal","ratios":[1,2,1],"children":[{"id":"layout.document.reader.toc","type":"surface","title":"目录","children":[]},{"id":"layout.document.reader.body","type":"pageShell","title":"Intake","description":"Sort cases.","children":[{"id":"layout.document.reader.body.content","type":"scrollArea","expand":true,"children":[]}]},{"id":"layout.document.reader.notes","type":"surface","title":"批注","children":[]}],"title":"Intake")",
         "reading surface with toc and notes panes", R"(["document review","spec reading","annotation"])",
         R"({"leftPane":"toc","centerPane":"reader","rightPane":"notes"})",
         R"({"toc":"table of contents","body":"reading pane","notes":"annotation pane"})"},
        {"review-console", "review-console", "fixed", "layout.review.console", "",
         R"({"id":"layout.review.console","type":"pageShell","title":"Intake","description":"Sort cases.","children":[{"id":"layout.review.console.hero","type":"hero","title":"Intake","description":"Sort cases.","children":[]},{"id":"layout.review.console.summary","type":"surface","title":"审查结论","children":[]},{"id":"layout.review.console.detail","type":"scrollArea","expand":true,"children":[]}])",
         "review workspace with validation and diff focus", R"(["audit","validation","debug review"])",
         R"({"heroVariant":"statusSummary","detailVariant":"auditStream"})",
         R"({"hero":"summary anchor","summary":"review summary","detail":"validation and diff detail"})"},
        {"search-results", "search-results", "fixed", "layout.search.results", R"({"resultWidth":360})",
         R"({"id":"layout.search.results","type":"pageShell","title":"Intake","description":"Sort cases.","children":[{"id":"layout.search.results.hero","type":"hero","title":"Intake","description":"Sort cases.","children":[]},{"id":"layout.search.results.main","type":"split","direction":"horizontal","ratios":[1,1],"children":[{"id":"layout.search.results.list","type":"scrollArea","expand":true,"children":[]},{"id":"layout.search.results.detail","type":"surface","title":"详情预览","children":[]}]}])",
         "search flow with filter list and detail preview",
         R"(["search browsing","catalog review","lookup"])",
         R"({"headerVariant":"queryBar","bodyVariant":"resultsSplit","detailVariant":"previewPanel"})",
         R"({"hero":"query and filters anchor","main":"results and detail split"})"},
        {"master-detail", "master-detail", "fixed", "layout.master.detail", R"({"masterWidth":320})",
         R"({"id":"layout.master.detail","type":"split","direction":"horizontal","ratios":[1,2],"children":[{"id":"layout.master.detail.master","type":"scrollArea","expand":true,"children":[]},{"id":"layout.master.detail.detail","type":"pageShell","title":"Intake","description":"Sort cases.","children":[]}],"title":"Intake")",
         "master list with linked detail pane", R"(["list browsing","record inspection","selection detail"])",
         R"({"masterPane":"list","detailPane":"detail"})",
         R"({"master":"list pane","detail":"detail pane"})"},
};

// The document envelope every template shares, written out by hand once.
QString expectedDocument(const TemplateGolden& g) {
    const QString id = QString::fromUtf8(g.id);
    const QString options = QString::fromUtf8(g.options);
    const QString optionsEntry =
        options.isEmpty() ? QString() : QStringLiteral(R"(,"layoutOptions":)") + options;
    const QString marks = QStringLiteral(R"(,"templateId":")") + id +
                          QStringLiteral(R"(","templateMode":"productTemplate","templateArchetype":")") +
                          QString::fromUtf8(g.archetype) + QStringLiteral(R"(","visualIntent":")") +
                          QString::fromUtf8(g.intent) + u'"';
    const QString dd = QStringLiteral(R"(,"designDefaults":)") + QString::fromUtf8(g.designDefaults) +
                       QStringLiteral(R"(,"slotRoles":)") + QString::fromUtf8(g.slotRoles);
    const bool asr = id == u"fixed-asr-bottom";
    return QStringLiteral(
               R"({"schemaVersion":"1.0","kind":"scenarioApp","title":"Intake","description":"Sort cases.","entry":"main","layoutPreset":")") +
           id + u'"' + optionsEntry + QStringLiteral(R"(,"layout":)") + QString::fromUtf8(g.tree) +
           QStringLiteral(R"(,"layoutPreset":")") + id + u'"' + optionsEntry + marks + dd +
           QStringLiteral(R"(},"screens":[{"id":"main","type":"screen","title":"Intake","viewport":")") +
           QString::fromUtf8(g.viewport) + QStringLiteral(R"(","layout":")") + QString::fromUtf8(g.rootId) +
           u'"' + (asr ? QStringLiteral(R"(,"regions":{"footer":[]})") : QString()) +
           QStringLiteral(
               R"(}],"state":{"form":{},"ui":{"screen":"main"},"workflow":{},"hint_cards":[],"transcript":"",)"
               R"("char_threshold":100,"char_count":0},"events":{},"actions":[],"components":[],"bindings":)"
               R"({"form":"state.form","ui":"state.ui","workflow":"state.workflow"},"capabilities":{},"rules":{},)"
               R"("fallback":{"missingCapability":"readonly","unknownComponent":"showPlaceholder"},"metadata":)"
               R"({"layoutPreset":")") +
           id + u'"' + optionsEntry + marks + QStringLiteral(R"(,"bestFor":)") +
           QString::fromUtf8(g.bestFor) + dd + QStringLiteral("}}");
}

TEST(ScenarioLayoutTemplates, EveryTemplateBuildsItsDocument) {
    ASSERT_EQ(ScenarioLayoutTemplateRegistry::definitions().size(), std::size(kGoldens));
    std::size_t index = 0;
    for (const TemplateGolden& golden : kGoldens) {
        SCOPED_TRACE(golden.id);
        EXPECT_EQ(ScenarioLayoutTemplateRegistry::definitions()[index++].id, QString::fromUtf8(golden.id));
        const auto built = ScenarioLayoutTemplateRegistry::buildDocument(
            QString::fromUtf8(golden.id), QStringLiteral("Intake"), QStringLiteral("Sort cases."));
        ASSERT_TRUE(built);
        EXPECT_EQ(writtenText(*built), expectedDocument(golden));
    }
}

TEST(ScenarioLayoutTemplates, TitlesDescriptionsAndOptions) {
    const auto untitled = ScenarioLayoutTemplateRegistry::buildDocument(
        QStringLiteral(" wizard "), QStringLiteral("  "), QStringLiteral(" "));
    ASSERT_TRUE(untitled);
    EXPECT_EQ(untitled->at("title"), "Scenario UI");
    EXPECT_EQ(untitled->at("layout").at("title"), "Scenario UI");
    EXPECT_EQ(untitled->at("screens")[0].at("title"), "Scenario UI");
    EXPECT_FALSE(untitled->contains("description"));
    EXPECT_EQ(untitled->at("layout").at("children")[0].at("title"), "  ");
    EXPECT_FALSE(ScenarioLayoutTemplateRegistry::buildDocument(QStringLiteral("Wizard"), {}, {}));

    struct Case {
        const char* options;
        const char* recorderThreshold;
        const char* layoutOptions;
    };
    const Case cases[] = {
        {R"({"charThreshold":300})", "300", R"({"charThreshold":300})"},
        {R"({})", "100", R"({"charThreshold":100})"},
        {R"({"charThreshold":null,"mode":"x"})", "100", R"({"charThreshold":null,"mode":"x"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const auto doc = ScenarioLayoutTemplateRegistry::buildDocument(
            QStringLiteral("fixed-asr-bottom"), QStringLiteral("T"), QString(), parsedJson(c.options));
        ASSERT_TRUE(doc);
        const Json& recorder = doc->at("layout").at("children")[2].at("children")[0].at("children")[0];
        EXPECT_EQ(writtenText(recorder.at("charThreshold")), QString::fromUtf8(c.recorderThreshold));
        for (const Json* holder : {&*doc, &doc->at("layout"), &doc->at("metadata")}) {
            EXPECT_EQ(writtenText(holder->at("layoutOptions")), QString::fromUtf8(c.layoutOptions));
        }
        EXPECT_EQ(doc->at("state").at("char_threshold"), 100);
    }
    const auto wide =
        ScenarioLayoutTemplateRegistry::buildDocument(QStringLiteral("split-left-right"), QStringLiteral("T"),
                                                      QString(), parsedJson(R"({"leftWidth":640})"));
    EXPECT_EQ(writtenText(wide->at("layout").at("ratios")), QStringLiteral("[2,2]"));
    const auto named =
        ScenarioLayoutTemplateRegistry::buildDocument(QStringLiteral("split-left-right"), QStringLiteral("T"),
                                                      QString(), parsedJson(R"({"leftWidth":"wide"})"));
    EXPECT_EQ(writtenText(named->at("layout").at("ratios")), QStringLiteral("[1,2]"));
}

TEST(ScenarioLayoutTemplateRegistry, LookupsAndConstraints) {
    ASSERT_NE(ScenarioLayoutTemplateRegistry::find(QStringLiteral(" wizard ")), nullptr);
    EXPECT_EQ(ScenarioLayoutTemplateRegistry::find(QStringLiteral("Wizard")), nullptr);
    EXPECT_EQ(ScenarioLayoutTemplateRegistry::find(QStringLiteral("  ")), nullptr);
    EXPECT_EQ(ScenarioLayoutTemplateRegistry::constraintsFor(QStringLiteral("document-reader"))->archetype,
              QStringLiteral("document-viewer"));
    EXPECT_EQ(ScenarioLayoutTemplateRegistry::constraintsFor(QStringLiteral("scaffold")),
              ScenarioLayoutTemplateRegistry::constraintsFor(QStringLiteral("fixed-asr-bottom")));
    EXPECT_EQ(ScenarioLayoutTemplateRegistry::constraintsFor(QStringLiteral("nope")), nullptr);
    EXPECT_EQ(
        ScenarioLayoutTemplateRegistry::constraintsForArchetype(QStringLiteral(" Dashboard ")).archetype,
        QStringLiteral("dashboard"));
    for (const char* archetype : {"generic", "", "kanban"}) {
        const Json generic =
            ScenarioLayoutTemplateRegistry::constraintsForArchetype(QString::fromUtf8(archetype)).toJson();
        EXPECT_EQ(generic.at("archetype"), "generic");
        EXPECT_EQ(writtenText(generic.at("structureWhitelist").at("layoutRootTypes")),
                  QStringLiteral(R"(["pageShell","page-shell","split"])"));
    }
    const Json definition =
        ScenarioLayoutTemplateRegistry::find(QStringLiteral("split-left-right"))->toJson();
    EXPECT_EQ(
        writtenText(definition),
        QStringLiteral(
            R"({"id":"split-left-right","title":"左右布局","description":"左导航、右详情的标准双栏页面。","archetype":"split-workspace",)"
            R"("templateMode":"productTemplate","visualIntent":"navigation list with detail preview","bestFor":["master-detail",)"
            R"("content browsing","inspection"],"designDefaults":{"leftPane":"navigation","rightPane":"detail"},"slotRoles":)"
            R"({"left":"master pane","right":"detail pane"},"viewport":"fixed","recommended":true,"defaultLayoutOptions":)"
            R"({"leftWidth":320},"constraints":{"archetype":"split-workspace","mustKeep":["split root","two or three )"
            R"(explicit panes","clear primary/secondary workspace boundary"],"mustAvoid":["turn the split into a stacked )"
            R"(pageShell sequence","bury the workspace in extra card/panel shells","use Stack for horizontal workspace )"
            R"(composition"],"structureWhitelist":{"layoutRootTypes":["split"],"screenKeys":["id","type","title",)"
            R"("description","viewport","layout","regions","components","children","actions","state","showIf","enabledIf",)"
            R"("requires","metadata","style","theme"],"regionNames":["left","center","right","main","body","sidebar",)"
            R"("detail","details","master","secondary","inspector","editor","preview","output","toc","notes"],)"
            R"("componentRootTypes":["alert","asrRecorder","badge","button","button-group","clinical.asrWorkbench",)"
            R"("clinical.hintFeed","clinical.riskAlert","clinical.transcriptPanel","card","checklist","container","custom",)"
            R"("detail","divider","document","dashboard.metricGrid","empty.guided","form","grid","group",)"
            R"("media.analysisStatus","media.fileCapture","media.imageCapture","hero","horizontal","image","image-preview",)"
            R"("image-upload","json","layout","list","listItem","list-item","markdown","markdownList","number",)"
            R"("notice.semantic","panel","placeholder","preview","progress","select","report.evidenceList",)"
            R"("report.heroSummary","report.section","review.diffPanel","section","segmented","separator","scrollArea",)"
            R"("split","search.resultList","stack","stickyFooter","sticky-footer","status.progress","surface","tagList",)"
            R"("table","tabs","text","textarea","success.summary","workflow.primaryActionBar","toolbar","upload",)"
            R"("vertical","assessment.disclaimer","assessment.intro","assessment.progress","assessment.report"],)"
            R"("componentKeys":["id","type","title","description","children","fields","actions","items","options","value",)"
            R"("bind","dataSource","showIf","enabledIf","requires","metadata","icon","label","text","variant","style",)"
            R"("padding","spacing","expand","mainAxisAlignment","crossAxisAlignment","direction","ratios","axis","width",)"
            R"("height","minWidth","minHeight","maxWidth","maxHeight","fit","compact","showWaveform","language",)"
            R"("charThreshold","bindings","placeholder","confirmText","confirmBeforeRun","primary","severity","mode",)"
            R"("showRawJson","showComponentLibrary"]}}})"));
}

TEST(ScenarioRuntimeCompilation, AppliesTemplatesOnlyToDocumentsWithoutTheirOwnStructure) {
    const Json source = parsedJson(
        R"({"layoutPreset":"dashboard","title":"  ","description":"   ","components":[{"id":"c","type":"text"}],)"
        R"("actions":{"x":1},"state":{"form":{"a":1},"extra":true},"metadata":{"templateId":"mine"},"theme":{"p":1},)"
        R"("screens":[{"id":"own"}],"rules":null})");
    const Json before = source;
    const Json compiled = ScenarioLayoutTemplateRegistry::compileRuntimeDocument(source);
    EXPECT_EQ(source, before);
    EXPECT_EQ(compiled.at("title"), "Scenario UI");
    EXPECT_EQ(compiled.at("description"), "   ");
    EXPECT_EQ(writtenText(compiled.at("components")), QStringLiteral(R"([{"id":"c","type":"text"}])"));
    EXPECT_EQ(writtenText(compiled.at("actions")), QStringLiteral("[]"));
    EXPECT_EQ(writtenText(compiled.at("state")),
              QStringLiteral(
                  R"({"form":{"a":1},"ui":{"screen":"main"},"workflow":{},"hint_cards":[],"transcript":"",)"
                  R"("char_threshold":100,"char_count":0,"extra":true})"));
    EXPECT_EQ(compiled.at("metadata").at("templateId"), "mine");
    EXPECT_EQ(compiled.at("metadata").at("templateArchetype"), "dashboard");
    EXPECT_EQ(compiled.at("screens")[0].at("id"), "main");
    EXPECT_EQ(compiled.at("theme"), parsedJson(R"({"p":1})"));
    EXPECT_EQ(writtenText(compiled.at("rules")), QStringLiteral("{}"));
    EXPECT_EQ(ScenarioLayoutTemplateRegistry::compileRuntimeDocument(source), compiled);

    const Json viaLayout = ScenarioLayoutTemplateRegistry::compileRuntimeDocument(
        parsedJson(R"({"layout":{"layoutPreset":" wizard ","type":"x"}})"));
    EXPECT_EQ(viaLayout.at("layoutPreset"), "wizard");
    EXPECT_EQ(viaLayout.at("layout").at("id"), "layout.wizard");

    for (const char* own :
         {R"({"layoutPreset":"dashboard","layout":{"type":"pageShell"},"screens":[{"id":"s"}]})",
          R"({"layout":{"type":"pageShell"}})", R"({"layoutPreset":"Dashboard"})"}) {
        SCOPED_TRACE(own);
        EXPECT_EQ(ScenarioLayoutTemplateRegistry::compileRuntimeDocument(parsedJson(own)), parsedJson(own));
    }
}

TEST(ScenarioRuntimeCompilation, FixedAsrBottomFootersMoveIntoTheFirstScreen) {
    // Without a layout of its own: the template's sticky footer lands in the main screen.
    const Json fromTemplate = ScenarioLayoutTemplateRegistry::compileRuntimeDocument(
        parsedJson(R"({"layoutPreset":" fixed-asr-bottom "})"));
    const Json& children = fromTemplate.at("layout").at("children");
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0].at("id"), "layout.fixed.asr.bottom.hero");
    EXPECT_EQ(children[1].at("id"), "layout.fixed.asr.bottom.body");
    const Json& footer = fromTemplate.at("screens")[0].at("regions").at("footer");
    ASSERT_EQ(footer.size(), 1u);
    EXPECT_EQ(footer[0].at("id"), "layout.fixed.asr.bottom.footer");
    EXPECT_EQ(footer[0].at("children")[0].at("children")[0].at("type"), "asrRecorder");
    EXPECT_FALSE(ScenarioUiDocument::fromJson(fromTemplate).hasBlockingValidationErrors());

    // With its own layout and screens: footer-type children in any case and spacing move in order.
    const Json own = parsedJson(
        R"({"layoutPreset":"fixed-asr-bottom","layout":{"type":"pageShell","children":[{"id":"a","type":" StickyFooter "},)"
        R"({"id":"b","type":"text"},"loose",{"id":"c","type":"FOOTER"},{"id":"d","type":"sticky-footer"}]},)"
        R"("screens":[{"id":"main","regions":{"footer":[{"id":"old"}],"body":[]}},{"id":"second","regions":{}}]})");
    EXPECT_EQ(
        writtenText(ScenarioLayoutTemplateRegistry::compileRuntimeDocument(own)),
        QStringLiteral(
            R"({"layoutPreset":"fixed-asr-bottom","layout":{"type":"pageShell","children":[{"id":"b","type":"text"},"loose"]},)"
            R"("screens":[{"id":"main","regions":{"footer":[{"id":"old"},{"id":"a","type":" StickyFooter "},)"
            R"({"id":"c","type":"FOOTER"},{"id":"d","type":"sticky-footer"}],"body":[]}},{"id":"second","regions":{}}]})"));

    // No footer-type child, or no first screen to take the footers: nothing moves or goes missing.
    for (
        const char* unchanged :
        {R"({"layoutPreset":"fixed-asr-bottom","layout":{"children":[{"type":"text"}]},"screens":[{"id":"s"}]})",
         R"({"layoutPreset":"fixed-asr-bottom","layout":{"children":[{"type":"footer"}]},"screens":["s"]})"}) {
        SCOPED_TRACE(unchanged);
        EXPECT_EQ(ScenarioLayoutTemplateRegistry::compileRuntimeDocument(parsedJson(unchanged)),
                  parsedJson(unchanged));
    }
}

}  // namespace
}  // namespace qd::tessary
