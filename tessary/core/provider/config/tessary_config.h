#pragma once

#include "framework/core/record.h"
#include "tessary/core/provider/models/ordered_map.h"
#include "tessary/core/provider/models/provider.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace qd::tessary {

// The agent framework's own configuration, kept as JSON text in the preference "provider_config".
// Fields carry their JSON key names. Its JSON form, like every provider configuration's, never
// carries an API key.
struct TessaryConfig {
    std::optional<QString> model;        // "<providerId>/<modelId>" of the default model
    std::optional<QString> small_model;  // carried only
    // Replaces the catalogue's connection settings of a provider as a whole.
    std::optional<OrderedMap<ProviderConfig>> provider;
    QStringList disabled_providers;                // loaded, but not enabled
    std::optional<QStringList> enabled_providers;  // carried only

    // JsonError when a field has the wrong type.
    static TessaryConfig fromJson(const framework::Json& json);
    framework::Json toJson() const;

    static const framework::RecordSchema<TessaryConfig>& schema();
};

}  // namespace qd::tessary
