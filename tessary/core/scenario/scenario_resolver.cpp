#include "tessary/core/scenario/scenario_resolver.h"

#include "tessary/core/logging.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace qd::tessary {

namespace {

const QString kLocalPrefix = QStringLiteral("local:");

const QString& keyOf(const AgenticAgent& agent) {
    return agent.id;
}
const QString& keyOf(const SkillInfo& skill) {
    return skill.name;
}

// An insertion-ordered catalogue: package items first (a later one of a key replaces the value
// and keeps the position), then registry items whose key is not yet there.
template <class T>
class Catalogue {
public:
    Catalogue(const QList<T>& localItems, const QList<T>& registryItems) {
        items_.reserve(localItems.size() + registryItems.size());
        index_.reserve(localItems.size() + registryItems.size());
        for (const T& item : localItems) {
            const auto found = index_.constFind(keyOf(item));
            if (found != index_.constEnd()) {
                items_[*found] = item;
            } else {
                index_.insert(keyOf(item), items_.size());
                items_.append(item);
            }
        }
        for (const T& item : registryItems) {
            if (!index_.contains(keyOf(item))) {
                index_.insert(keyOf(item), items_.size());
                items_.append(item);
            }
        }
    }

    const QList<T>& items() const { return items_; }

    // A "local:" reference names a package item; any other the catalogue's item of that key.
    const T* findByReference(const QString& reference, const QList<T>& localItems) const {
        const QString trimmed = reference.trimmed();
        if (trimmed.startsWith(kLocalPrefix)) {
            const QStringView key = QStringView(trimmed).mid(kLocalPrefix.size());
            for (const T& item : localItems) {
                if (keyOf(item) == key) {
                    return &item;
                }
            }
            return nullptr;
        }
        const auto found = index_.constFind(trimmed);
        return found == index_.constEnd() ? nullptr : &items_[*found];
    }

private:
    QList<T> items_;
    QHash<QString, qsizetype> index_;
};

// The skill names an exclusion list removes: each reference trimmed, and the part after
// "local:" for a local reference, so such an exclusion removes registry skills of the name too.
QSet<QString> excludedNames(const QStringList& references) {
    QSet<QString> names;
    for (const QString& reference : references) {
        const QString trimmed = reference.trimmed();
        names.insert(trimmed);
        if (trimmed.startsWith(kLocalPrefix)) {
            names.insert(trimmed.mid(kLocalPrefix.size()));
        }
    }
    return names;
}

bool hasAnyTag(const SkillInfo& skill, const QStringList& tags) {
    for (const QString& tag : tags) {
        if (skill.tags.contains(tag)) {
            return true;
        }
    }
    return false;
}

bool isBlank(const std::optional<QString>& text) {
    return !text || text->trimmed().isEmpty();
}

QString quoted(const QString& scenarioId) {
    return QStringLiteral("Scenario \"") + scenarioId + u'"';
}

void checkDefinition(const AgenticScenario& scenario, const SkillScopePolicy& scope, QStringList& warnings) {
    const QString subject = quoted(scenario.scenarioId);
    if (scope.isDefault()) {
        warnings << subject + QStringLiteral(" has no explicit skill scope");
    }
    if (isBlank(scenario.groupId)) {
        warnings << subject + QStringLiteral(" is missing groupId");
    }
    if (scenario.description.trimmed().isEmpty()) {
        warnings << subject + QStringLiteral(" is missing description");
    }
    if (scenario.content.trimmed().isEmpty()) {
        warnings << subject + QStringLiteral(" has an empty system prompt");
    }
    const AgenticScenarioOutputContract& output = scenario.output;
    if (output.format == ScenarioOutputFormat::json) {
        if (isBlank(output.schemaId) && !output.jsonSchema) {
            warnings << subject + QStringLiteral(" expects JSON output but has no schemaId or jsonSchema");
        } else if (output.strict && !output.jsonSchema) {
            warnings << subject + QStringLiteral(" uses strict JSON output without an inline jsonSchema");
        }
        if (isBlank(output.eventName)) {
            warnings << subject + QStringLiteral(" expects JSON output but has no output eventName");
        }
    } else {
        if (output.schemaId || output.jsonSchema || output.eventName) {
            warnings << subject + QStringLiteral(" uses text output but declares structured output fields");
        }
        if (scenario.ui && scenario.ui->is_object()) {
            warnings << subject + QStringLiteral(" declares UI DSL while output format is text");
        }
    }
}

}  // namespace

ScenarioResolution ScenarioResolver::resolve(const AgenticScenario& scenario,
                                             const std::optional<QString>& language,
                                             const ScenarioResolveOptions& options) const {
    QStringList warnings = options.packageWarnings;
    QStringList errors;
    const SkillScopePolicy scope = scenario.effectiveSkillScope();
    const QString subject = quoted(scenario.scenarioId);
    const ActiveResourceQuery query{language, options.kivoId, options.includeActiveKivo};

    const Catalogue<AgenticAgent> agents(options.localAgents,
                                         registry_ ? registry_->activeAgents(query) : QList<AgenticAgent>());
    std::optional<AgenticAgent> agent;
    if (scenario.agentId && !scenario.agentId->trimmed().isEmpty()) {
        if (const AgenticAgent* found = agents.findByReference(*scenario.agentId, options.localAgents)) {
            agent = *found;
        } else {
            errors << subject + QStringLiteral(" references missing agent \"") + *scenario.agentId + u'"';
        }
    }

    const Catalogue<SkillInfo> skills(options.localSkills,
                                      registry_ ? registry_->activeSkills(query) : QList<SkillInfo>());
    QList<SkillInfo> selected;
    QSet<QString> selectedNames;
    const auto select = [&](const SkillInfo& skill) {
        if (!selectedNames.contains(skill.name)) {
            selectedNames.insert(skill.name);
            selected.append(skill);
        }
    };
    if (scope.includeAllActive) {
        for (const SkillInfo& skill : skills.items()) {
            select(skill);
        }
    }
    for (const QString& reference : scope.includeIds) {
        if (const SkillInfo* found = skills.findByReference(reference, options.localSkills)) {
            select(*found);
        } else {
            errors << subject + QStringLiteral(" references missing skill \"") + reference + u'"';
        }
    }
    for (const QString& tag : scope.includeTags) {
        bool any = false;
        for (const SkillInfo& skill : skills.items()) {
            if (skill.tags.contains(tag)) {
                any = true;
                select(skill);
            }
        }
        if (!any) {
            warnings << subject + QStringLiteral(" includes unknown skill tag \"") + tag + u'"';
        }
    }
    if (!scope.excludeIds.isEmpty() || !scope.excludeTags.isEmpty()) {
        const QSet<QString> excluded = excludedNames(scope.excludeIds);
        selected.removeIf([&](const SkillInfo& skill) {
            return excluded.contains(skill.name) || hasAnyTag(skill, scope.excludeTags);
        });
    }
    std::sort(selected.begin(), selected.end(),
              [](const SkillInfo& a, const SkillInfo& b) { return a.name < b.name; });

    checkDefinition(scenario, scope, warnings);

    ScenarioResolution resolution{scenario,
                                  std::move(agent),
                                  std::move(selected),
                                  options.localAgents,
                                  options.localSkills,
                                  std::move(warnings),
                                  std::move(errors),
                                  scope};
    if (!resolution.errors.isEmpty()) {
        qCWarning(lcTessary, "%s",
                  qUtf8Printable(QStringLiteral("Failed to fully resolve scenario ") + scenario.scenarioId +
                                 QStringLiteral(": ") + resolution.errors.join(QStringLiteral("; "))));
    }
    return resolution;
}

Json ScenarioResolution::toContextMap() const {
    Json map = Json::object();
    map["scenarioId"] = scenario.scenarioId.toStdString();
    map["scenarioName"] = scenario.scenarioName.toStdString();
    map["scenarioVersion"] = scenario.version.toStdString();
    if (scenario.groupId) {
        map["scenarioGroupId"] = scenario.groupId->toStdString();
    }
    if (scenario.agentId) {
        map["scenarioAgentId"] = scenario.agentId->toStdString();
    }
    map["scenarioOutputFormat"] = scenarioOutputFormatName(scenario.output.format).toStdString();
    if (scenario.ui) {
        map["scenarioUi"] = *scenario.ui;
    }
    if (scenario.output.schemaId) {
        map["scenarioOutputSchemaId"] = scenario.output.schemaId->toStdString();
    }
    if (scenario.output.eventName) {
        map["scenarioOutputEventName"] = scenario.output.eventName->toStdString();
    }
    map["scenarioTools"] = toJsonTextList(scenario.tools);
    map["scenarioDeniedTools"] = toJsonTextList(scenario.deniedTools);
    map["scenarioSkillIds"] = toJsonTextList(skillScope.includeIds);
    map["scenarioSkillTags"] = toJsonTextList(skillScope.includeTags);
    map["scenarioDeniedSkillIds"] = toJsonTextList(skillScope.excludeIds);
    map["scenarioDeniedSkillTags"] = toJsonTextList(skillScope.excludeTags);
    map["scenarioIncludeAllActiveSkills"] = skillScope.includeAllActive;
    map["scenarioWarnings"] = toJsonTextList(warnings);
    map["scenarioErrors"] = toJsonTextList(errors);
    map["scenarioResolvedAgentId"] = agent ? Json(agent->id.toStdString()) : Json();
    Json skillNames = Json::array();
    for (const SkillInfo& skill : skills) {
        skillNames.push_back(skill.name.toStdString());
    }
    map["scenarioResolvedSkillIds"] = std::move(skillNames);
    Json agentIds = Json::array();
    for (const AgenticAgent& local : localAgents) {
        agentIds.push_back(local.id.toStdString());
    }
    map["scenarioLocalAgentIds"] = std::move(agentIds);
    Json localSkillNames = Json::array();
    for (const SkillInfo& local : localSkills) {
        localSkillNames.push_back(local.name.toStdString());
    }
    map["scenarioLocalSkillIds"] = std::move(localSkillNames);
    return map;
}

}  // namespace qd::tessary
