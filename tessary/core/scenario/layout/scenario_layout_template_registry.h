#pragma once

#include "framework/core/json.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace qd::tessary {

using framework::Json;

// An ordered set of names as the template constraints list them.
class ScenarioNameSet {
public:
    ScenarioNameSet(std::initializer_list<std::string_view> names);

    bool contains(std::string_view name) const { return lookup_.count(name) != 0; }
    const std::vector<std::string_view>& names() const { return names_; }
    Json toJson() const;

private:
    std::vector<std::string_view> names_;
    std::unordered_set<std::string_view> lookup_;
};

// The structural rules of one layout archetype: guidance texts and the whitelists that
// template-backed documents are checked against.
struct ScenarioLayoutTemplateConstraints {
    QString archetype;
    QStringList mustKeep;
    QStringList mustAvoid;
    ScenarioNameSet layoutRootTypes;
    ScenarioNameSet screenKeys;
    ScenarioNameSet regionNames;
    ScenarioNameSet componentRootTypes;
    ScenarioNameSet componentKeys;

    Json toJson() const;
};

// Builds a template's document from the title, the description and the effective layout options.
using ScenarioTemplateBuilder = Json (*)(const QString& title, const QString& description,
                                         const Json& layoutOptions);

// One built-in page skeleton.
struct ScenarioLayoutTemplateDefinition {
    QString id;
    QString title;
    QString description;
    QString archetype;
    QString templateMode;
    QString visualIntent;
    QStringList bestFor;
    Json designDefaults = Json::object();
    Json slotRoles = Json::object();
    QString viewport;
    bool recommended = false;
    Json defaultLayoutOptions = Json::object();
    ScenarioTemplateBuilder builder = nullptr;

    Json toJson() const;
    // A new scenario app document: default options with the caller's over them (null included),
    // the builder's tree, marked with the template's metadata.
    Json createDocument(const QString& title, const QString& description, const Json& layoutOptions) const;
    // Sets the template keys on the document's "metadata" and on its layout root.
    void applyTemplateMetadata(Json& document) const;
};

// The fixed catalogue of thirteen layout templates in nine archetypes, built once per process.
class ScenarioLayoutTemplateRegistry {
public:
    ScenarioLayoutTemplateRegistry() = delete;

    static const std::vector<ScenarioLayoutTemplateDefinition>& definitions();
    // Trimmed id, exact letter case; none for a blank or unknown id.
    static const ScenarioLayoutTemplateDefinition* find(const QString& id);
    static const ScenarioLayoutTemplateDefinition* find(std::string_view id);
    static const ScenarioLayoutTemplateConstraints* constraintsFor(const QString& layoutPreset);
    static const ScenarioLayoutTemplateConstraints* constraintsFor(std::string_view layoutPreset);
    // Trimmed and lower-cased; an archetype outside the table gives the "generic" record.
    static const ScenarioLayoutTemplateConstraints& constraintsForArchetype(const QString& archetype);

    // The template's document, or none for an unknown id.
    static std::optional<Json> buildDocument(const QString& id, const QString& title,
                                             const QString& description,
                                             const Json& layoutOptions = Json::object());

    // The document as the renderer draws it: a template applied to a document that names one but
    // lacks its own layout or screens, and the fixed-asr-bottom footers moved into the first
    // screen's "footer" region. Always a new document.
    static Json compileRuntimeDocument(const Json& document);
};

}  // namespace qd::tessary
