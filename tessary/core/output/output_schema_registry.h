#pragma once

#include "framework/core/errors.h"
#include "framework/core/json.h"

#include <QHash>
#include <QString>

#include <optional>

namespace qd::tessary {

using framework::Json;

// A schema registered under an empty id.
class OutputSchemaArgumentError : public framework::Error {
public:
    OutputSchemaArgumentError(const QString& argument, const QString& message)
        : Error(QStringLiteral("Invalid argument (%1): %2").arg(argument, message)), argument_(argument) {}
    const QString& argument() const noexcept { return argument_; }

private:
    QString argument_;
};

// Output schemas by id, one registry for the whole process. Entries are copies both ways and are
// never removed. UI thread only.
class OutputSchemaRegistry {
public:
    static OutputSchemaRegistry& shared();

    // Stores `schema` under the trimmed id and under its own "$id"; an empty id raises
    // OutputSchemaArgumentError and stores nothing.
    void registerSchema(const QString& schemaId, const Json& schema);
    std::optional<Json> lookup(const QString& schemaId) const;

private:
    QHash<QString, Json> schemas_;
};

}  // namespace qd::tessary
