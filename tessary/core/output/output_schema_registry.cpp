#include "tessary/core/output/output_schema_registry.h"

#include "tessary/core/output/output_json_text.h"

namespace qd::tessary {

OutputSchemaRegistry& OutputSchemaRegistry::shared() {
    static OutputSchemaRegistry registry;
    return registry;
}

void OutputSchemaRegistry::registerSchema(const QString& schemaId, const Json& schema) {
    const QString id = schemaId.trimmed();
    if (id.isEmpty()) {
        throw OutputSchemaArgumentError(QStringLiteral("schemaId"), QStringLiteral("must not be empty"));
    }
    schemas_.insert(id, schema);
    const QString ownId = outputMemberText(schema, "$id").value_or(QString()).trimmed();
    if (!ownId.isEmpty()) {
        schemas_.insert(ownId, schema);
    }
}

std::optional<Json> OutputSchemaRegistry::lookup(const QString& schemaId) const {
    const auto it = schemas_.constFind(schemaId.trimmed());
    if (it == schemas_.constEnd()) {
        return std::nullopt;
    }
    return *it;
}

}  // namespace qd::tessary
