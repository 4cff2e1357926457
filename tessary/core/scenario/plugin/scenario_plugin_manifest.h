#pragma once

#include "framework/core/errors.h"
#include "framework/core/json.h"

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace qd::tessary {

using framework::Json;
struct AgenticScenario;

// A scenario plug-in manifest that cannot be used. Codes: "manifest_missing",
// "manifest_mismatch", "schema_unsupported", "manifest_invalid".
class ScenarioPluginManifestException : public framework::Error {
public:
    ScenarioPluginManifestException(QString code, const QString& message)
        : Error(message), code_(std::move(code)) {}

    const QString& code() const noexcept { return code_; }
    // "ScenarioPluginManifestException(code): message".
    QString toString() const;

private:
    QString code_;
};

// How a scenario runs as a scenario app (schema version 2): the domain and kind of subject it
// works on, where it may be hosted and which capability provider serves each kind. It is the
// "scenarioPlugin" entry of the scenario's metadata (a top-level key of the document or one
// inside "metadata").
struct ScenarioPluginManifest {
    static constexpr int kSchemaVersion = 2;

    int schemaVersion = kSchemaVersion;
    QString scenarioId;
    QString version;
    QString domain;
    QString profileType;
    QString hostScope;
    // Capability kind name to capability id, in document order.
    QList<QPair<QString, QString>> providers;

    // The capability id named for a kind, or none.
    std::optional<QString> providerFor(const QString& kindName) const;

    // Reads the manifest of a scenario; an absent "scenarioId" or "version" takes the
    // scenario's, a present one must equal it exactly.
    static ScenarioPluginManifest fromScenario(const AgenticScenario& scenario);
    // Checks in this order: the schema version (2; a number equal to 2 such as 2.0 counts), the
    // providers (keys and values non-blank once trimmed; a non-object gives none), then the
    // required texts "scenarioId", "version", "domain", "profileType", "hostScope" (any value as
    // text, trimmed, non-blank).
    static ScenarioPluginManifest fromJson(const Json& json);
    // "providers" only when there are any.
    Json toJson() const;

    bool operator==(const ScenarioPluginManifest&) const = default;
};

}  // namespace qd::tessary
