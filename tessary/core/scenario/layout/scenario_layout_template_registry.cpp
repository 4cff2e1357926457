#include "tessary/core/scenario/layout/scenario_layout_template_registry.h"

#include "tessary/core/scenario/layout/scenario_layout_templates.h"
#include "tessary/core/scenario/models/json_coercion.h"

#include <QHash>

namespace qd::tessary {

ScenarioNameSet::ScenarioNameSet(std::initializer_list<std::string_view> names) {
    for (std::string_view name : names) {
        if (lookup_.insert(name).second) {
            names_.push_back(name);
        }
    }
}

Json ScenarioNameSet::toJson() const {
    Json list = Json::array();
    for (std::string_view name : names_) {
        list.push_back(std::string(name));
    }
    return list;
}

Json ScenarioLayoutTemplateConstraints::toJson() const {
    Json json = Json::object();
    json["archetype"] = archetype.toStdString();
    json["mustKeep"] = toJsonTextList(mustKeep);
    json["mustAvoid"] = toJsonTextList(mustAvoid);
    Json whitelist = Json::object();
    whitelist["layoutRootTypes"] = layoutRootTypes.toJson();
    whitelist["screenKeys"] = screenKeys.toJson();
    whitelist["regionNames"] = regionNames.toJson();
    whitelist["componentRootTypes"] = componentRootTypes.toJson();
    whitelist["componentKeys"] = componentKeys.toJson();
    json["structureWhitelist"] = std::move(whitelist);
    return json;
}

namespace {

const ScenarioNameSet& screenKeys() {
    static const ScenarioNameSet set{"id",     "type",    "title",      "description", "viewport",
                                     "layout", "regions", "components", "children",    "actions",
                                     "state",  "showIf",  "enabledIf",  "requires",    "metadata",
                                     "style",  "theme"};
    return set;
}

const ScenarioNameSet& componentRootTypes() {
    static const ScenarioNameSet set{"alert",
                                     "asrRecorder",
                                     "badge",
                                     "button",
                                     "button-group",
                                     "clinical.asrWorkbench",
                                     "clinical.hintFeed",
                                     "clinical.riskAlert",
                                     "clinical.transcriptPanel",
                                     "card",
                                     "checklist",
                                     "container",
                                     "custom",
                                     "detail",
                                     "divider",
                                     "document",
                                     "dashboard.metricGrid",
                                     "empty.guided",
                                     "form",
                                     "grid",
                                     "group",
                                     "media.analysisStatus",
                                     "media.fileCapture",
                                     "media.imageCapture",
                                     "hero",
                                     "horizontal",
                                     "image",
                                     "image-preview",
                                     "image-upload",
                                     "json",
                                     "layout",
                                     "list",
                                     "listItem",
                                     "list-item",
                                     "markdown",
                                     "markdownList",
                                     "number",
                                     "notice.semantic",
                                     "panel",
                                     "placeholder",
                                     "preview",
                                     "progress",
                                     "select",
                                     "report.evidenceList",
                                     "report.heroSummary",
                                     "report.section",
                                     "review.diffPanel",
                                     "section",
                                     "segmented",
                                     "separator",
                                     "scrollArea",
                                     "split",
                                     "search.resultList",
                                     "stack",
                                     "stickyFooter",
                                     "sticky-footer",
                                     "status.progress",
                                     "surface",
                                     "tagList",
                                     "table",
                                     "tabs",
                                     "text",
                                     "textarea",
                                     "success.summary",
                                     "workflow.primaryActionBar",
                                     "toolbar",
                                     "upload",
                                     "vertical",
                                     "assessment.disclaimer",
                                     "assessment.intro",
                                     "assessment.progress",
                                     "assessment.report"};
    return set;
}

const ScenarioNameSet& componentKeys() {
    static const ScenarioNameSet set{"id",
                                     "type",
                                     "title",
                                     "description",
                                     "children",
                                     "fields",
                                     "actions",
                                     "items",
                                     "options",
                                     "value",
                                     "bind",
                                     "dataSource",
                                     "showIf",
                                     "enabledIf",
                                     "requires",
                                     "metadata",
                                     "icon",
                                     "label",
                                     "text",
                                     "variant",
                                     "style",
                                     "padding",
                                     "spacing",
                                     "expand",
                                     "mainAxisAlignment",
                                     "crossAxisAlignment",
                                     "direction",
                                     "ratios",
                                     "axis",
                                     "width",
                                     "height",
                                     "minWidth",
                                     "minHeight",
                                     "maxWidth",
                                     "maxHeight",
                                     "fit",
                                     "compact",
                                     "showWaveform",
                                     "language",
                                     "charThreshold",
                                     "bindings",
                                     "placeholder",
                                     "confirmText",
                                     "confirmBeforeRun",
                                     "primary",
                                     "severity",
                                     "mode",
                                     "showRawJson",
                                     "showComponentLibrary"};
    return set;
}

ScenarioLayoutTemplateConstraints constraints(const char* archetype, QStringList mustKeep,
                                              QStringList mustAvoid, ScenarioNameSet rootTypes,
                                              ScenarioNameSet regionNames) {
    return ScenarioLayoutTemplateConstraints{
        QString::fromUtf8(archetype), std::move(mustKeep), std::move(mustAvoid),
        std::move(rootTypes),         screenKeys(),        std::move(regionNames),
        componentRootTypes(),         componentKeys()};
}

using S = QStringList;

struct Tables {
    std::vector<ScenarioLayoutTemplateDefinition> definitions = scenarioLayoutTemplateDefinitions();
    QHash<QString, std::size_t> index = [this] {
        QHash<QString, std::size_t> byId;
        for (std::size_t i = 0; i < definitions.size(); ++i) {
            byId.insert(definitions[i].id, i);
        }
        return byId;
    }();
    std::vector<ScenarioLayoutTemplateConstraints> archetypes{
        constraints(
            "fixed-height-workbench",
            S{"pageShell root", "hero title area", "scrollable body slot",
              "sticky footer or fixed bottom controls"},
            S{"replace the template root with a second pageShell",
              "move footer controls into the scroll body", "stack multiple wrapper shells around the body"},
            {"pageShell", "page-shell"}, {"header", "body", "footer", "bottom", "toolbar", "actions"}),
        constraints(
            "split-workspace",
            S{"split root", "two or three explicit panes", "clear primary/secondary workspace boundary"},
            S{"turn the split into a stacked pageShell sequence",
              "bury the workspace in extra card/panel shells",
              "use Stack for horizontal workspace composition"},
            {"split"},
            {"left", "center", "right", "main", "body", "sidebar", "detail", "details", "master", "secondary",
             "inspector", "editor", "preview", "output", "toc", "notes"}),
        constraints("multi-view",
                    S{"pageShell root", "tab-based view switching", "one content shell per tab",
                      "tabs.items[].content as the visible page slot",
                      "tabs.items[].content is the page slot, not a second pageShell"},
                    S{"replace the page shell with split workspace chrome", "duplicate root shells per tab",
                      "mix tabs with hidden pages in layout.children",
                      "wrap each tab in an extra pageShell, screen, or layout shell"},
                    {"pageShell", "page-shell"},
                    {"header", "body", "content", "main", "footer", "tabs", "actions", "overview", "detail",
                     "panel", "steps"}),
        constraints(
            "dashboard", S{"hero or summary header", "metrics or status grid", "single overview canvas"},
            S{"turn dashboard into a split editor", "hide metrics inside nested shells",
              "use wizard-like multi-step structure"},
            {"pageShell", "page-shell"},
            {"hero", "metrics", "summary", "todo", "main", "body", "footer", "actions", "insights", "cards"}),
        constraints("multi-step-flow",
                    S{"step sequencing", "single primary flow shell",
                      "tabs.items[].content or equivalent step slot for each page",
                      "fixed actions or footer controls",
                      "step content should stay inside the tab slot instead of creating a new pageShell"},
                    S{"convert the flow into a split workspace", "show all steps as parallel panes",
                      "create a second pageShell inside a step slot",
                      "wrap step content in an extra screen or layout shell",
                      "move confirmation actions into the scroll body"},
                    {"pageShell", "page-shell"},
                    {"header", "body", "content", "steps", "footer", "actions", "summary", "review"}),
        constraints("document-viewer",
                    S{"split root", "document/toc/notes separation", "scrollable reading pane"},
                    S{"replace the reading split with a multi-step flow",
                      "bury the document body inside extra wrapper shells",
                      "make the toc or notes full-screen pages"},
                    {"split"}, {"header", "body", "content", "footer", "toc", "notes", "preview", "detail"}),
        constraints("review-console",
                    S{"hero summary shell", "review detail or diff area",
                      "visible audit and validation entry points"},
                    S{"turn the console into a form-heavy editor",
                      "split review concerns into unrelated tabs unless necessary",
                      "hide validation output behind extra card nesting"},
                    {"pageShell", "page-shell"},
                    {"hero", "summary", "detail", "diff", "logs", "body", "footer", "actions"}),
        constraints("search-results",
                    S{"search/filter/list/detail rhythm", "result list as the main body",
                      "detail preview as a side or secondary pane"},
                    S{"turn the page into a wizard", "collapse results into a single card stack",
                      "hide filters inside the result list body"},
                    {"pageShell", "page-shell"},
                    {"header", "body", "footer", "filters", "list", "results", "detail", "summary"}),
        constraints("master-detail",
                    S{"master list pane", "detail pane", "clear selection-to-detail relationship"},
                    S{"turn the master-detail into tabs", "hide the master list in nested shells",
                      "mix unrelated controls into the detail pane root"},
                    {"split"},
                    {"header", "body", "footer", "master", "detail", "list", "preview", "sidebar",
                     "inspector", "content"}),
    };
    ScenarioLayoutTemplateConstraints generic = constraints(
        "generic",
        S{"use the selected layoutPreset as the template backbone", "keep the existing layout root type",
          "fill existing slots before adding new structure"},
        S{"replace the template backbone with a new pageShell",
          "introduce extra wrapper shells without a slot need", "move fixed controls into the scroll body"},
        {"pageShell", "page-shell", "split"},
        {"header",  "body",   "footer",  "bottom",  "toolbar", "actions", "main",
         "content", "left",   "center",  "right",   "master",  "detail",  "preview",
         "sidebar", "filter", "filters", "results", "summary", "notes",   "toc"});
};

const Tables& tables() {
    static const Tables instance;
    return instance;
}

Json mapCopy(const Json& value) {
    return value.is_object() ? value : Json::object();
}

Json listCopy(const Json& value) {
    return value.is_array() ? value : Json::array();
}

std::optional<std::string> documentLayoutPreset(const Json& document) {
    std::string scratch;
    if (auto preset = jsonTextView(jsonValueAt(document, "layoutPreset"), scratch)) {
        return std::string(*preset);
    }
    const Json& layout = jsonValueAt(document, "layout");
    if (layout.is_object()) {
        if (auto preset = jsonTextView(jsonValueAt(layout, "layoutPreset"), scratch)) {
            return std::string(*preset);
        }
    }
    return std::nullopt;
}

// Lays the source document's fields over a template document: maps one level deep, lists
// appended, absent keys copied; "layout" and "screens" stay the template's.
void overlayRuntimeFields(Json& target, const Json& source) {
    for (const auto& [key, value] : source.items()) {
        if (key == "layout" || key == "screens" || value.is_null()) {
            continue;
        }
        auto existing = target.find(key);
        if (value.is_object() && existing != target.end() && existing->is_object()) {
            for (const auto& [innerKey, innerValue] : value.items()) {
                (*existing)[innerKey] = innerValue;
            }
        } else if (value.is_array() && existing != target.end() && existing->is_array()) {
            for (const Json& item : value) {
                existing->push_back(item);
            }
        } else if (existing == target.end()) {
            target[key] = value;
        } else if (existing->is_null()) {
            *existing = value;
        }
    }
}

bool isFooterType(const Json& node) {
    const auto type = jsonAsString(jsonValueAt(node, "type"));
    if (!type) {
        return false;
    }
    const QString lower = type->trimmed().toLower();
    return lower == u"stickyfooter" || lower == u"sticky-footer" || lower == u"footer";
}

// Moves the footer-type children of the layout root to the end of the first screen's "footer"
// region, where the renderer keeps them fixed below the scrolling body. Without a first screen
// that is a map the footers stay in the layout: nothing is dropped.
void hoistFixedFooterRegions(Json& document) {
    const auto layout = document.find("layout");
    if (layout == document.end() || !layout->is_object() || layout->empty()) {
        return;
    }
    const auto children = layout->find("children");
    if (children == layout->end() || !children->is_array() || children->empty()) {
        return;
    }
    const auto screens = document.find("screens");
    if (screens == document.end() || !screens->is_array() || screens->empty() ||
        !screens->front().is_object()) {
        return;
    }
    Json kept = Json::array();
    Json footers = Json::array();
    for (Json& child : *children) {
        if (child.is_object() && isFooterType(child)) {
            footers.push_back(std::move(child));
        } else {
            kept.push_back(std::move(child));
        }
    }
    if (footers.empty()) {
        *children = std::move(kept);
        return;
    }
    *children = std::move(kept);
    Json& screen = screens->front();
    Json regions = mapCopy(jsonValueAt(screen, "regions"));
    Json footer = listCopy(jsonValueAt(regions, "footer"));
    for (Json& item : footers) {
        footer.push_back(std::move(item));
    }
    regions["footer"] = std::move(footer);
    screen["regions"] = std::move(regions);
}

const QString kFixedAsrBottom = QStringLiteral("fixed-asr-bottom");

}  // namespace

Json ScenarioLayoutTemplateDefinition::toJson() const {
    Json json = Json::object();
    json["id"] = id.toStdString();
    json["title"] = title.toStdString();
    json["description"] = description.toStdString();
    json["archetype"] = archetype.toStdString();
    json["templateMode"] = templateMode.toStdString();
    json["visualIntent"] = visualIntent.toStdString();
    json["bestFor"] = toJsonTextList(bestFor);
    json["designDefaults"] = designDefaults;
    json["slotRoles"] = slotRoles;
    json["viewport"] = viewport.toStdString();
    json["recommended"] = recommended;
    json["defaultLayoutOptions"] = defaultLayoutOptions;
    json["constraints"] = ScenarioLayoutTemplateRegistry::constraintsForArchetype(archetype).toJson();
    return json;
}

Json ScenarioLayoutTemplateDefinition::createDocument(const QString& title, const QString& description,
                                                      const Json& layoutOptions) const {
    Json options = defaultLayoutOptions;
    if (layoutOptions.is_object()) {
        for (const auto& [key, value] : layoutOptions.items()) {
            options[key] = value;
        }
    }
    Json document = builder(title, description, options);
    applyTemplateMetadata(document);
    return document;
}

void ScenarioLayoutTemplateDefinition::applyTemplateMetadata(Json& document) const {
    const QString intent = visualIntent.trimmed();
    const auto mark = [&](Json& map, bool withBestFor) {
        map["templateId"] = id.toStdString();
        map["templateMode"] = "productTemplate";
        map["templateArchetype"] = archetype.toStdString();
        if (!intent.isEmpty()) {
            map["visualIntent"] = intent.toStdString();
        }
        if (withBestFor && !bestFor.isEmpty()) {
            map["bestFor"] = toJsonTextList(bestFor);
        }
        if (!designDefaults.empty()) {
            map["designDefaults"] = designDefaults;
        }
        if (!slotRoles.empty()) {
            map["slotRoles"] = slotRoles;
        }
    };
    Json metadata = mapCopy(jsonValueAt(document, "metadata"));
    mark(metadata, true);
    document["metadata"] = std::move(metadata);
    Json layout = mapCopy(jsonValueAt(document, "layout"));
    if (layout.empty()) {
        return;
    }
    mark(layout, false);
    document["layout"] = std::move(layout);
}

const std::vector<ScenarioLayoutTemplateDefinition>& ScenarioLayoutTemplateRegistry::definitions() {
    return tables().definitions;
}

const ScenarioLayoutTemplateDefinition* ScenarioLayoutTemplateRegistry::find(const QString& id) {
    const QString trimmed = id.trimmed();
    if (trimmed.isEmpty()) {
        return nullptr;
    }
    const Tables& t = tables();
    const auto found = t.index.constFind(trimmed);
    return found == t.index.constEnd() ? nullptr : &t.definitions[*found];
}

const ScenarioLayoutTemplateDefinition* ScenarioLayoutTemplateRegistry::find(std::string_view id) {
    return find(toQString(trimText(id)));
}

const ScenarioLayoutTemplateConstraints* ScenarioLayoutTemplateRegistry::constraintsFor(
    const QString& layoutPreset) {
    const ScenarioLayoutTemplateDefinition* definition = find(layoutPreset);
    return definition == nullptr ? nullptr : &constraintsForArchetype(definition->archetype);
}

const ScenarioLayoutTemplateConstraints* ScenarioLayoutTemplateRegistry::constraintsFor(
    std::string_view layoutPreset) {
    return constraintsFor(toQString(layoutPreset));
}

const ScenarioLayoutTemplateConstraints& ScenarioLayoutTemplateRegistry::constraintsForArchetype(
    const QString& archetype) {
    const QString normalized = archetype.trimmed().toLower();
    const Tables& t = tables();
    for (const ScenarioLayoutTemplateConstraints& c : t.archetypes) {
        if (c.archetype == normalized) {
            return c;
        }
    }
    return t.generic;
}

std::optional<Json> ScenarioLayoutTemplateRegistry::buildDocument(const QString& id, const QString& title,
                                                                  const QString& description,
                                                                  const Json& layoutOptions) {
    const ScenarioLayoutTemplateDefinition* definition = find(id);
    if (definition == nullptr) {
        return std::nullopt;
    }
    return definition->createDocument(title, description, layoutOptions);
}

Json ScenarioLayoutTemplateRegistry::compileRuntimeDocument(const Json& source) {
    Json working = source.is_object() ? source : Json::object();
    const std::optional<std::string> preset = documentLayoutPreset(working);
    const Json& layout = jsonValueAt(working, "layout");
    const Json& screens = jsonValueAt(working, "screens");
    const bool layoutEmpty = !layout.is_object() || layout.empty();
    const bool screensEmpty = !screens.is_array() || screens.empty();
    if (preset && (layoutEmpty || screensEmpty)) {
        const QString title =
            jsonStringOf(jsonValueAt(working, "title")).value_or(QStringLiteral("Scenario UI"));
        const QString description = jsonStringOf(jsonValueAt(working, "description")).value_or(QString());
        const Json& options = jsonValueAt(working, "layoutOptions");
        if (auto built = buildDocument(toQString(*preset), title, description,
                                       options.is_object() ? options : Json::object())) {
            Json result = std::move(*built);
            overlayRuntimeFields(result, working);
            if (documentLayoutPreset(result) == kFixedAsrBottom.toStdString()) {
                hoistFixedFooterRegions(result);
            }
            return result;
        }
    }
    if (preset && *preset == kFixedAsrBottom.toStdString()) {
        hoistFixedFooterRegions(working);
    }
    return working;
}

}  // namespace qd::tessary
