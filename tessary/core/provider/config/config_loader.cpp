#include "tessary/core/provider/config/config_loader.h"

#include "framework/core/json_parse.h"
#include "plat/services/preferences.h"

namespace qd::tessary {

ConfigLoader::ConfigLoader(std::shared_ptr<plat::Preferences> preferences)
    : preferences_(std::move(preferences)) {}

QCoro::Task<> ConfigLoader::initialize() {
    initialized_ = true;
    co_return;
}

QCoro::Task<TessaryConfig> ConfigLoader::loadConfig() {
    if (!initialized_) {
        co_await initialize();
    }
    const QVariant stored = preferences_->value(kPreferenceKey.toString());
    co_return stored.typeId() == QMetaType::QString ? parseConfig(stored.toString()) : TessaryConfig{};
}

TessaryConfig ConfigLoader::parseConfig(const QString& text) {
    if (text.isEmpty()) {
        return {};
    }
    const framework::Json json = framework::parseJson(text.toStdString());
    if (json.is_discarded() || !json.is_object()) {
        return {};
    }
    try {
        return TessaryConfig::fromJson(json);
    } catch (const framework::JsonError&) {
        return {};
    }
}

}  // namespace qd::tessary
