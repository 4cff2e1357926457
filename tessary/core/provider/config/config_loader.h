#pragma once

#include "tessary/core/provider/config/tessary_config.h"

#include <qcoro/qcorotask.h>

#include <memory>

namespace qd::plat {
class Preferences;
}

namespace qd::tessary {

// Reads the framework configuration from the preference "provider_config". Nothing in the
// application writes that entry; an installation may put one there.
class ConfigLoader {
public:
    static constexpr QStringView kPreferenceKey = u"provider_config";

    explicit ConfigLoader(std::shared_ptr<plat::Preferences> preferences);

    QCoro::Task<> initialize();
    // The stored configuration; the default one (nothing set, no disabled providers) when there is
    // none or it cannot be read in any way. Never fails.
    QCoro::Task<TessaryConfig> loadConfig();

    static TessaryConfig parseConfig(const QString& text);

private:
    std::shared_ptr<plat::Preferences> preferences_;
    bool initialized_ = false;
};

}  // namespace qd::tessary
