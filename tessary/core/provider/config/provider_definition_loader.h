#pragma once

#include "framework/core/json.h"
#include "tessary/core/provider/models/provider_maps.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qd::tessary {

// Reads the provider catalogue: a JSON object whose "providers" list holds the providers with
// their models. It comes from the program's catalogue asset and, in the same form, from the
// merchant's provider configuration.
//
// A bad provider or model is logged and skipped; a document that cannot be read at all gives
// none. Every provider read has source "custom", no key, enabled false and no configured key or
// headers. Logs name ids, keys of the document and parse positions, never its text.
class ProviderDefinitionLoader {
public:
    ProviderDefinitionLoader() = delete;

    static constexpr QStringView kDefaultAsset = u"packages/tessary/assets/config/providers.json";
    static constexpr QStringView kQuenbyAsset = u"packages/tessary/assets/config/quenby.json";
    static constexpr QStringView kTarnellAsset = u"packages/tessary/assets/config/tarnell.json";

    // The catalogue of the current environment (resolveAssetPath), or none when it cannot be read.
    static QCoro::Task<std::optional<ProviderMap>> loadFromAssets();
    // Catalogue text; a catalogue wrapped in one or more JSON strings reads like the plain one.
    static std::optional<ProviderMap> loadFromJsonString(const QString& text);
    static std::optional<ProviderMap> loadFromJsonMap(const framework::Json& map);

    // The internal environment has its own catalogues for the merchants "quenby" and "tarnell"
    // (merchant codes compared without regard to case); everything else reads providers.json.
    static QString resolveAssetPath(bool internalEnvironment, const QString& merchantCode);
    // The path for the start-up configuration in force (Config::isInternal, Config::merchant).
    static QString resolveAssetPath();
};

}  // namespace qd::tessary
