#pragma once

#include "framework/core/json.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qd::tessary {

using framework::Json;

class OutputSchemaRegistry;

enum class OutputSchemaSource { none, inline_, registry, file, unavailable };

// "none", "inline", "registry", "file", "unavailable".
QString outputSchemaSourceName(OutputSchemaSource source);

struct OutputSchemaResolution {
    std::optional<Json> schema;
    OutputSchemaSource source = OutputSchemaSource::none;
    // The trimmed id asked for.
    std::optional<QString> schemaId;
    // Why an unavailable schema could not be had.
    std::optional<QString> error;
};

// Finds the schema an output contract names: inline, in the registry, in a file named by the id
// inside the scenario's package folder, or in the package's "schemas" folder by "$id". Schemas read
// from files are registered, so later lookups never touch the disk. Files are read only inside the
// package folder: an absolute id, a ".." or a link leading out counts as not found.
class ScenarioSchemaLoader {
public:
    // Schema files larger than this are reported unreadable.
    static constexpr qint64 kMaxSchemaFileBytes = 4 * 1024 * 1024;

    explicit ScenarioSchemaLoader(OutputSchemaRegistry& registry) : registry_(registry) {}

    QCoro::Task<OutputSchemaResolution> resolve(std::optional<Json> inlineSchema,
                                                std::optional<QString> baseDirectory,
                                                std::optional<QString> schemaId);
    // The same, done at once: schema files are small and read with a cap.
    OutputSchemaResolution resolveNow(const std::optional<Json>& inlineSchema,
                                      const std::optional<QString>& baseDirectory,
                                      const std::optional<QString>& schemaId);

private:
    std::optional<OutputSchemaResolution> fromSchemasFolder(const QString& baseDirectory, const QString& id);

    OutputSchemaRegistry& registry_;
};

}  // namespace qd::tessary
